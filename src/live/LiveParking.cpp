/*
 * Matches live aircraft with stands of the loaded airport. One that already stands there when it
 * is created goes through spawnAtStand; one that arrives goes through try2Park, which clears the
 * stand, then drive2Stand, which lays out the last points, and finally arriveAtStand. Both ways
 * search with standFor and note the stand in the aircraft with takeStand. The stand itself counts
 * as occupied through liveClaimed, which is set on creation or arrival, not while the aircraft is
 * still driving there, and which releaseStand clears.
 */
#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <vector>

#include "airports/TimeKey.hpp"
#include "common/GreatCircle.hpp"
#include "live/LiveTraffic.hpp"
#include "live/MotionMath.hpp"
#include "liveries/RandomSource.hpp"
#include "services/Log.hpp"
#include "services/RunState.hpp"
#include "settings/ParameterTable.hpp"
#include "sim/SimIds.hpp"

// Live aircraft on the stands of the park airport: created at the stand they stand on, driven
// onto the stand they stop at.
namespace corv::live {

using namespace motion;

namespace {
constexpr double nearAirportNm = 5.0;
constexpr double spawnSearchNm = 0.029697624190064796;    // 55 m
constexpr double movingAwayNm = 0.018898488120950324;     // 35 m
constexpr double parkSearchNm = 0.029697624190064796;     // 55 m
constexpr double stopSearchNm = 0.010799136069114472;     // 20 m
constexpr double onStandNm = 0.0010799136069114472;       // 2 m
constexpr double forcedShrinkNm = 0.0005399568034557236;  // 1 m
constexpr double takenKnots = 5.0;

// Where it stood: of the points, the one nearest the stand.
std::deque<PositionBlock>::const_iterator nearestTo(const airports::Stand& stand,
                                                    const std::deque<PositionBlock>& points) {
    const common::GeoPoint centre{stand.latitude, stand.longitude};
    // The points must not be empty: the caller reads the result without comparing it with the end.
    // Of equally near points the first is taken.
    return std::ranges::min_element(points, {}, [&](const PositionBlock& point) {
        return common::distanceNm(centre, at(point));
    });
}
}  // namespace

// spawnAtStand relies on this before it uses the stands and the park airport's position.
bool LiveTraffic::standsLoaded() const {
    const airports::LoadedAirport* airport = services_.airport;
    return airport != nullptr && airport->loaded && !airport->stands.empty() &&
           parkAirport_.has_value();
}

// Numbers start at 1, so stand 1 is at index 0. Zero, negative and too large numbers give null.
airports::Stand* LiveTraffic::standByNumber(std::int32_t number) const {
    if (services_.airport == nullptr) return nullptr;
    auto& stands = services_.airport->stands;
    if (number < 1 || number > static_cast<std::int32_t>(stands.size())) return nullptr;
    return &stands[static_cast<std::size_t>(number - 1)];
}

// The stand for an aircraft at the position, never the user's or the one reserved for the user.
std::optional<airports::FoundStand> LiveTraffic::standFor(LiveAircraft& aircraft,
                                                          const common::GeoPoint& position,
                                                          double searchNm, bool learned) {
    // services_.airport is used without a check from here on, so it has to be present before the
    // call.
    const airports::StandSeeker seeker{aircraft.aircraftClass, radiusOf(aircraft),
                                       aircraft.callsign, aircraft.identity};
    const auto found =
        airports::findStandFor(services_.airport->stands, position, searchNm, learned, seeker);
    if (!found) return std::nullopt;
    airports::Stand& stand = *standByNumber(found->number);
    // The user's stand is looked up only while the user is on the ground; in the air just the
    // reserved one is kept free.
    const sim::UserAircraftState user = services_.simulator.userAircraft();
    const std::string userStand =
        user.onGround ? airports::standNear(services_.airport->stands,
                                            {user.latitude, user.longitude}, spawnSearchNm)
                      : std::string{};
    if (stand.id == services_.airport->reservedStandId || stand.id == userStand)
        return std::nullopt;
    // The stand's radius becomes the aircraft's less 1 m: an aircraft of 30 m radius leaves a
    // stand of 29 m. The change is marked on the stand and counted for the airport.
    if (found->forced) {
        // It stands there all the same: the stand is bigger than the file says.
        stand.radius = seeker.radiusNm - forcedShrinkNm;
        stand.radiusChanged = true;
        ++services_.airport->updateCount;
    }
    return found;
}

// Returns true if the aircraft now belongs to a stand. On false it is to be created elsewhere,
// unless erase was set. The stream needs a first point, and a second one if the first is not
// stationary.
bool LiveTraffic::spawnAtStand(LiveAircraft& aircraft) {
    if (!standsLoaded()) return false;
    auto& stream = aircraft.stream;
    PositionBlock& front = stream.front();
    if (common::distanceNm(at(front), parkAirport_->position) > nearAirportNm) return false;
    common::GeoPoint position = at(front);
    // A moving report may just be scatter. Up to 5 kt and 35 m from first to last point the
    // aircraft still counts as standing, at its last position.
    if (!front.stationary) {
        if (stream[1].groundSpeed > takenKnots ||
            common::distanceNm(at(stream.back()), at(front)) > movingAwayNm) {
            return false;
        }
        position = at(stream.back());
    }
    const auto found = standFor(aircraft, position, spawnSearchNm, front.stationary);
    if (!found) return false;
    airports::Stand& stand = *standByNumber(found->number);
    if (!claimStand(aircraft, stand)) {
        // The stand is taken and cannot be had, so the aircraft is given up instead of being
        // placed on top of another.
        aircraft.erase = true;
        return false;
    }
    const auto nearest = nearestTo(stand, stream);
    // Copied, because the stream is cut to one point below, while leaveIfAlreadyLeaving still
    // needs the reports.
    const PositionBlock stood = *nearest;
    const std::vector<PositionBlock> since(std::next(nearest), stream.cend());
    // Given the reported place and not the stand's centre, so the first distance shows how far off
    // the reports were from the start.
    takeStand(aircraft, stand, at(stood));
    front.latitude = stand.latitude;
    front.longitude = stand.longitude;
    front.track = stand.heading / degrees;
    front.stationary = true;
    front.groundSpeed = 0;
    // It stands there: the reports that follow only tell whether it leaves.
    PositionBlock still = front;
    // A second point at the same place, 100 ticks later, gives the stream a target to stand still
    // towards.
    still.dueTick = front.dueTick + 100;
    stream.resize(1);
    stream.push_back(still);
    aircraft.parkedSinceTick = services_.run.liveTickCount;
    aircraft.parkSlot = services_.timeKeyNow.load();
    // Set before the check for leaving, which then deals with an aircraft fully entered on its
    // stand.
    stand.liveClaimed = true;
    lf_addRealStandOption(stand.number, aircraft, StandUse::Created);
    checkParkLimit(1);
    leaveIfAlreadyLeaving(aircraft, stood, since);
    return true;
}

// Copies the stand's data into the aircraft and restarts the watch for its departure: the distance
// measured now is both the first and the largest so far. The stand itself is not changed.
void LiveTraffic::takeStand(LiveAircraft& aircraft, airports::Stand& stand,
                            common::GeoPoint standingAt) {
    aircraft.standId = stand.id;
    aircraft.standNumber = stand.number;
    aircraft.standLatitude = stand.latitude;
    aircraft.standLongitude = stand.longitude;
    aircraft.standHeading = stand.heading;
    aircraft.cargoStand = stand.cargo;
    aircraft.startMoving = false;
    aircraft.firstStandDistance = common::distanceNm({stand.latitude, stand.longitude}, standingAt);
    aircraft.largestStandDistance = aircraft.firstStandDistance;
    aircraft.growingDistances = 0;
    aircraft.setOffTick.reset();
}

void LiveTraffic::releaseStand(LiveAircraft& aircraft) {
    // The number alone is not enough: if the list of stands has changed, it may now belong to
    // another stand, whose claim must not be cleared.
    if (airports::Stand* stand = standByNumber(aircraft.standNumber);
        stand != nullptr && stand->id == aircraft.standId) {
        stand->liveClaimed = false;
    }
}

// Looks for a stand near the newest point and, if there is one, clears it and sends the aircraft
// there. Nothing but the remembered position changes if none is found.
void LiveTraffic::try2Park(LiveAircraft& aircraft, bool learned) {
    auto& stream = aircraft.stream;
    if (stream.empty()) {
        services::log("{} empty sz?", "try2Park");
        return;
    }
    const common::GeoPoint newest = at(stream.back());
    // A position already tried is not searched again; only movement beyond the tolerance leads to
    // a new attempt.
    if (std::fabs(newest.latitude - aircraft.lastParkTry.latitude) <= samePosition &&
        std::fabs(newest.longitude - aircraft.lastParkTry.longitude) <= samePosition) {
        return;
    }
    aircraft.lastParkTry = newest;
    // The search reaches 55 m for a learned stand and 20 m otherwise.
    const auto found = standFor(aircraft, newest, learned ? parkSearchNm : stopSearchNm, learned);
    if (!found) return;
    airports::Stand& stand = *standByNumber(found->number);
    for (LiveAircraft& other : table_.aircraft) {
        // Only aircraft actually parked there have to go. removeFromSim flags and queues without
        // shortening the table, so the loop can go on.
        if (&other == &aircraft || other.standNumber != stand.number || other.standId.empty() ||
            other.state != AcState::Active || other.phase != AcPhase::Parked)
            continue;
        services::log("{:8}: {:8} removed, {} wants to park there", stand.id, other.callsign,
                      aircraft.callsign);
        removeFromSim(other);
    }
    clearNeighbours(aircraft, stand);
    if (services_.statics != nullptr)
        services_.statics->makeWayFor(
            stand, {aircraft.callsign, aircraft.registration, radiusOf(aircraft)});
    // The distance is taken from the newest point before the next line cuts the stream to its
    // front, from which drive2Stand starts.
    takeStand(aircraft, stand, at(stream.back()));
    stream.resize(1);
    setPhase(aircraft, AcPhase::Parking);
    drive2Stand(aircraft);
}

// The last metres onto the stand, nose along the stand's heading, at walking pace.
void LiveTraffic::drive2Stand(LiveAircraft& aircraft) {
    auto& stream = aircraft.stream;
    if (stream.empty()) {
        services::log("{} empty sz?", "drive2Stand");
        return;
    }
    const PositionBlock& newest = stream.back();
    const common::GeoPoint stand{aircraft.standLatitude, aircraft.standLongitude};
    const StandApproach approach = standApproach(aircraft, at(newest));
    const std::vector<common::GeoPoint>& path = approach.corners;
    const double distance = approach.distanceNm;
    const double knots = approach.knots;
    stream.front().groundSpeed = knots;
    PositionBlock onStand = newest;
    onStand.latitude = stand.latitude;
    onStand.longitude = stand.longitude;
    // The present altitude is kept, so the way to the stand has no climb or descent.
    onStand.altitude = aircraft.sim.altitude;
    onStand.groundSpeed = knots;
    onStand.track = aircraft.standHeading / degrees;
    const std::int32_t start = stream.front().dueTick;
    // At least 100 ticks, however short the way.
    onStand.dueTick = start + std::max(100, travelTicks(distance, knots));
    // Less than a centimetre to go counts as being there already.
    onStand.stationary = distance * 1852.0 < 0.01;
    onStand.airborne = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        PositionBlock on = onStand;
        on.latitude = path[i].latitude;
        on.longitude = path[i].longitude;
        // The corners divide the time evenly: two corners on a way of 300 ticks are due after 100
        // and 200, the stand after 300. The product is formed in 64 bits so that it cannot
        // overflow.
        on.dueTick = start + static_cast<std::int32_t>((onStand.dueTick - start) *
                                                       static_cast<std::int64_t>(i + 1) /
                                                       static_cast<std::int64_t>(path.size() + 1));
        stream.push_back(on);
    }
    // A standing point 50 ticks after the arrival ends the drive, so the aircraft comes to rest
    // and does not run out of points at once.
    PositionBlock rest = onStand;
    rest.groundSpeed = 0;
    rest.stationary = true;
    rest.dueTick = onStand.dueTick + 50;
    stream.push_back(onStand);
    stream.push_back(rest);
    aircraft.targetHeading = aircraft.standHeading;
    // The points just added replace whatever the extension was bridging.
    if (aircraft.extensionCount > 0) endExtension(aircraft);
}

