#include "live/CurveShape.hpp"

#include <cmath>

#include "live/MotionMath.hpp"

namespace corv::live {

using namespace motion;

namespace {
// A bend beyond this at a curve's end is a hairpin or a reversal: the curve does not leave
// towards it.
constexpr double mostBlendedBend = 100.0 * degrees;
}  // namespace

void cornerAheadOfTheNose(GroundCurve& curve, double heading) {
    const double length = std::hypot(curve.endEast, curve.endNorth);
    curve.controlEast = std::sin(heading) * length / 4.0;
    curve.controlNorth = std::cos(heading) * length / 4.0;
}

void keepCurveOnTheNose(GroundCurve& curve, double heading,
                        std::optional<std::pair<double, double>> next) {
    const double intoEast = curve.endEast - curve.controlEast;
    const double intoNorth = curve.endNorth - curve.controlNorth;
    const double intoLength = std::hypot(intoEast, intoNorth);
    const double toCorner = std::hypot(curve.controlEast, curve.controlNorth);
    if (intoLength <= 0.0 || toCorner <= 0.0) return;
    const double aheadEast = std::sin(heading);
    const double aheadNorth = std::cos(heading);
    const double nearestCorner = std::hypot(curve.endEast, curve.endNorth) / 8.0;
    const auto moveCorner = [&](double leaveEast, double leaveNorth) {
        const auto corner =
            crossLines(aheadEast, aheadNorth, leaveEast, leaveNorth, curve.endEast, curve.endNorth);
        if (!corner) return false;
        const double u = corner->along;
        const double w = corner->before;
        // A corner at the aircraft's feet would swing the nose round before it has rolled; one
        // at the curve's end, in its last metres, where the aircraft would crawl for the nose
        // to keep up.
        if (u <= nearestCorner || w <= nearestCorner || u > 2.0 * toCorner || w > 2.0 * intoLength)
            return false;
        curve.controlEast = aheadEast * u;
        curve.controlNorth = aheadNorth * u;
        return true;
    };
    const double intoBearing = std::atan2(intoEast, intoNorth);
    if (next) {
        const double outEast = next->first - curve.endEast;
        const double outNorth = next->second - curve.endNorth;
        const double bend = wrapPi(std::atan2(outEast, outNorth) - intoBearing);
        if (std::hypot(outEast, outNorth) > 0.0 && std::fabs(bend) > turnInPlaceAbove * degrees &&
            std::fabs(bend) < mostBlendedBend) {
            for (const double share : {1.0, 0.5}) {
                const double leave = intoBearing + share * bend;
                if (moveCorner(std::sin(leave), std::cos(leave))) return;
            }
        }
    }
    if (moveCorner(intoEast / intoLength, intoNorth / intoLength)) return;
    const double off =
        std::fabs(wrapPi(std::atan2(curve.controlEast, curve.controlNorth) - heading));
    if (off > 2.0 * slideTolerated * degrees && off < pi / 2) cornerAheadOfTheNose(curve, heading);
}

}  // namespace corv::live
