#pragma once

#include <deque>

#include "live/PositionBlock.hpp"

namespace corv::live {

// Some ground positions wander off for a few seconds and come back: two transponders under one
// address, or a receiver's fixes gone wrong, put an aircraft 50 to 300 m away and back again,
// with speeds of up to 300 kt that its positions never show. Reports come in half a minute
// before they are due, so the stream still holds such an excursion when the positions return.
// When `point`, a new ground report, comes back near a point of the stream while every point
// after that one lies far from both, begun within the last 20 s, those points were an excursion
// no aircraft on the ground makes (out and back within 20 s means a turn on the spot at taxi
// speed) and are dropped. The stream's first point, the one the aircraft drives to, stays.
void dropGroundExcursion(std::deque<PositionBlock>& stream, const PositionBlock& point);

}  // namespace corv::live
