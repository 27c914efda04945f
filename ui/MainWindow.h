#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/WordList.h"
#include "ui/Control.h"
#include "ui/FileDialog.h"
#include "ui/ListCommand.h"
#include "ui/MessageBoxService.h"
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
    void listKeyPressed(std::string_view control, ListKey key) override;
    void contextMenuRequested(std::string_view control, ControlPoint at) override;
    void filesDropped(std::string_view control,
                      const std::vector<std::filesystem::path>& files) override;
    void windowDestroyed() override { alive_ = false; }

    // SourceLists, for the import window
    WordList& mainWords() override { return mainWords_; }
    WordList& longTailWords() override { return longTailWords_; }
    CountLabel& mainWordsCount() override { return mainLabel_; }
    CountLabel& longTailCount() override { return longTailLabel_; }
    void refreshLists() override;

  private:
    // One of the three lists as its list box works it.
    struct ListPanel {
        WordList& list;
        CountLabel& label;
        ListBox box;
        bool takesWords;  // the main-word and long-tail lists
    };
    std::optional<ListPanel> panelOf(std::string_view control);
    [[nodiscard]] ListBoxState stateOf(const ListPanel& panel, bool askClipboard) const;
    void run(const ListPanel& panel, ListCommand command);
    void copyAll(const ListPanel& panel);
    void paste(const ListPanel& panel);

    // True when the user answered the question with OK.
    bool confirmed(const Message& question);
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
    bool busy_ = false;
    WordList mainWords_;
    WordList longTailWords_;
    WordList combined_;
    WindowCountLabel mainLabel_;
    WindowCountLabel longTailLabel_;
    WindowCountLabel combinedLabel_;
    FileDialog saveDialog_;
};

}  // namespace quillmora
