#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "common/GreatCircle.hpp"
#include "live/PositionBlock.hpp"

// Units and small helpers shared by the movement steps of the live aircraft.
namespace corv::live::motion {

inline constexpr double pi = std::numbers::pi;
inline constexpr double degrees = pi / 180.0;
inline constexpr double samePosition = 1e-8;  // degrees
inline constexpr double nearPosition = 0.00015;
inline constexpr std::int32_t shortestSegment = 25;  // ticks
inline constexpr std::int32_t ticksPerHour = 360000;
inline constexpr std::int32_t ticksPerSecond = 100;
inline constexpr std::int32_t ticksPerMinute = 6000;
inline constexpr std::int32_t holdingPointTicks = 300;
inline constexpr std::int32_t windowTicks = 3000;
// Degrees a nose may lie off the way the aircraft moves without it showing as a slide.
inline constexpr double slideTolerated = 5.0;
// Degrees of turn below which a straight ground segment needs no turn of the nose.
inline constexpr double turnInPlaceAbove = 3.0;
// Tugs push at walking pace; an aircraft taxiing under its own power soon goes faster.
inline constexpr double tugKnots = 6.0;
inline constexpr std::int32_t departingLateTicks = 5000;
// An aircraft off its points' times flies each segment up to a share of its natural time faster
// or slower until it is back on time: reported speeds never quite match the distances flown (a
// roll-out slowing within a segment, a taxi cutting the corners of its real curve), and without
// this the error adds up segment after segment. In the air a tenth is hardly visible and makes up
// two and a half seconds within half a minute; a taxiing aircraft changes its speed all the time,
// and its reported speed lags behind when it speeds up (fr24 by seconds): a half keeps it on its
// reported track through a whole taxi and a take-off run. On a runway a half would be a dash at
// twice the real one's speed (a slow simulator's aircraft created on its landing roll made up
// its lost seconds at 240 kt): on the ground the speed changes by no more than
// groundCatchUpKnots, which still lets a taxiing aircraft go at twice its speed.
inline constexpr std::int32_t airCatchUpDivisor = 10;
inline constexpr std::int32_t groundCatchUpDivisor = 2;
inline constexpr double groundCatchUpKnots = 15.0;
// Radians per tick (40 deg/s) a turning nose catches up at, at the most: faster would jerk round.
inline constexpr double briskestCatchUp = 0.4 * degrees;
// Knots per second a rolling aircraft's speed changes by at the most: brisker than a take-off
// run or firm braking, far below the tens of knots the reported speeds of a runway roll scatter
// by from one report to the next.
inline constexpr double rollKnotsPerSecond = 8.0;
// Below this on the ground an aircraft taxis, and its speed follows the reports freely.
inline constexpr double rollAboveKnots = 30.0;

// The arrival tick of a moving segment, `natural` from its speed, moved towards the point's due
// tick by up to `leeway` ticks.
inline std::int32_t towardsDue(std::int32_t natural, std::int32_t due, std::int32_t leeway) {
    return natural > due ? std::max(due, natural - leeway) : std::min(due, natural + leeway);
}

inline std::int32_t airCatchUp(std::int32_t natural, std::int32_t now, std::int32_t due) {
    return towardsDue(natural, due, (natural - now) / airCatchUpDivisor);
}

// `distance`: the nautical miles the segment drives; the speed the catch-up starts from is the
// one that would bring it there at `natural`.
inline std::int32_t groundCatchUp(std::int32_t natural, std::int32_t now, std::int32_t due,
                                  double distance) {
    const double ticks = natural - now;
    double leeway = ticks / groundCatchUpDivisor;
    if (ticks > 0.0) {
        const double knots = distance * ticksPerHour / ticks;
        const double boundKnots =
            natural > due ? knots + groundCatchUpKnots : knots - groundCatchUpKnots;
        if (boundKnots > 0.0)
            leeway = std::min(leeway, std::fabs(ticks - ticks * knots / boundKnots));
    }
    return towardsDue(natural, due, static_cast<std::int32_t>(leeway));
}

// The arrival tick of a rolling segment of `distance` nm timed to end at `due`, moved so that
// its speed differs from `lastKnots`, the speed the aircraft rolls at, by no more than the roll
// lets it change in the time the segment then takes. Taxi speeds are left alone.
inline std::int32_t rollSmoothly(std::int32_t due, std::int32_t now, double distance,
                                 double lastKnots) {
    const double ticks = due - now;
    if (ticks <= 0.0 || distance <= 0.0) return due;
    const double knots = distance * ticksPerHour / ticks;
    if (std::max(knots, lastKnots) <= rollAboveKnots) return due;
    // v - last = rate * distance / v, solved for v: the fastest and slowest speeds reachable.
    const double rate = rollKnotsPerSecond * 3600.0;  // knots per hour
    const double fastest =
        (lastKnots + std::sqrt(lastKnots * lastKnots + 4.0 * rate * distance)) / 2.0;
    const double braking = lastKnots * lastKnots - 4.0 * rate * distance;
    const double slowest = braking > 0.0 ? (lastKnots + std::sqrt(braking)) / 2.0 : 0.0;
    const double bounded = std::clamp(knots, slowest, fastest);
    return now + static_cast<std::int32_t>(std::lround(distance * ticksPerHour / bounded));
}

inline common::GeoPoint at(const PositionBlock& point) {
    return {point.latitude, point.longitude};
}

inline bool samePlace(const PositionBlock& a, const PositionBlock& b, double within) {
    return std::fabs(a.latitude - b.latitude) <= within &&
           std::fabs(a.longitude - b.longitude) <= within;
}

inline double wrapPi(double angle) {
    return std::remainder(angle, 2.0 * pi);
}

inline double wrapTurn(double angle) {
    angle = std::fmod(angle, 2.0 * pi);
    return angle < 0 ? angle + 2.0 * pi : angle;
}

inline std::int32_t toTicks(double value) {
    const double rounded = std::round(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        throw std::range_error("narrowing error");
    return static_cast<std::int32_t>(rounded);
}

// Ticks to cover a distance at a speed; at least one, and a standstill counts as a crawl.
inline std::int32_t travelTicks(double distanceNm, double knots) {
    return std::max(1, toTicks(distanceNm * ticksPerHour / std::max(knots, 1.0)));
}

// Where a line from the origin along the unit direction `ahead` meets the line that reaches
// `target` along the unit direction `way`, in a flat frame: origin + ahead · along =
// target − way · before. None where the two cross at less than 10 degrees, too close to parallel
// to meet at a useful corner.
struct LineCrossing {
    double along;   // from the origin
    double before;  // short of the target
};
inline std::optional<LineCrossing> crossLines(double aheadEast, double aheadNorth, double wayEast,
                                              double wayNorth, double targetEast,
                                              double targetNorth) {
    static const double shallowestSine = std::sin(10.0 * degrees);
    const double cross = aheadEast * wayNorth - aheadNorth * wayEast;
    if (std::fabs(cross) < shallowestSine) return std::nullopt;
    return LineCrossing{(targetEast * wayNorth - targetNorth * wayEast) / cross,
                        (aheadEast * targetNorth - aheadNorth * targetEast) / cross};
}

// Halfway between two points: position and altitude averaged. Each half is driven at the mean of
// its end speeds, so the speed halfway is the one that brings the aircraft to the far point in the
// leg's time, and it gets halfway when the first half's pace says. For an aircraft that changes
// speed evenly that is the root mean square of the two speeds, reached sooner than halfway in time
// when braking: a landing roll braking from 130 to 45 kt along a kilometre and a half, averaged in
// speed and time, would pass the middle late, too slowly to make up for it, and fall a hundred
// metres behind. The leg's pace is trusted where it is long, or where the reported speeds agree
// with it: over a couple of hundred metres the positions' scatter can change it by a sixth, and
// the aircraft would speed up into a point it then cannot brake for. Speed and time are averaged
// where it is not, and where the speeds are none or far off the pace (a transponder reporting
// hundreds of knots on the apron).
inline PositionBlock midpointOf(const PositionBlock& a, const PositionBlock& b) {
    constexpr double longLegNm = 300.0 / 1852.0;
    constexpr double agreeingShare = 0.15;
    constexpr double farOff = 2.0;
    PositionBlock middle = a;
    middle.latitude = (a.latitude + b.latitude) / 2.0;
    middle.longitude = (a.longitude + b.longitude) / 2.0;
    middle.altitude = (a.altitude + b.altitude) / 2.0;
    middle.airborne = middle.altitude > 0.0;
    middle.stationary = false;
    const std::int32_t gap = b.dueTick - a.dueTick;
    const double length = common::distanceNm(at(a), at(b));
    const double legKnots = gap > 0 ? length * ticksPerHour / gap : 0.0;
    const double meanKnots = (a.groundSpeed + b.groundSpeed) / 2.0;
    middle.groundSpeed = meanKnots;
    middle.dueTick = a.dueTick + gap / 2;
    const bool paceTrusted =
        length >= longLegNm || std::fabs(legKnots - meanKnots) <= agreeingShare * meanKnots;
    if (legKnots <= 0.0 || !paceTrusted || meanKnots > farOff * legKnots ||
        meanKnots * farOff < legKnots)
        return middle;
    // D / (a + m) + D / (m + b) = T, solved for m with L = D / T.
    const double spread = a.groundSpeed - b.groundSpeed;
    middle.groundSpeed = (2.0 * legKnots - (a.groundSpeed + b.groundSpeed) +
                          std::sqrt(spread * spread + 4.0 * legKnots * legKnots)) /
                         2.0;
    const double firstHalfShare = legKnots / (a.groundSpeed + middle.groundSpeed);
    middle.dueTick = a.dueTick + static_cast<std::int32_t>(std::lround(gap * firstHalfShare));
    return middle;
}

// The way a report says the nose points: its true heading, else its track when it gives one.
inline std::optional<double> reportedNose(const PositionBlock& point) {
    if (point.trueHeading) return point.trueHeading;
    if (point.track != 0.0) return point.track * degrees;
    return std::nullopt;
}

// The way a leg on the ground goes when it is driven at most that fast and is long enough to
// tell a way; none otherwise.
inline std::optional<double> slowGroundWay(const PositionBlock& from, const PositionBlock& to,
                                           double knots) {
    constexpr double shortestLegNm = 2.0 / 1852.0;
    if (from.airborne || to.airborne || to.stationary || to.groundSpeed > knots ||
        common::distanceNm(at(from), at(to)) < shortestLegNm)
        return std::nullopt;
    return common::initialBearing(at(from), at(to));
}

// A slow leg on the ground whose two reports both point the nose back against the way it goes:
// a tug pushes the aircraft. Transponders report the nose on the ground, not the way it moves.
inline bool movesTailFirst(const PositionBlock& from, const PositionBlock& to) {
    constexpr double pushKnots = 10.0;
    constexpr double noseAgainstWay = 120.0 * degrees;
    const std::optional<double> way = slowGroundWay(from, to, pushKnots);
    const auto against = [&](const PositionBlock& point) {
        const std::optional<double> nose = reportedNose(point);
        return nose && std::fabs(wrapPi(*nose - *way)) > noseAgainstWay;
    };
    return way && against(from) && against(to);
}

}  // namespace corv::live::motion