// Decides whether the drive really ended on the stand: the claim and the parked phase come only if
// the stand is still free and the aircraft is within 2 m of it.
void LiveTraffic::arriveAtStand(LiveAircraft& aircraft) {
    airports::Stand* stand = standByNumber(aircraft.standNumber);
    if (stand == nullptr || stand->liveClaimed) {
        // Another aircraft arrived first: this one leaves when its extension ends.
        aircraft.extensionCount = 1;
        return;
    }
    if (common::distanceNm({aircraft.sim.latitude, aircraft.sim.longitude},
                           {stand->latitude, stand->longitude}) > onStandNm) {
        // Too far off, it goes back to taxiing and claims nothing.
        setPhase(aircraft, AcPhase::Taxi);
        return;
    }
    // Set before checkParkLimit, which counts this aircraft by its phase and is therefore told to
    // add 0.
    setPhase(aircraft, AcPhase::Parked);
    stand->liveClaimed = true;
    if (aircraft.towed) services::log("          towed aircraft {} parks", aircraft.callsign);
    aircraft.stream.front().stationary = true;
    aircraft.stream.front().groundSpeed = 0;
    aircraft.parkedSinceTick = services_.run.liveTickCount;
    aircraft.parkSlot = services_.timeKeyNow.load();
    setParkedSystems(aircraft);
    services::log("{:8}: {:8} arrived at stand", stand->id, aircraft.callsign);
    staticTwinChecks_.push_back(aircraft.hexid);
    lf_addRealStandOption(stand->number, aircraft, StandUse::Arrived);
    checkParkLimit(0);
}

