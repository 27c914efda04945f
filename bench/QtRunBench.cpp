// The Qt program end to end under the offscreen platform: both lists imported through the
// import window, then a click on "开始合成" timed to the "组合完成！" box, with the gaps between
// event pumps (each one repaints the window) and the count label read at every pump; then
// "复制全部" from the combined list's context menu, timed from the menu key to the clipboard
// holding the text.
//   quillmora_qt_bench [words per list, 1000]   e.g. 2000 for 4,000,000 phrases
// Prints the run's time, the pumps, the process's memory next to the phrases' bytes, and the
// copy's time.

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ui/ImportWindowControls.h"
#include "ui/MainWindowControls.h"
#include "ui/Shell.h"
#include "ui/headless/ForwardingPlatform.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/QtWindow.h"

namespace {

using namespace quillmora;
using namespace quillmora::qt;
using Clock = std::chrono::steady_clock;

// Scans /proc/self/status for the line that begins with `field`, such as "VmRSS:", and parses the
// number after it; std::stol skips the spaces and stops before " kB". It returns -1 when no line
// begins with the field.
long statusKib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(std::string(field).size()));
        }
    }
    return -1;
}

// Writes `count` lines of prefix + "word" + index, each ended by CR LF. For example, prefix 'm'
// and count 3 give mword0, mword1 and mword2. The two files get different prefixes, so they share
// no word. Returning the path lets main pass the call straight to the constructor.
std::filesystem::path writeWords(const std::filesystem::path& file, char prefix, int count) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < count; ++i) {
        out << prefix << "word" << i << "\r\n";
    }
    return file;
}

// The Qt platform with a user who imports the two files, starts the run and ends the program.
class BenchPlatform final : public headless::ForwardingPlatform {
  public:
    // Calls that are not overridden go to `qt` through ForwardingPlatform. The class keeps its own
    // reference so its overrides can call the Qt platform directly.
    BenchPlatform(QtPlatform& qt, std::filesystem::path mainFile, std::filesystem::path tailFile)
        : ForwardingPlatform(qt),
          qt_(qt),
          mainFile_(std::move(mainFile)),
          tailFile_(std::move(tailFile)) {}

