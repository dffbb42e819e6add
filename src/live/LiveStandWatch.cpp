#include <algorithm>
#include <iterator>
#include <vector>

#include "common/GreatCircle.hpp"
#include "live/LiveTraffic.hpp"
#include "live/MotionMath.hpp"
#include "liveries/AircraftCategory.hpp"
#include "services/RunState.hpp"

// A live aircraft on its stand, watched report by report until it leaves it.
namespace corv::live {

using namespace motion;

namespace {
constexpr double atStandNm = 0.0458963282937365;        // 85 m
constexpr double leftStandNm = 0.10799136069114472;     // 200 m
constexpr double growthStepNm = 0.0016198704103671706;  // 3 m
}  // namespace

// The reports it was first seen with, after the one where it stood, may show it already on its
// way out, pushed or creeping, and the next report may come minutes later: they are watched as
// new ones would be. Moving already where it came nearest the stand (its transponder came on
// under tow), it had left the stand before it was first seen: it sets off at once.
void LiveTraffic::leaveIfAlreadyLeaving(LiveAircraft& aircraft, const PositionBlock& stood,
                                        const std::vector<PositionBlock>& seen) {
    const common::GeoPoint stand{aircraft.standLatitude, aircraft.standLongitude};
    for (auto point = seen.begin(); point != seen.end(); ++point) {
        const double distance = common::distanceNm(stand, at(*point));
        if (distance <= atStandNm && !movedOffStand(aircraft, *point, distance)) continue;
        PositionBlock leaving = *point;
        if (!stood.stationary && stood.groundSpeed > 0.0)
            aircraft.setOffTick =
                std::min(aircraft.setOffTick.value_or(stood.dueTick), stood.dueTick);
        startMovingFromStand(aircraft, leaving);
        auto& stream = aircraft.stream;
        stream.push_back(leaving);
        for (auto later = std::next(point); later != seen.end(); ++later) {
            stream.push_back(*later);
            stream.back().dueTick = std::max(later->dueTick, stream[stream.size() - 2].dueTick + 1);
        }
        return;
    }
}

bool LiveTraffic::watchStand(LiveAircraft& aircraft, PositionBlock& point) {
    aircraft.reportingWhileParked = true;
    // Already leaving, once the first moving reports are due: the way it goes.
    if (aircraft.startMoving) return true;
    const double distance =
        common::distanceNm({aircraft.standLatitude, aircraft.standLongitude}, at(point));
    const double stillThere =
        aircraft.previousPhase == AcPhase::Parking ? 2.0 * atStandNm : atStandNm;
    if (distance <= stillThere) {
        aircraft.parkedSinceTick = services_.run.liveTickCount;
        if (!movedOffStand(aircraft, point, distance)) return false;
        startMovingFromStand(aircraft, point);
        return true;
    }
    if (aircraft.phase == AcPhase::Parking) {
        setPhase(aircraft, AcPhase::Taxi);
        point.stationary = false;
        return true;
    }
    if (distance <= leftStandNm) {
        startMovingFromStand(aircraft, point);
        return true;
    }
    lf_addRealStandOption(aircraft.standNumber, aircraft, StandUse::Disappeared);
    removeFromSim(aircraft);
    return false;
}

// A report still within its stand circle shows it on its way out when its distance from the
// stand grew report after report, or grew by more than its size.
bool LiveTraffic::movedOffStand(LiveAircraft& aircraft, const PositionBlock& point,
                                double distance) {
    if (distance >= aircraft.largestStandDistance + growthStepNm) {
        aircraft.largestStandDistance = distance;
        if (aircraft.growingDistances++ == 0) {
            // Reports can be far apart: it set off as long before as the way out took.
            aircraft.setOffTick =
                point.dueTick -
                travelTicks(distance - aircraft.firstStandDistance, aircraft.handling.groundKnots);
        }
    } else if (distance <= aircraft.largestStandDistance - growthStepNm) {
        aircraft.growingDistances = 0;
        aircraft.setOffTick.reset();
    }
    const double moved = distance - aircraft.firstStandDistance;
    const double radius = radiusOf(aircraft);
    return (aircraft.growingDistances > 2 && moved >= radius / 2.0) || moved > radius;
}

void LiveTraffic::startMovingFromStand(LiveAircraft& aircraft, PositionBlock& point) {
    point.stationary = false;
    aircraft.startMoving = true;
    if (aircraft.extensionCount > 0) {
        // It stood on its extrapolated stand: a heavy one back within the hour was towed there.
        const std::int32_t stoppedFor =
            services_.run.liveTickCount - (aircraft.stream.back().dueTick - 604800 * 100);
        const int limit = aircraft.aircraftClass == liveries::categoryHeavy         ? 360000
                          : aircraft.aircraftClass == liveries::categoryLarge       ? 150000
                          : aircraft.aircraftClass == liveries::categoryBusinessJet ? 90000
                                                                                    : 0;
        if (aircraft.landed && stoppedFor < limit) aircraft.towed = true;
        aircraft.landed = false;
        endExtension(aircraft);
    }
    // It leaves when the reports that show it moving are due, as all traffic runs 30 s late:
    // leaving at once would show it moving half a minute before the real one did. Until then
    // it stands where it stood; the points it stood on there are done with.
    auto& stream = aircraft.stream;
    if (!stream.empty()) {
        stream.erase(stream.begin() + 1, stream.end());
        stream.front().dueTick =
            std::max(services_.run.liveTickCount + 1, aircraft.setOffTick.value_or(point.dueTick));
    }
    lf_addRealStandOption(aircraft.standNumber, aircraft, StandUse::Left);
    releaseStand(aircraft);
    setPhase(aircraft, AcPhase::Parked);
}

}  // namespace corv::live
