/*
 * Removes static aircraft that duplicate or obstruct live ones. A queue of hexids feeds the twin
 * check, one per call, which first completes the live aircraft's callsigns from the stand schedule
 * and then compares them with the statics. Two wider checks go over the whole live table: one for
 * parked twins, one for statics standing where a live aircraft taxis. They all do nothing while no
 * statics service is set.
 */
#include <algorithm>
#include <cmath>

#include "airports/HalfHourSet.hpp"
#include "common/GreatCircle.hpp"
#include "live/GhostCallsign.hpp"
#include "live/LiveTraffic.hpp"
#include "live/MotionMath.hpp"
#include "liveries/AircraftCategory.hpp"

// A flight is shown once: a static aircraft that turns out to be a live one, or stands where a
// live one drives, leaves.
namespace corv::live {

namespace {
// An empty callsign matches nothing; otherwise it would match a static whose second callsign is
// blank.
bool flies(const parking::StaticView& view, const std::string& callsign) {
    return !callsign.empty() && (view.callsign == callsign || view.callsign2 == callsign);
}

bool sameAirframe(const parking::StaticView& view, const LiveAircraft& aircraft) {
    return !aircraft.registration.empty() && view.registration == aircraft.registration;
}
}  // namespace

// The hexid is popped before the lookup, so an aircraft that has left the table in the meantime
// simply drops out of the queue.
void LiveTraffic::runStaticTwinCheck() {
    if (staticTwinChecks_.empty()) return;
    const std::uint32_t hexid = staticTwinChecks_.front();
    staticTwinChecks_.pop_front();
    LiveAircraft* aircraft = table_.findHexid(hexid);
    if (aircraft == nullptr) return;
    // Without stands there is no schedule yet; it is looked up once the airport is there.
    if (!aircraft->scheduleLookedUp && standsLoaded()) {
        lookUpSchedule(*aircraft);
        // Set even when the schedule held no match, so the stands are searched once per aircraft.
        aircraft->scheduleLookedUp = true;
    }
    removeStaticTwin(*aircraft);
}

// The stand schedule tells which callsign the flight departs with, so its static twin is found
// under either.
void LiveTraffic::lookUpSchedule(LiveAircraft& aircraft) {
    if (aircraft.callsign.empty()) return;
    const std::string base = withoutGhostMark(aircraft.callsign);
    const airports::TimeKey now = services_.timeKeyNow.load();
    // Counted in half hours: 7 hours either way for heavies, 5 for the others.
    const int reach = aircraft.aircraftClass == liveries::categoryHeavy ? 14 : 10;
    // Cut off at the ends of the day rather than wrapped: at half hour 4 with a reach of 10 the
    // window runs from 0 to 14, and the evening before is not searched.
    const airports::HalfHourSet window =
        airports::HalfHourSet::range(std::max(0, now.halfHour - reach),
                                     std::min(airports::halfHoursPerDay - 1, now.halfHour + reach));
    for (const airports::Stand& stand : services_.airport->stands) {
        for (const airports::OccupancyEntry& entry : stand.entries) {
            // Entries without a second callsign add no name the aircraft lacks, so they are passed
            // over, as are other weekdays, other airlines and hours outside the window.
            if (entry.index <= 0 || entry.day != now.weekday ||
                entry.identity.airline != aircraft.identity.airline || entry.callsign2.empty() ||
                !entry.hours.overlaps(window))
                continue;
            const auto named = [&](const std::string& name) {
                return name == aircraft.callsign || name == base;
            };
            if (!named(entry.callsign) && !named(entry.callsign2)) continue;
            // Both names are taken whichever of them matched, and the first fitting entry ends the
            // search.
            aircraft.scheduleCallsign = entry.callsign;
            aircraft.scheduleSecondCallsign = entry.callsign2;
            return;
        }
    }
}

void LiveTraffic::removeStaticTwin(const LiveAircraft& aircraft) {
    if (services_.statics == nullptr) return;
    // Stays empty when the callsign has no ghost mark; flies() then rejects it, so the plain
    // callsign is not compared twice.
    const std::string base =
        hasGhostMark(aircraft.callsign) ? withoutGhostMark(aircraft.callsign) : std::string();
    for (const parking::StaticView& view : services_.statics->staticAircraft()) {
        if (!view.active) continue;
        if (sameAirframe(view, aircraft) || flies(view, aircraft.callsign) ||
            flies(view, aircraft.scheduleSecondCallsign) || flies(view, base)) {
            services_.statics->removeStatic(view.key);
            // One twin per call: the loop ends here instead of going on over a list whose aircraft
            // was just removed.
            return;
        }
    }
}

void LiveTraffic::checkParkedVersusStatic() {
    if (services_.statics == nullptr) return;
    const std::vector<parking::StaticView> statics = services_.statics->staticAircraft();
    if (statics.empty()) return;
    for (const LiveAircraft& aircraft : table_.aircraft) {
        if (aircraft.state != AcState::Active || !aircraft.onGroundMode) continue;
        for (const parking::StaticView& view : statics) {
            if (view.active &&
                (sameAirframe(view, aircraft) || view.name == aircraft.callsign + "*")) {
                services_.statics->removeStatic(view.key);
                // Leaves both loops after one removal; a further twin waits for the next call.
                return;
            }
        }
    }
}

// A live aircraft taxiing into a static one's stand: the static one makes room.
void LiveTraffic::checkLiveVersusStaticCollisions() {
    if (services_.statics == nullptr) return;
    // A copy of its own that can be changed: a static removed below is marked inactive in it, so a
    // second live aircraft in the same pass does not remove it again.
    std::vector<parking::StaticView> statics = services_.statics->staticAircraft();
    for (LiveAircraft& aircraft : table_.aircraft) {
        if (aircraft.state != AcState::Active || !aircraft.onGroundMode ||
            (aircraft.phase != AcPhase::Taxi && aircraft.phase != AcPhase::Parking) ||
            aircraft.departing || aircraft.landingRoll)
            continue;
        const common::GeoPoint here{aircraft.sim.latitude, aircraft.sim.longitude};
        const bool moved =
            std::fabs(here.latitude - aircraft.lastStaticCheck.latitude) > motion::samePosition ||
            std::fabs(here.longitude - aircraft.lastStaticCheck.longitude) > motion::samePosition;
        // Stored before the test, so movement is measured from the previous call. An aircraft that
        // stands still skips the scan of the statics.
        aircraft.lastStaticCheck = here;
        if (!moved) continue;
        for (parking::StaticView& view : statics) {
            if (!view.active || view.name == aircraft.callsign) continue;
            // The two circles are widened by a tenth: radii of 0.02 and 0.01 nm clash below 0.033
            // nm.
            if (common::distanceNm(view.standPosition, here) <
                1.1 * (view.radiusNm + radiusOf(aircraft))) {
                services_.statics->removeStatic(view.key);
                view.active = false;
                break;
            }
        }
    }
}

}  // namespace corv::live
