#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <optional>
#include <utility>

#include "common/GreatCircle.hpp"
#include "live/GroundExcursion.hpp"
#include "live/LiveTraffic.hpp"
#include "live/MotionMath.hpp"
#include "liveries/AircraftCategory.hpp"
#include "services/Log.hpp"
#include "services/RunState.hpp"
#include "settings/ParameterTable.hpp"

namespace corv::live {

using namespace motion;

namespace {

// How far some transponders' ground positions jump or scatter round an aircraft standing still,
// and the reported speed below which it stands.
constexpr double jitterReachNm = 40.0 / 1852.0;
constexpr double standingKnots = 1.0;

// The way a taxiing aircraft goes at the newest point of its stream: along the last leg that
// leads there, or from where it is now; standing there, along its nose. Not yet in the simulator
// (buffered, or while the simulator creates it), along the last leg of its reports only: a nose
// reported right behind the first leg is a tug's push. None outside the taxi.
std::optional<double> taxiWay(const LiveAircraft& aircraft) {
    const bool buffered =
        aircraft.phase == AcPhase::Birth ||
        (aircraft.state == AcState::Adding2Sim && aircraft.phase == AcPhase::Taxi);
    if (aircraft.departing || aircraft.stream.empty() ||
        (!buffered && (aircraft.state != AcState::Active || !aircraft.onGroundMode ||
                       aircraft.phase != AcPhase::Taxi)))
        return std::nullopt;
    constexpr double legNm = 1.0 / 1852.0;
    const common::GeoPoint newest = at(aircraft.stream.back());
    for (auto point = std::next(aircraft.stream.rbegin()); point != aircraft.stream.rend(); ++point)
        if (common::distanceNm(at(*point), newest) > legNm)
            return common::initialBearing(at(*point), newest);
    if (buffered) return std::nullopt;
    const common::GeoPoint now{aircraft.sim.latitude, aircraft.sim.longitude};
    if (common::distanceNm(now, newest) > legNm) return common::initialBearing(now, newest);
    return aircraft.sim.heading;
}

// Some transponders' ground positions jump back and forth by a couple of tens of metres while
// the aircraft stands or creeps. A taxiing aircraft never backs up under its own power: a point
// just behind the way it goes is where it already is, not the start of a turn on the spot.
bool jitteredBack(const PositionBlock& q, const PositionBlock& n, const LiveAircraft& aircraft) {
    constexpr double reversal = 160.0 * degrees;
    if (q.airborne || n.airborne || common::distanceNm(at(n), at(q)) >= jitterReachNm) return false;
    const std::optional<double> way = taxiWay(aircraft);
    return way && std::fabs(wrapPi(common::initialBearing(at(n), at(q)) - *way)) > reversal;
}

// A transponder reporting its aircraft standing still is believed over positions that scatter
// round it: a slow point near a standing aircraft is where it already is.
bool standingStill(const PositionBlock& q, const PositionBlock& n) {
    return !q.airborne && !n.airborne && q.groundSpeed < standingKnots &&
           (n.stationary || n.groundSpeed < standingKnots) &&
           common::distanceNm(at(n), at(q)) < jitterReachNm;
}

// A take-off run goes straight on at speed: the newest two legs up to a new point move at half
// the speed a run begins at or faster, the second on the line of the first. Reported speeds
// alone start none: some transponders on the apron report 50 to 300 kt for positions that stand
// or leap back and forth (OpenSky at Zurich).
bool movesLikeARun(const std::deque<PositionBlock>& stream, const PositionBlock& point,
                   double runKnots) {
    constexpr double offTheLine = 30.0 * degrees;
    if (stream.size() < 2) return false;
    const PositionBlock& before = stream[stream.size() - 2];
    const PositionBlock& newest = stream.back();
    const auto fastEnough = [&](const PositionBlock& from, const PositionBlock& to) {
        const double hours = (to.timestamp - from.timestamp) / 3600.0;
        return hours > 0.0 && common::distanceNm(at(from), at(to)) / hours >= runKnots / 2.0;
    };
    return fastEnough(before, newest) && fastEnough(newest, point) &&
           std::fabs(wrapPi(common::initialBearing(at(newest), at(point)) -
                            common::initialBearing(at(before), at(newest)))) <= offTheLine;
}

// A creep shorter than the jitter box is swallowed whole: each of its points is near the one the
// aircraft was frozen at. Standing, and reported twice at the same place a few metres on, it
// has stopped there. The same place within a metre: two positions scattering round a standing
// aircraft by a few metres often come within two of each other.
bool settledAway(const PositionBlock& q, const PositionBlock& n,
                 const common::GeoPoint& reportedBefore) {
    constexpr double sameReportNm = 1.0 / 1852.0;
    constexpr double visibleNm = 5.0 / 1852.0;
    return n.stationary && !q.airborne && q.groundSpeed < standingKnots &&
           common::distanceNm(at(q), reportedBefore) <= sameReportNm &&
           common::distanceNm(at(q), at(n)) >= visibleNm;
}

// The way the reports go into the newest point of a stream of two or more: a point that turns
// back from it shows the newest one overshot. The aircraft's own heading would not do: it is half
// a minute behind its reports, and a runway exit's turn would read as points going back.
double reportedWayInto(const std::deque<PositionBlock>& stream, double heading) {
    constexpr double legNm = 1.0 / 1852.0;
    const PositionBlock& newest = stream.back();
    const PositionBlock& before = stream[stream.size() - 2];
    return common::distanceNm(at(before), at(newest)) > legNm
               ? common::initialBearing(at(before), at(newest))
               : heading;
}

// Some transponders' ground positions jump a hundred metres away and back, or a single one
// lies far off: a ground position further from the newest than the reported speeds could have
// carried the aircraft is no position of it. The time runs from the first report at the newest
// place, as repeats of a position are not fresh ones.
bool outOfReach(const PositionBlock& q, const std::deque<PositionBlock>& stream) {
    constexpr double speedFactor = 2.0;
    constexpr double spareKnots = 20.0;
    const PositionBlock& n = stream.back();
    if (q.airborne || n.airborne) return false;
    double since = n.timestamp;
    double fastest = q.groundSpeed;
    for (auto p = stream.rbegin(); p != stream.rend() && samePlace(*p, n, samePosition); ++p) {
        since = std::min(since, p->timestamp);
        fastest = std::max(fastest, p->groundSpeed);
    }
    const double seconds = q.timestamp - since;
    if (seconds <= 0.0) return false;
    const double knots = common::distanceNm(at(n), at(q)) * 3600.0 / seconds;
    return knots > speedFactor * fastest + spareKnots;
}

// A new point against the newest one; may turn the new point into a stationary copy.
bool plausible(PositionBlock& q, const PositionBlock& n, const LiveAircraft& aircraft,
               const common::GeoPoint& reportedBefore) {
    if (samePlace(q, n, samePosition)) q.stationary = true;
    if (aircraft.aircraftClass == liveries::categoryRotorcraft) return true;
    if (outOfReach(q, aircraft.stream)) return false;
    const auto refused = [&](double knots) {
        return q.airborne || (aircraft.state == AcState::Active && !aircraft.onGroundMode) ||
               (aircraft.departing && q.groundSpeed > 0 && n.groundSpeed >= knots);
    };
    if (q.stationary) {
        if (refused(30.0)) return false;
        q.groundSpeed = 0;
        return true;
    }
    // The reports that showed a parked aircraft leaving its stand show it moving, however near
    // the spot it stood on: made a stop there, they would set it off at once, half a minute early.
    const bool leavingStand = aircraft.phase == AcPhase::Parked && aircraft.startMoving;
    if (!leavingStand && (((samePlace(q, n, nearPosition) || standingStill(q, n)) &&
                           !settledAway(q, n, reportedBefore)) ||
                          jitteredBack(q, n, aircraft))) {
        if (refused(50.0)) return false;
        const double timestamp = q.timestamp;
        const std::uint32_t hexid = q.hexid;
        q = n;
        q.timestamp = timestamp;
        q.hexid = hexid;
        q.groundSpeed = 0;
        q.stationary = true;
        return true;
    }
    if (q.groundSpeed == 0.0 && (aircraft.departing || q.airborne)) return n.groundSpeed < 50.0;
    return true;
}

// A taxi hold ended by a moving point that the aircraft, at that point's speed, had to be moving
// towards all the while: it stood only for want of data. It goes on at that speed, rather than
// starting from a standstill and dashing to make up for it.
void resumeAfterHold(PositionBlock& hold, const PositionBlock& point, std::int32_t now) {
    const std::int32_t drive =
        travelTicks(common::distanceNm(at(hold), at(point)), point.groundSpeed);
    if (point.dueTick - drive <= now) hold.groundSpeed = point.groundSpeed;
}

// A ground point after a stop: the stop ends. Short stops, or a stop the aircraft has not really
// left, are dropped, so that it does not stand still and then jump. A stop of jitter copies is
// due with the point it copies: how long it lasted, its reports' own times tell.
void trimStationary(std::deque<PositionBlock>& stream, const PositionBlock& point) {
    constexpr std::int32_t shortStopTicks = 1500;
    constexpr double shortStopSeconds = static_cast<double>(shortStopTicks) / ticksPerSecond;
    constexpr double stopReachNm = 0.011879049676025918;  // 22 m
    const PositionBlock& newest = stream.back();
    if (point.stationary) {
        if (std::all_of(stream.begin(), stream.end(),
                        [](const PositionBlock& p) { return p.stationary; }))
            stream.resize(1);
        return;
    }
    const std::size_t size = stream.size();
    for (std::size_t back = 2; back <= std::min<std::size_t>(6, size); ++back) {
        const PositionBlock& moving = stream[size - back];
        if (moving.stationary) continue;
        const bool shortStop = newest.dueTick - moving.dueTick < shortStopTicks &&
                               newest.timestamp - moving.timestamp < shortStopSeconds;
        if (shortStop || common::distanceNm(at(point), at(moving)) <= stopReachNm)
            stream.resize(size - back + 1);
        return;
    }
}

}  // namespace

// The extrapolated point the aircraft drives to ends its segment at once and is where the next one
// sets out from, at the speed the aircraft goes: its own speed was a guess.
void LiveTraffic::endExtension(LiveAircraft& aircraft) {
    aircraft.extensionCount = 0;
    aircraft.early = windowTicks;
    aircraft.late = aircraft.departing ? departingLateTicks : windowTicks;
    if (!aircraft.stream.empty()) {
        PositionBlock& front = aircraft.stream.front();
        front.dueTick = services_.run.liveTickCount + 1;
        if (!front.stationary && aircraft.drivenKnots > 0.0)
            front.groundSpeed = aircraft.drivenKnots;
    }
    aircraft.holding = false;
}

void LiveTraffic::appendAccepted(LiveAircraft& aircraft, PositionBlock point) {
    auto& stream = aircraft.stream;
    const common::GeoPoint reportedBefore = std::exchange(aircraft.lastReported, at(point));
    if (stream.size() > maxStreamPoints) {
        removeFromSim(aircraft);
        return;
    }
    if (aircraft.holding && !stream.empty() &&
        common::distanceNm(at(stream.front()), at(point)) * 1852.0 >
            settings::HOLDING_THRESHOLD_METERS.value()) {
        aircraft.holding = false;
        aircraft.holdingSince = 0;
        removeFromSim(aircraft);
        return;
    }
    const bool rotorcraft = aircraft.aircraftClass == liveries::categoryRotorcraft;
    if (aircraft.phase == AcPhase::Birth) {
        if (stream.empty()) return;
        if (!rotorcraft) dropGroundExcursion(stream, point);
        if (!plausible(point, stream.back(), aircraft, reportedBefore)) return;
        // Reported every second or so, a taxiing aircraft's next position often lies within the
        // jitter box and becomes a stationary copy: left in, it would stop and go.
        const std::int32_t newestDue = stream.back().dueTick;
        if (!point.airborne && !point.stationary && stream.back().stationary)
            trimStationary(stream, point);
        point.dueTick = std::max(point.dueTick, newestDue + 1);
        stream.push_back(point);
        return;
    }
    // From its creation at the stand on, new points only tell whether it leaves the stand.
    if (aircraft.state != AcState::Buffer && !aircraft.standId.empty() &&
        (aircraft.phase == AcPhase::Parking || aircraft.phase == AcPhase::Parked)) {
        if (!watchStand(aircraft, point)) return;
    } else if (aircraft.phase == AcPhase::PushingBack || aircraft.phase == AcPhase::PushedBack) {
        if (!acceptAfterPushback(aircraft, point)) return;
    }
    if (aircraft.landing || aircraft.landingRoll) {
        if (!acceptDuringLanding(aircraft, point)) return;
    } else {
        if (!rotorcraft) dropGroundExcursion(stream, point);
        if (!stream.empty() && !plausible(point, stream.back(), aircraft, reportedBefore)) return;
        if (aircraft.extensionCount > 0) {
            if (stream.empty()) {
                services::log("{} empty sz?", "checkExtendingSituations");
                return;
            }
            const double bearing = common::initialBearing(at(stream.back()), at(point));
            if (!aircraft.onGroundMode &&
                std::fabs(wrapPi(bearing - aircraft.sim.heading)) >= 100.0 * degrees)
                return;
            const bool heldForData = aircraft.holding;
            endExtension(aircraft);  // data again: the extrapolated points give way to it
            if (heldForData && !point.stationary)
                resumeAfterHold(stream.front(), point, services_.run.liveTickCount);
        }
    }
    if (stream.empty()) {
        stream.push_back(point);
        return;
    }
    const PositionBlock newest = stream.back();
    if (!point.airborne && newest.stationary) trimStationary(stream, point);
    point.dueTick = std::max(point.dueTick, newest.dueTick + 1);
    if (aircraft.state == AcState::Active && aircraft.onGroundMode) {
        constexpr double runKnots = 43.0;
        constexpr double taxiKnots = 30.0;
        if (aircraft.departing) {
            // Back at taxi speed before it lifted off: the run was broken off, or never was one.
            if (aircraft.phase == AcPhase::Taxi && !point.airborne && !newest.airborne &&
                point.groundSpeed < taxiKnots && newest.groundSpeed < taxiKnots)
                endDepartureRun(aircraft);
        } else if (aircraft.landingRoll) {
            if (newest.airborne && point.airborne) touchAndGo(aircraft);
        } else if (aircraft.phase == AcPhase::Taxi &&
                   (point.airborne ||
                    (point.groundSpeed >= runKnots && newest.groundSpeed >= runKnots &&
                     movesLikeARun(stream, point, runKnots)))) {
            startDepartureRun(aircraft);
        }
    }
    stream.push_back(point);
    if (stream.size() == 2 && stream[0].stationary && stream[1].stationary) {
        stream[0].dueTick = services_.run.liveTickCount + 1;
        stream[0].groundSpeed = stream[1].groundSpeed;
    }
}

// Airborne again on the landing roll: the aircraft takes off again from the roll.
void LiveTraffic::touchAndGo(LiveAircraft& aircraft) {
    setPhase(aircraft, AcPhase::Taxi);
    aircraft.departing = true;
    setThrottle(aircraft, 3);
    setSpoilers(aircraft, true);
    setFlaps(aircraft, 1);
    aircraft.landing = false;
    aircraft.landingStage = 0;
    aircraft.goAround = false;
    setLights(aircraft, {true, true, true, true, true, true, false});
    aircraft.early = windowTicks;
    aircraft.late = departingLateTicks;
}

// While landing or rolling out the points come thick and may wander back: keep the stream
// pointing the way the aircraft flies.
bool LiveTraffic::acceptDuringLanding(LiveAircraft& aircraft, PositionBlock& point) {
    auto& stream = aircraft.stream;
    if (stream.empty()) {
        services::log("{} empty sz?", "checkNewPosDuringLanding");
        return false;
    }
    if (samePlace(point, stream.back(), samePosition)) return false;
    const double heading = aircraft.sim.heading;
    const auto turnFrom = [&](const PositionBlock& from, double way) {
        return std::fabs(wrapPi(common::initialBearing(at(from), at(point)) - way));
    };
    if (stream.size() == 1) {
        const double turn = turnFrom(stream.front(), heading);
        if (aircraft.landing && turn >= 90.0 * degrees) return false;
        if (aircraft.landingRoll && turn >= 150.0 * degrees) {
            if (aircraft.extensionCount > 0) return false;
            PositionBlock here = stream.front();
            here.latitude = aircraft.sim.latitude;
            here.longitude = aircraft.sim.longitude;
            here.dueTick = services_.run.liveTickCount + 1;
            stream.clear();
            stream.push_back(here);
        }
    } else if (turnFrom(stream.back(), reportedWayInto(stream, heading)) >= 90.0 * degrees) {
        stream.pop_back();
        if (stream.size() > 1 &&
            turnFrom(stream.back(), reportedWayInto(stream, heading)) >= 90.0 * degrees)
            stream.pop_back();
    }
    if (aircraft.extensionCount > 0) endExtension(aircraft);
    const PositionBlock& newest = stream.back();
    if (samePlace(point, newest, samePosition)) {
        point.stationary = true;
    } else if (point.groundSpeed > newest.groundSpeed && point.groundSpeed > 40.0) {
        point.groundSpeed = newest.groundSpeed;
    }
    return true;
}

}  // namespace corv::live
