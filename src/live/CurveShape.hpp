#pragma once

#include <optional>
#include <utility>

#include "live/GroundCurve.hpp"

// Where a taxi curve's corner goes so that the aircraft sets out along its nose; `heading` is the
// way along its nose line the aircraft moves, in radians.
namespace corv::live {

// A corner a quarter of the way out along the nose: the curve sets out the way the aircraft faces
// and bends towards its end from there.
void cornerAheadOfTheNose(GroundCurve& curve, double heading);

// The corner moved onto the line the nose points along, where that line meets the one the curve
// leaves on: the curve then sets out the way the aircraft faces. Where the reports bend again
// at its end, towards the point after it, the curve leaves along that next leg, so that what
// follows (a curve from that point, or a straight line) sets out the way the nose already
// points; without that the nose lags the way by the bend until it catches up, sliding. If the
// lines do not meet where they should, it leaves along the middle way between the two legs
// (half the bend left to make up), else along the way the reports go into its end. On the
// reported line with no bend ahead the corner stays where it was. Where the lines hardly cross,
// or meet behind or far off (the reports run on a line that leaves from where the aircraft is,
// or jitter), the corner stays too while the curve sets out near the nose; well off it, the
// corner goes a quarter of the way out along the nose.
void keepCurveOnTheNose(GroundCurve& curve, double heading,
                        std::optional<std::pair<double, double>> next);

}  // namespace corv::live
