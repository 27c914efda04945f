#pragma once

#include <string_view>

#include "core/WordList.h"
#include "ui/Control.h"
#include "ui/FileDialog.h"
#include "ui/Platform.h"
#include "ui/PlatformWindow.h"
#include "ui/SourceLists.h"
#include "ui/WindowCountLabel.h"
#include "ui/WindowDeclaration.h"
#include "ui/WindowHandlers.h"

namespace quillmora {

class Shell;

// The maker's web page that the link label opens.
inline constexpr std::string_view kMakerWebPage = "https://brenvik.example/";

WindowDeclaration mainWindowDeclaration();

// The main window's handlers and the state it holds for the life of the program: the three
// lists, their count labels and the save dialog. The shell keeps this object alive while one
// of its handlers runs, so the lists outlive a window closed in the middle of a run.
class MainWindow final : public WindowHandlers, public SourceLists {
  public:
    MainWindow(Shell& shell, WindowId window);

    void created() override;
    void clicked(std::string_view control) override;
    void labelReleased(std::string_view control) override;
    void selectionChanged(std::string_view control, WordList::Position row) override;
    void windowDestroyed() override { alive_ = false; }

    // SourceLists, for the import window
    WordList& mainWords() override { return mainWords_; }
    WordList& longTailWords() override { return longTailWords_; }
    CountLabel& mainWordsCount() override { return mainLabel_; }
    CountLabel& longTailCount() override { return longTailLabel_; }
    void refreshLists() override;

  private:
    void addWord(WordList& list, CountLabel& label, const ListBox& box);
    void deleteItem(WordList& list, CountLabel& label, const ListBox& box);
    void clearItems(WordList& list, CountLabel& label, const ListBox& box);
    void openImportWindow();
    void openRulesWindow();
    void startCombination();
    void exportCombined();
    void setBusy(bool busy);
    void refreshList(const ListBox& box);

    Shell& shell_;
    PlatformWindow window_;
    bool alive_ = true;
    WordList mainWords_;
    WordList longTailWords_;
    WordList combined_;
    WindowCountLabel mainLabel_;
    WindowCountLabel longTailLabel_;
    WindowCountLabel combinedLabel_;
    FileDialog saveDialog_;
};

}  // namespace quillmora
