/*
 * Plays stories against the headless platform. HeadlessStoryDriver owns a HeadlessPlatform that is
 * built from the driver itself, and a HeadlessScreen that reads that platform's state for the
 * stories' checks. run() runs the program on the platform and fails the story when queued actions
 * remain after the program ends. makeStoryDriver gives the stories this driver.
 */
#include <memory>
#include <string>

#include "tests/stories/StoryDriver.h"
#include "textio/Unicode.h"
#include "ui/Shell.h"
#include "ui/headless/HeadlessPlatform.h"

namespace quillmora::stories {

namespace {

using headless::HeadlessPlatform;

class HeadlessScreen final : public Screen {
  public:
    explicit HeadlessScreen(const HeadlessPlatform& platform) : platform_(platform) {}

    bool windowShown(const WindowName& window) const override {
        // Uses findWindow, so a window with no state on the platform reads as not shown.
        const auto* state = platform_.findWindow(window);
        return state && state->shown;
    }
    std::string windowCaption(const WindowName& window) const override {
        return platform_.window(window).declaration.caption;
    }
    bool windowEnabled(const WindowName& window) const override {
        return platform_.window(window).enabled;
    }
    std::string caption(const Control& control) const override {
        return platform_.control(control).caption;
    }
    bool visible(const Control& control) const override {
        return platform_.control(control).visible;
    }
    bool enabled(const Control& control) const override {
        return platform_.control(control).enabled;
    }
    bool checked(const RadioButton& button) const override {
        return platform_.control(button).checked;
    }
    Text text(const Control& field) const override { return platform_.control(field).text; }
    std::vector<Text> rows(const ListBox& box) const override { return platform_.rows(box); }
    const headless::ShownToUser& shown() const override { return platform_.shown(); }
    // The platform's clipboard holds UTF-16; it is converted to UTF-8 for the checks, and an empty
    // optional stays empty.
    std::optional<std::string> clipboard() const override {
        const auto& text = platform_.clipboard();
        return text ? std::optional(utf8FromUtf16(*text)) : std::nullopt;
    }

  private:
    const HeadlessPlatform& platform_;
};

class HeadlessStoryDriver final : public StoryDriver {
  public:
    int run() override {
        const int status = runProgram(platform_);
        // empty() and size() are the driver's own queue of story actions; any left over mean the
        // story expected input the program never asked for.
        if (!empty()) {
            throw headless::StoryError("headless: the program ended with " +
                                       std::to_string(size()) + " actions of the story left");
        }
        return status;
    }
    const Screen& screen() const override { return screen_; }

  private:
    // Declared before screen_ so that it is constructed first, because screen_ keeps a reference
    // to it.
    HeadlessPlatform platform_{*this};
    HeadlessScreen screen_{platform_};
};

}  // namespace

std::unique_ptr<StoryDriver> makeStoryDriver() {
    return std::make_unique<HeadlessStoryDriver>();
}

}  // namespace quillmora::stories