    // Records the main and import window ids by role, so that later show and destroy calls can
    // tell which window they concern.
    WindowId createWindow(const WindowDeclaration& d, WindowOwner o) override {
        const WindowId id = qt_.createWindow(d, o);
        if (d.role == mainWindow.role) {
            main_ = id;
        } else if (d.role == importWindow.role) {
            import_ = id;
        }
        return id;
    }
    // The user's steps begin here. Each one is posted instead of done at once, so it runs from the
    // event loop after the window is on screen. Showing the main window opens the import window;
    // showing the import window fills both paths and separators and then imports.
    void showWindow(WindowId w) override {
        qt_.showWindow(w);
        if (w == main_) {
            clickLater(main_, mainWindow.batchImport);
        } else if (w == import_) {
            qt_.post([this] {
                const ImportWindowControls& i = importWindow;
                qt_.setControlPath(import_, i.mainSource.path.name, mainFile_);
                qt_.setControlPath(import_, i.longTailSource.path.name, tailFile_);
                qt_.window(import_)->setText(i.mainSource.separator.name, QStringLiteral("回车符"));
                qt_.window(import_)->setText(i.longTailSource.separator.name,
                                             QStringLiteral("回车符"));
                clickLater(import_, i.importWords);
            });
        }
    }
    // The import window closing marks the end of the import. The start time is taken inside the
    // posted task, just before the click is queued, so the timing begins at the click and not at
    // the close. Resetting lastPump_ makes the first gap count from the click.
    void destroyWindow(WindowId w) override {
        qt_.destroyWindow(w);
        if (w == import_) {
            qt_.post([this] {
                started_ = Clock::now();
                lastPump_ = started_;
                clickLater(main_, mainWindow.startCombination);
            });
        }
    }
    // Keeps the combined list so report can give its phrase count and byte count.
    void showList(WindowId w, std::string_view c, const WordList& l) override {
        if (mainWindow.combined == c) {
            combined_ = &l;
        }
        qt_.showList(w, c, l);
    }
    // Each pump records the gap since the previous one and reads the count label before it lets Qt
    // run. toLongLong gives 0 for text that is not a number.
    void pumpEvents() override {
        const auto now = Clock::now();
        longestGap_ = std::max(longestGap_, now - lastPump_);
        lastPump_ = now;
        ++pumps_;
        const QString count =
            static_cast<QLabel*>(qt_.window(main_)->control(mainWindow.combinedCount.name))->text();
        counts_.push_back(count.toLongLong());
        qt_.pumpEvents();
    }
    // The completion box ends the timing, including the gap from the last pump to the box, and
    // then starts the copy. Once the copy has started, any other box is taken as the copy being
    // refused, and the program is closed.
    MessageBoxResult messageBox(std::string_view text, MessageBoxKind, std::string_view) override {
        if (text == "组合完成！") {
            finished_ = Clock::now();
            longestGap_ = std::max(longestGap_, finished_ - lastPump_);
            report();
            copyAllLater();
        } else if (copyStarted_) {
            std::printf("复制全部: refused: %.*s\n", static_cast<int>(text.size()), text.data());
            clickLater(main_, mainWindow.close);
        }
        return MessageBoxResult::Ok;  // answered at once: the box is where the timing ends
    }
    // The user takes "复制全部" as soon as the menu opens.
    std::optional<std::size_t> showContextMenu(WindowId, std::string_view, ControlPoint,
                                               const std::vector<MenuItem>& items) override {
        // Returns the index of the first item captioned "复制全部", or no choice when the menu has no
        // such item.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].caption == "复制全部") {
                return i;
            }
        }
        return std::nullopt;
    }
    // The clipboard write ends the copy timing. text.size() counts UTF-16 code units. Closing the
    // main window afterwards lets runProgram return.
    void setClipboardText(std::u16string_view text) override {
        qt_.setClipboardText(text);
        using std::chrono::duration;
        std::printf("复制全部: %.3f s from the menu key to the clipboard, %zu characters\n",
                    duration<double>(Clock::now() - *copyStarted_).count(), text.size());
        clickLater(main_, mainWindow.close);
    }
    // The user never types into an input box and never picks a file.
    std::optional<Text> inputBox(const InputBoxRequest&) override { return std::nullopt; }
    std::optional<std::filesystem::path> fileDialog(const FileDialogRequest&) override {
        return std::nullopt;
    }
    void openWebPage(std::string_view) override {}

  private:
    // The menu key in the combined list.
    void copyAllLater() {
        // Posted so that it runs after messageBox has returned. sendEvent delivers the keyboard
        // menu event synchronously at the view's origin, so showContextMenu and then
        // setClipboardText can run inside this task.
        qt_.post([this] {
            QListView* view = qt_.window(main_)->listView(mainWindow.combined.name);
            copyStarted_ = Clock::now();
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                      view->mapToGlobal(QPoint(0, 0)));
            QCoreApplication::sendEvent(view, &menuKey);
        });
    }
    // `control` is captured by value because the task runs later. If the control is not a
    // QPushButton, nothing is clicked.
    void clickLater(WindowId window, const Button& control) {
        qt_.post([this, window, control] {
            if (auto* button =
                    qobject_cast<QPushButton*>(qt_.window(window)->control(control.name))) {
                button->click();
            }
        });
    }

    // "rising" needs counts that never fall and a last count above the first. For example, 0, 0,
    // 500, 1000 is rising, while all zeros is not.
    void report() {
        using std::chrono::duration;
        const bool rising = std::is_sorted(counts_.begin(), counts_.end()) && !counts_.empty() &&
                            counts_.front() < counts_.back();
        std::printf("run: %.3f s from the click on 开始合成 to 组合完成！, %zu phrases\n",
                    duration<double>(finished_ - started_).count(),
                    combined_ ? static_cast<std::size_t>(combined_->count()) : 0U);
        std::printf("pumps: %d, longest gap between two %.1f ms, count label %s (%lld .. %lld)\n",
                    pumps_, duration<double, std::milli>(longestGap_).count(),
                    rising ? "rising" : "NOT rising", counts_.empty() ? 0 : counts_.front(),
                    counts_.empty() ? 0 : counts_.back());
        // The limit of 2 × phrases + 100 MiB is only printed beside the measurement, not checked.
        const double phraseMib =
            combined_ ? static_cast<double>(combined_->byteCount()) / (1024.0 * 1024.0) : 0;
        const double rssMib = static_cast<double>(statusKib("VmRSS:")) / 1024.0;
        const double peakMib = static_cast<double>(statusKib("VmHWM:")) / 1024.0;
        std::printf(
            "memory: %.1f MiB resident (peak %.1f MiB), phrases %.1f MiB; "
            "limit 2 x phrases + 100 MiB = %.1f MiB\n",
            rssMib, peakMib, phraseMib, 2 * phraseMib + 100);
    }

    QtPlatform& qt_;
    std::filesystem::path mainFile_;
    std::filesystem::path tailFile_;
    WindowId main_ = kNoWindow;
    WindowId import_ = kNoWindow;
    const WordList* combined_ = nullptr;
    Clock::time_point started_;
    Clock::time_point finished_;
    // Stays empty until the menu key is sent; messageBox uses it to tell a refusal from the
    // completion box.
    std::optional<Clock::time_point> copyStarted_;
    Clock::time_point lastPump_;
    Clock::duration longestGap_{};
    int pumps_ = 0;
    // One label reading per pump, in order.
    std::vector<long long> counts_;
};

}  // namespace

int main(int argc, char** argv) {
    // Set before QtPlatform is built, since Qt chooses its platform plugin when the application
    // object is created. A platform the caller has already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int words = argc > 1 ? std::stoi(argv[1]) : 1000;
    const auto folder = std::filesystem::temp_directory_path() / "quillmora-qt-bench";
    std::filesystem::create_directories(folder);
    QtPlatform qt(argc, argv);
    BenchPlatform platform(qt, writeWords(folder / "main.txt", 'm', words),
                           writeWords(folder / "tail.txt", 't', words));
    // runProgram returns once the main window is closed after the copy; the word files are removed
    // only then.
    const int status = runProgram(platform);
    std::filesystem::remove_all(folder);
    return status;
}
