#pragma once

#include <cstdint>

namespace corv::live {

// A taxi turn flown as a quadratic Bézier curve from where the aircraft is, with the reported
// corner as control point, to the point after it; control and end in nautical miles east and
// north of the start.
struct GroundCurve {
    double startLatitude = 0.0;
    double startLongitude = 0.0;
    double controlEast = 0.0;
    double controlNorth = 0.0;
    double endEast = 0.0;
    double endNorth = 0.0;
    double t = 0.0;
    double meanPace = 0.0;  // nm per unit of t: the curve's length
    double step = 0.0;      // nm per tick where the aircraft drives at the curve's mean pace
};

// The curve's parameter runs fast where its corner is far and slow where it is near: driven by
// the parameter, a curve whose corner lies close to its start crawls away and dashes in at twice
// its mean speed. The aircraft drives it at an even speed, slower only where the way would turn
// faster than the nose can follow; a curve too tight for its time is driven late rather than
// with the nose sliding.
void paceCurve(GroundCurve& curve, std::int32_t ticks);
// `share`: of the paced speed, while the aircraft gathers speed.
void advanceOnCurve(GroundCurve& curve, double share);

// Radians per tick the nose turns at to keep with the way of the curve driven in `ticks`.
double noseTurnPerTick(const GroundCurve& curve, std::int32_t ticks);

}  // namespace corv::live
