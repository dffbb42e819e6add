/*
 * Keeps an aircraft waiting until its first point is due, then turns it down or prepares its
 * creation. updateBuffered either sets erase, which gives the aircraft up, or drops the front
 * point, which has it tried again with the next one. An aircraft that passes goes to spawnLiveAc,
 * which finds a livery, settles the phase, moves the start forward to the expected activation and
 * places the aircraft. Its hexid then waits on spawnStack_ for the creation request.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/GreatCircle.hpp"
#include "live/AircraftTexts.hpp"
#include "live/CallsignAirline.hpp"
#include "live/GhostCallsign.hpp"
#include "live/InTrail.hpp"
#include "live/LiveTraffic.hpp"
#include "live/MotionMath.hpp"
#include "liveries/LiveryMatch.hpp"
#include "liveries/LiverySource.hpp"
#include "liveries/ReferenceData.hpp"
#include "services/Log.hpp"
#include "services/RunState.hpp"
#include "settings/ParameterTable.hpp"

namespace corv::live {

namespace {
constexpr double nearUserOnGroundNm = 0.08099352051835854;  // 150 m
constexpr double userMovingKnots = 8.0;
constexpr double nearBlockedMetres = 500.0;
constexpr std::size_t busyCreations = 10;
constexpr double replaceMarginNm = 0.1;
constexpr std::size_t longestCallsign = 8;

// A change of the airborne flag between two neighbouring points counts, in either direction.
bool takesOffOrLands(const std::deque<PositionBlock>& stream) {
    for (std::size_t i = 1; i < stream.size(); ++i) {
        if (stream[i].airborne != stream[i - 1].airborne) return true;
    }
    return false;
}

bool usableCallsign(const std::string& callsign) {
    return !callsign.empty() && callsign.size() <= longestCallsign && callsign != "@@@@@@@@";
}

double normalisedHeading(double heading) {
    constexpr double turn = 2.0 * std::numbers::pi;
    heading = std::fmod(heading, turn);
    if (heading < 0) heading += turn;
    // A tiny negative heading plus a full turn rounds to the full turn itself; it becomes 0 so
    // that the result stays below one turn.
    return heading > turn - 1e-12 ? 0.0 : heading;
}

}  // namespace

void LiveTraffic::setPhase(LiveAircraft& aircraft, AcPhase phase) {
    // Setting the same phase twice must not overwrite previousPhase, or the phase it really came
    // from would be lost.
    if (aircraft.phase == phase) return;
    aircraft.previousPhase = aircraft.phase;
    aircraft.phase = phase;
}

void LiveTraffic::updateBuffered(LiveAircraft& aircraft) {
    auto& stream = aircraft.stream;
    const std::int32_t now = services_.run.liveTickCount;
    if (stream.empty()) {
        aircraft.erase = true;
        return;
    }
    // Waiting for the due tick gives the stream time to collect the newer points that the checks
    // below look at.
    if (stream.front().dueTick > now) return;
    if (stream.size() == 1) {  // nothing newer came in 30 seconds
        stream.pop_front();
        aircraft.erase = true;
        return;
    }
    if (hasGhostMark(aircraft.callsign) && table_.ghosts.contains(aircraft.callsign)) {
        aircraft.erase = true;
        return;
    }
    // Not spawned in the middle of a take-off or landing seen coming.
    if (takesOffOrLands(stream) || nearUserBlocks(aircraft, services_.simulator.userAircraft()) ||
        (liveCreations_.size() > busyCreations && aircraft.phase == AcPhase::Birth)) {
        // Only the point goes, not the aircraft. With points in the air, in the air and on the
        // ground, it is refused until the first two have been dropped, and can then appear after
        // its landing.
        stream.pop_front();
        return;
    }
    // This can call removeFarthest on behalf of the newcomer, so it is asked only after the checks
    // that would merely make the aircraft wait.
    if (!roomForOneMore(stream.front())) {
        aircraft.erase = true;
        return;
    }
    const std::string blocked = settings::BLOCK_CALLSIGN.value();
    if (!blocked.empty() && aircraft.callsign == blocked) {
        aircraft.erase = true;
        return;
    }
    // Has to come before the noLivery lookup, whose key is built from the identity completed here.
    if (!completeIdentity(aircraft)) {
        aircraft.erase = true;
        return;
    }
    if (table_.noLivery.contains(
            noLiveryKey(aircraft.identity, aircraft.registration, services_.reference)) ||
        (hasGhostMark(aircraft.callsign) && table_.baseCallsignLive(aircraft.callsign))) {
        aircraft.erase = true;
        return;
    }
    spawnLiveAc(aircraft);
}

// Tells whether the user's surroundings keep the aircraft from appearing. In the air,
// blockedNearUser is set once the aircraft is in trail by the wide limits, and it then blocks on
// every call while the user stays airborne with the setting on. On the ground the mark blocks only
// while the user rolls faster than 8 kt, or while the aircraft is on the ground and either moves
// that fast or is within 500 m.
bool LiveTraffic::nearUserBlocks(LiveAircraft& aircraft, const sim::UserAircraftState& user) {
    const PositionBlock& front = aircraft.stream.front();
    const common::GeoPoint userAt{user.latitude, user.longitude};
    const double distance = common::distanceNm(userAt, {front.latitude, front.longitude});
    if (user.onGround) {
        if (aircraft.blockedNearUser &&
            (user.groundVelocity > userMovingKnots ||
             (!front.airborne &&
              (front.groundSpeed > userMovingKnots || distance * 1852.0 <= nearBlockedMetres)))) {
            return true;
        }
        return !front.airborne && settings::COLLISION_USER_GND.value() &&
               distance <= nearUserOnGroundNm;
    }
    if (!settings::COLLISION_USER_AIR.value()) return false;
    // Never drawn yet: the front point stands in for the simulator position.
    aircraft.sim.latitude = front.latitude;
    aircraft.sim.longitude = front.longitude;
    SimPosition probe = aircraft.sim;
    probe.altitude = front.altitude;
    // The track is in degrees, but inTrailOfUser subtracts a bearing in radians from the heading.
    probe.heading = front.track * std::numbers::pi / 180.0;
    if (inTrailOfUser(probe, user, wideInTrail)) {
        removeFromSim(aircraft);
        aircraft.blockedNearUser = true;
    }
    return aircraft.blockedNearUser;
}

bool LiveTraffic::roomForOneMore(const PositionBlock& front) {
    const auto maximum = static_cast<std::size_t>(settings::MAX_LIVE_SEL.value());
    // With a maximum of zero nothing may appear, so no other aircraft is removed to make room
    // either.
    if (maximum == 0) return false;
    const auto active = static_cast<std::size_t>(
        std::count_if(table_.aircraft.begin(), table_.aircraft.end(),
                      [](const LiveAircraft& ac) { return ac.state == AcState::Active; }));
    // Aircraft still waiting for creation count like active ones, or a burst of arrivals would
    // overshoot the maximum. With 45 active, 3 on the stack and 1 being created, a maximum of 50
    // still has room.
    if (spawnStack_.size() + active + liveCreations_.size() < maximum) return true;
    const sim::UserAircraftState user = services_.simulator.userAircraft();
    const double distance =
        common::distanceNm({user.latitude, user.longitude}, {front.latitude, front.longitude});
    return removeFarthest(distance);
}

bool LiveTraffic::completeIdentity(LiveAircraft& aircraft) {
    // A found record replaces the whole identity and sets fromRegistration, so a later call skips
    // the lookup. Without a record the airline comes from the callsign, or is PVT when that names
    // none.
    if (!aircraft.identity.fromRegistration) {
        if (!aircraft.registration.empty()) {
            if (const auto* record = services_.reference.dbaseRecord(aircraft.registration)) {
                aircraft.identity = {record->airline, record->operatorIndex, record->model,
                                     record->cargo, true};
            }
        }
        if (aircraft.identity.airline == 0) {
            aircraft.identity.airline = services_.reference.internAirline(
                airlineDesignatorOf(aircraft.callsign).value_or("PVT"));
        }
    }
    // The registration stands in for an unusable callsign but must pass the same test. Without
    // either the result is false and the aircraft is erased.
    if (!usableCallsign(aircraft.callsign)) {
        aircraft.callsign = aircraft.registration;
        aircraft.callsignFromRegistration = true;
    }
    return usableCallsign(aircraft.callsign);
}

bool LiveTraffic::findLivery(LiveAircraft& aircraft) {
    // Matching is handed a random source, so remembering the title by hexid keeps an aircraft from
    // changing its livery when it is created again.
    if (const auto cached = liveryCache_.find(aircraft.hexid); cached != liveryCache_.end()) {
        aircraft.liveryTitle = cached->second;
        return true;
    }
    const liveries::MatchingIndexes* indexes = services_.liveries.indexes();
    if (indexes == nullptr) return false;
    liveries::MatchAircraft match;
    match.key = aircraft.identity;
    match.category = aircraft.aircraftClass;
    match.registration = aircraft.registration;
    match.callsign = aircraft.callsign;
    match.description = description(aircraft);
    const liveries::MatchContext context{
        *indexes,
        services_.reference,
        services_.liveries.runState(),
        {settings::MATCHING_DEPTH.value(), settings::RANDOM.value()},
        services_.random};
    if (!liveries::matchLivery(match, context)) {
        if (!aircraft.registration.empty()) {
            services_.liveries.runState().noMatch.insert(match.description);
        }
        return false;
    }
    aircraft.liveryTitle = match.title;
    aircraft.fsltl = match.fsltl;
    liveryCache_[aircraft.hexid] = match.title;
    return true;
}

// Prepares the creation; the aircraft counts as Adding2Sim only when the end is reached. The early
// returns either set erase or leave it in the buffer.
void LiveTraffic::spawnLiveAc(LiveAircraft& aircraft) {
    auto& stream = aircraft.stream;
    if (stream.size() < 2) {
        services::log("{} sz:{}", "spawnLiveAc", stream.size());
        return;
    }
    // The front point takes over whether the next one stands still, so an aircraft about to set
    // off starts as a moving one.
    stream[0].stationary = stream[1].stationary;
    if (stream[0].stationary) {
        stream[0].groundSpeed = 0;
        stream[1].groundSpeed = 0;
        if (stream.size() > 2 && stream[2].stationary) stream[2].groundSpeed = 0;
    }
    // Livery and phase are chosen only at the first creation; an aircraft in a later phase keeps
    // both.
    if (aircraft.phase == AcPhase::Birth) {
        if (aircraft.liveryTitle.empty() && !findLivery(aircraft)) {
            if (!aircraft.registration.empty()) {
                table_.noLivery.insert(
                    noLiveryKey(aircraft.identity, aircraft.registration, services_.reference));
            }
            aircraft.erase = true;
            return;
        }
        if (!stream.front().airborne) {
            // A false result has two meanings: with erase set the aircraft is given up, otherwise
            // it simply has no stand and its movement decides.
            if (spawnAtStand(aircraft)) {
                setPhase(aircraft, AcPhase::Parked);
            } else if (aircraft.erase) {
                return;
            } else if (stream[1].stationary) {
                // Standing still off any stand: it is created once it moves.
                stream.pop_front();
                return;
            } else {
                setPhase(aircraft, AcPhase::Taxi);
            }
        } else {
            setPhase(aircraft, AcPhase::Flying);
        }
    }
    // Needs the phase settled above and may replace stream[0], so it has to run before the
    // position is taken from that point.
    startWhereDueAtActivation(aircraft);
    setInitialSimPosition(aircraft);
    aircraft.blockedNearUser = false;
    aircraft.state = AcState::Adding2Sim;
    spawnStack_.push_back(aircraft.hexid);
    staticTwinChecks_.push_back(aircraft.hexid);
    if (!hasGhostMark(aircraft.callsign)) {
        IntakeContext context = intakeContext();
        removeGhostOf(aircraft.callsign, context);
    }
}

// An aircraft on its way appears only after its creation request was handed over (one every 50
// ticks), the simulator created it and 200 ticks of activation passed. Created where its points
// say it will be by then, it starts on time instead of two or three seconds behind: on a landing
// roll that is 150 m, made up only at a dash or over the whole roll.
void LiveTraffic::startWhereDueAtActivation(LiveAircraft& aircraft) {
    auto& stream = aircraft.stream;
    const bool flying = aircraft.phase == AcPhase::Flying;
    if ((!flying && aircraft.phase != AcPhase::Taxi) || aircraft.fixedHeading || stream.size() < 2)
        return;
    const auto onTheWay = [flying](const PositionBlock& point) {
        return point.airborne == flying && !point.stationary;
    };
    // The 1 is its own request. With 2 being created and 1 on the stack it waits for 4 turns of 50
    // ticks, so with 200 ticks of activation it is due 400 ticks from now.
    const auto waiting = static_cast<std::int32_t>(liveCreations_.size() + spawnStack_.size() + 1);
    const std::int32_t activeAt =
        services_.run.liveTickCount + activationTicks + creationIntervalTicks * waiting;
    // Points already passed by then are dropped, but two always remain. The loop stops at a point
    // that stands still or lies beyond a touchdown or lift-off, so neither is skipped.
    while (stream.size() > 2 && stream[1].dueTick <= activeAt && onTheWay(stream[1]))
        stream.pop_front();
    const PositionBlock& from = stream[0];
    const PositionBlock& to = stream[1];
    if (from.airborne != flying || !onTheWay(to) || (!flying && from.stationary) ||
        activeAt <= from.dueTick)
        return;
    // For points due at 1000 and 1400 and an activation at 1300 the share is 0.75. The lower bound
    // of 1 prevents a division by zero when both are due at the same tick.
    const double share = std::min(
        1.0, static_cast<double>(activeAt - from.dueTick) / std::max(1, to.dueTick - from.dueTick));
    PositionBlock start = from;
    start.latitude += (to.latitude - from.latitude) * share;
    start.longitude += (to.longitude - from.longitude) * share;
    start.altitude += (to.altitude - from.altitude) * share;
    // Stays at least one tick before the next point, so the segment never has zero length.
    start.dueTick = std::min(activeAt, to.dueTick - 1);
    stream[0] = start;
}

void LiveTraffic::setInitialSimPosition(LiveAircraft& aircraft) {
    const PositionBlock& front = aircraft.stream[0];
    const PositionBlock& next = aircraft.stream[1];
    SimPosition& at = aircraft.sim;
    at.latitude = front.latitude;
    at.longitude = front.longitude;
    at.altitude = front.altitude;
    at.trueAirspeed = front.trueAirspeed;
    at.verticalSpeed = front.verticalSpeed;
    at.bank = front.bank.value_or(0.0);
    constexpr double degrees = std::numbers::pi / 180.0;
    if (!front.airborne) {
        at.pitch = 0.6 * degrees;
    } else {
        // The same formula as in airborneSetup, so the first segment doesn't begin with a visible
        // change of pitch.
        double v = std::clamp(front.verticalSpeed, -3000.0, 2400.0);
        if (v < 0) v /= 2.0;
        at.pitch = -3.0 * degrees - (v / 600.0) * 2.2 * degrees;
    }
    double heading = 0.0;
    if (aircraft.fixedHeading) {
        heading = *aircraft.fixedHeading;
    } else if (next.stationary || aircraft.phase == AcPhase::Parked) {
        // Created on its stand it faces the way the stand does, even when it already leaves.
        heading = front.track * degrees;
    } else {
        heading = common::initialBearing({front.latitude, front.longitude},
                                         {next.latitude, next.longitude});
        if (aircraft.phase == AcPhase::Taxi && motion::movesTailFirst(front, next))
            heading += std::numbers::pi;  // first seen while a tug pushes it
    }
    // Adding half a turn can exceed the range: 5.5 radians becomes 8.64, which is brought back to
    // 2.36.
    at.heading = normalisedHeading(heading);
}

}  // namespace corv::live
