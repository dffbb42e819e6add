#include "live/GroundCurve.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corv::live {
namespace {

struct Drive {
    int ticks = 0;         // until the curve's end
    double slowest = 1e9;  // nm per tick
    double fastest = 0.0;
    double sharpestTurn = 0.0;  // radians per tick
    double first = 0.0;         // nm in the first tick
    double last = 0.0;          // nm in the last whole tick
};

double eastAt(const GroundCurve& c, double t) {
    return 2 * (1 - t) * t * c.controlEast + t * t * c.endEast;
}
double northAt(const GroundCurve& c, double t) {
    return 2 * (1 - t) * t * c.controlNorth + t * t * c.endNorth;
}

double wayAt(const GroundCurve& c, double t) {
    return std::atan2(2 * (1 - 2 * t) * c.controlEast + 2 * t * c.endEast,
                      2 * (1 - 2 * t) * c.controlNorth + 2 * t * c.endNorth);
}

Drive drive(GroundCurve curve, int ticks) {
    paceCurve(curve, ticks);
    Drive out;
    while (curve.t < 1.0 && out.ticks < 10 * ticks) {
        const double east = eastAt(curve, curve.t);
        const double north = northAt(curve, curve.t);
        const double way = wayAt(curve, curve.t);
        advanceOnCurve(curve, 1.0);
        ++out.ticks;
        out.sharpestTurn = std::max(
            out.sharpestTurn, std::fabs(std::remainder(wayAt(curve, curve.t) - way, 2 * M_PI)));
        if (curve.t >= 1.0) break;  // the last tick is what is left over
        const double moved =
            std::hypot(eastAt(curve, curve.t) - east, northAt(curve, curve.t) - north);
        if (out.ticks == 1) out.first = moved;
        out.last = moved;
        out.slowest = std::min(out.slowest, moved);
        out.fastest = std::max(out.fastest, moved);
    }
    return out;
}

// A right-angle turn 100 m each way, its corner moved along the first leg: from even, to close to
// the start (the nose line met the next leg early), to a metre from it. The curve is driven in
// its time at an even speed, never dashing; where it bends tightly it slows so that the way turns
// no faster than the nose can follow (the nose turns a quarter faster than the way at its
// sharpest) and the nose swings no faster than a taxiing aircraft's.
TEST(GroundCurveTest, ACurveIsDrivenInItsTimeWithTheNoseKeepingUp) {
    constexpr double leg = 0.054;  // nm
    constexpr int ticks = 2000;
    for (const double corner : {1.0, 0.3, 0.05, 0.01}) {
        SCOPED_TRACE(corner);
        GroundCurve curve;
        curve.controlNorth = leg * corner;
        curve.endEast = leg;
        curve.endNorth = leg * corner;
        GroundCurve paced = curve;
        paceCurve(paced, ticks);
        const double mean = paced.meanPace / ticks;
        const Drive result = drive(curve, ticks);
        EXPECT_NEAR(result.ticks, ticks, ticks / 50);
        if (corner >= 0.3) {
            EXPECT_GE(result.slowest, 0.4 * mean);
        }
        EXPECT_LE(result.fastest, 1.6 * mean);
        EXPECT_LE(1.25 * result.sharpestTurn, 1.01 * noseTurnPerTick(curve, ticks));
        EXPECT_LT(noseTurnPerTick(curve, ticks), 0.2 * M_PI / 180) << "20 deg/s";
    }
}

// A rolling aircraft leaving the runway along a gentle 30 deg turn-off, starting it at a share of
// its mean speed: it sets out at that speed (a start far above the mean brakes to a third of it at
// the most, and one below it is driven evenly) and slows evenly, in the curve's time.
TEST(GroundCurveTest, ACurveBrakedAlongStartsAtTheSpeedTheAircraftRollsAt) {
    constexpr int ticks = 1500;
    struct Case {
        double startOverMean;
        double firstOverMean;  // expected
        double lastOverFirst;
    };
    for (const Case c : {Case{1.0, 1.0, 1.0}, Case{0.7, 1.0, 1.0}, Case{1.3, 1.3, 0.55},
                         Case{3.0, 1.65, 1.0 / 3.0}}) {
        SCOPED_TRACE(c.startOverMean);
        GroundCurve curve;
        curve.controlNorth = 0.08;
        curve.endEast = 0.04;
        curve.endNorth = 0.15;
        curve.endSpeedShare = brakingShareFrom(c.startOverMean);
        GroundCurve paced = curve;
        paceCurve(paced, ticks);
        const double mean = paced.meanPace / ticks;
        const Drive result = drive(curve, ticks);
        EXPECT_NEAR(result.ticks, ticks, ticks / 50);
        EXPECT_NEAR(result.first / mean, c.firstOverMean, 0.05);
        EXPECT_NEAR(result.last / result.first, c.lastOverFirst, 0.05);
        EXPECT_LE(1.25 * result.sharpestTurn, 1.01 * noseTurnPerTick(curve, ticks));
    }
}

}  // namespace
}  // namespace corv::live
