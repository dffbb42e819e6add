#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "common/GreatCircle.hpp"
#include "live/CurveShape.hpp"
#include "live/LiveTraffic.hpp"
#include "live/MotionMath.hpp"
#include "liveries/AircraftCategory.hpp"
#include "services/Log.hpp"
#include "services/RunState.hpp"

namespace corv::live {

using namespace motion;

namespace {
constexpr double alignedWithin = 0.5 * degrees;
// Slower than this a turn is a taxi turn, faster it is a runway's roll.
constexpr double taxiTurnBelowKnots = 30.0;
// No aircraft rolls on at any speed into a way this far off its nose: a reversal reported at a
// speed it never moved at turns on the spot first all the same.
constexpr double turnsBackBeyond = 60.0;  // degrees
constexpr double metres50Nm = 0.02699784017278618;
constexpr double metres100Nm = 100.0 / 1852.0;
constexpr double metres30Nm = 30 * 0.0005399568034557236;
constexpr double nmPerDegree = 60.0;

// Driven onto its stand along a straight line, the nose goes round to the stand's heading.
bool creepingOntoStand(const LiveAircraft& aircraft) {
    return aircraft.phase == AcPhase::Parking && !aircraft.curve;
}

double degreesBetween(double a, double b) {
    return std::fabs(wrapPi(a - b)) / degrees;
}

bool movingBackwards(const LiveAircraft& aircraft) {
    return aircraft.phase == AcPhase::PushingBack || aircraft.tailFirst;
}

// The way along its nose line the aircraft moves: behind it while it is pushed.
double movingHeading(const LiveAircraft& aircraft) {
    return movingBackwards(aircraft) ? wrapTurn(aircraft.sim.heading + pi) : aircraft.sim.heading;
}

// Degrees off the way the aircraft moves that its curve sets out at.
double curveSetsOutOff(const LiveAircraft& aircraft) {
    const GroundCurve& curve = *aircraft.curve;
    return degreesBetween(std::atan2(curve.controlEast, curve.controlNorth),
                          movingHeading(aircraft));
}

// Radians per tick a standing aircraft turns at: no faster than a taxi turn's way (15 deg/s).
// The brisk catch-up of a rolling nose that lags its way would jerk it round on the spot.
double turnOnTheSpotRate(const LiveAircraft& aircraft) {
    return std::min(aircraft.turnRate, 0.15 * degrees);
}

// Local frame of a curve: nautical miles east and north of its start.
void toLocal(const GroundCurve& curve, const PositionBlock& p, double& east, double& north) {
    east = wrapPi((p.longitude - curve.startLongitude) * degrees) / degrees * nmPerDegree *
           std::cos(curve.startLatitude * degrees);
    north = (p.latitude - curve.startLatitude) * nmPerDegree;
}

// A segment setting out this far off the nose is begun by a turn on the spot: at taxi speeds
// beyond a slide's edge, and at any speed when the way turns back. A runway's roll lines its nose
// up as it rolls only where the way is a little off it (a crab on touchdown): a way turning back
// on a run is OpenSky's garbage, and rolled into it would slide.
bool pivotsFirst(const LiveAircraft& aircraft, double offDegrees) {
    if (offDegrees <= 2.0 * slideTolerated) return false;
    return aircraft.stream[1].groundSpeed <= taxiTurnBelowKnots || offDegrees > turnsBackBeyond;
}

// The bearing a straight segment is driven along: from where the aircraft is to the segment's
// end. It can stand away from the segment's start (held short when the reports ran dry, or
// behind after turning on the spot); the reported leg would then point the nose off the way it
// moves. Almost at the end, the reported leg.
double straightWay(const LiveAircraft& aircraft) {
    constexpr double nearEndNm = 2.0 / 1852.0;
    const common::GeoPoint here{aircraft.sim.latitude, aircraft.sim.longitude};
    const common::GeoPoint end = at(aircraft.stream[1]);
    return common::distanceNm(here, end) > nearEndNm
               ? common::initialBearing(here, end)
               : common::initialBearing(at(aircraft.stream[0]), end);
}

// A straight segment that sets out well off the nose (the aircraft stood after a tug turned it,
// or the reports turned where its last curve could not follow) slides while the nose swings
// round. It is driven instead as a curve that leaves along the nose, its corner a quarter of the
// way out: the nose follows the way through the turn. Not for a way behind a standing aircraft,
// nor one of a few metres. Rolling into a sharp corner reported with nothing beyond it (a runway
// exit onto a taxiway behind the shoulder), an aircraft sweeps round it rather than stopping dead
// to turn on the spot, given room for the sweep. Fast on a runway too: a way that far off the
// nose there is no crab on touchdown straightening out but positions leaping about, and too fast
// for a turn on the spot.
std::optional<GroundCurve> curveOffTheNose(const LiveAircraft& aircraft, double offDegrees) {
    constexpr double shortestNm = 10.0 / 1852.0;
    constexpr double sweptRoundNm = 30.0 / 1852.0;
    const bool rolling = !aircraft.stream[0].stationary && aircraft.drivenKnots > 0.0;
    if (offDegrees <= 2.0 * slideTolerated || offDegrees >= (rolling ? 135.0 : 90.0) ||
        aircraft.phase != AcPhase::Taxi || aircraft.tailFirst)
        return std::nullopt;
    GroundCurve curve;
    curve.startLatitude = aircraft.sim.latitude;
    curve.startLongitude = aircraft.sim.longitude;
    toLocal(curve, aircraft.stream[1], curve.endEast, curve.endNorth);
    const double length = std::hypot(curve.endEast, curve.endNorth);
    if (length < (offDegrees < 90.0 ? shortestNm : sweptRoundNm)) return std::nullopt;
    cornerAheadOfTheNose(curve, aircraft.sim.heading);
    return curve;
}

// A pushback goes on where the reports do: the pushback planned from the stand is often
// shorter than the real one, which bends away and pauses. A slow leg behind the tail of an
// aircraft just pushed back is the tug's, not the start of a taxi that turns it round on the
// spot, drives the way back nose first and turns round again at its end.
bool pushedFurther(const LiveAircraft& aircraft, const PositionBlock& from,
                   const PositionBlock& to) {
    const std::optional<double> way = slowGroundWay(from, to, tugKnots);
    return aircraft.pushedOn && way &&
           std::fabs(wrapPi(*way - aircraft.sim.heading - pi)) < pi / 2.0;
}

// A curve through a reported corner is driven at one pace from where the aircraft is to the
// point after the corner. On a landing roll braking from 80 to 25 kt along 600 m of runway to a
// turn-off reported 100 m beyond, it would sweep round the whole way and pass the corner far
// behind the real aircraft: the roll is driven straight, halved until the curve is left to the
// bend itself.
bool leadsInLong(const std::deque<PositionBlock>& stream) {
    const double leadIn = common::distanceNm(at(stream[0]), at(stream[1]));
    return leadIn > metres100Nm && leadIn > 2.0 * common::distanceNm(at(stream[1]), at(stream[2]));
}
}  // namespace

// Where the speed changes a lot over a long segment, a point halfway keeps the change gradual.
void LiveTraffic::splitWhenNeeded(LiveAircraft& aircraft) {
    auto& stream = aircraft.stream;
    const PositionBlock& from = stream[0];
    const PositionBlock& to = stream[1];
    if ((from.stationary && to.stationary) || std::fabs(from.groundSpeed - to.groundSpeed) <= 5.0 ||
        common::distanceNm(at(from), at(to)) < metres100Nm)
        return;
    stream.insert(stream.begin() + 1, midpointOf(from, to));
}

void LiveTraffic::releaseLandingControls(const LiveAircraft& aircraft) {
    if (aircraft.aircraftClass != liveries::categoryLight && aircraft.objectId != 0)
        services_.simulator.writeLandingRoll(aircraft.objectId, 0.0, 0.0);
}

void LiveTraffic::endLandingRollIfTurnedOff(LiveAircraft& aircraft) {
    const PositionBlock& from = aircraft.stream[0];
    if (degreesBetween(aircraft.sim.heading, aircraft.touchdownHeading) >= 15.0) {
        setFlaps(aircraft, 0);
        aircraft.landingRoll = false;
        setThrottle(aircraft, aircraft.aircraftClass == liveries::categoryRotorcraft ? 4 : 0);
        setSpoilers(aircraft, false);
        releaseLandingControls(aircraft);
        setLights(aircraft, {true, true, false, true, false, true, true});
    } else if (from.groundSpeed <= 90.0) {
        setSpoilers(aircraft, false);
        releaseLandingControls(aircraft);
        setFlaps(aircraft, 1);
    }
}

// The start of a ground segment: straight, a curve through the reported corner, a midpoint
// before a sharp slow turn, or a turn in place; then the segment's timing.
void LiveTraffic::groundSegmentStart(LiveAircraft& aircraft) {
    if (aircraft.landingRoll) endLandingRollIfTurnedOff(aircraft);
    if (waitBeforeSettingOff(aircraft)) {
        retime(aircraft);
        return;
    }
    double turnDegrees = planGroundSegment(aircraft);
    if (stopToPark(aircraft)) {
        // The drive onto the stand replaced the points ahead: planned afresh.
        aircraft.curve.reset();
        turnDegrees = planGroundSegment(aircraft);
    }
    retimeOnGround(aircraft, turnDegrees);
}

// A standing aircraft sets off when it must to reach the next point as that is due, at the
// reported speeds, rather than as early as the timing window lets it: points arrive half a
// minute before they are due, and it would roll off well before the real one did.
bool LiveTraffic::waitBeforeSettingOff(LiveAircraft& aircraft) {
    auto& stream = aircraft.stream;
    const PositionBlock& from = stream[0];
    const PositionBlock& to = stream[1];
    if (aircraft.phase != AcPhase::Taxi || !from.stationary || to.stationary) return false;
    const std::int32_t drive =
        travelTicks(common::distanceNm(at(from), at(to)), segmentSpeed(aircraft));
    PositionBlock wait = from;
    wait.dueTick = to.dueTick - drive;
    if (wait.dueTick <= services_.run.liveTickCount + shortestSegment) return false;
    stream.insert(stream.begin() + 1, wait);
    return true;
}

double LiveTraffic::planGroundSegment(LiveAircraft& aircraft) {
    auto& stream = aircraft.stream;
    aircraft.turnInPlace = false;
    aircraft.pivotFirst = false;
    aircraft.tailFirst = false;
    aircraft.turnRate = aircraft.handling.baseTurnRate;
    double turnDegrees = 0.0;
    if (aircraft.phase == AcPhase::PushingBack) {
        turnDegrees = pushbackStep(aircraft);
    } else if (aircraft.phase == AcPhase::Parked && aircraft.startMoving) {
        leaveStand(aircraft);
    } else if (!stream[1].stationary) {
        aircraft.tailFirst =
            aircraft.phase == AcPhase::Taxi && !aircraft.departing && !aircraft.landingRoll &&
            (movesTailFirst(stream[0], stream[1]) || pushedFurther(aircraft, stream[0], stream[1]));
        aircraft.pushedOn = aircraft.pushedOn && aircraft.tailFirst;
        if (stream.size() >= 3) {
            if (stream[2].stationary) {
                splitWhenNeeded(aircraft);
            } else {
                const double d = degreesBetween(
                    common::initialBearing(at(stream[1]), at(stream[2])), movingHeading(aircraft));
                const double length = common::distanceNm(at(stream[0]), at(stream[1]));
                if ((d > 45.0 && length > metres50Nm && stream[0].groundSpeed <= 43.0 &&
                     stream[1].dueTick - stream[0].dueTick > 599) ||
                    (aircraft.landingRoll && leadsInLong(stream))) {
                    stream.insert(stream.begin() + 1, midpointOf(stream[0], stream[1]));
                } else if (d <= 3.0 || d > 160.0 || samePlace(stream[2], stream[0], samePosition)) {
                    splitWhenNeeded(aircraft);
                } else {
                    buildCurve(aircraft);
                    turnDegrees = d;
                }
            }
        } else if (aircraft.extensionCount <= 0) {
            splitWhenNeeded(aircraft);
        }
        if (!aircraft.curve) {
            aircraft.targetHeading = creepingOntoStand(aircraft) ? aircraft.standHeading
                                     : aircraft.tailFirst ? wrapTurn(straightWay(aircraft) + pi)
                                                          : straightWay(aircraft);
            const double turn = degreesBetween(aircraft.targetHeading, aircraft.sim.heading);
            aircraft.curve = curveOffTheNose(aircraft, turn);
            if (aircraft.curve) {
                const GroundCurve& curve = *aircraft.curve;
                turnDegrees = degreesBetween(std::atan2(curve.endEast - curve.controlEast,
                                                        curve.endNorth - curve.controlNorth),
                                             aircraft.sim.heading);
            } else {
                aircraft.turnInPlace = turn > turnInPlaceAbove;
                aircraft.pivotFirst = pivotsFirst(aircraft, turn);
                if (aircraft.turnInPlace) turnDegrees = turn;
            }
        }
        if (aircraft.curve) aircraft.pivotFirst = pivotsFirst(aircraft, curveSetsOutOff(aircraft));
    }
    return turnDegrees;
}

// A taxiing aircraft coming to rest at the park airport pulls into the stand it stopped at;
// true when it does.
bool LiveTraffic::stopToPark(LiveAircraft& aircraft) {
    const auto& stream = aircraft.stream;
    if (!stream.back().stationary || aircraft.phase != AcPhase::Taxi || !standsLoaded())
        return false;
    const AcPhase before = aircraft.previousPhase;
    const bool leftStand = before == AcPhase::Parked || before == AcPhase::PushingBack ||
                           before == AcPhase::PushedBack;
    if (leftStand && !aircraft.towed) return false;
    if (aircraft.extensionCount > 0) {
        try2Park(aircraft, aircraft.landed);
    } else if (stream[1].groundSpeed <= 5.0 &&
               common::distanceNm({aircraft.sim.latitude, aircraft.sim.longitude},
                                  at(stream.back())) <= 0.018898488120950324) {
        try2Park(aircraft, false);
    }
    return aircraft.phase == AcPhase::Parking;
}

void LiveTraffic::buildCurve(LiveAircraft& aircraft) {
    auto& stream = aircraft.stream;
    PositionBlock& end = stream[2];
    if (end.groundSpeed == 0.0)
        end.groundSpeed = (stream[0].groundSpeed + stream[1].groundSpeed) / 2.0;
    GroundCurve curve;
    curve.startLatitude = aircraft.sim.latitude;
    curve.startLongitude = aircraft.sim.longitude;
    toLocal(curve, stream[1], curve.controlEast, curve.controlNorth);
    toLocal(curve, end, curve.endEast, curve.endNorth);
    std::optional<std::pair<double, double>> next;
    if (stream.size() >= 4 && !stream[3].stationary) {
        next.emplace();
        toLocal(curve, stream[3], next->first, next->second);
    }
    keepCurveOnTheNose(curve, movingHeading(aircraft), next);
    aircraft.curve = curve;
    stream.erase(stream.begin() + 1);
}

void LiveTraffic::retimeOnGround(LiveAircraft& aircraft, double turnDegrees) {
    const PositionBlock& from = aircraft.stream[0];
    PositionBlock& to = aircraft.stream[1];
    if (to.stationary) {
        retime(aircraft);
        return;
    }
    const std::int32_t now = services_.run.liveTickCount;
    const double length = aircraft.curve
                              ? std::hypot(aircraft.curve->endEast, aircraft.curve->endNorth)
                              : common::distanceNm(at(from), at(to));
    const std::int32_t natural =
        std::max(toTicks(length * ticksPerHour / segmentSpeed(aircraft)), shortestSegment);
    const bool turning = turnDegrees > 0.0 && length > 0.0;
    if (turning) {
        // Mixed units as the rule stands: degrees over radians per tick.
        const std::int32_t n =
            std::max<std::int32_t>(1, toTicks(turnDegrees / aircraft.turnRate / 100.0));
        const double k = static_cast<double>(natural) / n;
        if (turnDegrees > 45.0) {
            aircraft.turnRate *= std::min(k, std::min(turnDegrees, 90.0) / 30.0);
            if (turnDegrees >= 90.0) {
                aircraft.early = std::max(aircraft.early, 2000);
                aircraft.late = std::max(aircraft.late, 2000);
            }
        } else if (k >= 1.2) {
            const double divisor = std::min({k, 10.0 * k / turnDegrees, metres30Nm * k / length});
            if (divisor > 0.0) aircraft.turnRate /= divisor;
        } else if (k > 0.0) {
            aircraft.turnRate /= k;
        }
    }
    std::int32_t due = now + natural;
    if (aircraft.extensionCount <= 0) {
        due = std::clamp(due, to.dueTick - aircraft.early, to.dueTick + aircraft.late);
        due = groundCatchUp(due, now, to.dueTick, length);
    }
    // Extrapolated too: a landing roll's guessed speeds drop from 130 to 80 kt in 3 s.
    due = rollingDue(aircraft, due, to.dueTick, length);
    to.dueTick = std::max(due, now);
    // A rolling aircraft leaving a runway brakes through its turn-off: driven at one pace from
    // the speed it rolls at, it would slow down at once and fall tens of metres behind.
    if (aircraft.curve && aircraft.drivenKnots > rollAboveKnots)
        aircraft.curve->endSpeedShare = brakingShareFrom(
            aircraft.drivenKnots / (length * ticksPerHour / std::max(to.dueTick - now, 1)));
    if (turning) keepNoseWithTheWay(aircraft, turnDegrees, std::max(to.dueTick - now, 1));
}

// The turn rules above time the nose by the segment's natural time, but keeping to the reported
// times can make the segment much shorter: the nose would fall behind the way and the aircraft
// slide sideways through the turn. Timed by the segment as it will be driven, the nose turns a
// quarter faster than a curve's way where it turns fastest (which the curve's pace keeps within
// 15 deg/s), twice as fast as a turn onto a straight line needs on average; where it starts off
// the way the segment sets out (a new straight line, or a curve begun with the nose still lagging
// the last one), most of that is made up within the first half second, at up to 40 deg/s.
// Creeping onto a stand it has all the time it needs; pushed back, the tug turns it.
void LiveTraffic::keepNoseWithTheWay(LiveAircraft& aircraft, double turnDegrees,
                                     std::int32_t ticks) {
    const double needed = aircraft.curve ? noseTurnPerTick(*aircraft.curve, ticks)
                                         : 2.0 * turnDegrees * degrees / ticks;
    aircraft.turnRate = std::max(aircraft.turnRate, needed);
    if (aircraft.phase == AcPhase::PushingBack || creepingOntoStand(aircraft)) return;
    const double offAtStart =
        aircraft.curve ? curveSetsOutOff(aircraft) : (aircraft.turnInPlace ? turnDegrees : 0.0);
    aircraft.turnRate =
        std::max(aircraft.turnRate,
                 std::min((offAtStart - slideTolerated) * degrees / 50.0, briskestCatchUp));
}

// Ground rules of a segment's increments: taxi phase, throttle by situation, resting attitude.
void LiveTraffic::groundSetup(LiveAircraft& aircraft) {
    const PositionBlock& from = aircraft.stream[0];
    const PositionBlock& to = aircraft.stream[1];
    if (aircraft.phase == AcPhase::Flying || aircraft.phase == AcPhase::Parked)
        setPhase(aircraft, AcPhase::Taxi);
    const bool rotorcraft = aircraft.aircraftClass == liveries::categoryRotorcraft;
    if (aircraft.departing) {
        int throttle = 0;
        if (rotorcraft || from.groundSpeed >= 25.0 || to.groundSpeed >= 30.0)
            throttle = 4;
        else if (from.groundSpeed >= 20.0 || to.groundSpeed >= 25.0)
            throttle = 2;
        else if (from.groundSpeed >= 15.0 || to.groundSpeed >= 20.0)
            throttle = 1;
        setThrottle(aircraft, throttle);
    } else if (!aircraft.landingRoll) {
        setThrottle(aircraft, rotorcraft ? 4 : 0);
    }
    SegmentIncrements& step = aircraft.increments;
    step.altitude = 0.0;
    step.heading = 0.0;
    if (aircraft.landingStage == 0 && aircraft.phase != AcPhase::TakeOff) {
        aircraft.sim.pitch = aircraft.staticPitch;
        aircraft.sim.bank = 0.0;
        step.pitch = step.bank = 0.0;
    }
    if (aircraft.curve) paceCurve(*aircraft.curve, ticksToGo(to));
    aircraft.segmentTrueAirspeed = movingBackwards(aircraft) ? -to.groundSpeed : to.groundSpeed;
    aircraft.segmentVerticalSpeed = 0.0;
    if (aircraft.departing && aircraft.phase != AcPhase::TakeOff && from.groundSpeed >= 43.0)
        checkTakeOff(aircraft);
}

// A taxiing aircraft whose way sets out far off its nose (a sharp turn back, its positions
// reversing, a curve whose corner could not be put on the nose's line) turns on the spot before
// it rolls: moving while the nose swings round would slide it sideways. The time the turn takes
// is made up over the segments after. While it turns, the nose goes the way the segment sets out.
bool LiveTraffic::pivoting(LiveAircraft& aircraft) {
    if (aircraft.phase != AcPhase::Taxi || !aircraft.pivotFirst) return false;
    // Once turning on the spot it rolls only with the nose nearly on its way, not at the edge
    // of a slide.
    if (aircraft.curve) {
        const GroundCurve& curve = *aircraft.curve;
        if (curve.t > 0.0 || std::hypot(curve.controlEast, curve.controlNorth) <= 0.0 ||
            curveSetsOutOff(aircraft) <= slideTolerated)
            return false;
        const double setsOut = std::atan2(curve.controlEast, curve.controlNorth);
        aircraft.targetHeading = wrapTurn(setsOut + (movingBackwards(aircraft) ? pi : 0.0));
        turnTowards(aircraft, turnOnTheSpotRate(aircraft));
        return true;
    }
    return degreesBetween(aircraft.targetHeading, aircraft.sim.heading) > slideTolerated;
}

bool LiveTraffic::groundMotionPhase(const LiveAircraft& aircraft) const {
    return aircraft.onGroundMode &&
           (aircraft.phase == AcPhase::PushingBack || aircraft.phase == AcPhase::PushedBack ||
            aircraft.phase == AcPhase::Taxi || aircraft.phase == AcPhase::Parking);
}

// Of its segment's speed, the share an aircraft that stood still has gathered: a real one does
// not roll off at once at taxi speed, and set off at full speed the moment a turn on the spot
// ends, it would move while the nose still swung onto its way.
double LiveTraffic::gatheredSpeedShare(const LiveAircraft& aircraft) const {
    if (aircraft.drivenKnots <= 0.0) return 1.0;
    const double seconds = (services_.run.liveTickCount - aircraft.stoodStillTick) /
                           static_cast<double>(ticksPerSecond);
    return std::min(1.0, seconds * rollKnotsPerSecond / aircraft.drivenKnots);
}

void LiveTraffic::groundMotionStep(LiveAircraft& aircraft) {
    SimPosition& sim = aircraft.sim;
    if (aircraft.curve) {
        if (pivoting(aircraft)) {
            aircraft.stoodStillTick = services_.run.liveTickCount;
            return;
        }
        GroundCurve& curve = *aircraft.curve;
        advanceOnCurve(curve, gatheredSpeedShare(aircraft));
        const double t = curve.t;
        const double east = 2 * (1 - t) * t * curve.controlEast + t * t * curve.endEast;
        const double north = 2 * (1 - t) * t * curve.controlNorth + t * t * curve.endNorth;
        const double dEast = 2 * (1 - 2 * t) * curve.controlEast + 2 * t * curve.endEast;
        const double dNorth = 2 * (1 - 2 * t) * curve.controlNorth + 2 * t * curve.endNorth;
        if (!std::isfinite(east) || !std::isfinite(north)) {
            services::log("{} error in curve at index: {:.2F}", description(aircraft), t);
            aircraft.curve.reset();
            return;
        }
        sim.latitude = curve.startLatitude + north / nmPerDegree;
        sim.longitude =
            curve.startLongitude + east / (nmPerDegree * std::cos(curve.startLatitude * degrees));
        if (dEast != 0.0 || dNorth != 0.0) {
            aircraft.targetHeading =
                wrapTurn(std::atan2(dEast, dNorth) + (movingBackwards(aircraft) ? pi : 0.0));
        }
        turnTowards(aircraft, aircraft.turnRate);
        return;
    }
    const bool turningOnTheSpot = pivoting(aircraft);
    if (aircraft.turnInPlace || aircraft.phase != AcPhase::Taxi)
        turnTowards(aircraft, turningOnTheSpot ? turnOnTheSpotRate(aircraft) : aircraft.turnRate);
    if (turningOnTheSpot || aircraft.phase == AcPhase::PushedBack) {
        aircraft.stoodStillTick = services_.run.liveTickCount;
        return;
    }
    const double share = gatheredSpeedShare(aircraft);
    sim.latitude += share * aircraft.increments.latitude;
    sim.longitude += share * aircraft.increments.longitude;
}

void LiveTraffic::turnTowards(LiveAircraft& aircraft, double rate) {
    SimPosition& sim = aircraft.sim;
    const double turn = wrapPi(aircraft.targetHeading - sim.heading);
    if (std::fabs(turn) <= alignedWithin) return;
    sim.heading = wrapTurn(sim.heading + std::clamp(turn, -rate, rate));
}

}  // namespace corv::live
