/*
 * Decides what becomes of each traffic report. intakeReport looks the aircraft up by hexid: an
 * unknown one may be born, a known one has its report filtered by age, speed and distance, then
 * its route, registration and callsign brought up to date, and last its position appended. The
 * filters measure against lastTimestamp and lastReportedSpeed, which move only when a report is
 * accepted. They run before the identity step, so a report they drop leaves route, registration
 * and callsign as they were. A change of identity can end in a respawn, and then the position is
 * not appended.
 */
#include "live/ReportIntake.hpp"

#include <algorithm>
#include <cmath>

#include "live/AircraftTexts.hpp"
#include "live/CallsignAirline.hpp"
#include "live/GhostCallsign.hpp"
#include "live/HandlingValues.hpp"
#include "liveries/AircraftCategory.hpp"
#include "liveries/MatchingIndexes.hpp"
#include "liveries/ReferenceData.hpp"
#include "services/Log.hpp"

namespace corv::live {

namespace {

using realtraffic::TrafficReport;

constexpr double newerByMoreThanSeconds = 1.0;
constexpr double nmFor450Metres = 0.2429805615550756;
constexpr double nmFor20Metres = 0.010799136069114472;
constexpr double groundPauseLimitSeconds = 15.0;
constexpr double nearParkElevationFt = 120.0;
// Stands in when no park airport is set: an altitude above 0 is then more than 1000 ft away, so
// the 120 ft test never holds.
constexpr double noParkElevationFt = -1000.0;
constexpr double lowAltitudeFt = 10000.0;

// The smaller angle between two tracks, from 0 to 180 degrees: 350 and 10 differ by 340 the long
// way round, so the result is 20.
double trackDifference(double a, double b) {
    const double difference = std::fmod(std::fabs(a - b), 360.0);
    return std::min(difference, 360.0 - difference);
}

// A buffered or new aircraft that seems to stand at the park airport's height while reported
// airborne is left out: its altitude cannot be told from the ground's.
bool nearParkElevation(const TrafficReport& report, const IntakeContext& context) {
    const double elevation = context.parkElevationFt.value_or(noParkElevationFt);
    // Altitude 0 is the ground value and passes. With the park airport at 300 ft, altitudes from
    // 180 to 420 ft are held back.
    return report.altitude > 0.0 && report.altitude < lowAltitudeFt &&
           std::fabs(report.altitude - elevation) <= nearParkElevationFt;
}

// A speed that jumps tenfold, or from a standstill to a flying speed, is a bad report.
bool speedJumps(double previous, double now) {
    // The tenfold test needs the smaller speed above 5, because ratios near a standstill say
    // little: 6 to 60 is a jump, 4 to 60 is not, 4 to 80 is one again. The test gives the same
    // answer with the two speeds swapped.
    return (previous > 5.0 && now >= 10.0 * previous) || (now > 5.0 && previous >= 10.0 * now) ||
           (previous <= 5.0 && now >= 80.0) || (now <= 5.0 && previous >= 80.0);
}

// Reports closer to the previous one than the motion needs are not kept.
bool tooClose(const TrafficReport& report, const PositionBlock& newest, double lastTimestamp) {
    const double speed = report.groundSpeed;
    const double elapsed = report.timestamp - lastTimestamp;
    if (report.airborne) {
        // In the air only fast, nearly straight flight is thinned out, so the points of a turn are
        // kept. At 450 knots, 0.125 nm a second, a report less than about 1.94 s after the last
        // one is dropped.
        return speed > 120.0 && trackDifference(report.track, newest.track) <= 1.0 &&
               elapsed < nmFor450Metres / (speed / 3600.0);
    }
    // Speed 0 is split off to avoid dividing by zero. At 10 knots 20 metres take about 3.9 s;
    // below about 2.6 knots the 15 s cap applies, so a standing aircraft still gets a point now
    // and then.
    const double limit = speed == 0.0
                             ? groundPauseLimitSeconds
                             : std::min(groundPauseLimitSeconds, nmFor20Metres / (speed / 3600.0));
    return speed <= 30.0 && trackDifference(report.track, newest.track) <= 2.0 && elapsed <= limit;
}

bool classBorn(int aircraftClass, const IntakeSettings& settings) {
    switch (aircraftClass) {
        case liveries::categoryLight:
            return settings.lightAircraft;
        case liveries::categoryHighPerformance:
            return settings.highPerformance;
        case liveries::categoryRotorcraft:
            return settings.helicopters;
        default:
            // Business jets, large and heavy aircraft have no setting and are always admitted; a
            // class number outside the table is not.
            return aircraftClass >= 0 && aircraftClass < liveries::categoryCount;
    }
}

void giveBirth(const TrafficReport& report, IntakeContext& context) {
    const int aircraftClass = context.reference.category(report.identity.model);
    if (!classBorn(aircraftClass, context.settings)) return;
    if (nearParkElevation(report, context)) return;
    LiveAircraft& born = context.table.aircraft.emplace_back();
    born.identity = report.identity;
    born.origin = report.origin;
    born.destination = report.destination;
    born.callsign = report.callsign;
    born.scheduleCallsign = report.callsign;
    born.registration = report.registration;
    born.aircraftClass = aircraftClass;
    born.handling = handlingValuesFor(aircraftClass, context.random);
    born.hexid = report.hexid;
    // The first point goes straight into the stream instead of through appendPoint. The timestamp
    // and speed set with it are what the filters compare the next report against.
    born.stream.push_back(positionBlockOf(report));
    born.lastTimestamp = report.timestamp;
    born.lastReportedSpeed = report.groundSpeed;
}

// The cargo flag is not compared: a record that differs in nothing else does not count as another
// airframe.
bool differs(const common::AircraftIdentity& a, const liveries::DbaseRecord& b) {
    return a.airline != b.airline || a.operatorIndex != b.operatorIndex || a.model != b.model;
}

// Whether the reported registration names the aircraft differently: another installed livery,
// or another airframe in the reference data.
bool registrationChangesLivery(LiveAircraft& aircraft, const std::string& registration,
                               IntakeContext& context) {
    const liveries::DbaseRecord* record = context.reference.dbaseRecord(registration);
    const std::string title = context.indexes != nullptr
                                  ? context.indexes->registrations.titleOf(registration)
                                  : std::string();
    // An installed livery for this registration decides alone: if the aircraft already wears it,
    // nothing changes, even when the registration is new. The title is also empty while the
    // indexes are not yet prepared, and then the reference data decides below.
    if (!title.empty()) {
        if (title == aircraft.liveryTitle) return false;
        if (record) takeIdentity(aircraft, *record);
        return true;
    }
    if (registration == aircraft.registration) return false;
    if (record && differs(aircraft.identity, *record)) {
        takeIdentity(aircraft, *record);
        return true;
    }
    return false;
}

bool registrationChanges(LiveAircraft& aircraft, const TrafficReport& report,
                         IntakeContext& context) {
    const std::string& registration = report.registration;
    bool changed = false;
    // A registration that was missing or only derived from the callsign is weak, so the reported
    // one may change the livery directly. A registration already known is replaced with more care
    // in the other branch.
    if (aircraft.registration.empty() ||
        (aircraft.callsignFromRegistration && registration != aircraft.registration)) {
        changed = registrationChangesLivery(aircraft, registration, context);
    } else if (registration != aircraft.registration) {
        const liveries::DbaseRecord* record = context.reference.dbaseRecord(registration);
        const auto designator = airlineDesignatorOf(report.callsign);
        if (record && differs(aircraft.identity, *record) && designator) {
            const auto airline = context.reference.findAirline(*designator);
            // The new airframe's identity is believed only if the airline in the callsign is the
            // record's airline or its operator, which covers flights flown for another airline.
            if (airline && (*airline == record->airline || *airline == record->operatorIndex)) {
                takeIdentity(aircraft, *record);
                // The stand learns the stay under the new registration.
                aircraft.registration = registration;
                if (aircraft.phase == AcPhase::Parked)
                    context.actions.refreshLearnedStand(aircraft);
                changed = true;
            }
        }
    }
    // The reported registration is taken even when the identity stays, so the next report with the
    // same one finds nothing to change here.
    aircraft.registration = registration;
    return changed;
}

bool routeChanges(LiveAircraft& aircraft, const TrafficReport& report) {
    // Only a route that differs at both ends counts as a new flight. An aircraft on AMS-JFK
    // ignores a report of AMS-LHR but takes LHR-CDG; an end that is still empty is filled in
    // further down.
    const bool bothNew = !report.origin.empty() && !report.destination.empty() &&
                         report.origin != aircraft.origin &&
                         report.destination != aircraft.destination;
    if (bothNew) {
        aircraft.origin = report.origin;
        aircraft.destination = report.destination;
        if (aircraft.onGroundMode && aircraft.phase != AcPhase::Parking &&
            aircraft.phase != AcPhase::Parked) {
            aircraft.phase = AcPhase::Taxi;
        }
        return true;
    }
    bool taken = false;
    if (aircraft.origin.empty() && !report.origin.empty()) {
        aircraft.origin = report.origin;
        taken = true;
    }
    if (aircraft.destination.empty() && !report.destination.empty()) {
        aircraft.destination = report.destination;
        taken = true;
    }
    return taken;
}

// Accept lets the position be appended, with or without a change of identity; the other two end
// the handling of the report.
enum class Update { Accept, Reject, Respawned };

Update updateIdentity(LiveAircraft& aircraft, const TrafficReport& report, IntakeContext& context) {
    if (aircraft.departing || aircraft.landing) return Update::Accept;
    // A buffered aircraft just takes over the fields that are not empty, with no livery comparison
    // and no respawn.
    if (aircraft.state == AcState::Buffer) {
        if (!report.origin.empty()) aircraft.origin = report.origin;
        if (!report.destination.empty()) aircraft.destination = report.destination;
        if (!report.callsign.empty()) aircraft.callsign = report.callsign;
        if (!report.registration.empty()) aircraft.registration = report.registration;
        return Update::Accept;
    }
    if (aircraft.state != AcState::Active || aircraft.phase == AcPhase::PushingBack ||
        aircraft.extensionCount > 0) {
        return Update::Accept;
    }

    bool changed = routeChanges(aircraft, report);
    // Called whether or not the route changed, since it also stores the registration. It must come
    // before the callsign test, which compares with the registration just taken, so that a
    // callsign merely repeating it is not taken as new.
    if (!report.registration.empty() && registrationChanges(aircraft, report, context))
        changed = true;
    const std::string& callsign = report.callsign;
    if (!callsign.empty() && callsign != aircraft.callsign && callsign != aircraft.registration) {
        // A name with the ghost mark is refused while the aircraft with the base callsign is live,
        // or one flight would be shown twice.
        if (hasGhostMark(callsign) && context.table.baseCallsignLive(callsign))
            return Update::Reject;
        removeGhostOf(callsign, context);
        aircraft.callsign = callsign;
        aircraft.scheduleCallsign = callsign;
        aircraft.scheduleSecondCallsign.clear();
        changed = true;
    }
    // With the setting off, the new identity is still kept on the aircraft; only the respawn is
    // left out.
    if (!changed || !context.settings.respawnOnIdentityChange) return Update::Accept;
    services::log("          {} respawns", flightText(aircraft.callsign, aircraft.registration,
                                                      aircraft.origin, aircraft.destination));
    context.actions.liveryRespawn(aircraft);
    return Update::Respawned;
}

}  // namespace

void takeIdentity(LiveAircraft& aircraft, const liveries::DbaseRecord& record) {
    aircraft.identity = {record.airline, record.operatorIndex, record.model, record.cargo, true};
}

void removeGhostOf(std::string_view callsign, IntakeContext& context) {
    const std::string ghostName = std::string(callsign) + "_";
    for (LiveAircraft& ghost : context.table.aircraft) {
        // One that is already being removed is skipped, so removal is not asked for twice. The
        // loop does not stop at the first match.
        if (ghost.callsign != ghostName || ghost.state == AcState::RemovingFromSim) continue;
        if (ghost.phase == AcPhase::Parked) {
            services::log("{:8}: {:8} is a ghost and will be removed, continue with {}",
                          ghost.standId, ghost.callsign, callsign);
        } else {
            services::log("          {:8} is a ghost and will be removed, continue with {}",
                          ghost.callsign, callsign);
        }
        context.table.ghosts.insert(ghostName);
        context.actions.removeFromSim(ghost);
    }
}

void intakeReport(const TrafficReport& report, IntakeContext& context) {
    LiveAircraft* aircraft = context.table.findHexid(report.hexid);
    if (aircraft == nullptr) {
        // The same callsign and model under another hexid is taken for an aircraft already in the
        // table, so no second one is born. Reports without a callsign are exempt, as they would
        // all match each other.
        const auto sameAircraft = [&report](const LiveAircraft& ac) {
            return ac.callsign == report.callsign && ac.identity.model == report.identity.model;
        };
        if (!report.callsign.empty() && std::any_of(context.table.aircraft.begin(),
                                                    context.table.aircraft.end(), sameAircraft)) {
            return;
        }
        giveBirth(report, context);
        return;
    }
    if (aircraft->state == AcState::LiveryRespawn || aircraft->state == AcState::RemovingFromSim)
        return;
    if (!aircraft->stream.empty()) {
        const PositionBlock& newest = aircraft->stream.back();
        // Also drops reports older than the last accepted one, whose difference is negative.
        if (report.timestamp - aircraft->lastTimestamp <= newerByMoreThanSeconds) return;
        if (speedJumps(aircraft->lastReportedSpeed, report.groundSpeed)) {
            // Two reports in a row agreeing on a speed that jumps from the one taken last: that
            // one was the bad report. Dropping all that follow would strand the aircraft.
            const bool confirmed = aircraft->droppedSpeed &&
                                   !speedJumps(*aircraft->droppedSpeed, report.groundSpeed);
            // With 3 as the last accepted speed, a report of 140 is dropped and remembered; a
            // following 142 does not jump from 140, so it is confirmed and goes on to the
            // remaining checks.
            aircraft->droppedSpeed = report.groundSpeed;
            if (!confirmed) return;
        }
        if (aircraft->extensionCount <= 0 && tooClose(report, newest, aircraft->lastTimestamp))
            return;
    }
    if (aircraft->state == AcState::Buffer && nearParkElevation(report, context)) return;
    if (updateIdentity(*aircraft, report, context) != Update::Accept) return;
    // Stored only after every check has passed: had a dropped report moved these values, the next
    // one would be measured against a position that was never taken.
    aircraft->lastTimestamp = report.timestamp;
    aircraft->lastReportedSpeed = report.groundSpeed;
    aircraft->droppedSpeed.reset();
    context.actions.appendPoint(*aircraft, positionBlockOf(report));
}

}  // namespace corv::live
