/*
 * Tests Shell, which opens windows from WindowDeclarations, builds their handlers through a
 * HandlersFactory, runs modal windows in nested loops, and shows message, input and menu boxes.
 * The ShellTest fixture pairs one HeadlessPlatform, driven by a UserScript, with one Shell. It
 * stores each created window's ScriptedHandlers and WindowId by role, so that script.check
 * callbacks can script and inspect them mid-run. The tests show that a check queued after a click
 * runs while the window that click opened is still modal, because loadWindow has not returned yet.
 */
#include "ui/Shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ui/headless/ForwardingPlatform.h"
#include "ui/headless/HeadlessPlatform.h"

namespace quillmora {
namespace {

using headless::HeadlessPlatform;
using headless::MessageBoxAnswer;
using headless::UserScript;

// A window of these tests: two buttons.
struct TestWindow : WindowName {
    // Both buttons are named under the window's own name, so one constant both declares a window's
    // controls and addresses script actions at them.
    explicit constexpr TestWindow(std::string_view name)
        : WindowName{name}, ok{name, "ok"}, open{name, "open"} {}
    Button ok;
    Button open;
};
constexpr TestWindow kMain("main");
constexpr TestWindow kFirst("first");
constexpr TestWindow kSecond("second");
constexpr TestWindow kModal("modal");

// Handlers whose clicks run whatever the test gives them.
class ScriptedHandlers final : public WindowHandlers {
  public:
    // Counts every clicked call, including clicks on controls with no scripted action.
    int clicks = 0;
    bool destroyed = false;

    // A later action for the same button name replaces the earlier one.
    void on(const Button& button, std::function<void()> action) {
        onClick_[std::string(button.name)] = std::move(action);
    }
    void clicked(std::string_view control) override {
        ++clicks;
        if (const auto it = onClick_.find(control); it != onClick_.end()) {
            it->second();
        }
    }
    void windowDestroyed() override { destroyed = true; }
    // Key presses, menu requests and drops all add to the same listEvents counter, so reaching
    // each once gives 3.
    void listKeyPressed(std::string_view /*control*/, ListKey /*key*/) override { ++listEvents; }
    void contextMenuRequested(std::string_view /*control*/, ControlPoint /*at*/) override {
        ++listEvents;
    }
    void filesDropped(std::string_view /*control*/,
                      const std::vector<std::filesystem::path>& /*files*/) override {
        ++listEvents;
    }
    int listEvents = 0;

  private:
    // std::less<> lets find look up a string_view without building a std::string.
    std::map<std::string, std::function<void()>, std::less<>> onClick_;
};

WindowDeclaration declaration(const TestWindow& test) {
    const std::string role(test.role);
    // The role doubles as the caption; both buttons are 80 by 24, and each is captioned with its
    // own name.
    WindowDeclaration window{.role = role, .caption = role, .outerWidth = 200, .outerHeight = 100};
    for (const Button& button : {test.ok, test.open}) {
        window.controls.push_back({.name = std::string(button.name),
                                   .kind = ControlKind::Button,
                                   .width = 80,
                                   .height = 24,
                                   .caption = std::string(button.name)});
    }
    return window;
}

class ShellTest : public ::testing::Test {
  protected:
    // Makes the handlers of a window of this role, kept for the test to script and inspect.
    HandlersFactory factory(const std::string& role) {
        // The role is captured by value. Each call for a role overwrites that role's stored
        // handlers and id, so a factory under an unused role such as "other" shows whether Shell
        // ever called it.
        return [this, role](WindowId window) {
            auto handlers = std::make_shared<ScriptedHandlers>();
            handlers_[role] = handlers;
            ids_[role] = window;
            return handlers;
        };
    }
    // at() throws if no window of this role was ever created through a factory.
    ScriptedHandlers& handlers(const std::string& role) { return *handlers_.at(role); }
    void openMain() {
        // The ASSERT returns only from openMain, so a caller that goes on after a failed open
        // meets a missing "main" entry.
        ASSERT_NE(shell.openMainWindow(declaration(kMain), factory("main")), kNoWindow);
    }
    // Reads the platform's record of the window by role, not Shell's state.
    bool enabled(std::string_view role) { return platform.window(WindowName{role}).enabled; }

