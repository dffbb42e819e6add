#include <gtest/gtest.h>

#include "common/GreatCircle.hpp"
#include "live/MotionMath.hpp"

namespace corv::live {
namespace {

using motion::midpointOf;

// A leg of `metres` east along the equator from `fromKnots` to `toKnots` in `seconds`.
struct Leg {
    const char* what;
    double metres;
    double seconds;
    double fromKnots;
    double toKnots;
    bool keepsTheLegsTime;  // else speed and time are averaged
};

// Driven at the mean of its end speeds, each half of a leg split at its midpoint takes so long.
double halfSeconds(double metres, double fromKnots, double toKnots) {
    return metres / 2.0 / ((fromKnots + toKnots) / 2.0 * 1852.0 / 3600.0);
}

TEST(MidpointTest, TheHalvesOfALegAreDrivenInItsTimeWhereItsPaceIsTrusted) {
    for (const Leg& leg : {
             Leg{"a landing roll braking evenly", 1517, 32, 132, 44, true},
             // the aircraft drove slower than the real one while its reports paused
             Leg{"a long leg set out on at a guessed speed", 1393, 30, 107.6, 44, true},
             // OpenSky's positions scatter by tens of metres: its pace says 112 kt
             Leg{"a short leg whose speeds disagree with it", 231, 4, 112.6, 65.5, false},
             Leg{"a leg with no speeds", 500, 60, 0, 0, false},
         }) {
        SCOPED_TRACE(leg.what);
        PositionBlock from;
        from.groundSpeed = leg.fromKnots;
        from.dueTick = 1000;
        PositionBlock to = from;
        to.longitude =
            common::destinationPoint({0, 0}, motion::pi / 2, leg.metres / 1852.0).longitude;
        to.groundSpeed = leg.toKnots;
        to.dueTick = from.dueTick + static_cast<std::int32_t>(leg.seconds * 100);
        const PositionBlock middle = midpointOf(from, to);
        EXPECT_NEAR(middle.longitude, to.longitude / 2, 1e-9);
        const double firstSeconds = (middle.dueTick - from.dueTick) / 100.0;
        if (leg.keepsTheLegsTime) {
            EXPECT_NEAR(firstSeconds, halfSeconds(leg.metres, leg.fromKnots, middle.groundSpeed),
                        0.05);
            EXPECT_NEAR(firstSeconds + halfSeconds(leg.metres, middle.groundSpeed, leg.toKnots),
                        leg.seconds, 0.05);
            EXPECT_LT(firstSeconds, leg.seconds / 2) << "braking, it is halfway sooner";
        } else {
            EXPECT_EQ(middle.groundSpeed, (leg.fromKnots + leg.toKnots) / 2);
            EXPECT_EQ(middle.dueTick, from.dueTick + (to.dueTick - from.dueTick) / 2);
        }
    }
}

}  // namespace
}  // namespace corv::live