void LiveTraffic::setParkedSystems(LiveAircraft& aircraft) {
    setThrottle(aircraft, 0);
    setFlaps(aircraft, 0);
    sendEvent(aircraft, sim::event::engineAutoShutdown, 0);
    // The cabin stays dark on a cargo stand. Elsewhere it is lit, or with the random setting on in
    // nine cases of ten, for the draws 0 to 8 of 0 to 9.
    const bool cabin =
        !aircraft.cargoStand && (!settings::RANDOM.value() || services_.random.below(10) < 9);
    setLights(aircraft,
              {settings::NAV_LIGHTS_WHILE_PARKED.value(), false, false, false, false, true, cabin});
}

// The nav lights of the parked aircraft, static and live, follow the setting at once.
void LiveTraffic::setParkedLights(bool on) {
    for (const LiveAircraft& aircraft : table_.aircraft) {
        // An aircraft that has begun to leave is passed over, so the parking setting does not
        // touch its lights.
        if (aircraft.state == AcState::Active && aircraft.phase == AcPhase::Parked &&
            !aircraft.standId.empty() && !aircraft.startMoving)
            sendEvent(aircraft, sim::event::navLightsSet, on ? 1 : 0);
    }
    if (services_.statics == nullptr) return;
    for (const parking::StaticView& view : services_.statics->staticAircraft()) {
        // Static aircraft are not in the live table, so their event is queued directly by object
        // id instead of through sendEvent.
        if (view.active)
            services_.simulator.queues().queueEvent(view.objectId, sim::event::navLightsSet,
                                                    on ? 1 : 0);
    }
}

}  // namespace corv::live
