#pragma once

#include <deque>

#include "live/PositionBlock.hpp"

namespace corv::live {

// Some ground positions wander off for a few seconds and come back: two transponders under one
// address, or a receiver's fixes gone wrong, put an aircraft standing at its stand 100 to 300 m
// away and back again, with speeds of up to 300 kt that its positions never show. Reports come
// in half a minute before they are due, so the stream still holds such an excursion when the
// positions return. `point`, a new ground report, that the stream's newest point could not have
// reached but a point of the last 20 s could, shows the points after that one to be an excursion
// the aircraft never made: they are dropped. The stream's first point, the one the aircraft is
// driving to, stays.
void dropGroundExcursion(std::deque<PositionBlock>& stream, const PositionBlock& point);

}  // namespace corv::live
