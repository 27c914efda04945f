/*
 * Runs the whole program. It opens the main window through a shell and runs the event loop. Any
 * out-of-memory condition becomes a single error box and exit status 1.
 */
#include <memory>
#include <new>

#include "ui/MainWindow.h"
#include "ui/Shell.h"

namespace quillmora {

namespace {

constexpr Message kOutOfMemory{"内存不足，程序即将退出。", MessageBoxKind::Error, "错误"};

}  // namespace

int runProgram(Platform& platform) {
    bool outOfMemory = false;
    {
        Shell shell(platform);
        try {
            const WindowId mainWindow = shell.openMainWindow(
                mainWindowDeclaration(),
                [&shell](WindowId window) { return std::make_shared<MainWindow>(shell, window); });
            if (mainWindow == kNoWindow) {
                return 1;
            }
            shell.runEventLoop();
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        // The shell's own out-of-memory flag counts as well as a thrown bad_alloc.
        outOfMemory = outOfMemory || shell.outOfMemory();
        if (outOfMemory) {
            shell.show(kOutOfMemory);
        }
    }
    return outOfMemory ? 1 : 0;
}

}  // namespace quillmora