    // The members are built in this order because each one takes a reference to the one before it:
    // the platform takes the script, and the shell takes the platform.
    UserScript script;
    HeadlessPlatform platform{script};
    Shell shell{platform};
    std::map<std::string, std::shared_ptr<ScriptedHandlers>> handlers_;
    std::map<std::string, WindowId> ids_;
};

// loadWindow stays inside the new window's loop until that window closes, so each returned flag
// turns true only after its own window is gone. Disabling stacks up: closing the second window
// restores the first, and the main window stays disabled.
TEST_F(ShellTest, NestedModalWindowsDisableTheOthersAndRestoreEachOnClose) {
    openMain();
    bool firstReturned = false;
    bool secondReturned = false;
    handlers("main").on(kMain.open, [&] {
        shell.loadWindow(declaration(kFirst), factory("first"));
        firstReturned = true;
    });
    script.click(kMain.open);
    script.check([&] {
        EXPECT_TRUE(platform.window(kFirst).shown);
        EXPECT_EQ(platform.window(kFirst).owner, WindowOwner::HiddenOwner);
        EXPECT_FALSE(enabled("main"));
        EXPECT_TRUE(enabled("first"));
        handlers("first").on(kFirst.open, [&] {
            shell.loadWindow(declaration(kSecond), factory("second"));
            secondReturned = true;
        });
    });
    script.click(kFirst.open);
    script.click(kMain.ok);   // disabled: reaches nothing
    script.click(kFirst.ok);  // disabled too
    script.check([&] {
        EXPECT_FALSE(enabled("main"));
        EXPECT_FALSE(enabled("first"));
        EXPECT_TRUE(enabled("second"));
        EXPECT_EQ(handlers("main").clicks, 1);
        EXPECT_EQ(handlers("first").clicks, 1);
        // The two clicks on disabled windows never reach a handler; the platform records them as
        // ignored actions.
        EXPECT_EQ(platform.ignoredActions().size(), 2U);
    });
    script.pressEscape(kSecond);
    script.check([&] {
        EXPECT_TRUE(secondReturned);
        // Closing the second window ends only the inner loadWindow; the first is still in its
        // loop.
        EXPECT_FALSE(firstReturned);
        EXPECT_EQ(platform.findWindow(kSecond), nullptr);
        EXPECT_TRUE(handlers("second").destroyed);
        EXPECT_TRUE(enabled("first"));
        EXPECT_FALSE(enabled("main"));  // back to what the second window found
    });
    script.pressAltF4(kFirst);
    script.check([&] {
        // Only after the first window closes does its loadWindow return and the main window become
        // enabled again.
        EXPECT_TRUE(firstReturned);
        EXPECT_TRUE(enabled("main"));
        EXPECT_EQ(handlers("first").clicks, 1);  // a close request runs no handler
    });
    // With the last window closed, runEventLoop returns, and an empty script shows that every
    // action was used.
    script.pressEscape(kMain);
    shell.runEventLoop();
    EXPECT_EQ(shell.windowCount(), 0U);
    EXPECT_EQ(script.size(), 0U);
}

// destroyWindow only posts a request, so the window still exists and is shown inside the handler
// that asked for it. The handler then runs to its end, and the enclosing loadWindow returns once
// the request is dispatched.
TEST_F(ShellTest, DestroyWindowPostsTheRequestAndTheHandlerRunsOn) {
    openMain();
    bool stillThere = false;
    bool returned = false;
    handlers("main").on(kMain.open, [&] {
        shell.loadWindow(declaration(kModal), factory("modal"));
        returned = true;
    });
    script.click(kMain.open);
    script.check([&] {
        handlers("modal").on(kModal.ok, [&] {
            shell.destroyWindow(ids_.at("modal"));
            stillThere = shell.exists(ids_.at("modal")) && platform.window(kModal).shown;
            EXPECT_EQ(platform.postedPending(), 1U);
            // A second click before the request is dispatched reaches no handler.
            if (handlers("modal").clicks == 1) {
                shell.clicked(ids_.at("modal"), kModal.ok.name);
            }
        });
    });
    script.click(kModal.ok);
    script.check([&] {
        EXPECT_TRUE(stillThere);
        EXPECT_EQ(handlers("modal").clicks, 1);
        EXPECT_TRUE(returned);
        EXPECT_EQ(platform.findWindow(kModal), nullptr);
        // Once the modal window is destroyed, the main window is enabled again and takes clicks
        // normally.
        EXPECT_TRUE(enabled("main"));
    });
    script.click(kMain.ok);
    script.check([&] { EXPECT_EQ(handlers("main").clicks, 2); });
    script.pressEscape(kMain);
    shell.runEventLoop();
}

// Two destroy requests for the same window are posted, and the first is dispatched by the pump
// inside the handler. With no window left, a quit is pending. After the outer loop, no posted
// request remains and the handlers have seen windowDestroyed.
TEST_F(ShellTest, AWindowIsDestroyedOnceWhateverRequestsArePending) {
    openMain();
    handlers("main").on(kMain.open, [&] {
        shell.destroyWindow(ids_.at("main"));
        shell.destroyWindow(ids_.at("main"));
        platform.pumpEvents();  // the first request is dispatched here, inside the handler
        EXPECT_FALSE(shell.exists(ids_.at("main")));
        EXPECT_TRUE(platform.quitPending());
    });
    script.click(kMain.open);
    shell.runEventLoop();
    EXPECT_EQ(shell.windowCount(), 0U);
    EXPECT_TRUE(handlers("main").destroyed);
    EXPECT_EQ(platform.postedPending(), 0U);
}

// A second loadWindow of a role that is already open returns true and brings that window to the
// front once. It creates no new window and never calls the new factory.
TEST_F(ShellTest, SecondLoadOfAnOpenWindowBringsItToTheFront) {
    openMain();
    bool secondLoad = false;
    handlers("main").on(kMain.open,
                        [&] { shell.loadWindow(declaration(kModal), factory("modal")); });
    script.click(kMain.open);
    script.check([&] {
        handlers("modal").on(kModal.open, [&] {
            // This runs inside the modal window's own click handler, while that window is open and
            // modal.
            secondLoad = shell.loadWindow(declaration(kModal), factory("other"));
        });
    });
    script.click(kModal.open);
    script.check([&] {
        EXPECT_TRUE(secondLoad);
        EXPECT_EQ(platform.window(kModal).broughtToFront, 1);
        EXPECT_EQ(handlers_.count("other"), 0U);
        EXPECT_EQ(platform.windowsCreated(), (std::vector<std::string>{"main", "modal"}));
    });
    script.pressEscape(kModal);
    script.pressEscape(kMain);
    shell.runEventLoop();
}

// The platform refuses the "modal" role, so loadWindow returns false and leaves the main window
// enabled, with no disabled state left behind.
TEST_F(ShellTest, AWindowThatCannotBeCreatedIsNotLoaded) {
    openMain();
    bool loaded = true;
    handlers("main").on(kMain.open, [&] {
        platform.failCreationOf("modal");
        loaded = shell.loadWindow(declaration(kModal), factory("modal"));
    });
    script.click(kMain.open);
    script.check([&] {
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(enabled("main"));
    });
    script.pressEscape(kMain);
    shell.runEventLoop();
}

// The quit is posted while the modal window's nested loop is running. That loop takes it,
// loadWindow returns, and the outer runEventLoop ends as well, so no quit is left pending
// afterwards.
TEST_F(ShellTest, QuitTakenByANestedLoopEndsTheOuterLoopToo) {
    openMain();
    bool returned = false;
    handlers("main").on(kMain.open, [&] {
        shell.loadWindow(declaration(kModal), factory("modal"));
        returned = true;
    });
    script.click(kMain.open);
    script.check([&] { platform.postQuit(); });
    shell.runEventLoop();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(platform.quitPending());
    EXPECT_EQ(script.size(), 0U);
}

TEST_F(ShellTest, PumpEventsDispatchesPostedTasksAndLeavesQuitPending) {
    openMain();
    int ran = 0;
    platform.post([&] { ++ran; });
    platform.post([&] { ++ran; });
    platform.postQuit();
    // The existing comment's claim is borne out below: pumpEvents runs both posted tasks but
    // leaves the click in the script and the quit pending.
    script.click(kMain.ok);  // user input waits for a loop, not for the pump
    shell.pumpEvents();
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(platform.quitPending());
    EXPECT_EQ(script.size(), 1U);
    shell.pumpEvents();  // nothing pending: returns at once
    // The quit still pending from before ends runLoop with QuitTaken.
    EXPECT_EQ(platform.runLoop([] { return false; }), LoopEnd::QuitTaken);
}

// A bad_alloc from a handler does not leave runEventLoop as an exception; the loop returns with
// outOfMemory set, and the rest of the script is used up.
TEST_F(ShellTest, OutOfMemoryInAHandlerEndsTheProgram) {
    openMain();
    handlers("main").on(kMain.ok, [] { throw std::bad_alloc(); });
    script.click(kMain.ok);
    shell.runEventLoop();
    EXPECT_TRUE(shell.outOfMemory());
    EXPECT_EQ(script.size(), 0U);
}

TEST_F(ShellTest, MessageBoxTitleAndAnswers) {
    struct Case {
        std::string_view title;
        MessageBoxKind kind;
        MessageBoxAnswer answer;
        std::string_view shownTitle;
        MessageBoxResult result;
    };
    // An empty title is shown as the default title. Escape gives Ok for information and error
    // boxes, but Cancel for a confirmation box.
    const Case cases[] = {
        {"", MessageBoxKind::Information, MessageBoxAnswer::Ok, "信息：", MessageBoxResult::Ok},
        {"完成", MessageBoxKind::Information, MessageBoxAnswer::Escape, "完成",
         MessageBoxResult::Ok},
        {"重复", MessageBoxKind::Error, MessageBoxAnswer::Escape, "重复", MessageBoxResult::Ok},
        {"删除", MessageBoxKind::Confirmation, MessageBoxAnswer::Ok, "删除", MessageBoxResult::Ok},
        {"删除", MessageBoxKind::Confirmation, MessageBoxAnswer::Cancel, "删除",
         MessageBoxResult::Cancel},
        {"清空", MessageBoxKind::Confirmation, MessageBoxAnswer::Escape, "清空",
         MessageBoxResult::Cancel},
    };
    for (const Case& c : cases) {
        script.answerMessageBox(c.answer);
        EXPECT_EQ(shell.showMessageBox("text", c.kind, c.title), c.result) << c.shownTitle;
        EXPECT_EQ(platform.shown().messageBoxes.back().title, c.shownTitle);
        EXPECT_EQ(platform.shown().messageBoxes.back().kind, c.kind);
    }
    script.answerMessageBox(MessageBoxAnswer::Ok);
    // Leaving the title out gives the same default as passing "".
    shell.showMessageBox("no title given", MessageBoxKind::Information);
    EXPECT_EQ(platform.shown().messageBoxes.back().title, "信息：");
}

// What the platform lets through to a window below a modal box (a drop, a key) changes no
// list while the box is open; the box's own loop may dispatch it all the same.
TEST_F(ShellTest, AListTakesNothingWhileAModalBoxIsOpen) {
    openMain();
    const WindowId main = ids_.at("main");
    // Calls Shell's list entry points directly, once for each kind of list event, the way a
    // platform would forward them.
    const auto reachList = [&] {
        shell.listKeyPressed(main, "list", ListKey::Delete);
        shell.contextMenuRequested(main, "list", {});
        shell.filesDropped(main, "list", {"words.txt"});
    };
    // This check runs inside the message box's loop, before its answer is taken, so a box is open
    // and the calls must not reach the handlers. The next two checks do the same inside the input
    // box and the menu.
    script.check([&] {
        EXPECT_TRUE(shell.modalBoxOpen());
        reachList();
    });
    script.answerMessageBox(MessageBoxAnswer::Ok);
    shell.showMessageBox("text", MessageBoxKind::Information, "t");
    script.check(reachList);
    script.answerInputBox(std::nullopt);
    shell.inputBox("p", "t", "");
    script.check(reachList);
    script.answerContextMenu(std::nullopt);
    shell.showContextMenu(main, kMain.ok, {}, {MenuItem{.caption = "x"}});
    EXPECT_EQ(handlers("main").listEvents, 0);
    EXPECT_FALSE(shell.modalBoxOpen());
    // With no box open, all three events reach the handlers.
    reachList();
    EXPECT_EQ(handlers("main").listEvents, 3);
}

// A platform whose menus let a greyed entry be clicked.
class MenuIgnoringGrey final : public headless::ForwardingPlatform {
  public:
    using ForwardingPlatform::ForwardingPlatform;
    std::optional<std::size_t> showContextMenu(WindowId /*window*/, std::string_view /*control*/,
                                               ControlPoint /*at*/,
                                               const std::vector<MenuItem>& /*items*/) override {
        // Always picks entry 0, whether or not it is enabled.
        return 0;
    }
};

TEST(ShellMenu, AGreyedEntryIsNeverChosen) {
    UserScript script;
    HeadlessPlatform headless(script);
    MenuIgnoringGrey platform(headless);
    Shell shell(platform);
    const Button button{"main", "ok"};
    const MenuItem greyed{.caption = "a", .enabled = false};
    const MenuItem live{.caption = "b"};
    // Shell discards the platform's choice when it lands on a greyed entry, returning nullopt.
    // When entry 0 is live, its index is passed through. No window is opened, so window id 1 is
    // passed to both calls as it stands.
    EXPECT_EQ(shell.showContextMenu(1, button, {}, {greyed, live}), std::nullopt);
    EXPECT_EQ(shell.showContextMenu(1, button, {}, {live, greyed}), 0U);
}

TEST_F(ShellTest, InputBoxLayoutAndCaption) {
    // A non-empty prompt gives the WithPrompt layout. An empty prompt and caption give the Compact
    // layout and a default caption. An empty Text answer comes back as an empty Text, unlike
    // nullopt for a cancel.
    script.answerInputBox(Text("word"));
    EXPECT_EQ(shell.inputBox("请输入词语：", "添加词语", ""), "word");
    EXPECT_EQ(platform.shown().inputBoxes.back().layout, InputBoxLayout::WithPrompt);
    EXPECT_EQ(platform.shown().inputBoxes.back().caption, "添加词语");
    EXPECT_EQ(platform.shown().inputBoxes.back().prompt, "请输入词语：");

    script.answerInputBox(Text());
    EXPECT_EQ(shell.inputBox("", "", "start"), Text());
    EXPECT_EQ(platform.shown().inputBoxes.back().layout, InputBoxLayout::Compact);
    EXPECT_EQ(platform.shown().inputBoxes.back().caption, "请输入：");
    EXPECT_EQ(platform.shown().inputBoxes.back().initialText, "start");

    script.answerInputBox(std::nullopt);
    EXPECT_EQ(shell.inputBox("p", "t", ""), std::nullopt);
}

}  // namespace
}  // namespace quillmora
