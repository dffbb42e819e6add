/*
 * Takes an aircraft from its take-off run to flight. The run is opened and broken off by a pair of
 * methods that set lights and report window; while it lasts, the reports ahead decide when to lift
 * off and how fast to climb. From then on one counter, falling by one per tick, drives the
 * rotation, the gear and the growing climb rate until the phase turns to flying.
 */
#include <algorithm>
#include <numbers>

#include "live/LiveTraffic.hpp"
#include "live/MotionMath.hpp"
#include "liveries/AircraftCategory.hpp"
#include "services/Log.hpp"

namespace corv::live {

using namespace motion;

namespace {
constexpr double slowClimbFeetPerMinute = 256.0;
constexpr int gearUpAtCounter = -300;
// The counter stops here, well below the gear mark, so it cannot run on without end during a long
// climb.
constexpr int lowestCounter = -1000;
constexpr double climbedOutFeet = 800.0;
}  // namespace

// A taxiing aircraft whose reports turn airborne, or fast: its take-off run begins.
void LiveTraffic::startDepartureRun(LiveAircraft& aircraft) {
    if (aircraft.towed) services::log("towed aircraft takes-off? {}", description(aircraft));
    aircraft.departing = true;
    setThrottle(aircraft, 0);
    setSpoilers(aircraft, false);
    setFlaps(aircraft, 1);
    aircraft.landing = false;
    aircraft.goAround = false;
    setLights(aircraft, {true, true, true, true, true, true, false});
    aircraft.early = windowTicks;
    aircraft.late = departingLateTicks;
}

// A run broken off taxis on: when its reports now run dry it stands, rather than lifting off.
void LiveTraffic::endDepartureRun(LiveAircraft& aircraft) {
    services::log("{} ends its take-off run on the ground", description(aircraft));
    aircraft.departing = false;
    setLights(aircraft, {true, true, false, true, false, true, false});
    aircraft.late = windowTicks;
}

// On the run: lift off once the reports show the aircraft flying.
void LiveTraffic::checkTakeOff(LiveAircraft& aircraft) {
    // The first point is the one being left, so only those after it are judged. The stream must
    // hold at least two points, as stream[1] is read below.
    const auto& stream = aircraft.stream;
    const auto later = stream.begin() + 1;
    const bool slowClimbAhead = std::any_of(later, stream.end(), [](const PositionBlock& p) {
        return p.verticalSpeed <= slowClimbFeetPerMinute;
    });
    if (slowClimbAhead) {
        // With a weak climb among the reports, speed and the airborne flag must both agree in
        // every later one; otherwise the aircraft stays on its run.
        const bool flying = std::all_of(later, stream.end(), [&](const PositionBlock& p) {
            return p.groundSpeed >= aircraft.handling.liftOffKnots && p.airborne;
        });
        if (flying) startTakeOff(aircraft, aircraft.handling.maxClimbNearGround);
        return;
    }
    const bool groundAhead =
        std::any_of(later, stream.end(), [](const PositionBlock& p) { return !p.airborne; });
    // With all later reports airborne, the climb is set to meet the next one: 300 higher with 600
    // ticks to go gives 0.5 per tick. The floor of 0.1 keeps it positive when that report is not
    // higher.
    startTakeOff(aircraft, groundAhead ? aircraft.handling.maxClimbNearGround
                                       : std::max(stream[1].altitude - aircraft.sim.altitude, 0.1) /
                                             ticksToGo(stream[1]));
}

void LiveTraffic::startTakeOff(LiveAircraft& aircraft, double climbPerTick) {
    if (aircraft.landingRoll) {  // a touch-and-go
        setThrottle(aircraft, 4);
        setSpoilers(aircraft, true);
        setFlaps(aircraft, 1);
    }
    aircraft.takeOffClimb = climbPerTick;
    // At least 1, as the pitch increment is divided by it.
    aircraft.takeOffCounter = std::max(1, aircraft.handling.takeOffRollTicks);
    aircraft.sim.bank = 0.0;
    // Pitch is negative with the nose up: from 0 to -0.1 in 200 ticks makes -0.0005 per tick.
    aircraft.increments.pitch =
        (aircraft.handling.rotationPitch - aircraft.sim.pitch) / aircraft.takeOffCounter;
    aircraft.increments.heading = 0.0;
    // A turn left over from the ground would otherwise go on bending the path after lift-off.
    aircraft.curve.reset();
    aircraft.turnInPlace = false;
    setPhase(aircraft, AcPhase::TakeOff);
}

// One tick of the take-off: the roll with the nose coming up, then the climb-out, the gear
// going up at 3 s, until the aircraft flies at its climb attitude 800 ft above the ground.
void LiveTraffic::takeOffStep(LiveAircraft& aircraft) {
    SimPosition& sim = aircraft.sim;
    const HandlingValues& handling = aircraft.handling;
    aircraft.takeOffCounter = std::max(lowestCounter, aircraft.takeOffCounter - 1);
    const int counter = aircraft.takeOffCounter;
    // The roll: the nose comes up but the altitude is not touched until the counter reaches 0.
    if (counter >= 1) {
        aircraft.onGroundMode = false;
        if (sim.pitch > handling.rotationPitch)
            sim.pitch = std::max(handling.rotationPitch, sim.pitch + aircraft.increments.pitch);
        return;
    }
    sim.bank = std::clamp(sim.bank + aircraft.increments.bank, -pi, pi);
    if (sim.pitch > handling.initialClimbPitch) {
        // Negative as well, since the climb attitude lies below the rotation pitch in value; the
        // max() stops it from overshooting.
        const double rate = (handling.initialClimbPitch - handling.rotationPitch) /
                            std::max(1, handling.rotationTicks);
        sim.pitch = std::max(handling.initialClimbPitch, sim.pitch + rate);
    }
    // The climb builds up in steps of 100 ticks: at 0.5 per tick the first three gain 5, 10 and
    // 25, and from counter -300 on the full rate applies.
    double share = 1.0;
    if (counter > -100)
        share = 0.1;
    else if (counter > -200)
        share = 0.2;
    else if (counter > -300)
        share = 0.5;
    // Equality is enough, as the counter passes this value once, and the gear command goes out a
    // single time.
    if (counter == gearUpAtCounter) setGear(aircraft, false);
    sim.altitude += aircraft.takeOffClimb * share;
    if (sim.pitch <= handling.initialClimbPitch && currentAboveGround(aircraft) >= climbedOutFeet) {
        setThrottle(aircraft, aircraft.aircraftClass == liveries::categoryRotorcraft ? 4 : 3);
        setPhase(aircraft, AcPhase::Flying);
        aircraft.takeOffCounter = 1;
    }
}

}  // namespace corv::live
