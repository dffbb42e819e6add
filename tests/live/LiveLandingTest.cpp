/*
 * Flies made-up arrivals onto a runway through the live traffic code, tick by tick, and checks how
 * the aircraft configures, flares, rolls out, goes around or takes off again. The reports start
 * from one straight approach, which tests bend by overwriting fields. A hundred ticks make a
 * second, and the report for second s is due at tick 3000 + 100 * s. Some tests hand the whole
 * flight to a shared routine and observe through a callback; the others feed reports themselves,
 * tick to 3051, post the spawn notice, and then tick on. Results are read from the aircraft's
 * state and from what the simulator fixture recorded.
 */
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "live/LiveTrafficFixture.hpp"

namespace corv::live {
namespace {

using test::hexid;
using test::objectId;

constexpr double pi = std::numbers::pi;
constexpr common::GeoPoint threshold{52.3, 4.75};
constexpr double elevationFeet = 40.0;
// Counted on the reports' clock. The aircraft flies 30 s behind it, so it touches down at tick
// 3000 + 100 * 120 = 15000.
constexpr double touchdownSecond = 120.0;

// An arrival from the west at 140 kt, sinking 700 ft/min onto a runway at `threshold`.
class LiveLandingTest : public test::LiveTrafficFixture {
  protected:
    // Works back from the touchdown: at second 0 there are 120 s to go, so the report lies 140 *
    // 120 / 3600 = 4.67 nautical miles west of the threshold at 40 + 700 / 60 * 120 = 1440 ft.
    // Tests change the returned copy to bend the flight.
    realtraffic::TrafficReport approach(double seconds, double sinkRate = 700.0) {
        realtraffic::TrafficReport r = report(seconds);
        const double toGo = touchdownSecond - seconds;
        // After touchdown `toGo` is negative, and so is the distance to the west, which carries
        // the point on eastward along the runway at an unbraked 140 kt. Tests that need a braking
        // roll overwrite the position.
        const common::GeoPoint at =
            common::destinationPoint(threshold, 1.5 * pi, 140.0 * toGo / 3600.0);
        r.latitude = at.latitude;
        r.longitude = at.longitude;
        r.groundSpeed = 140.0;
        r.trueAirspeed = 140.0;
        r.altitude = std::max(0.0, elevationFeet + sinkRate / 60.0 * toGo);
        r.verticalSpeed = r.altitude > 0.0 ? -sinkRate : 0.0;
        // At exactly second 120 `toGo` is 0, so the touchdown report is already the first one on
        // the ground.
        r.airborne = toGo > 0.0;
        // A report on the ground carries altitude 0, not the field's 40 ft, so the height of the
        // runway has to come from elsewhere.
        if (!r.airborne) r.altitude = 0.0;
        return r;
    }

    // Feeds the arrival as RealTraffic would, a report every 5 s, each 30 s before it is due,
    // and flies it over the field. Calls `watch` after every tick of the active aircraft.
    template <class Watch>
    void flyArrival(
        double lastSecond, Watch watch,
        const std::function<std::optional<realtraffic::TrafficReport>(double)>& feed = {}) {
        // An empty `feed` tests false and gives the plain approach. A feed may return nullopt for
        // a second, which leaves a gap in the reports.
        const auto reportAt = feed ? feed : [this](double s) { return approach(s); };
        std::vector<realtraffic::TrafficReport> reports;
        for (double second = 0; second <= lastSecond; second += 5) {
            if (const auto r = reportAt(second)) reports.push_back(*r);
        }
        // The park airport has to be known before the flight starts: an arrival far from it does
        // not configure for landing.
        traffic.setParkAirport(realtraffic::ParkAirport{threshold, elevationFeet});
        groundElevationFeet = elevationFeet;
        // Runs to 10 s after the last report is due. With `lastSecond` 140 that is tick 3000 +
        // 14000 + 1000 = 18000, 30 s after touchdown.
        fly(reports, 3000 + static_cast<std::int32_t>(100 * lastSecond) + 1000, watch);
    }

