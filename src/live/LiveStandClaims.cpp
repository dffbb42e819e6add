#include <vector>

#include "common/GreatCircle.hpp"
#include "live/GhostCallsign.hpp"
#include "live/LiveTraffic.hpp"
#include "services/Log.hpp"

// Who keeps a stand of the park airport that two live aircraft want, and which parked neighbours
// make way for a newcomer they would touch.
namespace corv::live {

// Who gives way when a live aircraft wants a stand another one holds.
bool LiveTraffic::claimStand(LiveAircraft& aircraft, const airports::Stand& stand) {
    for (LiveAircraft& other : table_.aircraft) {
        if (&other == &aircraft || other.standNumber != stand.number || other.standId.empty())
            continue;
        const bool holds = other.state == AcState::Active &&
                           (other.phase == AcPhase::Parked || other.phase == AcPhase::PushingBack ||
                            other.phase == AcPhase::PushedBack);
        if (!holds) break;
        if (other.callsign == aircraft.callsign) {
            services::log("{:8}: {:8} ac with same callsign {} wants it, remove existing ... ",
                          stand.id, other.callsign, aircraft.callsign);
        } else if (isGhostOf(aircraft.callsign, other.callsign)) {
            return false;
        } else if (isGhostOf(other.callsign, aircraft.callsign) ||
                   (hasGhostMark(other.callsign) && !hasGhostMark(aircraft.callsign))) {
            services::log("{:8}: {:8} ghost, replace by {}", stand.id, other.callsign,
                          aircraft.callsign);
        } else if ((hasGhostMark(aircraft.callsign) && !hasGhostMark(other.callsign)) ||
                   other.reportingWhileParked) {
            return false;
        } else {
            services::log("{:8}: {:8} removed because another live {} wants the stand ...",
                          stand.id, other.callsign, aircraft.callsign);
        }
        removeFromSim(other);
        break;
    }
    for (const LiveAircraft* other : parkedBeside(aircraft, stand)) {
        if (other->callsign != aircraft.callsign) return false;
    }
    if (services_.statics != nullptr)
        services_.statics->makeWayFor(
            stand, {aircraft.callsign, aircraft.registration, radiusOf(aircraft)});
    return true;
}

// Parked aircraft on stands beside the one taken that the newcomer would touch leave.
void LiveTraffic::clearNeighbours(const LiveAircraft& aircraft, const airports::Stand& stand) {
    for (LiveAircraft* other : parkedBeside(aircraft, stand)) {
        services::log(
            "{:8}: {:8} removed by parking {} at adjacent and possibly colliding stand {}",
            other->standId, other->callsign, aircraft.callsign, stand.id);
        removeFromSim(*other);
    }
}

// Active aircraft parked or pushing back on a stand beside this one, close enough to touch an
// aircraft of this one's size.
std::vector<LiveAircraft*> LiveTraffic::parkedBeside(const LiveAircraft& aircraft,
                                                     const airports::Stand& stand) {
    std::vector<LiveAircraft*> touching;
    for (const std::int32_t number : stand.neighbours) {
        const airports::Stand* beside = standByNumber(number);
        if (beside == nullptr) continue;
        const double apart = common::distanceNm({beside->latitude, beside->longitude},
                                                {stand.latitude, stand.longitude});
        for (LiveAircraft& other : table_.aircraft) {
            if (&other == &aircraft || other.standNumber != number ||
                other.state != AcState::Active ||
                (other.phase != AcPhase::Parked && other.phase != AcPhase::PushingBack))
                continue;
            if (apart < 1.1 * (radiusOf(other) + radiusOf(aircraft))) touching.push_back(&other);
        }
    }
    return touching;
}

}  // namespace corv::live
