#include "live/GroundCurve.hpp"

#include <algorithm>
#include <cmath>

#include "live/MotionMath.hpp"

namespace corv::live {

namespace {
constexpr int samples = 64;
// The nose turns this much faster than the way at its sharpest, so that it keeps up.
constexpr double noseLead = 1.25;
// Radians per tick (15 deg/s): the way of a taxi turn turns no faster, as a real one would not,
// and the nose keeping up with it, a quarter faster, swings slower than 20 deg/s.
constexpr double briskestWayTurn = 0.15 * motion::degrees;
constexpr int pacingRounds = 4;
// The rest of a tight curve is driven at most this much faster than the curve's mean.
constexpr double fastestStep = 1.5;

struct Derivatives {
    double east, north;          // nm per unit of t
    double bendEast, bendNorth;  // second derivative, the same all along
};

Derivatives derivativesAt(const GroundCurve& curve, double t) {
    return {2.0 * (1.0 - t) * curve.controlEast + 2.0 * t * (curve.endEast - curve.controlEast),
            2.0 * (1.0 - t) * curve.controlNorth + 2.0 * t * (curve.endNorth - curve.controlNorth),
            2.0 * (curve.endEast - 2.0 * curve.controlEast),
            2.0 * (curve.endNorth - 2.0 * curve.controlNorth)};
}

double paceAt(const GroundCurve& curve, double t) {
    const Derivatives d = derivativesAt(curve, t);
    return std::hypot(d.east, d.north);
}

// Radians the way turns per nm at t.
double curvatureAt(const GroundCurve& curve, double t) {
    const Derivatives d = derivativesAt(curve, t);
    const double pace = std::hypot(d.east, d.north);
    return pace > 0.0
               ? std::fabs(d.east * d.bendNorth - d.north * d.bendEast) / (pace * pace * pace)
               : 0.0;
}

// A curve's start speed over its mean when it brakes evenly to `share` of the start speed: the
// mean over t of one over 1 + (share - 1) t.
double startOverMeanAt(double share) {
    return std::fabs(share - 1.0) < 1e-6 ? 1.0 : std::log(share) / (share - 1.0);
}

// Nm per unit of t the aircraft would drive at without bends: the curve's mean, or changing
// evenly from start to end, scaled so that the curve takes as long as at its mean.
double plannedPace(const GroundCurve& curve, double t) {
    const double share = curve.endSpeedShare;
    return curve.meanPace * startOverMeanAt(share) * (1.0 + (share - 1.0) * t);
}

// Nm per unit of t the aircraft drives at: as planned, slower where the way would turn faster
// than the nose can follow.
double drivenPace(const GroundCurve& curve, double t) {
    const double planned = plannedPace(curve, t);
    const double turnPerNm = curvatureAt(curve, t);
    if (curve.step <= 0.0 || turnPerNm <= 0.0) return planned;
    // step nm a tick at the mean pace, turning turnPerNm each nm.
    return std::min(planned, briskestWayTurn * curve.meanPace / (curve.step * turnPerNm));
}

// Units of t per tick at t.
double tPerTick(const GroundCurve& curve, double t) {
    const double pace = paceAt(curve, t);
    if (pace <= 0.0) return curve.step / std::max(curve.meanPace, 1e-12);
    return curve.step * drivenPace(curve, t) / (curve.meanPace * pace);
}

double lengthOf(const GroundCurve& curve) {
    double length = 0.0;
    for (int i = 0; i < samples; ++i)
        length += paceAt(curve, (i + 0.5) / samples);
    return length / samples;
}

// Ticks the curve takes at its step: `free` scales with one over the step, `bound` is spent
// where the way turns as fast as the nose can follow and does not depend on the step.
struct Timing {
    double free = 0.0;
    double bound = 0.0;
};

Timing timingOf(const GroundCurve& curve) {
    Timing timing;
    for (int i = 0; i < samples; ++i) {
        const double t = (i + 0.5) / samples;
        const double ticks = 1.0 / tPerTick(curve, t) / samples;
        (drivenPace(curve, t) < plannedPace(curve, t) ? timing.bound : timing.free) += ticks;
    }
    return timing;
}
}  // namespace

void paceCurve(GroundCurve& curve, std::int32_t ticks) {
    curve.meanPace = lengthOf(curve);
    const double wanted = std::max(ticks, 1);
    if (curve.meanPace <= 0.0) {
        curve.meanPace = 1.0;
        curve.step = 1.0 / wanted;
        return;
    }
    // Slowing for the bends takes ticks from the rest of the curve, which then goes faster; a
    // turn too tight for the time is driven late rather than the rest dashed.
    const double plainStep = curve.meanPace / wanted;
    curve.step = plainStep;
    for (int round = 0; round < pacingRounds; ++round) {
        const Timing timing = timingOf(curve);
        const double freeTicks = wanted - timing.bound;
        const double step = freeTicks > 0.0 ? curve.step * timing.free / freeTicks : HUGE_VAL;
        curve.step = std::min(step, fastestStep * plainStep);
    }
}

double brakingShareFrom(double startOverMean) {
    constexpr double hardest = 1.0 / 3.0;
    if (!(startOverMean > 1.0)) return 1.0;
    if (startOverMean >= startOverMeanAt(hardest)) return hardest;
    double harder = hardest;
    double softer = 1.0;
    for (int round = 0; round < 30; ++round) {
        const double share = (harder + softer) / 2.0;
        (startOverMeanAt(share) > startOverMean ? harder : softer) = share;
    }
    return (harder + softer) / 2.0;
}

void advanceOnCurve(GroundCurve& curve, double share) {
    const double half = std::min(1.0, curve.t + 0.5 * share * tPerTick(curve, curve.t));
    curve.t = std::min(1.0, curve.t + share * tPerTick(curve, half));
}

double noseTurnPerTick(const GroundCurve& curve, std::int32_t ticks) {
    GroundCurve paced = curve;
    paceCurve(paced, ticks);
    double sharpest = 0.0;
    for (int i = 0; i <= samples; ++i) {
        const double t = static_cast<double>(i) / samples;
        sharpest = std::max(
            sharpest, curvatureAt(paced, t) * paced.step * drivenPace(paced, t) / paced.meanPace);
    }
    return std::min(noseLead * sharpest, motion::briskestCatchUp);
}

}  // namespace corv::live
