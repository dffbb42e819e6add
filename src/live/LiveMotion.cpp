/*
 * Moves live aircraft along their streams of timed points. In updateActive the front point is the
 * one being approached; once it is due, advance sets the time of the next point, spreads the way
 * there over the remaining ticks as increments and drops the point just reached. motionStep then
 * adds one tick's increments, or leaves the work to the special steps for ground, take-off,
 * touchdown and flare, and the resulting position is queued for the simulator. Due times are
 * counted on services_.run.liveTickCount.
 */
#include <algorithm>

#include "common/GreatCircle.hpp"
#include "live/LiveTraffic.hpp"
#include "live/MotionMath.hpp"
#include "liveries/AircraftCategory.hpp"
#include "services/Log.hpp"
#include "services/RunState.hpp"
#include "services/TimeText.hpp"
#include "sim/SimIds.hpp"

namespace corv::live {

using namespace motion;

// A point that is overdue or very near still gets the shortest segment, so advance can divide by
// the result and the aircraft does not jump.
std::int32_t LiveTraffic::ticksToGo(const PositionBlock& point) const {
    const std::int32_t left = point.dueTick - services_.run.liveTickCount;
    return left < shortestSegment ? shortestSegment : left;
}

// Returns true when the aircraft was handed to removeFromSim and no position was queued, false
// when its position went out.
bool LiveTraffic::updateActive(LiveAircraft& aircraft) {
    if (aircraft.stream.empty()) {
        services::log(
            "{} stream empty ? {}, hexid:{}, objectid:{}, alt:{:.0f} ft, lalo:{}, TAS:{:.0f}",
            services::clockText(), description(aircraft), aircraft.hexid, aircraft.objectId,
            aircraft.sim.altitude,
            fmt::format("{:.6f},{:.6f}", aircraft.sim.latitude, aircraft.sim.longitude),
            aircraft.sim.trueAirspeed);
        removeFromSim(aircraft);
        return true;
    }
    // Being due means that the front point has been reached. Vertical speed and airspeed are
    // renewed only here, once per segment, and hold until the next point.
    if (aircraft.stream.front().dueTick <= services_.run.liveTickCount) {
        if (!advance(aircraft)) return true;
        aircraft.sim.verticalSpeed = aircraft.segmentVerticalSpeed / 60.0;
        aircraft.sim.trueAirspeed =
            aircraft.stream.front().stationary ? 0.0 : aircraft.segmentTrueAirspeed;
    }
    // In another state the aircraft is not moved, but its unchanged position is still queued
    // below.
    if (aircraft.state == AcState::Active) {
        if (!aircraft.stream.front().stationary)
            motionStep(aircraft);
        else if (aircraft.onGroundMode)
            aircraft.stoodStillTick = services_.run.liveTickCount;
    }
    if (aircraft.objectId == 0) {
        services::log("{} objectid=0? hexid: {},cs:{}, reg:{}, aimo:{} sz:{}", "updateLiveAc",
                      aircraft.hexid, aircraft.callsign, aircraft.registration,
                      aircraft.liveryTitle, aircraft.stream.size());
        removeFromSim(aircraft);
        return true;
    }
    const SimPosition& p = aircraft.sim;
    services_.simulator.queues().addPosition({p.latitude, p.longitude, p.pitch, p.bank, p.heading,
                                              p.altitude, p.verticalSpeed, p.trueAirspeed,
                                              aircraft.objectId});
    return false;
}

// Starts the next segment. Until the pop at the end, stream[0] is the point just reached and
// stream[1] the target; the helpers called here count on that order. Returns false if no target
// could be found and the aircraft is being removed.
bool LiveTraffic::advance(LiveAircraft& aircraft) {
    auto& stream = aircraft.stream;
    // Each successful extendStream has to add a point, or this loop would not end.
    while (stream.size() < 2) {
        if (!extendStream(aircraft)) {
            removeFromSim(aircraft);
            return false;
        }
    }
    // The curve belongs to the finished segment. drivenLength would otherwise measure the new one
    // by it.
    aircraft.curve.reset();
    {
        const PositionBlock& from = stream[0];
        PositionBlock& to = stream[1];
        // Decided before the heading: between two points at the same place a bearing has no
        // meaning, so the old target heading stays.
        if (!to.stationary && samePlace(from, to, samePosition)) to.stationary = true;
        if (!to.stationary) aircraft.targetHeading = common::initialBearing(at(from), at(to));
    }
    // A take-off run is timed like flight, even while the aircraft is still rolling.
    const bool onGround = aircraft.onGroundMode && aircraft.phase != AcPhase::TakeOff;
    if (onGround)
        groundSegmentStart(aircraft);
    else
        retime(aircraft);
    const PositionBlock& to = stream[1];
    SegmentIncrements& step = aircraft.increments;
    if (to.stationary) {
        aircraft.drivenKnots = 0.0;
        step.latitude = step.longitude = 0.0;
        if (!aircraft.departing && !aircraft.touchdownSettle) {
            // Standing still narrows the timing window step by step: 1300 becomes 1200, and 1050
            // becomes 1000, the lower limit.
            aircraft.early = std::max(1000, aircraft.early - 100);
            aircraft.late = std::max(1000, aircraft.late - 100);
        }
    } else {
        // Read only now, because the timing above may have moved the due tick.
        const double ticks = ticksToGo(to);
        aircraft.drivenKnots = drivenLength(aircraft, to) * ticksPerHour / ticks;
        // Measured from where the aircraft really is, not from the last point, so a remaining
        // offset is worked off during the segment.
        step.latitude = (to.latitude - aircraft.sim.latitude) / ticks;
        // Wrapped to the short way round: from 179.9 to -179.9 the difference of -359.8 degrees
        // becomes +0.2.
        step.longitude =
            wrapPi((to.longitude - aircraft.sim.longitude) * degrees) / degrees / ticks;
        if (onGround && aircraft.landingStage == 0)
            groundSetup(aircraft);
        else
            airborneSetup(aircraft);
    }
    // Last, since the setup still needs both points. The target is now in front, where
    // updateActive looks for it.
    stream.pop_front();
    return true;
}

// Knots: the mean of the two points' speeds; landing onto the runway, the approach speed; for
// points without speeds, the distance over the time between them.
double LiveTraffic::segmentSpeed(const LiveAircraft& aircraft) const {
    const PositionBlock& from = aircraft.stream[0];
    const PositionBlock& to = aircraft.stream[1];
    // Without a reported speed the landing segment is timed at 100 kt.
    if (aircraft.landing && !to.airborne) return from.groundSpeed > 0 ? from.groundSpeed : 100.0;
    if (from.groundSpeed != 0.0 || to.groundSpeed != 0.0) {
        // A missing speed counts as zero in the mean: 0 and 20 kt give 10 kt.
        const double speed = (from.groundSpeed + to.groundSpeed) / 2.0;
        return speed > 0.0 ? speed : 1.0;
    }
    // The minimum gap prevents a division by zero for points with the same due tick.
    const double gap = std::max<std::int32_t>(to.dueTick - from.dueTick, shortestSegment);
    return std::max(
        1.0, common::distanceNm(at(from), at(to)) / (gap / static_cast<double>(ticksPerHour)));
}

// Nautical miles from where the aircraft is to `to`, along its curve if it drives one.
double LiveTraffic::drivenLength(const LiveAircraft& aircraft, const PositionBlock& to) const {
    return aircraft.curve ? std::hypot(aircraft.curve->endEast, aircraft.curve->endNorth)
                          : common::distanceNm(common::GeoPoint{aircraft.sim.latitude,
                                                                aircraft.sim.longitude},
                                               at(to));
}

// On the runway the reported positions and speeds scatter: a take-off run's positions went 105 m
// in two seconds, then 105 m in one, reported at 105 and 203 kt. Timed by them the aircraft would
// surge and brake from segment to segment; its speed changes no faster than a real one's can,
// within the timing window.
std::int32_t LiveTraffic::rollingDue(const LiveAircraft& aircraft, std::int32_t due,
                                     std::int32_t reportedDue, double distance) const {
    // A negative value means that there is no earlier speed to continue from.
    if (aircraft.drivenKnots < 0.0) return due;
    const std::int32_t rolled =
        rollSmoothly(due, services_.run.liveTickCount, distance, aircraft.drivenKnots);
    // However smooth the roll, the point stays within the aircraft's early and late margins around
    // its reported time.
    return std::clamp(rolled, reportedDue - aircraft.early, reportedDue + aircraft.late);
}

// Replaces the target's reported due tick by one that suits the distance and speed. The result is
// never before the present tick.
void LiveTraffic::retime(LiveAircraft& aircraft) {
    const PositionBlock& from = aircraft.stream[0];
    PositionBlock& to = aircraft.stream[1];
    const std::int32_t now = services_.run.liveTickCount;
    std::int32_t natural = 0;
    const double distance = common::distanceNm(at(from), at(to));
    if (to.stationary) {
        // In the air only a helicopter stands still on purpose.
        if (to.airborne && aircraft.aircraftClass != liveries::categoryRotorcraft) return;
        // A standing point keeps its reported duration, except that gaps under 26 ticks become the
        // shortest segment.
        std::int32_t gap = to.dueTick - from.dueTick;
        if (gap < 26) gap = shortestSegment;
        natural = std::max(from.dueTick + gap, now + shortestSegment);
    } else {
        const double speed = segmentSpeed(aircraft);
        // Distance over speed, in ticks: 2 nm at 120 kt takes a sixtieth of ticksPerHour.
        natural = now + std::max(toTicks(distance * ticksPerHour / speed), shortestSegment);
    }
    // While an extension runs, neither the timing window nor the catch-up is applied.
    if (aircraft.extensionCount <= 0) {
        natural = std::clamp(natural, to.dueTick - aircraft.early, to.dueTick + aircraft.late);
        if (!to.stationary) {
            natural = to.airborne ? airCatchUp(natural, now, to.dueTick)
                                  : groundCatchUp(natural, now, to.dueTick, distance);
            if (aircraft.phase == AcPhase::TakeOff)
                natural = rollingDue(aircraft, natural, to.dueTick, distance);
        }
    }
    to.dueTick = std::max(natural, now);
}

// Position and heading come from the ground motion or from plain increments, then altitude and
// pitch from whichever special step applies.
void LiveTraffic::motionStep(LiveAircraft& aircraft) {
    SimPosition& sim = aircraft.sim;
    const SegmentIncrements& step = aircraft.increments;
    if (groundMotionPhase(aircraft)) {
        groundMotionStep(aircraft);
    } else {
        sim.heading = wrapTurn(sim.heading + step.heading);
        sim.latitude += step.latitude;
        sim.longitude += step.longitude;
    }
    if (aircraft.phase == AcPhase::TakeOff) {
        takeOffStep(aircraft);
    } else if (aircraft.touchdownSettle) {
        // Tested before the flare, so an aircraft settling after touchdown does not run flareStep.
        settleStep(aircraft);
    } else if (!flareStep(aircraft)) {
        sim.bank += step.bank;
        sim.pitch += step.pitch;
        sim.altitude += step.altitude;
    }
    // Brings the longitude back into -180 to 180: 180.5 becomes 720.5, then 0.5, then -179.5.
    sim.longitude = std::fmod(sim.longitude + 540.0, 360.0) - 180.0;
    if (sim.latitude > 90.0 || sim.latitude < -90.0) {
        // Past a pole the latitude folds back and the longitude turns by half a circle: 90.2 north
        // at 10 east becomes 89.8 north at 170 west.
        sim.latitude = std::copysign(180.0, sim.latitude) - sim.latitude;
        sim.longitude = std::fmod(sim.longitude + 360.0, 360.0) - 180.0;
    }
}

}  // namespace corv::live
