/*
 * Tests the Qt platform's event loop. pumpEvents runs posted tasks but leaves a quit request in
 * place. runLoop returns QuitTaken on a quit, and ConditionMet once its predicate holds. Loops
 * nest, and tasks run from the innermost one.
 */
#include <QTimer>

#include "tests/qt/QtTestFixture.h"
#include "tests/qt/QtTestSupport.h"

namespace quillmora::qt {
namespace {

TEST_F(QtPlatformTest, PumpLeavesTheQuitRequestForTheLoopToTake) {
    int ran = 0;
    platform.post([&] { ++ran; });
    platform.postQuit();
    // The pump runs the posted task but leaves the quit that was posted after it.
    platform.pumpEvents();
    EXPECT_EQ(ran, 1);
    // The loop takes the request that the pump left, and only the outermost loop needs it.
    EXPECT_EQ(platform.runLoop([] { return false; }), LoopEnd::QuitTaken);
    bool done = false;
    platform.post([&] { done = true; });
    EXPECT_EQ(platform.runLoop([&] { return done; }), LoopEnd::ConditionMet);
}

TEST_F(QtPlatformTest, PumpWithNothingPendingReturnsAtOnce) {
    // The first pump clears whatever setup left pending, so the timed second pump really has
    // nothing to do.
    platform.pumpEvents();
    const auto started = platform.now();
    platform.pumpEvents();
    EXPECT_LT(platform.now() - started, std::chrono::milliseconds(200));
}

TEST_F(QtPlatformTest, LoopsNestAndTasksRunFromTheInnermost) {
    std::vector<std::string> order;
    bool innerDone = false;
    bool outerDone = false;
    platform.post([&] {
        order.emplace_back("outer task");
        platform.post([&] {
            order.emplace_back("inner task");
            innerDone = true;
        });
        // This runLoop is entered from inside a task of the outer loop. The inner task runs here,
        // and the outer predicate only becomes true after the inner loop returns.
        EXPECT_EQ(platform.runLoop([&] { return innerDone; }), LoopEnd::ConditionMet);
        order.emplace_back("inner loop ended");
        outerDone = true;
    });
    EXPECT_EQ(platform.runLoop([&] { return outerDone; }), LoopEnd::ConditionMet);
    EXPECT_EQ(order, (std::vector<std::string>{"outer task", "inner task", "inner loop ended"}));
}

TEST_F(QtPlatformTest, QuitWakesALoopThatWaits) {
    // The quit arrives from a timer 20 ms after the loop starts waiting, so the loop must wake to
    // take it.
    QTimer::singleShot(20, [&] { platform.postQuit(); });
    EXPECT_EQ(platform.runLoop([] { return false; }), LoopEnd::QuitTaken);
}

}  // namespace
}  // namespace quillmora::qt
