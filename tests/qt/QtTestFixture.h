/*
 * Gives each Qt platform test a real QtPlatform whose events go to a RecordedEvents, which turns
 * each PlatformEvents callback into one text line in reports and can call back into the test
 * through onClick and onClose. The constructor connects the sink before any window exists, so
 * events raised while windows are created or shown are already recorded. showWindow creates a
 * window and then shows it, control looks a declared control up by name in a window, and
 * reported() builds the line a test compares reports against.
 */
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "textio/GbkText.h"
#include "ui/Control.h"
#include "ui/ImportWindow.h"
#include "ui/ImportWindowControls.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowControls.h"
#include "ui/Platform.h"
#include "ui/RulesWindow.h"
#include "ui/RulesWindowControls.h"
#include "ui/qt/QtPlatform.h"
#include "ui/qt/QtWindow.h"

namespace quillmora::qt {

// What the platform reported, one line a report: "clicked 按钮2", "close", "esc"; the lines
// a test expects are written with reported().
class RecordedEvents final : public PlatformEvents {
  public:
    void clicked(WindowId, std::string_view control) override {
        record("clicked " + std::string(control));
        if (onClick) {
            onClick(control);
        }
    }
    void labelReleased(WindowId, std::string_view control) override {
        record("released " + std::string(control));
    }
    void selectionChanged(WindowId, std::string_view control, WordList::Position row) override {
        record("selected " + std::string(control) + " " + std::to_string(row));
    }
    void listKeyPressed(WindowId, std::string_view control, ListKey key) override {
        // Indexed by the enumerator's integer value, so this array's order follows ListKey's: the
        // first three values map to del, copy and paste.
        static constexpr const char* kKeys[] = {"del", "copy", "paste"};
        record(std::string(kKeys[static_cast<int>(key)]) + " " + std::string(control));
    }
    void contextMenuRequested(WindowId, std::string_view control, ControlPoint at) override {
        record("menu " + std::string(control) + " " + std::to_string(at.x) + "," +
               std::to_string(at.y));
    }
    void filesDropped(WindowId, std::string_view control,
                      const std::vector<std::filesystem::path>& files) override {
        std::string report = "dropped " + std::string(control);
        for (const auto& file : files) {
            // Only file names go into the line, so a drop of two files reads "dropped <control>
            // a.txt b.txt" whatever folder they came from.
            report.append(" ").append(file.filename().string());
        }
        record(report);
    }
    void closeRequested(WindowId) override {
        record("close");
        if (onClose) {
            onClose();
        }
    }
    void escapePressed(WindowId) override { record("esc"); }
    // The words' rule, as the shell has it, without the box.
    bool wordFieldChanging(std::u16string_view text) override {
        // The change is refused exactly when the GBK conversion does not report held, and
        // "refused" is recorded so a test can see the refusal.
        const bool held = gbkFromUtf16(text).held();
        if (!held) {
            record("refused");
        }
        return held;
    }

    std::vector<std::string> reports;
    // Called after the click is recorded, so a handler that destroys the window still leaves its
    // click in reports.
    std::function<void(std::string_view)> onClick;
    // Called after "close" is recorded, so a test can destroy the window from here and still see
    // the request.
    std::function<void()> onClose;

  private:
    void record(std::string report) { reports.push_back(std::move(report)); }
};

// The report of an event on a control: reported("clicked", mainWindow.addMainWord).
inline std::string reported(std::string_view event, const Control& control) {
    return std::string(event) + " " + std::string(control.name);
}

class QtPlatformTest : public ::testing::Test {
  protected:
    // The sink is set before any window is created, so no event of a test's windows is missed.
    QtPlatformTest() { platform.setEventSink(&events); }

    WindowId showWindow(const WindowDeclaration& declaration,
                        WindowOwner owner = WindowOwner::None) {
        const WindowId id = platform.createWindow(declaration, owner);
        platform.showWindow(id);
        return id;
    }
    QWidget& control(WindowId window, const Control& control) {
        QWidget* widget = platform.window(window)->control(control.name);
        // The control's name goes into the failure message, so the missing control is named.
        EXPECT_NE(widget, nullptr) << control.name;
        return *widget;
    }

    // Static so the command line given to the platform stays valid as long as any platform lives.
    static int argc;
    static char* argv[];
    RecordedEvents events;
    // Declared after events, so it is destroyed first and the sink it points to outlives it.
    QtPlatform platform{argc, argv};
};

}  // namespace quillmora::qt
