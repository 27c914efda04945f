#pragma once

#include <string_view>

#include "textio/BatchImport.h"
#include "ui/FileDialog.h"
#include "ui/ImportWindowControls.h"
#include "ui/Platform.h"
#include "ui/PlatformWindow.h"
#include "ui/SourceLists.h"
#include "ui/WindowDeclaration.h"
#include "ui/WindowHandlers.h"

namespace quillmora {

class Shell;

WindowDeclaration importWindowDeclaration();

// "批量导入内容": two sources, each a path box with its browse button and a separator box.
// Its open dialog is shared by both browse buttons and forgotten when the window closes.
class ImportWindow final : public WindowHandlers {
  public:
    ImportWindow(Shell& shell, WindowId window, SourceLists& lists);

    void clicked(std::string_view control) override;

  private:
    void browseForSource(const ImportSourceControls& source);
    [[nodiscard]] ImportSource sourceIn(const ImportSourceControls& source) const;
    void importBothSources();

    Shell& shell_;
    PlatformWindow window_;
    SourceLists& lists_;
    FileDialog openDialog_;
};

}  // namespace quillmora
