/*
 * Appends an invented point to the stream of an aircraft whose reports have run out, so that it
 * goes on moving or waits in place. extendStream decides whether it may continue; false means that
 * no point was added. extendWith builds the point from the front one and its speed. Both share
 * extensionCount, which counts down the points left and becomes -1 when they are used up.
 */
#include <algorithm>

#include "common/GreatCircle.hpp"
#include "live/LiveTraffic.hpp"
#include "live/MotionMath.hpp"
#include "liveries/AircraftCategory.hpp"
#include "liveries/ReferenceData.hpp"
#include "services/RunState.hpp"
#include "settings/ParameterTable.hpp"

namespace corv::live {

using namespace motion;

namespace {
// The speed an extrapolated ground point gets after one of speed g: a departure keeps
// accelerating into its climb, a landing roll keeps slowing down.
struct GroundBand {
    double knots;
    double feetPerMinute;
};
// From standstill the speeds run 40, 80, 110, 150, 170 and 180 kt. The climb starts with the step
// to 150.
GroundBand departureBand(double g) {
    if (g <= 30.0) return {40.0, 0.0};
    if (g <= 60.0) return {80.0, 0.0};
    if (g <= 100.0) return {110.0, 0.0};
    if (g <= 140.0) return {150.0, 600.0};
    if (g <= 160.0) return {170.0, 1200.0};
    return {180.0, 2400.0};
}
// An extrapolated landing roll brakes as an airliner does, at most this hard: the bands alone
// would take it from 130 to 20 kt in 12 s, and it would fall hundreds of metres behind the real
// one before the next report.
constexpr double rollOutBrakingKnotsPerSecond = 3.0;
GroundBand landingRollBand(double g) {
    if (g >= 140.0) return {100.0, 0.0};
    if (g >= 100.0) return {80.0, 0.0};
    if (g >= 80.0) return {60.0, 0.0};
    if (g >= 60.0) return {30.0, 0.0};
    return {20.0, 0.0};
}
}  // namespace

double LiveTraffic::radiusOf(const LiveAircraft& aircraft) const {
    const double halfSpan = services_.reference.halfWingspan(aircraft.identity.model);
    // A model without a known wingspan gets the mean of its category, so the spacing check still
    // has a size to work with.
    return halfSpan > 0.0 ? halfSpan
                          : services_.reference.categoryMeanHalfWingspan(aircraft.aircraftClass);
}

bool LiveTraffic::extendStream(LiveAircraft& aircraft) {
    const std::int32_t now = services_.run.liveTickCount;
    const bool holdingPhase =
        aircraft.phase == AcPhase::PushedBack ||
        (aircraft.phase == AcPhase::Taxi && !aircraft.departing && !aircraft.landingRoll);
    if (holdingPhase) {
        // Two aircraft holding on one taxiway spot would stand inside each other.
        const bool onAnother = std::any_of(
            table_.aircraft.begin(), table_.aircraft.end(), [&](const LiveAircraft& other) {
                return &other != &aircraft && other.state == AcState::Active &&
                       other.onGroundMode && other.phase == AcPhase::Taxi &&
                       common::distanceNm({aircraft.sim.latitude, aircraft.sim.longitude},
                                          {other.sim.latitude, other.sim.longitude}) <=
                           1.2 * (radiusOf(aircraft) + radiusOf(other));
            });
        if (onAnother) return false;
        if (!aircraft.holding) {
            // Set only when the wait begins, so the limit covers the whole wait and not just the
            // last point. With AIRBORNE_ONLY the first holding point is still added and the second
            // refused.
            aircraft.holdingSince = now;
        } else if (settings::AIRBORNE_ONLY.value() ||
                   now - aircraft.holdingSince >
                       settings::MAX_HOLDING_MINUTES.value() * ticksPerMinute) {
            return false;
        }
        PositionBlock hold = aircraft.stream.front();
        hold.dueTick += holdingPointTicks;
        hold.groundSpeed = 0;
        hold.stationary = true;
        aircraft.stream.push_back(hold);
        aircraft.holding = true;
        // Leaves the countdown at its last step: if the phase changes and the count doesn't, the
        // next call ends the extrapolation instead of starting a full one.
        aircraft.extensionCount = 1;
        return true;
    }
    if (aircraft.phase == AcPhase::Parking) arriveAtStand(aircraft);
    // A count of 0 starts a run, and each call passes on one less. A start at 10 gives ten points
    // of 3 seconds on the ground, a start at 8 gives eight points of 8 seconds in the air; the
    // call after the last one returns false.
    const int count = aircraft.extensionCount;
    if (count < 0) return false;
    if (count == 1) {
        aircraft.extensionCount = -1;
        return false;
    }
    if (count > 1) {
        extendWith(aircraft, count - 1);
        return true;
    }
    // Checked only when a run starts, so switching a class off doesn't cut short an extrapolation
    // already under way.
    const bool switchedOff =
        (aircraft.aircraftClass == liveries::categoryLight && !settings::LIGHT_AIRCRAFT.value()) ||
        (aircraft.aircraftClass == liveries::categoryHighPerformance &&
         !settings::HIGH_PERF_AIRCRAFT.value()) ||
        (aircraft.aircraftClass == liveries::categoryRotorcraft && !settings::HELICOPTERS.value());
    if (switchedOff) return false;
    if (aircraft.onGroundMode) {
        extendWith(aircraft, aircraft.phase == AcPhase::Parked ? 1 : 10);
        return true;
    }
    if (distanceFromUser(aircraft) >= settings::RANGE.value() - 0.5) return false;
    extendWith(aircraft, 8);
    return true;
}

void LiveTraffic::extendWith(LiveAircraft& aircraft, int count) {
    aircraft.extensionCount = count;
    // The new point continues from the front but is added at the back, so the front has to be the
    // only point left.
    const PositionBlock& front = aircraft.stream.front();
    PositionBlock next = front;
    const bool parked = aircraft.phase == AcPhase::Parked;
    if (parked) {
        // Its reports have stopped: the stand is no longer known to be held.
        aircraft.reportingWhileParked = false;
        releaseStand(aircraft);
    }
    const bool airborne = !aircraft.onGroundMode;
    const double seconds = airborne ? 8.0 : 3.0;
    // On the ground only a departure or a landing roll is carried on; anything else stops where it
    // is.
    const bool standsStill = !airborne && !aircraft.departing && !aircraft.landingRoll;
    if (front.stationary || parked || standsStill) {
        next.groundSpeed = 0;
        next.stationary = true;
    } else {
        double speed = front.groundSpeed;
        if (airborne) {
            // The last three points of an approach keep their speed. Before that 140 kt drops to
            // 126 when landing, and to 133 in other flight.
            if (!(aircraft.landing && count < 4)) speed *= aircraft.landing ? 0.9 : 0.95;
        } else {
            const GroundBand band =
                aircraft.departing ? departureBand(speed) : landingRollBand(speed);
            // In 3 seconds braking takes off at most 9 kt: 130 becomes 121 although the band says
            // 80. At 25 kt the band's 20 wins over 16.
            speed = aircraft.departing
                        ? band.knots
                        : std::max(band.knots, speed - rollOutBrakingKnotsPerSecond * seconds);
            next.verticalSpeed = band.feetPerMinute;
            next.altitude += band.feetPerMinute * seconds / 60.0;
        }
        speed = std::max(speed, 1.0);
        next.groundSpeed = speed;
        // Moves along the heading shown in the simulator, so the path goes on straight ahead of
        // the nose. At 120 kt, 3 seconds make 0.1 nm.
        const common::GeoPoint moved =
            common::destinationPoint(at(front), aircraft.sim.heading, speed * seconds / 3600.0);
        next.latitude = moved.latitude;
        next.longitude = moved.longitude;
        if (aircraft.landing && aircraft.landingStage == 0) {
            next.altitude -= seconds * 10.005;
            next.verticalSpeed = -667.0;
        } else if (aircraft.phase == AcPhase::TakeOff) {
            next.altitude += seconds * 25.0;
            next.verticalSpeed = 1500.0;
        }
        // From an altitude of 0, the 600 ft/min band adds 30 ft in 3 seconds, and that turns a
        // departure into an airborne point.
        next.airborne = next.altitude > 0.0;
    }
    // A parked aircraft gets a point a week ahead, at 100 ticks a second, so it needs no further
    // one for that long. The product, about 60 million, still fits 32 bits.
    next.dueTick =
        front.dueTick + (parked ? 604800 * 100 : static_cast<std::int32_t>(100 * seconds));
    aircraft.stream.push_back(next);
}

}  // namespace corv::live
