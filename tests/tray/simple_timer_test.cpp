// TSimpleTimer on the real event loop: interval 0, one-shot timers, an empty handler, and ticks
// of timers that are gone.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <memory>

#include "desktop/simple_timer.h"
#include "tests/support/case_name.h"

using zazirev::TSimpleTimer;

namespace {

using zazirev::test::PrintTo;

// One tick period; also the interval the pause cases go back to.
constexpr int kTickMs = 10;
// Long enough for several ticks of kTickMs on a busy machine.
constexpr int kSeveralTicksMs = 120;

// The handler captures this, so a Counter must outlive every timer given its handler; each test
// declares it before the timer, which destroys it after.
struct Counter {
    int ticks = 0;
    TSimpleTimer::Handler handler() {
        return [this](TSimpleTimer*) { ++ticks; };
    }
};

// A new timer is disabled, has a 1000 ms interval, no auto-disable and an empty handler.
TEST(SimpleTimer, StartsWithItsDefaults) {
    TSimpleTimer timer;
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_FALSE(timer.AutoDisable());
    EXPECT_FALSE(timer.OnTimer());
}

// Enabling is refused at interval 0: Enabled reads false right after setEnabled(true), and no tick
// comes during the wait.
TEST(SimpleTimer, IntervalZeroCannotBeEnabled) {
    Counter counter;
    TSimpleTimer timer(0, counter.handler());
    timer.setEnabled(true);
    EXPECT_FALSE(timer.Enabled());
    QTest::qWait(kSeveralTicksMs);
    EXPECT_EQ(counter.ticks, 0);
}

// Ways to stop the ticks of a running timer while Enabled keeps reading true, and to resume them.
struct PauseCase {
    const char* name;
    std::function<void(TSimpleTimer&)> pause;
    std::function<void(TSimpleTimer&, Counter&)> resume;
};

class SimpleTimerPause : public ::testing::TestWithParam<PauseCase> {};

// Each case makes Enabled and isTicking disagree: the timer still reads as enabled but no tick may
// arrive over twelve tick periods (120 ms of 10 ms), and after the resume ticks must come again.
TEST_P(SimpleTimerPause, StopsTicksWhileEnabledReadsTrue) {
    Counter counter;
    TSimpleTimer timer(kTickMs, counter.handler());
    timer.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.ticks > 0; }, 2000));

    GetParam().pause(timer);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_FALSE(timer.isTicking());
    const int ticksWhenPaused = counter.ticks;
    QTest::qWait(kSeveralTicksMs);
    EXPECT_EQ(counter.ticks, ticksWhenPaused);

    GetParam().resume(timer, counter);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.ticks > ticksWhenPaused; }, 2000));
}

// Two pauses: interval 0 while enabled, which silences the timer until a non-zero interval comes
// back, and an empty handler, after which setting a handler is not enough and setEnabled(true) is
// needed.
INSTANTIATE_TEST_SUITE_P(Cases, SimpleTimerPause,
                         ::testing::Values(PauseCase{"IntervalZeroThenNonZero",
                                                     [](TSimpleTimer& t) { t.setInterval(0); },
                                                     [](TSimpleTimer& t, Counter&) {
                                                         t.setInterval(kTickMs);
                                                     }},
                                           PauseCase{"EmptyHandlerThenHandlerAndEnable",
                                                     [](TSimpleTimer& t) { t.setOnTimer({}); },
                                                     [](TSimpleTimer& t, Counter& counter) {
                                                         // A handler alone does not restart it;
                                                         // enabling does.
                                                         t.setOnTimer(counter.handler());
                                                         EXPECT_FALSE(t.isTicking());
                                                         t.setEnabled(true);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

// With auto-disable the timer already reads disabled inside its handler, and only one tick arrives
// in 120 ms, twelve times its interval.
TEST(SimpleTimer, AutoDisableTicksOnceThenReadsDisabled) {
    Counter counter;
    bool enabledInHandler = true;
    TSimpleTimer timer(kTickMs, [&](TSimpleTimer* sender) {
        ++counter.ticks;
        enabledInHandler = sender->Enabled();
    });
    timer.setAutoDisable(true);
    timer.setEnabled(true);
    QTest::qWait(kSeveralTicksMs);
    EXPECT_EQ(counter.ticks, 1);
    EXPECT_FALSE(enabledInHandler);
    EXPECT_FALSE(timer.Enabled());
}

// The first tick would take 5 s; two ticks within 2 s show the running timer took the 10 ms
// interval at once.
TEST(SimpleTimer, ChangingTheIntervalWhileRunningKeepsTicking) {
    Counter counter;
    TSimpleTimer timer(5000, counter.handler());
    timer.setEnabled(true);
    timer.setInterval(kTickMs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.ticks >= 2; }, 2000));
}

TEST(SimpleTimer, ATimerDestroyedByAnotherTimersTickNeverTicks) {
    // Two one-shot timers due at the same moment: whichever ticks first destroys the other,
    // whose tick may already be due; it must be dropped.
    std::unique_ptr<TSimpleTimer> first, second;
    int ticks = 0;
    first = std::make_unique<TSimpleTimer>(kTickMs, [&](TSimpleTimer*) {
        ++ticks;
        second.reset();
    });
    second = std::make_unique<TSimpleTimer>(kTickMs, [&](TSimpleTimer*) {
        ++ticks;
        first.reset();
    });
    // Auto-disable lets each timer tick at most once, so a second tick could only come from a
    // timer already destroyed.
    first->setAutoDisable(true);
    second->setAutoDisable(true);
    first->setEnabled(true);
    second->setEnabled(true);
    QTest::qWait(kSeveralTicksMs);
    // One tick and one null pointer: the timer that ticked reset the other and is still alive.
    EXPECT_EQ(ticks, 1);
    EXPECT_NE(first == nullptr, second == nullptr);
}

}  // namespace
