#include "sim/SimulatorClock.hpp"

#include <algorithm>
#include <cmath>

namespace corv::sim {

namespace {
// A reading this far outside the window means the simulator's clock was set, paused or stopped.
constexpr double clockSetMs = 250.0;

double steadyMs(SimulatorClock::Clock::time_point at) {
    return std::chrono::duration<double, std::milli>(at.time_since_epoch()).count();
}
}  // namespace

void SimulatorClock::observe(std::int64_t unixSeconds, Clock::time_point readAt) {
    const double low = static_cast<double>(unixSeconds) * 1000.0 - steadyMs(readAt);
    const double high = low + 1000.0;
    if (!window_ || low > window_->high + clockSetMs || high < window_->low - clockSetMs) {
        window_ = Window{low, high};
        return;
    }
    // The reading arrives a little after the simulator took it, which makes its upper bound a
    // little too low: where the bounds cross, the lower one, which that delay cannot mislead,
    // holds.
    window_->low = std::max(window_->low, low);
    window_->high = std::max(window_->low, std::min(window_->high, high));
}

std::optional<std::int64_t> SimulatorClock::unixMillisecondsAt(Clock::time_point now) const {
    if (!window_) return std::nullopt;
    return std::llround(steadyMs(now) + (window_->low + window_->high) / 2.0);
}

}  // namespace corv::sim
