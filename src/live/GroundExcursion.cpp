/*
 * Cleans a stream of ground positions when a new report shows that its latest points were a
 * detour. It tries earlier points as anchors, newest first, and cuts everything after the first
 * one that fits.
 */
#include "live/GroundExcursion.hpp"

#include <algorithm>
#include <cstddef>

#include "common/GreatCircle.hpp"
#include "live/MotionMath.hpp"

namespace corv::live {

using motion::at;

namespace {

constexpr double excursionSeconds = 20.0;
// Nearer than this, or than twice the way back, a point may be jitter or a real turn.
constexpr double nearestExcursionNm = 50.0 / 1852.0;

bool excursionAfter(const std::deque<PositionBlock>& stream, std::size_t anchor,
                    const PositionBlock& point) {
    const PositionBlock& before = stream[anchor];
    // If the new point lies 40 m from the anchor, each point between must be over 80 m from both;
    // at 10 m the 50 m minimum applies.
    const double farther =
        std::max(nearestExcursionNm, 2.0 * common::distanceNm(at(before), at(point)));
    return std::all_of(stream.begin() + static_cast<std::ptrdiff_t>(anchor) + 1, stream.end(),
                       [&](const PositionBlock& away) {
                           return std::min(common::distanceNm(at(away), at(before)),
                                           common::distanceNm(at(away), at(point))) > farther;
                       });
}

}  // namespace

void dropGroundExcursion(std::deque<PositionBlock>& stream, const PositionBlock& point) {
    if (point.airborne || stream.size() < 2) return;
    // Anchors run from the last point but one down to the first, so at least one point follows
    // each.
    for (std::size_t anchor = stream.size() - 1; anchor-- > 0;) {
        const PositionBlock& before = stream[anchor];
        if (before.airborne || stream[anchor + 1].airborne ||
            point.timestamp - stream[anchor + 1].timestamp > excursionSeconds)
            return;
        if (excursionAfter(stream, anchor, point)) {
            stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(anchor) + 1, stream.end());
            return;
        }
    }
}

}  // namespace corv::live
