#include "app/TickGrid.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace corv::app {
namespace {

using namespace std::chrono_literals;
using Clock = TickGrid::Clock;

// Runs ticks that each take `work` and wake `oversleep` after their due moment; a tick in
// `stalls` ends that much later. Returns the moments the ticks ran.
std::vector<Clock::time_point> runTicks(int count, int secondEvery, Clock::duration stall = {},
                                        int stallAt = -1) {
    const Clock::time_point start{};
    TickGrid grid(start);
    std::vector<Clock::time_point> ran{start};
    for (int i = 1; i < count; ++i) {
        Clock::time_point ended = ran.back() + 300us;
        if (i == stallAt) ended += stall;
        const Clock::time_point woke = std::max(grid.nextDue(ended), ended) + 100us;
        grid.tickRuns(woke, i % secondEvery == 0);
        ran.push_back(woke);
    }
    return ran;
}

TEST(TickGridTest, TheSimulatorsSecondNeverSqueezesInAnExtraTick) {
    const auto ran = runTicks(500, 97);
    for (std::size_t i = 1; i < ran.size(); ++i)
        EXPECT_GE(ran[i] - ran[i - 1], 10ms) << "tick " << i;
    // Five seconds hold five hundred ticks, not one more for each second.
    EXPECT_GE(ran.back() - ran.front(), 499 * 10ms);
}

TEST(TickGridTest, AFarBehindCycleSkipsAheadInsteadOfRunningABurst) {
    const auto ran = runTicks(40, 1000, 250ms, 20);
    for (std::size_t i = 1; i < ran.size(); ++i)
        EXPECT_GE(ran[i] - ran[i - 1], 10ms) << "tick " << i;
    // A short delay is made up: the grid keeps its place.
    const auto shortDelay = runTicks(40, 1000, 25ms, 20);
    EXPECT_LT(shortDelay[21] - shortDelay[20], 10ms);
    EXPECT_LT(shortDelay.back() - shortDelay.front(), 39 * 10ms + 1ms);
}

}  // namespace
}  // namespace corv::app
