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
    // The speed at its end over the speed at its start: a rolling aircraft brakes (or speeds up)
    // evenly along the curve rather than driving it at one speed.
    double endSpeedShare = 1.0;
};

// The curve's parameter runs fast where its corner is far and slow where it is near: driven by
// the parameter, a curve whose corner lies close to its start crawls away and dashes in at twice
// its mean speed. The aircraft drives it at an even speed, or one changing evenly to its end
// speed share, slower only where the way would turn faster than the nose can follow; a curve too
// tight for its time is driven late rather than with the nose sliding.
void paceCurve(GroundCurve& curve, std::int32_t ticks);
// The end speed share of a curve braked along evenly that starts at `startOverMean` times its
// mean speed; no harder than to a third of the start speed, and none below the mean.
double brakingShareFrom(double startOverMean);
// `share`: of the paced speed, while the aircraft gathers speed.
void advanceOnCurve(GroundCurve& curve, double share);

// Radians per tick the nose turns at to keep with the way of the curve driven in `ticks`.
double noseTurnPerTick(const GroundCurve& curve, std::int32_t ticks);

}  // namespace corv::live
