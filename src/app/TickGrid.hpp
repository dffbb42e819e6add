#pragma once

#include <chrono>

namespace corv::app {

// When the 10 ms ticks of the run cycle fall due. A cycle far behind skips ahead rather than
// running a burst of ticks; the simulator's second moves the grid to the tick it arrives at.
class TickGrid {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds tick{10};
    static constexpr std::chrono::milliseconds allowedLag{100};

    explicit TickGrid(Clock::time_point start) : deadline_(start + tick) {}

    // The moment the next tick is due, asked as a tick has ended at `now`.
    Clock::time_point nextDue(Clock::time_point now) {
        if (now > deadline_ + allowedLag) deadline_ = now + tick;
        return deadline_;
    }

    // A tick runs at `woke`. Re-aligned on the moment it really runs, not on the end of the tick
    // before: that would squeeze in an extra tick every second, a burst of movement on the screen
    // and a clock one percent fast.
    void tickRuns(Clock::time_point woke, bool secondArrived) {
        if (secondArrived) deadline_ = woke;
        deadline_ += tick;
    }

  private:
    Clock::time_point deadline_;
};

}  // namespace corv::app
