#include "sim/SimulatorClock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>

namespace corv::sim {
namespace {

using namespace std::chrono_literals;
using Clock = SimulatorClock::Clock;

// A simulator whose clock runs `offsetMs` ahead of the steady clock and tells whole seconds.
struct Simulator {
    double offsetMs;
    std::int64_t unixMsAt(Clock::time_point at) const {
        return std::llround(
            std::chrono::duration<double, std::milli>(at.time_since_epoch()).count() + offsetMs);
    }
    std::int64_t wholeSecondsAt(Clock::time_point at) const {
        return static_cast<std::int64_t>(std::floor(static_cast<double>(unixMsAt(at)) / 1000.0));
    }
};

constexpr double someUnixMs = 1796864400000.0 + 637.0;

TEST(SimulatorClockTest, ReadingsOnceASecondNarrowTheTimeDownToTheMillisecond) {
    const Simulator simulator{someUnixMs};
    SimulatorClock clock;
    EXPECT_FALSE(clock.unixMillisecondsAt(Clock::time_point{}).has_value());
    Clock::time_point readAt{};
    for (int reading = 0; reading < 120; ++reading) {
        // Asked about once a second, at ever different points of the simulator's second; the
        // reply takes 1 to 30 ms.
        readAt += 1037ms;
        const auto replyAt = readAt + (reading % 2 == 0 ? 1ms : 30ms);
        clock.observe(simulator.wholeSecondsAt(readAt), replyAt);
        // Told half a second later, the time is that of the telling, not of the last reading.
        const auto tellAt = replyAt + 500ms;
        const double error =
            static_cast<double>(*clock.unixMillisecondsAt(tellAt) - simulator.unixMsAt(tellAt));
        if (reading == 0) {
            EXPECT_LE(std::fabs(error), 530.0);
        } else if (reading >= 30) {
            EXPECT_LE(std::fabs(error), 40.0) << "reading " << reading;
        }
    }
}

TEST(SimulatorClockTest, AClockSetOrPausedStartsAfresh) {
    Simulator simulator{someUnixMs};
    SimulatorClock clock;
    Clock::time_point readAt{};
    for (int reading = 0; reading < 60; ++reading) {
        readAt += 1003ms;
        clock.observe(simulator.wholeSecondsAt(readAt), readAt);
    }
    const struct {
        const char* what;
        double shiftMs;
    } changes[] = {{"set an hour on", 3600000.0}, {"set back a minute", -60000.0}};
    for (const auto& change : changes) {
        simulator.offsetMs += change.shiftMs;
        readAt += 1003ms;
        clock.observe(simulator.wholeSecondsAt(readAt), readAt);
        const double error =
            static_cast<double>(*clock.unixMillisecondsAt(readAt) - simulator.unixMsAt(readAt));
        EXPECT_LE(std::fabs(error), 1000.0) << change.what;
    }
    // Paused, the simulator's time stands: within two seconds the clock stands with it.
    const std::int64_t pausedAt = simulator.wholeSecondsAt(readAt);
    for (int reading = 0; reading < 3; ++reading) {
        readAt += 1000ms;
        clock.observe(pausedAt, readAt);
    }
    EXPECT_LE(std::llabs(*clock.unixMillisecondsAt(readAt) - pausedAt * 1000), 1000);
}

}  // namespace
}  // namespace corv::sim