    // Keeps the order of the queue, so `back()` is the last command sent for that event. The
    // result is empty if the event was never sent.
    std::vector<std::uint32_t> eventData(sim::ClientEventId event) const {
        std::vector<std::uint32_t> data;
        for (const auto& e : simulator.queues_.events)
            if (e.event == event) data.push_back(e.data);
        return data;
    }
};

TEST_F(LiveLandingTest, AnArrivalConfiguresFlaresInStagesAndTouchesDownOnTheField) {
    std::map<int, double> firstTickOfStage;  // stage → vertical speed told
    double lowest = std::numeric_limits<double>::max();
    double mostNoseUp = 0.0;
    int requestsBeforeFlare = 0;
    int requestsInFlare = 0;
    int flareTicks = 0;
    int nearbyBefore = 0;
    bool configured = false;
    flyArrival(touchdownSecond + 20, [&](const LiveAircraft& ac) {
        // Latched, because `landing` is false again by the time the flight is over.
        configured = configured || ac.landing;
        // The fixture's counter only gives a total, so the difference from the tick before tells
        // how many requests this tick made. It is taken before the early return, or requests made
        // while inactive would be charged to the next active tick.
        const int requests = simulator.nearbyRequests - nearbyBefore;
        nearbyBefore = simulator.nearbyRequests;
        if (ac.state != AcState::Active) return;
        if (ac.landingStage > 0 && !ac.onGroundMode) {
            // Only the first tick of a stage is kept, since that is when its vertical speed is
            // told. The factor 60 turns feet per second into feet per minute.
            if (!firstTickOfStage.contains(ac.landingStage))
                firstTickOfStage[ac.landingStage] = ac.sim.verticalSpeed * 60.0;
            // Nose up is negative pitch, in radians, so the most nose up is the smallest value.
            mostNoseUp = std::min(mostNoseUp, ac.sim.pitch);
            requestsInFlare += requests;
            ++flareTicks;
        } else if (!ac.onGroundMode) {
            requestsBeforeFlare += requests;
        }
        if (!ac.onGroundMode) lowest = std::min(lowest, ac.sim.altitude);
    });
    ASSERT_NE(aircraft(), nullptr);
    const LiveAircraft& ac = *aircraft();
    EXPECT_TRUE(configured);
    EXPECT_NE(std::find(eventData(sim::event::flapsSet).begin(),
                        eventData(sim::event::flapsSet).end(), 16383u),
              eventData(sim::event::flapsSet).end())
        << "landing flaps";
    // The sink rate each stage is to start with, in feet per minute, which eases from about 600 to
    // 150 before the wheels touch.
    const std::map<int, double> stages{{1, -601.0}, {2, -450.0}, {3, -300.0}, {4, -150.0}};
    for (const auto& [stage, verticalSpeed] : stages) {
        ASSERT_TRUE(firstTickOfStage.contains(stage)) << "stage " << stage;
        EXPECT_NEAR(firstTickOfStage[stage], verticalSpeed, 1.0) << "stage " << stage;
    }
    EXPECT_GE(mostNoseUp, -4.0 * pi / 180.0 - 1e-9) << "never more nose up than 4 degrees";
    EXPECT_GT(lowest, elevationFeet - 0.2) << "never below the field before touchdown";
    // Asks for more than 4 requests per 100 ticks, which leaves some slack below the nominal five.
    // A flare of 600 ticks makes about 30 requests, and 3000 > 2400; at one a second it would make
    // 6, and 600 would fail.
    EXPECT_GT(requestsInFlare * 100, flareTicks * 4)
        << "the touchdown is watched five times a second";
    EXPECT_TRUE(ac.onGroundMode);
    EXPECT_TRUE(ac.landingRoll);
    EXPECT_FALSE(ac.landing);
    const auto spoilers = eventData(sim::event::spoilersSet);
    EXPECT_NE(std::find(spoilers.begin(), spoilers.end(), 16383u), spoilers.end())
        << "spoilers out at touchdown";
    // Has to stop the test when empty, as `front()` on an empty container is undefined.
    ASSERT_FALSE(simulator.landingRollWrites.empty());
    EXPECT_EQ(simulator.landingRollWrites.front(), std::make_pair(100.0, 100.0))
        << "spoiler handle and thrust levers at touchdown";
    const int before = simulator.nearbyRequests;
    // Two more seconds of ticks, in which a request a second makes at most two.
    tickUntil(runState.liveTickCount + 200);
    EXPECT_LE(simulator.nearbyRequests - before, 2) << "back to once a second after touchdown";
}

TEST_F(LiveLandingTest, OnlyNearTheParkAirportDoesAnArrivalConfigureForLanding) {
    // The same arrival with the park airport 20 nautical miles away.
    traffic.setParkAirport(
        realtraffic::ParkAirport{common::destinationPoint(threshold, 0.0, 20.0), elevationFeet});
    for (double second = 0; second <= 60; second += 5)
        traffic.intakeReport(approach(second));
    tickUntil(3051);
    simulator.notices_.post({.objectId = objectId,
                             .key = static_cast<std::int32_t>(hexid),
                             .kind = sim::SimNoticeKind::LiveSpawned,
                             .second = 1000.0});
    // Tick 8000 is 50 s into the approach, still short of the last report, due at tick 9000.
    tickUntil(8000);
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_FALSE(aircraft()->landing);
    // No gear command at all is fine too; if there were any, the last must have left the gear up.
    EXPECT_TRUE(eventData(sim::event::gearSet).empty() ||
                eventData(sim::event::gearSet).back() == 0u);
}

TEST_F(LiveLandingTest, ClimbingAwayFromTheApproachIsAGoAround) {
    // Down to 300 ft above the field, then climbing away at 1500 ft/min.
    traffic.setParkAirport(realtraffic::ParkAirport{threshold, elevationFeet});
    for (double second = 0; second <= 60; second += 5)
        traffic.intakeReport(approach(second));
    for (double second = 65; second <= 120; second += 5) {
        auto climb = approach(second);
        // Climbs 25 ft each second, which matches 1500 ft/min: 40 + 300 + 125 = 465 ft at 65 s and
        // 1840 ft at 120 s. The position still follows the approach towards the threshold.
        climb.altitude = elevationFeet + 300.0 + 25.0 * (second - 60);
        climb.verticalSpeed = 1500.0;
        // Needed for the last report: at second 120 `approach` would put the aircraft on the
        // ground.
        climb.airborne = true;
        traffic.intakeReport(climb);
    }
    tickUntil(3051);
    // The height passed here is that above the field, 1440 - 40 = 1400 ft.
    simulator.notices_.post({.objectId = objectId,
                             .key = static_cast<std::int32_t>(hexid),
                             .kind = sim::SimNoticeKind::LiveSpawned,
                             .second = approach(0).altitude - elevationFeet});
    bool landed = false;
    // Ends at tick 12000, 90 s into the flight and well into the climb. `landing` is looked at
    // after each tick because the go-around clears it again.
    while (runState.liveTickCount < 3000 + 9000) {
        tick();
        ASSERT_NE(aircraft(), nullptr);
        landed = landed || aircraft()->landing;
    }
    EXPECT_TRUE(landed) << "it configured for landing first";
    EXPECT_TRUE(aircraft()->goAround);
    EXPECT_FALSE(aircraft()->landing);
    EXPECT_EQ(eventData(sim::event::gearSet).back(), 0u) << "gear up";
    EXPECT_EQ(eventData(sim::event::throttleSet).back(), 16383u) << "full power";
}

TEST_F(LiveLandingTest, WhileLandingAPointThatOvershotGivesWayToTheNextReport) {
    bool checked = false;
    // The reports end at second 80, so the two made up below lie at second 100 at the latest,
    // still before the touchdown.
    flyArrival(80, [&](const LiveAircraft& ac) {
        // Runs once, on the first tick that is landing with two points in the stream. The check of
        // `checked` after the flight fails the test if that never happened.
        if (checked || !ac.landing || ac.stream.size() < 2) return;
        checked = true;
        // A copy, not a reference, because `intakeReport` changes the stream while this point is
        // still needed for comparison.
        const PositionBlock newest = ac.stream.back();
        const double newestSecond = newest.timestamp - 1000.0;
        // A report far ahead, then one that lies behind it again: the first was an overshoot.
        auto overshoot = approach(newestSecond + 20);
        auto next = approach(newestSecond + 10);
        // Position and time are set apart on purpose: 20 s of flight reported 7 s later, then 10 s
        // of flight reported 14 s later. The second point so lies 140 * 10 / 3600 = 0.39 nautical
        // miles behind the first. `dueTick` moves by 100 for each second of `timestamp`, to keep
        // the two in step.
        overshoot.timestamp = newest.timestamp + 7.0;
        overshoot.dueTick = newest.dueTick + 700;
        next.timestamp = newest.timestamp + 14.0;
        next.dueTick = newest.dueTick + 1400;
        traffic.intakeReport(overshoot);
        ASSERT_NEAR(ac.stream.back().longitude, overshoot.longitude, 1e-9);
        traffic.intakeReport(next);
        EXPECT_NEAR(ac.stream.back().longitude, next.longitude, 1e-9);
        EXPECT_NEAR(ac.stream[ac.stream.size() - 2].longitude, newest.longitude, 1e-9)
            << "the overshoot is gone, the point before it kept";
    });
    EXPECT_TRUE(checked);
}

TEST_F(LiveLandingTest, OnTheLandingRollARunwayExitTurningBackKeepsEveryReport) {
    bool checked = false;
    flyArrival(touchdownSecond + 20, [&](const LiveAircraft& ac) {
        if (checked || !ac.landingRoll || ac.stream.size() < 2) return;
        checked = true;
        const PositionBlock newest = ac.stream.back();
        // The reports leave the runway in a 180 deg left turn of 60 m radius at 20 kt, while
        // the aircraft, half a minute behind them, still rolls along the runway.
        constexpr double radiusMetres = 60.0;
        std::vector<double> longitudes;
        for (int k = 1; k <= 10; ++k) {
            // Ten steps of 18 deg make the half circle. Step 5 is 60 m east and 60 m north of the
            // start; step 10 is back at its longitude, 120 m north. From step 6 on the points move
            // back west, against the landing direction, as an overshoot's successor would.
            const double turned = 18.0 * k * pi / 180.0;
            const common::GeoPoint p = common::destinationPoint(
                common::destinationPoint({newest.latitude, newest.longitude}, pi / 2,
                                         radiusMetres * std::sin(turned) / 1852.0),
                0.0, radiusMetres * (1.0 - std::cos(turned)) / 1852.0);
            // Any second after touchdown would do: it supplies a report on the ground with no
            // vertical speed, and position, speed, track and times are overwritten.
            auto r = approach(touchdownSecond + 30);
            r.latitude = p.latitude;
            r.longitude = p.longitude;
            r.groundSpeed = 20.0;
            r.track = 90.0 - 18.0 * k;
            r.timestamp = newest.timestamp + 1.5 * k;
            r.dueTick = newest.dueTick + 150 * k;
            traffic.intakeReport(r);
            longitudes.push_back(p.longitude);
        }
        // Ten new reports and the one before them must all be there. This also keeps `first - 1`
        // from running below zero.
        ASSERT_GE(ac.stream.size(), longitudes.size() + 1);
        const std::size_t first = ac.stream.size() - longitudes.size();
        EXPECT_NEAR(ac.stream[first - 1].longitude, newest.longitude, 1e-9);
        for (std::size_t k = 0; k < longitudes.size(); ++k)
            EXPECT_NEAR(ac.stream[first + k].longitude, longitudes[k], 1e-9) << "report " << k + 1;
    });
    EXPECT_TRUE(checked);
}

TEST_F(LiveLandingTest, OnALandingRollReportedSparselyItKeepsUpWithTheRealOne) {
    // The real aircraft brakes from 140 kt by 2 kt/s along the runway, east, and turns off it
    // 40 deg to the right `turnsOffAt` seconds into its roll. Reported seldom, the aircraft is
    // still near a report when it is due.
    struct Case {
        const char* what;
        // Has to hold multiples of 5, since `flyArrival` asks for a report every 5 s and others
        // would never be fed. The last entry also sets how long the flight lasts.
        std::vector<double> reportedAt;  // seconds into the roll
        double turnsOffAt;
        double judgedAt;  // the report the aircraft is judged against
    };
    for (const Case& c : {
             // In the gap the roll goes on at guessed speeds: it brakes no harder than a real
             // one, and goes on from the speed it rolls at.
             Case{"the reports pausing for 35 s", {0, 5, 10, 45, 50, 55, 60}, 1e9, 45},
             // A curve from the runway into the turn-off would be paced evenly over 1 km of
             // braking roll and pass the corner far off its time.
             Case{"a turn-off reported after 1 km of runway", {0, 5, 10, 30, 35, 40, 45}, 30, 30},
         }) {
        SCOPED_TRACE(c.what);
        startAfresh();
        const auto rolledFor = [&](double rolled) {
            // Distance under steady braking, the integral of 140 - 2 * s knots over s seconds, in
            // nautical miles. After 30 s it is (4200 - 900) / 3600 = 0.917. It holds up to 70 s,
            // when the speed reaches zero.
            const auto nmAfter = [](double s) { return (140.0 * s - s * s) / 3600.0; };
            auto r = approach(touchdownSecond + rolled);
            // Splits the distance rolled at the corner: up to `turnsOffAt` it is laid along the
            // runway, and the rest at 40 deg to it. Before the turn the second part is zero.
            const double onRunway = std::min(rolled, c.turnsOffAt);
            const common::GeoPoint at = common::destinationPoint(
                common::destinationPoint(threshold, pi / 2, nmAfter(onRunway)),
                pi / 2 + 40.0 * pi / 180.0, nmAfter(rolled) - nmAfter(onRunway));
            r.latitude = at.latitude;
            r.longitude = at.longitude;
            r.groundSpeed = 140.0 - 2.0 * rolled;
            r.track = rolled > c.turnsOffAt ? 130.0 : 90.0;
            return r;
        };
        const realtraffic::TrafficReport judged = rolledFor(c.judgedAt);
        // Stays empty if the aircraft is gone before the judged tick, which is then told apart
        // from being far off.
        std::optional<double> off;
        flyArrival(
            touchdownSecond + c.reportedAt.back(),
            [&](const LiveAircraft& ac) {
                if (runState.liveTickCount == judged.dueTick)
                    off = test::metresBetween({ac.sim.latitude, ac.sim.longitude},
                                              {judged.latitude, judged.longitude});
            },
            [&](double second) -> std::optional<realtraffic::TrafficReport> {
                const double rolled = second - touchdownSecond;
                if (rolled < 0) return approach(second);
                // Comparing doubles for equality works here because whole seconds are exact.
                if (std::find(c.reportedAt.begin(), c.reportedAt.end(), rolled) ==
                    c.reportedAt.end())
                    return std::nullopt;
                return rolledFor(rolled);
            });
        ASSERT_TRUE(off.has_value());
        EXPECT_LT(*off, 45.0) << "metres from the report when it is due";
    }
}

TEST_F(LiveLandingTest, ALandingRollGuessedFromItsTouchdownOnKeepsUpWithTheRealOne) {
    // Reported at its touchdown at 140 kt and next 50 s later (fr24 at Cancun): until that
    // report comes, 20 s on, the roll goes on at guessed speeds. The real aircraft brakes by
    // 2 kt/s. Guessed to drop from 140 to 20 kt in 12 s, the aircraft ran through its guesses and
    // was taken away before the report came.
    const auto nmAfter = [](double s) { return (140.0 * s - s * s) / 3600.0; };
    const std::int32_t touchdownTick = 3000 + static_cast<std::int32_t>(100 * touchdownSecond);
    double worstOff = 0.0;
    double lastRolled = 0.0;
    flyArrival(
        touchdownSecond + 60,
        [&](const LiveAircraft& ac) {
            // Seconds since the flown touchdown, not the reported one, so the real position is
            // taken for the moment the aircraft is meant to show.
            const double rolled = (runState.liveTickCount - touchdownTick) / 100.0;
            if (rolled < 0.0 || rolled > 50.0) return;
            const common::GeoPoint real =
                common::destinationPoint(threshold, pi / 2, nmAfter(rolled));
            worstOff =
                std::max(worstOff, test::metresBetween({ac.sim.latitude, ac.sim.longitude}, real));
            // Stops growing if the aircraft is taken away early, as the callback then no longer
            // runs. Tick 20000 gives exactly 50.0, so the test below can compare for equality.
            lastRolled = rolled;
        },
        [&](double second) -> std::optional<realtraffic::TrafficReport> {
            const double rolled = second - touchdownSecond;
            // Leaves out the reports at 5 to 45 s of the roll and keeps those at 0, 50, 55 and 60
            // s.
            if (rolled > 0 && rolled < 50) return std::nullopt;
            auto r = approach(second);
            if (rolled < 0) return r;
            const common::GeoPoint at =
                common::destinationPoint(threshold, pi / 2, nmAfter(rolled));
            r.latitude = at.latitude;
            r.longitude = at.longitude;
            r.groundSpeed = 140.0 - 2.0 * rolled;
            return r;
        });
    EXPECT_EQ(lastRolled, 50.0) << "still there when the next report is due";
    EXPECT_LT(worstOff, 60.0) << "metres off the real aircraft until then";
}

TEST_F(LiveLandingTest, AirborneAgainOnTheLandingRollIsATouchAndGo) {
    bool rolled = false;
    std::size_t eventsAtTouchdown = 0;
    flyArrival(
        touchdownSecond + 40,
        [&](const LiveAircraft& ac) {
            if (ac.landingRoll && !ac.departing && !rolled) {
                rolled = true;
                // Marks how long the event queue was on the first tick of the roll, so that power
                // and flap commands from the approach cannot pass for those of the take-off.
                eventsAtTouchdown = simulator.queues_.events.size();
            }
        },
        [this](double second) {
            auto r = approach(second);
            if (second >= touchdownSecond + 15) {  // lifting off again
                r.airborne = true;
                // At 15 s after touchdown this gives 40 + 50 * 5 = 290 ft. The reports at 0, 5 and
                // 10 s stay on the ground, which gives a landing roll to break off.
                r.altitude = elevationFeet + 50.0 * (second - touchdownSecond - 10);
                r.verticalSpeed = 1500.0;
            }
            return r;
        });
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_TRUE(rolled);
    EXPECT_TRUE(aircraft()->departing);
    EXPECT_FALSE(aircraft()->landing);
    const auto sentSinceTouchdown = [&](sim::ClientEventId event, std::uint32_t data) {
        const auto& events = simulator.queues_.events;
        return std::any_of(events.begin() + static_cast<long>(eventsAtTouchdown), events.end(),
                           [&](const auto& e) { return e.event == event && e.data == data; });
    };
    EXPECT_TRUE(sentSinceTouchdown(sim::event::throttleSet, 11468u)) << "take-off power";
    EXPECT_TRUE(sentSinceTouchdown(sim::event::flapsSet, 3072u)) << "take-off flaps";
}

TEST_F(LiveLandingTest, LowOverTheGroundAClimbIsAtLeastADeparturesAndADescentStaysADescent) {
    // Reports every 10 s at 500 ft above the ground, no park airport: feet per tick flown.
    struct Case {
        double feetPerMinute;
        double feetPerTick;
    };
    // A minute has 6000 ticks, so 0.2 ft per tick is 1200 ft/min, though only 300 is reported, and
    // 0.6 is 3600 ft/min where 6000 is reported. The descent is flown at the reported 700 ft/min,
    // about 0.117 ft per tick.
    for (const Case c : {Case{300, 0.2}, Case{6000, 0.6}, Case{-700, -700.0 / 6000.0}}) {
        startAfresh();
        for (int second = 0; second <= 60; second += 10)
            traffic.intakeReport(report(second, 500.0 + c.feetPerMinute / 60.0 * second));
        tickUntil(3051);
        // Exactly one creation in each case, so the queue has to start empty after `startAfresh`.
        ASSERT_EQ(simulator.queues_.creations.size(), 1u);
        simulator.notices_.post({.objectId = objectId,
                                 .key = static_cast<std::int32_t>(hexid),
                                 .kind = sim::SimNoticeKind::LiveSpawned,
                                 .second = 500.0});
        // Tick 5500 lies midway between the reports due at 5000 and 6000, so the one tick measured
        // next does not cross from one segment into another.
        tickUntil(5500);  // well inside a segment, the catching up done
        const double before = aircraft()->sim.altitude;
        tick();
        EXPECT_NEAR(aircraft()->sim.altitude - before, c.feetPerTick, 0.01)
            << c.feetPerMinute << " ft/min";
    }
}

}  // namespace
}  // namespace corv::live
