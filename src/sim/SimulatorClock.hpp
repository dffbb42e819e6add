#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace corv::sim {

// The simulator's UTC instant to the millisecond, from its zulu time, which it gives in whole
// seconds and which is read once a second. Taken as it stands, the time told would be up to a
// second old and up to a second short, and traffic that plays at the simulator's time would
// come up to two seconds late. Each reading bounds the difference between the simulator's
// clock and the steady clock to a one-second window; the windows of successive readings, which
// fall at ever different points of the simulator's second, narrow it down.
class SimulatorClock {
  public:
    using Clock = std::chrono::steady_clock;

    void observe(std::int64_t unixSeconds, Clock::time_point readAt);
    // None before the first reading.
    std::optional<std::int64_t> unixMillisecondsAt(Clock::time_point now) const;
    void reset() { window_.reset(); }

  private:
    // Simulator time minus steady time, in milliseconds: at least `low`, below `high`.
    struct Window {
        double low = 0.0;
        double high = 0.0;
    };
    std::optional<Window> window_;
};

}  // namespace corv::sim
