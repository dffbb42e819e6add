#include "live/GroundExcursion.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/GreatCircle.hpp"
#include "live/MotionMath.hpp"

namespace corv::live {

using motion::at;

namespace {

constexpr double jitterNm = 30.0 / 1852.0;
constexpr double speedFactor = 2.0;
// Knots per second: quicker than a take-off run speeds up.
constexpr double briskestGain = 6.0;
constexpr double excursionSeconds = 20.0;

// The knots the stream moved at into its point `index`, over its last leg of a second or more;
// the reported speed where there is none.
double movedKnots(const std::deque<PositionBlock>& stream, std::size_t index) {
    const PositionBlock& to = stream[index];
    for (std::size_t from = index; from-- > 0;) {
        const double seconds = to.timestamp - stream[from].timestamp;
        if (seconds >= 1.0)
            return common::distanceNm(at(stream[from]), at(to)) * 3600.0 / seconds;
    }
    return to.groundSpeed;
}

// Whether the aircraft, at the stream's point `index` at the time `since`, could have got to
// `point` by its report: at twice the reported speeds, but no faster than its positions moved at
// plus what it could have gained since, and with 30 m for jitter. A reported speed its positions
// never show is no speed of it.
bool withinReach(const std::deque<PositionBlock>& stream, std::size_t index, double since,
                 const PositionBlock& point) {
    const PositionBlock& from = stream[index];
    const double seconds = std::max(point.timestamp - since, 1.0);
    const double knots = std::min(std::max(from.groundSpeed, point.groundSpeed),
                                  movedKnots(stream, index) + briskestGain * seconds);
    return common::distanceNm(at(from), at(point)) <=
           jitterNm + speedFactor * knots * seconds / 3600.0;
}

}  // namespace

void dropGroundExcursion(std::deque<PositionBlock>& stream, const PositionBlock& point) {
    if (point.airborne || stream.size() < 2 || stream.back().airborne ||
        withinReach(stream, stream.size() - 1, stream.back().timestamp, point))
        return;
    const double awayNm = common::distanceNm(at(stream.back()), at(point));
    for (std::size_t anchor = stream.size() - 1; anchor-- > 0;) {
        const PositionBlock& before = stream[anchor];
        const PositionBlock& away = stream[anchor + 1];
        if (before.airborne || point.timestamp - away.timestamp > excursionSeconds) return;
        // A standing aircraft's stream keeps only the first of its points at the stand: it was
        // there until the report before the excursion.
        const double there = std::max(before.timestamp, away.timestamp - 1.0);
        if (common::distanceNm(at(before), at(point)) < awayNm / 2.0 &&
            withinReach(stream, anchor, there, point)) {
            stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(anchor) + 1, stream.end());
            return;
        }
    }
}

}  // namespace corv::live
