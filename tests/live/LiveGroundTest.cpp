#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "live/LiveTrafficFixture.hpp"
#include "liveries/AircraftCategory.hpp"

namespace corv::live {
namespace {

using test::hexid;
using test::metresBetween;
using test::objectId;
using test::origin;

constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180.0;
class LiveGroundTest : public test::LiveTrafficFixture {
  protected:
    struct Reported {
        double second, east, north, knots, track;
    };
    std::vector<realtraffic::TrafficReport> reportsOf(std::initializer_list<Reported> list) {
        std::vector<realtraffic::TrafficReport> reports;
        for (const Reported& r : list)
            reports.push_back(at(r.second, r.east, r.north, r.knots, r.track));
        return reports;
    }

    // Knots per second the speed changes by at the most along `track` (a position a tick) from
    // its tick `first` on, the speed taken over two seconds: about a segment, so that what shows
    // is the step from one segment to the next.
    static double worstSpeedChange(const std::vector<common::GeoPoint>& track, std::size_t first) {
        const auto knotsOver = [&](std::size_t end) {
            return metresBetween(track[end - 200], track[end]) / 2 * 3600 / 1852;
        };
        double worst = 0.0;
        for (std::size_t end = first + 400; end < track.size(); end += 25)
            worst = std::max(worst, std::fabs(knotsOver(end) - knotsOver(end - 200)) / 2);
        return worst;
    }

    // Taxiing east at 5 m/s, reported every 3 s, to 150 m out at 30 s.
    std::vector<realtraffic::TrafficReport> taxiEastTo150() {
        std::vector<realtraffic::TrafficReport> reports;
        for (int s = 0; s <= 30; s += 3)
            reports.push_back(at(s, 5.0 * s, 0, 9.7, 90));
        return reports;
    }
};

// How an aircraft taxiing east turns north: the corner it comes nearest to, the nose's swing.
struct TaxiTurn {
    double nearestToCorner = 1e9;
    double largestTurnPerTick = 0.0;
    double worstSlide = 0.0;           // the nose off the way it moves
    int slidingTicks = 0;              // the nose more than 10 degrees off
    int standingTicks = 0;             // between its first and last tick on the move
    double turnedStanding = 0.0;       // the nose's swing while standing still
    double fastestTurnStanding = 0.0;  // per tick
    double slowestKnots = 1e9;         // over any half second once on the move
    double fastestSettingOff = 0.0;    // knots over the first half second after standing still
};

class LiveGroundTurnTest : public LiveGroundTest {
  protected:
    TaxiTurn flyTurn(const std::vector<realtraffic::TrafficReport>& reports,
                     common::GeoPoint corner, int seconds = 70) {
        TaxiTurn turn;
        common::GeoPoint previous{};
        double previousHeading = -1.0;
        int stillSince = -1;       // not yet on the move
        int settingOffTicks = -1;  // rolling again after standing still, for this many ticks
        common::GeoPoint setOffFrom{};
        std::vector<common::GeoPoint> onTheMove;
        fly(reports, 3000 + seconds * 100, [&](const LiveAircraft& ac) {
            const common::GeoPoint now{ac.sim.latitude, ac.sim.longitude};
            if (stillSince >= 0) onTheMove.push_back(now);
            turn.nearestToCorner = std::min(turn.nearestToCorner, metresBetween(now, corner));
            if (previousHeading >= 0.0) {
                turn.largestTurnPerTick =
                    std::max(turn.largestTurnPerTick,
                             std::fabs(std::remainder(ac.sim.heading - previousHeading, 2 * pi)));
                const double step = metresBetween(previous, now);
                if (step > 0.02) {  // moving: nose along the movement
                    const double moving = common::initialBearing(previous, now);
                    const double slide = std::fabs(std::remainder(ac.sim.heading - moving, 2 * pi));
                    turn.worstSlide = std::max(turn.worstSlide, slide);
                    if (slide > 10.0 * degree) ++turn.slidingTicks;
                }
                if (step > 0.0) {
                    if (stillSince > 0) {
                        turn.standingTicks += stillSince;
                        settingOffTicks = 0;
                        setOffFrom = previous;
                    }
                    stillSince = 0;
                } else {
                    const double swing =
                        std::fabs(std::remainder(ac.sim.heading - previousHeading, 2 * pi));
                    turn.turnedStanding += swing;
                    turn.fastestTurnStanding = std::max(turn.fastestTurnStanding, swing);
                    if (stillSince >= 0) ++stillSince;
                }
            }
            if (settingOffTicks >= 0 && ++settingOffTicks == 50) {
                turn.fastestSettingOff = std::max(turn.fastestSettingOff,
                                                  metresBetween(setOffFrom, now) * 2 * 3600 / 1852);
                settingOffTicks = -1;
            }
            previous = now;
            previousHeading = ac.sim.heading;
        });
        for (std::size_t i = 50; i < onTheMove.size(); ++i)
            turn.slowestKnots =
                std::min(turn.slowestKnots,
                         metresBetween(onTheMove[i - 50], onTheMove[i]) * 2 * 3600 / 1852);
        return turn;
    }
};

TEST_F(LiveGroundTurnTest, ARightAngleTaxiTurnIsFlownAsACurveWithoutSliding) {
    // East at 10 m/s to a corner 300 m out, then north.
    std::vector<realtraffic::TrafficReport> reports;
    for (int s = 0; s <= 30; s += 5)
        reports.push_back(at(s, 10.0 * s, 0, 19.4, 90));
    for (int s = 35; s <= 70; s += 5)
        reports.push_back(at(s, 300, 10.0 * (s - 30), 19.4, 0));
    const TaxiTurn turn = flyTurn(reports, common::destinationPoint(origin, pi / 2, 300 / 1852.0));
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_NEAR(aircraft()->sim.heading / degree, 0.0, 2.0) << "turned north";
    EXPECT_GT(turn.nearestToCorner, 10.0) << "the corner is cut by a curve, not driven into";
    EXPECT_LT(turn.nearestToCorner, 100.0);
    EXPECT_LT(turn.largestTurnPerTick / degree, 0.5) << "no sudden swing of the nose";
    EXPECT_LT(turn.worstSlide / degree, 10.0) << "the nose points where the aircraft goes";
}

TEST_F(LiveGroundTurnTest, ATurnReportedAtAFewPointsOfItsArcIsFollowedNoseFirst) {
    // East at 10 m/s, then round a quarter circle reported every 30 degrees, then north: every
    // other reported point ends one curve and begins the next, turned by the arc's 30 degrees.
    const double radius = 95.5;
    std::vector<realtraffic::TrafficReport> reports;
    for (int s = 0; s <= 30; s += 5)
        reports.push_back(at(s, 10.0 * s, 0, 19.4, 90));
    for (int step = 1; step <= 3; ++step) {
        const double angle = 30.0 * step * degree;
        reports.push_back(at(30 + 5 * step, 300 + radius * std::sin(angle),
                             radius * (1 - std::cos(angle)), 19.4, 90 - 30 * step));
    }
    for (int s = 50; s <= 80; s += 5)
        reports.push_back(at(s, 300 + radius, radius + 10.0 * (s - 45), 19.4, 0));
    const TaxiTurn turn = flyTurn(reports, common::destinationPoint(origin, pi / 2, 300 / 1852.0));
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_NEAR(aircraft()->sim.heading / degree, 0.0, 2.0) << "turned north";
    EXPECT_LT(turn.slidingTicks, 50) << "the nose points where the aircraft goes";
}

TEST_F(LiveGroundTurnTest, ATurnReportedAsTwoBendsIsFollowedNoseFirst) {
    // East at 10 m/s, one report on the diagonal, then north: two bends of 45 degrees. The curve
    // round the first ends on the diagonal's point, where the second begins.
    std::vector<realtraffic::TrafficReport> reports;
    for (int s = 0; s <= 30; s += 5)
        reports.push_back(at(s, 10.0 * s, 0, 19.4, 90));
    reports.push_back(at(36, 340, 40, 18.3, 45));
    for (int s = 42; s <= 80; s += 5)
        reports.push_back(at(s, 340, 40 + 10.0 * (s - 36), 19.4, 0));
    const TaxiTurn turn = flyTurn(reports, common::destinationPoint(origin, pi / 2, 300 / 1852.0));
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_NEAR(aircraft()->sim.heading / degree, 0.0, 2.0) << "turned north";
    EXPECT_LT(turn.slidingTicks, 20) << "the nose points where the aircraft goes";
}

TEST_F(LiveGroundTurnTest, ATaxiReportedEverySecondFromItsFirstPositionRollsWithoutStopping) {
    // Off a runway at Minneapolis (readsb): a left turn of 160 degrees at 8 to 16 kt, reported
    // every second or two. Many a position lies within the jitter box of the one before; the
    // first half minute of them arrives before the aircraft is created.
    std::vector<realtraffic::TrafficReport> reports = reportsOf(
        {{0.0, -51.2, -106.2, 16, 112}, {1.3, -40.9, -107.4, 16, 104}, {2.4, -33.2, -108.8, 14, 98},
         {3.7, -23.8, -106.0, 13, 87},  {5.9, -12.5, -102.5, 13, 76},  {6.7, -6.1, -99.9, 13, 70},
         {8.3, 1.7, -94.8, 13, 62},     {10.1, 9.2, -86.7, 12, 51},    {12.2, 17.2, -77.6, 11, 42},
         {12.9, 19.6, -74.5, 10, 39},   {16.2, 27.6, -59.5, 10, 28},   {17.5, 28.7, -51.6, 11, 20},
         {18.5, 29.9, -45.2, 11, 14},   {19.6, 29.0, -40.1, 10, 8},    {21.4, 27.6, -31.0, 10, 357},
         {23.1, 24.8, -24.9, 9, 346},   {24.1, 22.2, -21.0, 9, 340},   {31.4, 0.0, 0.0, 8, 309},
         {35.0, -13.9, 8.2, 8, 307},    {36.6, -18.5, 11.7, 9, 304},   {43.4, -47.5, 29.8, 10, 301},
         {52.8, -80.8, 50.1, 8, 301},   {62.6, -115.5, 71.8, 9, 301}});
    const TaxiTurn turn = flyTurn(reports, origin, 60);
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_EQ(turn.standingTicks, 0) << "it never stops on the way";
    EXPECT_LT(turn.slidingTicks, 20) << "the nose points where the aircraft goes";
}

TEST_F(LiveGroundTurnTest, ABendReportedJustAfterALongLegIsDrivenWithoutCrawling) {
    struct Case {
        const char* what;
        std::vector<realtraffic::TrafficReport> reports;
        int seconds;
    };
    const Case cases[] = {
        {"Minneapolis (readsb): north-east at 10 to 16 kt reported every 5 s, then a left turn "
         "reported every second, its first bend 5 m after a leg of 18 m",
         reportsOf({{0.0, 0.0, 0.0, 16.5, 45},
                    {6.0, 32.7, 33.4, 13.2, 45},
                    {10.9, 52.5, 52.7, 10.2, 45},
                    {14.5, 64.4, 66.9, 9.8, 37},
                    {15.6, 65.7, 72.2, 9.2, 31},
                    {16.5, 67.0, 76.4, 8.8, 25},
                    {17.7, 67.0, 81.2, 8.8, 17},
                    {18.8, 67.0, 85.3, 8.2, 8},
                    {20.1, 64.4, 90.3, 7.8, 357},
                    {21.4, 61.7, 95.4, 7.8, 346},
                    {23.2, 57.7, 100.6, 7.8, 338},
                    {23.6, 56.6, 103.1, 7.8, 332},
                    {25.6, 51.5, 108.2, 8.8, 323},
                    {27.1, 44.6, 112.3, 9.8, 315},
                    {28.5, 38.6, 118.3, 10.8, 307}}),
         27},
        {"Zurich (OpenSky): south at 9 to 14 kt, a bend of 15 deg 8 m after a leg of 35 m",
         reportsOf({{0.0, -33.2, 135.5, 12.6, 168},
                    {4.0, -28.0, 110.1, 9.4, 164},
                    {5.0, -26.5, 104.8, 8.8, 165},
                    {7.0, -24.1, 96.1, 11.2, 167},
                    {12.0, -17.7, 68.1, 10.8, 169},
                    {15.0, -14.6, 51.8, 12.1, 166},
                    {18.0, -9.9, 33.7, 13.7, 164},
                    {23.0, 0.0, 0.0, 11.3, 153},
                    {24.0, 4.3, -7.0, 9.0, 157},
                    {26.0, 7.9, -15.5, 14.7, 139},
                    {41.0, 82.1, -100.9, 13.7, 137},
                    {42.0, 85.6, -103.7, 14.0, 137}}),
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        const TaxiTurn turn = flyTurn(c.reports, origin, c.seconds);
        ASSERT_NE(aircraft(), nullptr);
        EXPECT_GT(turn.slowestKnots, 5.0) << "it keeps rolling through the bend";
        EXPECT_EQ(turn.slidingTicks, 0);
    }
}

TEST_F(LiveGroundTurnTest, ALineUpAfterAGapInTheReportsIsDrivenAsACurve) {
    // Onto the runway at Minneapolis (readsb): north at 9 kt, then nothing for 35 s, in which it
    // turned right onto the runway and began its roll; the next reports come at 43 kt and more,
    // 85 deg right of its nose. Slow at the corner, it curves round rather than standing to
    // turn on the spot.
    std::vector<realtraffic::TrafficReport> reports = reportsOf({{0.0, 83.8, -103.4, 11.2, 304},
                                                                 {6.8, 52.1, -85.2, 9.8, 301},
                                                                 {16.0, 15.4, -63.7, 8.2, 301},
                                                                 {20.2, 2.0, -55.5, 7.8, 304},
                                                                 {21.1, -0.6, -51.6, 7.2, 307},
                                                                 {24.0, -5.2, -43.2, 7.2, 323},
                                                                 {27.3, -6.5, -29.3, 7.2, 343},
                                                                 {30.2, -7.2, -19.2, 7.8, 0},
                                                                 {31.1, -5.9, -15.3, 8.2, 3},
                                                                 {34.6, 0.0, 0.0, 8.8, 17},
                                                                 {69.2, 182.7, -21.7, 43.5, 121},
                                                                 {71.3, 232.8, -52.9, 54.5, 121},
                                                                 {72.7, 247.3, -60.7, 59.5, 121},
                                                                 {75.2, 354.0, -127.2, 75.0, 121}});
    const TaxiTurn turn = flyTurn(reports, origin, 74);
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_NEAR(std::remainder(aircraft()->sim.heading / degree, 360.0), 121.0, 5.0) << "lined up";
    EXPECT_LT(turn.turnedStanding / degree, 10.0) << "no turn on the spot";
    EXPECT_LT(turn.slidingTicks, 20) << "the nose points where the aircraft goes";
}

TEST_F(LiveGroundTurnTest, ALineUpWhoseCornerWasNotReportedIsFollowedNoseFirst) {
    // A taxi onto a runway (fr24 at Istanbul): along the taxiway at 9 kt, a last report there
    // at 0 kt, then one 27 m on, already on the runway's line: the curve's corner, where the two
    // lines meet, lies near its end, and most of its turn comes in its last few metres.
    std::vector<realtraffic::TrafficReport> reports = reportsOf({{0, -226.3, 70.1, 9, 180},
                                                                 {11, -217.2, 17.0, 9, 154},
                                                                 {17, -198.9, 3.9, 8, 123},
                                                                 {21, -181.3, -1.2, 8, 104},
                                                                 {26, -158.4, -2.6, 9, 92},
                                                                 {52, 0, 0, 0, 87},
                                                                 {61, 11.3, 24.7, 6, 5},
                                                                 {71, 11.5, 65.0, 10, 2},
                                                                 {73, 10.0, 90.5, 18, 2},
                                                                 {76, 10.0, 151.6, 32, 2},
                                                                 {77, 10.0, 175.0, 37, 2}});
    const TaxiTurn turn = flyTurn(reports, origin, 76);
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_NEAR(std::remainder(aircraft()->sim.heading / degree, 360.0), 2.0, 3.0) << "lined up";
    EXPECT_LT(turn.slidingTicks, 50) << "the nose points where the aircraft goes";
}

TEST_F(LiveGroundTurnTest, ASharpCornerReportedOnlyAtItsEndsIsSweptRoundNoseFirst) {
    // East at 5 m/s to 150 m out, then one report 60 m on, 110 deg right of its way, that comes
    // only as the aircraft nears the corner, and more, standing there, later still (a runway
    // exit in fr24's sparse reports at Cancun): rolling into the corner with nothing beyond it,
    // it sweeps round instead of stopping dead to turn on the spot.
    std::vector<realtraffic::TrafficReport> reports = taxiEastTo150();
    const double way = 200.0 * degree;
    for (const int s : {58, 70, 80, 90})
        reports.push_back(
            at(s, 150 + 60 * std::sin(way), 60 * std::cos(way), s == 58 ? 4.2 : 0, 200));
    const TaxiTurn turn = flyTurn(reports, origin, 90);
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_LT(turn.turnedStanding / degree, 10.0) << "no turn on the spot";
    EXPECT_LT(turn.slidingTicks, 20) << "the nose points where the aircraft goes";
    const auto& end = reports.back();
    EXPECT_LT(metresBetween({aircraft()->sim.latitude, aircraft()->sim.longitude},
                            {end.latitude, end.longitude}),
              2.0)
        << "at the reported end of the corner";
}

TEST_F(LiveGroundTurnTest, AnAircraftSettingOffAwayFromItsNoseDoesNotSlide) {
    // Taxiing north to a stop at the origin, standing, then off at 5 m/s on a line off the nose.
    struct SetOff {
        const char* what;
        double wayDegrees;
        int standsUntil;
        std::vector<int> seconds;  // of the reports on the way
        bool curvesOut;            // else it turns on the spot first
    };
    for (const SetOff& setOff : {
             // 53 deg left; the report after the first one on the way comes only half a minute
             // later, so it sets off with nothing beyond that point to go by: it curves out.
             SetOff{"left", -53.0, 80, {90, 125, 130, 135, 140}, true},
             // The same, reported every 5 s: the reports' line starts where it stands, so no
             // corner where that line meets the nose's takes it there; it curves out all the same.
             SetOff{"left, reported on", -53.0, 80, {85, 90, 95, 100, 105, 110}, true},
             // 120 deg right: no corner on the nose's line takes it there; it turns first.
             SetOff{
                 "behind the right shoulder", 120.0, 60, {65, 70, 75, 80, 85, 90, 95, 100}, false},
         }) {
        SCOPED_TRACE(setOff.what);
        startAfresh();
        std::vector<realtraffic::TrafficReport> reports;
        for (int s = 0; s <= 40; s += 5)
            reports.push_back(at(s, 0, 5.0 * (s - 40), 9.7, 0));
        for (int s = 45; s <= setOff.standsUntil; s += 5)
            reports.push_back(at(s, 0, 0, 0, 0));
        const double way = setOff.wayDegrees * degree;
        for (const int s : setOff.seconds) {
            const double out = 5.0 * (s - setOff.standsUntil);
            reports.push_back(at(s, out * std::sin(way), out * std::cos(way), 9.7,
                                 std::fmod(setOff.wayDegrees + 360.0, 360.0)));
        }
        const TaxiTurn turn = flyTurn(reports, origin, setOff.seconds.back());
        ASSERT_NE(aircraft(), nullptr);
        EXPECT_NEAR(std::remainder(aircraft()->sim.heading / degree - setOff.wayDegrees, 360.0),
                    0.0, 3.0)
            << "set off the reported way";
        EXPECT_LT(turn.slidingTicks, 20) << "the nose points where the aircraft goes";
        if (setOff.curvesOut) {
            EXPECT_LT(turn.turnedStanding / degree, 10.0) << "no turn on the spot";
        }
    }
}

TEST_F(LiveGroundTurnTest, AnAircraftWhoseWayTurnsBackTurnsOnTheSpotBeforeItRolls) {
    // East at 5 m/s to 150 m out, then back the way it came: beyond a jitter, a way that
    // reverses. The nose swings round before the aircraft rolls again, also when the way back is
    // reported at a speed no taxi turn is made at, or comes in the middle of what looks like a
    // take-off run (OpenSky at Zurich).
    struct Case {
        const char* what;
        std::vector<std::array<double, 4>> after;  // second, metres east and north, knots
        double turnsAtEast;                        // metres
        double wayBackDegrees;
    };
    const auto westFrom150 = [](double knots) {
        std::vector<std::array<double, 4>> after;
        for (int s = 33; s <= 90; s += 3)
            after.push_back({double(s), 150 - 5.0 * (s - 30), 0, knots});
        return after;
    };
    // East at 45 to 60 kt, then back west at 60 kt for longer than the reports come ahead of
    // the aircraft, and down to taxi speed.
    const auto runThenBack = [] {
        std::vector<std::array<double, 4>> after{
            {33, 200, 0, 45}, {36, 275, 0, 55}, {39, 365, 0, 60}};
        for (int s = 42; s <= 72; s += 3)
            after.push_back({double(s), 365 - 30.0 * (s - 39), 5.0 * (s - 39), 60});
        for (const double knots : {25.0, 15.0, 10.0})
            after.push_back(
                {after.back()[0] + 3, after.back()[1] - 20, after.back()[2] + 3, knots});
        return after;
    };
    for (const Case& c : {
             Case{"west at 9.7 kt", westFrom150(9.7), 150, 270},
             Case{"west at 40 kt", westFrom150(40.0), 150, 270},
             Case{"back in what looks like a take-off run", runThenBack(), 365, 279.5},
         }) {
        SCOPED_TRACE(c.what);
        startAfresh();
        std::vector<realtraffic::TrafficReport> reports = taxiEastTo150();
        std::array<double, 2> last{150, 0};
        for (const auto& [second, east, north, knots] : c.after) {
            const double track = std::atan2(east - last[0], north - last[1]) / degree;
            reports.push_back(at(second, east, north, knots, std::fmod(track + 360.0, 360.0)));
            last = {east, north};
        }
        const TaxiTurn turn = flyTurn(reports, origin, c.after.back()[0] + 10);
        ASSERT_NE(aircraft(), nullptr);
        EXPECT_NEAR(std::remainder(aircraft()->sim.heading / degree - c.wayBackDegrees, 360.0), 0.0,
                    3.0)
            << "turned back";
        EXPECT_GT(metresBetween({aircraft()->sim.latitude, aircraft()->sim.longitude},
                                common::destinationPoint(origin, pi / 2, c.turnsAtEast / 1852.0)),
                  50.0)
            << "on its way back";
        EXPECT_LT(turn.slidingTicks, 20) << "the nose points where the aircraft goes";
        EXPECT_LT(turn.worstSlide / degree, 10.0) << "not a tick of sliding as it sets off again";
        EXPECT_LT(turn.fastestSettingOff, 3.0) << "knots: it gathers speed after the turn";
        EXPECT_LT(turn.fastestTurnStanding / degree * 100, 15.1)
            << "deg/s: no faster than a taxi turn";
    }
}

TEST_F(LiveGroundTurnTest, AWayThatSetsOutFarOffTheNoseOnARunIsRolledIntoNoseFirst) {
    // A run east at 45 to 60 kt; then positions leap about as OpenSky's do at Zurich: back to the
    // north-west (a turn on the spot begins), 3 s later forward a little left of the run (the
    // turn is cut short half way round: from where the aircraft stands, that way sets out some
    // 30 deg off the nose, far too fast for a turn on the spot), then back to the south-west.
    std::vector<realtraffic::TrafficReport> reports = taxiEastTo150();
    const auto leap = [&](double second, double fromEast, double fromNorth, double metres,
                          double bearing) {
        const double east = fromEast + metres * std::sin(bearing * degree);
        const double north = fromNorth + metres * std::cos(bearing * degree);
        reports.push_back(at(second, east, north, 60, bearing));
        return std::array<double, 2>{east, north};
    };
    for (const auto& report :
         reportsOf({{33, 200, 0, 45, 90}, {36, 275, 0, 55, 90}, {39, 365, 0, 60, 90}}))
        reports.push_back(report);
    leap(42, 365, 0, 130, 324);
    auto last = leap(45, 365, 0, 150, 15);
    for (int s = 48; s <= 57; s += 3)
        last = leap(s, last[0], last[1], 90, 225);
    const TaxiTurn turn = flyTurn(reports, origin, 70);
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_TRUE(aircraft()->departing) << "still taken for a take-off run";
    EXPECT_LT(turn.slidingTicks, 20) << "the nose points where the aircraft goes";
    EXPECT_LT(turn.worstSlide / degree, 10.0);
}

TEST_F(LiveGroundTurnTest, AnAircraftHeldShortOfItsLastPointSetsOffNoseFirst) {
    // Taxiing south, a stop, then a position 127 m away with no speed, 23 s after it first stood
    // (within reach at 11 kt), and nothing more for over three minutes (fr24 at Zurich): turning
    // on the spot first, it has not got there when the reports run dry, and it is held where it
    // is. When they come back, its way starts where it stands, not at the point it never reached.
    std::vector<realtraffic::TrafficReport> reports;
    for (int s = 0; s <= 20; s += 5)
        reports.push_back(at(s, 0, 150 - 2.6 * s, 5, 180));
    for (const auto& report : reportsOf({{32, -0.7, 82.7, 5, 182},
                                         {40, -2.0, 59.3, 5, 182},
                                         {54, 0, 0, 0, 334},
                                         {70, 0, 0, 0, 334},
                                         {77, 77.3, 100.5, 0, 331},
                                         {272, -20.6, 40.7, 0, 334},
                                         {278, -32.5, 67.0, 9, 334},
                                         {285, -47.7, 100.5, 11, 334},
                                         {294, -72.1, 152.1, 12, 334},
                                         {304, -101.9, 214.9, 14, 334}}))
        reports.push_back(report);
    const TaxiTurn turn = flyTurn(reports, origin, 304);
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_LT(metresBetween(
                  {aircraft()->sim.latitude, aircraft()->sim.longitude},
                  common::destinationPoint(common::destinationPoint(origin, 0.0, 214.9 / 1852.0),
                                           -pi / 2, 101.9 / 1852.0)),
              5.0)
        << "on its way again";
    EXPECT_LT(turn.slidingTicks, 20) << "the nose points where the aircraft goes";
}

TEST_F(LiveGroundTest, AnAircraftFirstSeenWhileATugPushesItMovesTailFirst) {
    // Its transponder comes on during the pushback (readsb at Minneapolis): 3 kt towards 190 deg
    // with the nose reported at 10 deg, a stop, then it taxis off west under its own power.
    std::vector<realtraffic::TrafficReport> reports;
    const double back = 190.0 * degree;
    for (int s = 0; s <= 30; s += 3)
        reports.push_back(at(s, 1.6 * s * std::sin(back), 1.6 * s * std::cos(back), 3.2, 10));
    const double stopEast = 48.0 * std::sin(back);
    const double stopNorth = 48.0 * std::cos(back);
    for (int s = 33; s <= 60; s += 3)
        reports.push_back(at(s, stopEast, stopNorth, 0, 10));
    for (int s = 63; s <= 120; s += 3)
        reports.push_back(at(s, stopEast - 5.0 * (s - 60), stopNorth, 9.7, 270));
    double worstNoseWhilePushed = 0.0;
    int pushedTicks = 0;
    int slidingTicks = 0;
    common::GeoPoint previous{};
    fly(reports, 3000 + 12000, [&](const LiveAircraft& ac) {
        const common::GeoPoint now{ac.sim.latitude, ac.sim.longitude};
        if (previous.latitude != 0.0 && metresBetween(previous, now) > 0.005) {
            const double moving = common::initialBearing(previous, now);
            if (std::fabs(std::remainder(moving - back, 2 * pi)) < 30.0 * degree) {
                ++pushedTicks;
                worstNoseWhilePushed =
                    std::max(worstNoseWhilePushed,
                             std::fabs(std::remainder(ac.sim.heading - 10.0 * degree, 2 * pi)));
            } else if (std::fabs(std::remainder(ac.sim.heading - moving, 2 * pi)) > 10 * degree) {
                ++slidingTicks;
            }
        }
        previous = now;
    });
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_GT(pushedTicks, 1000);
    EXPECT_LT(worstNoseWhilePushed / degree, 10.0) << "tail first, the nose where it is reported";
    EXPECT_NEAR(aircraft()->sim.heading / degree, 270.0, 3.0) << "taxiing off west";
    EXPECT_LT(slidingTicks, 20) << "under its own power the nose points where it goes";
}

TEST_F(LiveGroundTest, GroundPositionsJumpingBackAndForthDoNotTurnTheAircraftAround) {
    // Its transponder's positions jump between a stop 150 m out and a place 19 m further east
    // every 3 s, with the speeds and tracks the jumps make (OpenSky at Zurich); it taxied east
    // to the stop, or is first seen there, or jumps while a slow simulator creates it, or the
    // place lies 35 m further east (a business jet on the apron there, for a quarter of an
    // hour). An aircraft does not turn round on the spot to back up.
    struct Case {
        const char* what;
        bool taxiedThere;
        std::int32_t creationTicks;
        double jump;  // metres
    };
    for (const Case& c :
         {Case{"taxied there", true, 0, 19.0}, Case{"first seen there", false, 0, 19.0},
          Case{"created meanwhile", true, 1000, 19.0}, Case{"jumping 35 m", true, 0, 35.0}}) {
        SCOPED_TRACE(c.what);
        startAfresh();
        std::vector<realtraffic::TrafficReport> reports;
        if (c.taxiedThere) reports = taxiEastTo150();
        for (int s = c.taxiedThere ? 33 : 0; s <= 90; s += 3) {
            const bool ahead = (s / 3) % 2 == 0;
            reports.push_back(at(s, ahead ? 150 + c.jump : 150, 0, 3, ahead ? 90 : 270));
        }
        std::optional<double> createdFacing;
        double worstTurn = 0.0;
        const auto watchTheNose = [&](const LiveAircraft& ac) {
            if (!createdFacing) createdFacing = ac.sim.heading;
            const double turned = std::remainder(ac.sim.heading - *createdFacing, 2 * pi);
            worstTurn = std::max(worstTurn, std::fabs(turned));
        };
        fly(reports, 3000 + 12000, watchTheNose, c.creationTicks);
        ASSERT_NE(aircraft(), nullptr);
        EXPECT_LT(worstTurn / degree, 10.0);
        EXPECT_GT(metresBetween(origin, {aircraft()->sim.latitude, aircraft()->sim.longitude}),
                  145.0);
    }
}

TEST_F(LiveGroundTest, AGroundPositionOutOfReachOfTheReportedSpeedsIsPassedOver) {
    // Taxiing east, creeping to a stop 165 m out; 7 s later one position 100 m north with no
    // speed (fr24 at Zurich), then the stop again. Reaching it would take a dash at 28 kt.
    std::vector<realtraffic::TrafficReport> reports = taxiEastTo150();
    reports.push_back(at(40, 165, 0, 0, 95));
    reports.push_back(at(47, 165, 100, 0, 20));
    for (int s = 50; s <= 90; s += 3)
        reports.push_back(at(s, 165, 0, 0, 90));
    double farthestNorth = 0.0;
    fly(reports, 3000 + 9000, [&](const LiveAircraft& ac) {
        farthestNorth = std::max(farthestNorth, (ac.sim.latitude - origin.latitude) * 111132.95);
    });
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_LT(farthestNorth, 1.0);
    EXPECT_GT(metresBetween(origin, {aircraft()->sim.latitude, aircraft()->sim.longitude}), 145.0);
}

TEST_F(LiveGroundTest, GroundPositionsThatWanderOffAndComeBackAreNotDrivenButALastingLeapIs) {
    // Standing 150 m out, its positions put it 120 m north for 5 s at a reported 60 kt and back
    // (OpenSky at Zurich: two transponders under one address); or they stay there.
    struct Case {
        const char* what;
        int backAt;
        double northAtEnd;
    };
    for (const Case& c :
         {Case{"wandering off and back", 46, 0.0}, Case{"leaping for good", 999, 120.0}}) {
        SCOPED_TRACE(c.what);
        startAfresh();
        std::vector<realtraffic::TrafficReport> reports = taxiEastTo150();
        for (int s = 31; s <= 100; ++s) {
            const bool away = s > 40 && s < c.backAt;
            reports.push_back(at(s, 150, away ? 120 : 0, away ? 60 : 0, away ? 0 : 90));
        }
        double farthestNorth = 0.0;
        fly(reports, 3000 + 13000, [&](const LiveAircraft& ac) {
            farthestNorth =
                std::max(farthestNorth, (ac.sim.latitude - origin.latitude) * 111132.95);
        });
        ASSERT_NE(aircraft(), nullptr);
        EXPECT_NEAR((aircraft()->sim.latitude - origin.latitude) * 111132.95, c.northAtEnd, 10.0);
        if (c.northAtEnd == 0.0) {
            EXPECT_LT(farthestNorth, 2.0);
        }
    }
}

TEST_F(LiveGroundTest, AnAircraftCreepingTheLastMetresStopsWhereItReallyStops) {
    // Taxiing east to 150 m out, then creeping 9 m at 1 m/s, reported each second (OpenSky at
    // Zurich): every point of the creep lies within the jitter box of the one before it. Then it
    // stands, its positions wandering by under a metre, for a minute.
    std::vector<realtraffic::TrafficReport> reports = taxiEastTo150();
    for (int s = 31; s <= 39; ++s)
        reports.push_back(at(s, 150.0 + (s - 30), 0, 2, 90));
    for (int s = 40; s <= 100; ++s)
        reports.push_back(at(s, s % 3 == 0 ? 158.3 : 159.0, 0, 0, 0));
    fly(reports, 3000 + 12000, [](const LiveAircraft&) {});
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_NEAR(metresBetween(origin, {aircraft()->sim.latitude, aircraft()->sim.longitude}), 159.0,
                2.0);
    EXPECT_NEAR(std::remainder(aircraft()->sim.heading / degree, 360.0), 90.0, 10.0);
}

TEST_F(LiveGroundTest, TwoScatteredPositionsThatNearlyAgreeDoNotMoveAStandingAircraft) {
    // Standing 150 m out, reported at 0 kt every 3 s with the random tracks a standing
    // transponder gives; a few metres of noise put two reports in a row 6 and 7.5 m north. Taken
    // for a creep there, the aircraft turned 90 degrees on the spot to go nowhere.
    std::vector<realtraffic::TrafficReport> reports = taxiEastTo150();
    for (int s = 33; s <= 90; s += 3) {
        const double north = s == 51 ? 6.0 : s == 54 ? 7.5 : 0.0;
        reports.push_back(at(s, 150, north, 0, (s * 37) % 360));
    }
    double farthestNorth = 0.0;
    double noseTurned = 0.0;
    fly(reports, 3000 + 9000, [&](const LiveAircraft& ac) {
        farthestNorth = std::max(farthestNorth, (ac.sim.latitude - origin.latitude) * 111132.95);
        noseTurned =
            std::max(noseTurned, std::fabs(std::remainder(ac.sim.heading - pi / 2, 2 * pi)));
    });
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_LT(farthestNorth, 1.0);
    EXPECT_LT(noseTurned / degree, 10.0);
}

TEST_F(LiveGroundTest, ATaxiHeldForWantOfDataGoesOnAtItsSpeed) {
    // Taxiing east at 7.2 m/s (14 kt), reported every 2 s, with no report for 32 s in between
    // (OpenSky at Zurich): the data runs out and the aircraft waits a moment, but the reports
    // after the gap show it never stopped.
    std::vector<realtraffic::TrafficReport> reports;
    for (int s = 0; s <= 110; s += 2)
        if (s <= 46 || s >= 78) reports.push_back(at(s, 7.2 * s, 0, 14, 90));
    double fastest = 0.0;
    common::GeoPoint previous{};
    fly(reports, 3000 + 10000, [&](const LiveAircraft& ac) {
        const common::GeoPoint now{ac.sim.latitude, ac.sim.longitude};
        if (runState.liveTickCount > 3000 + 4700)
            fastest = std::max(fastest, metresBetween(previous, now) * 100.0 / 0.514444);
        previous = now;
    });
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_LT(fastest, 20.0) << "no dash to make up for a slow start";
    EXPECT_NEAR(metresBetween(origin, {aircraft()->sim.latitude, aircraft()->sim.longitude}),
                7.2 * 100, 15.0);
}

TEST_F(LiveGroundTest, AnAircraftLinedUpSetsOffWhenItsRollBegins) {
    // Taxiing east to a stop 150 m out, standing there a minute reported at 0 kt, then rolling
    // from a standstill at 2 m/s^2, reported each second (OpenSky at Zurich): the roll's first
    // points arrive half a minute before they are due. While it stands, its reported position
    // wavers by 0.3 m, or scatters round the stop and is never the same twice (a few metres of
    // noise, or tens of metres now and then). Or it stands only 22 s, and its roll is reported
    // every third second.
    struct Case {
        const char* what;
        double scatter;  // metres
        int standSeconds;
        int reportedEvery;
    };
    for (const Case& c :
         {Case{"wavering", 0.0, 60, 1}, Case{"scattering 3 m", 3.0, 60, 1},
          Case{"scattering 15 m", 15.0, 60, 1}, Case{"scattering 3 m, briefly", 3.0, 22, 3}}) {
        SCOPED_TRACE(c.what);
        startAfresh();
        const double rollBegins = 30.0 + c.standSeconds;
        const auto rolled = [&](double second) {
            return std::pow(std::max(second - rollBegins, 0.0), 2);
        };
        std::vector<realtraffic::TrafficReport> reports = taxiEastTo150();
        for (int s = 31; s <= rollBegins; ++s) {
            const double waver = s % 2 == 0 ? 0.3 : 0.0;
            const double angle = s * 2.4;  // never the same spot twice
            reports.push_back(at(s, 150.0 + waver + c.scatter * std::cos(angle),
                                 c.scatter * std::sin(angle), 0, 90));
        }
        for (double s = rollBegins + c.reportedEvery; s <= rollBegins + 20; s += c.reportedEvery)
            reports.push_back(at(s, 150.0 + rolled(s), 0, 2.0 * (s - rollBegins) / 0.514444, 90));
        double worstAhead = 0.0;
        std::optional<common::GeoPoint> stoppedAt;
        double wandered = 0.0;
        double setOffAt = 0.0;
        fly(reports, 3000 + static_cast<std::int32_t>(100 * (rollBegins + 20)),
            [&](const LiveAircraft& ac) {
                const double second = (runState.liveTickCount - 3000) / 100.0;
                if (second < 35.0) return;
                const common::GeoPoint here{ac.sim.latitude, ac.sim.longitude};
                worstAhead =
                    std::max(worstAhead, metresBetween(origin, here) - 150.0 - rolled(second));
                if (!stoppedAt) stoppedAt = here;
                if (second < rollBegins - 5.0)
                    wandered = std::max(wandered, metresBetween(*stoppedAt, here));
                if (setOffAt == 0.0 && metresBetween(*stoppedAt, here) > 3.0) setOffAt = second;
            });
        ASSERT_NE(aircraft(), nullptr);
        EXPECT_LT(worstAhead, 30.0) << "it rolls when the reports do, not when they arrive";
        EXPECT_GT(setOffAt, rollBegins - 5.0) << "3 m rolled 1.7 s after the roll began";
        EXPECT_LT(wandered, 1.0) << "it stands where it stopped";
    }
}

TEST_F(LiveGroundTest, AnAcceleratingAircraftWhoseReportedSpeedLagsKeepsToItsTimes) {
    // Rolling east at 2 m/s, then speeding up by 1 m/s each second to 18 m/s, reported every
    // 3 s with the speed it had 4 s before (fr24's speeds lag so): by the reported speeds every
    // segment of the acceleration takes longer than its reported times give it.
    const auto speedAt = [](double second) { return std::clamp(2.0 + (second - 20.0), 2.0, 18.0); };
    const auto metresAt = [&](double second) {
        double metres = 0.0;
        for (double s = 0.0; s < second; s += 0.01)
            metres += speedAt(s) * 0.01;
        return metres;
    };
    std::vector<realtraffic::TrafficReport> reports;
    for (int s = 0; s <= 75; s += 3)
        reports.push_back(at(s, metresAt(s), 0, speedAt(s - 4.0) / 0.514444, 90));
    double worstLate = 0.0;
    fly(reports, 3000 + 6000, [&](const LiveAircraft& ac) {
        const double second = (runState.liveTickCount - 3000) / 100.0;
        if (second < 15.0) return;  // created a little late: caught up by then
        const common::GeoPoint due =
            common::destinationPoint(origin, pi / 2, metresAt(second) / 1852.0);
        worstLate = std::max(worstLate, metresBetween(due, {ac.sim.latitude, ac.sim.longitude}));
    });
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_LT(worstLate, 10.0);
}

TEST_F(LiveGroundTest, ATaxiWhoseReportedSpeedUndersellsItsMovementKeepsToItsTimes) {
    // 10 m/s east, reported as 18 kt (9.3 m/s): by speed alone it would fall a little further
    // behind at every point, 20 m after a minute and a half.
    std::vector<realtraffic::TrafficReport> reports;
    for (int s = 0; s <= 90; s += 5)
        reports.push_back(at(s, 10.0 * s, 0, 18, 90));
    double worstLate = 0.0;
    fly(reports, 3000 + 8500, [&](const LiveAircraft& ac) {
        const double second = (runState.liveTickCount - 3000) / 100.0;
        if (second < 20.0) return;  // created a little late: caught up by then
        const common::GeoPoint due =
            common::destinationPoint(origin, pi / 2, 10.0 * second / 1852.0);
        worstLate = std::max(worstLate, metresBetween(due, {ac.sim.latitude, ac.sim.longitude}));
    });
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_LT(worstLate, 3.0);
}

TEST_F(LiveGroundTest, AnAircraftCreatedOnItsLandingRollRollsWithTheRealOne) {
    // Rolling out east at 120 kt, reported every 2 s. Created where the real one will be once
    // it is active, it starts on time; created by a slow simulator, it starts behind and catches
    // up, without a dash.
    constexpr double knots = 120.0;
    constexpr double metresPerSecond = knots * 1852.0 / 3600.0;
    std::vector<realtraffic::TrafficReport> reports;
    for (int s = 0; s <= 60; s += 2)
        reports.push_back(at(s, metresPerSecond * s, 0, knots, 90));
    struct Roll {
        double fastest = 0.0;
        double worstBehind = 0.0;
        double behindAtTheEnd = 0.0;
    };
    const auto roll = [&](std::int32_t creationTicks) {
        startAfresh();
        Roll r;
        std::vector<common::GeoPoint> lastSecond;
        fly(
            reports, 3000 + 5000,
            [&](const LiveAircraft& ac) {
                lastSecond.push_back({ac.sim.latitude, ac.sim.longitude});
                if (lastSecond.size() > 101) lastSecond.erase(lastSecond.begin());
                if (lastSecond.size() == 101)
                    r.fastest =
                        std::max(r.fastest, metresBetween(lastSecond.front(), lastSecond.back()) *
                                                3600 / 1852);
                const double second = (runState.liveTickCount - 3000) / 100.0;
                r.behindAtTheEnd = metresPerSecond * second -
                                   metresBetween(origin, {ac.sim.latitude, ac.sim.longitude});
                r.worstBehind = std::max(r.worstBehind, r.behindAtTheEnd);
            },
            creationTicks);
        EXPECT_NE(aircraft(), nullptr);
        return r;
    };
    const Roll onTime = roll(0);
    EXPECT_LT(onTime.worstBehind, 5.0);
    EXPECT_LT(onTime.fastest, knots + 5.0);
    const Roll late = roll(300);
    EXPECT_GT(late.worstBehind, 150.0) << "three seconds behind";
    EXPECT_LT(late.fastest, knots + 20.0) << "no dash";
    EXPECT_LT(late.behindAtTheEnd, 10.0) << "caught up all the same";
}

TEST_F(LiveGroundTest, ARollOutWhoseReportedSpeedsScatterSlowsDownSmoothly) {
    // Rolling out east from 140 kt, braking by 3 kt/s to 50 kt, reported every 2 s at its true
    // positions but with speeds up to a third off either way, as they come (OpenSky at Zurich).
    constexpr double toMetres = 1852.0 / 3600.0;
    constexpr std::array scatter{1.0,  0.8, 1.3, 1.05, 0.75, 1.25, 0.9, 1.2,  0.7,  1.1, 1.3,
                                 0.85, 1.0, 0.7, 1.2,  1.0,  0.8,  1.3, 0.95, 0.75, 1.1};
    const auto knotsAt = [](double second) { return std::max(140.0 - 3.0 * second, 50.0); };
    const auto metresAt = [&](double second) {
        double metres = 0.0;
        for (double s = 0.0; s < second; s += 0.01)
            metres += knotsAt(s) * toMetres * 0.01;
        return metres;
    };
    std::vector<realtraffic::TrafficReport> reports;
    for (int s = 0; s <= 40; s += 2)
        reports.push_back(at(s, metresAt(s), 0, knotsAt(s) * scatter[s / 2], 90));
    std::vector<common::GeoPoint> track;
    double worstOff = 0.0;
    fly(reports, 3000 + 3800, [&](const LiveAircraft& ac) {
        const common::GeoPoint now{ac.sim.latitude, ac.sim.longitude};
        track.push_back(now);
        const double second = (runState.liveTickCount - 3000) / 100.0;
        if (second > 5.0)
            worstOff = std::max(worstOff, std::fabs(metresBetween(origin, now) - metresAt(second)));
    });
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_LT(worstSpeedChange(track, 300), 8.0)
        << "braking as hard as it really does, not surging";
    EXPECT_LT(worstOff, 30.0) << "still where the real one is";
}

TEST_F(LiveGroundTest, ADepartureRunBecomesATakeOffAndAClimbOut) {
    // Accelerating down a runway to the east, lifting off at 150 kt, climbing at 2000 ft/min.
    std::vector<realtraffic::TrafficReport> reports;
    double east = 0.0;
    for (int s = 0; s <= 90; s += 5) {
        const double knots = std::min(20.0 + 4.0 * s, 170.0);
        east += knots * 1852.0 / 3600.0 * 5;
        auto r = at(s, east, 0, knots, 90);
        if (s >= 40) {
            r.airborne = true;
            r.altitude = 2000.0 / 60.0 * (s - 35);
            r.verticalSpeed = 2000.0;
        }
        reports.push_back(r);
    }
    bool departing = false;
    bool tookOff = false;
    bool climbedOut = false;
    double largestPitchStep = 0.0;
    double previousPitch = 0.0;
    fly(reports, 3000 + 9000, [&](const LiveAircraft& ac) {
        departing = departing || ac.departing;
        tookOff = tookOff || ac.phase == AcPhase::TakeOff;
        climbedOut = climbedOut || (tookOff && ac.phase == AcPhase::Flying);
        largestPitchStep = std::max(largestPitchStep, std::fabs(ac.sim.pitch - previousPitch));
        previousPitch = ac.sim.pitch;
    });
    ASSERT_NE(aircraft(), nullptr);
    EXPECT_TRUE(departing);
    EXPECT_TRUE(tookOff);
    EXPECT_TRUE(climbedOut) << "flying at its climb attitude 800 ft up";
    EXPECT_FALSE(aircraft()->onGroundMode);
    EXPECT_GT(aircraft()->sim.altitude, 800.0);
    EXPECT_LT(largestPitchStep / degree, 0.2) << "the nose rises, it does not jump";
    const auto& events = simulator.queues_.events;
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const sim::ClientEventRequest& e) {
        return e.event == sim::event::gearSet && e.data == 0;
    })) << "gear up";
}

TEST_F(LiveGroundTest, ReportsEndingAfterFastSpeedsOrABrokenOffRunLeaveTheAircraftOnTheGround) {
    // Taxiing east at 5 m/s to 150 m out, then reports the aircraft would take off by when they
    // run dry, as it does after a real run's last ground report.
    struct Case {
        const char* what;
        std::vector<std::array<double, 3>> after;  // second, metres east, reported knots
    };
    for (const Case& c : {
             // Fast by its speeds only: its positions go on at a walking pace (OpenSky's garbage
             // at Zurich reports 50 to 300 kt on the apron).
             Case{"reported fast", {{33, 165, 60}, {36, 180, 60}, {39, 195, 60}}},
             // A run along a line at 45 to 60 kt, back at taxi speed within seconds.
             Case{"a run broken off",
                  {{33, 200, 45}, {36, 275, 55}, {39, 365, 60}, {42, 420, 25}, {45, 445, 15}}},
         }) {
        SCOPED_TRACE(c.what);
        startAfresh();
        std::vector<realtraffic::TrafficReport> reports = taxiEastTo150();
        for (const auto& [second, east, knots] : c.after)
            reports.push_back(at(second, east, 0, knots, 90));
        bool tookOff = false;
        fly(reports, 3000 + 15000,
            [&](const LiveAircraft& ac) { tookOff = tookOff || ac.phase == AcPhase::TakeOff; });
        EXPECT_FALSE(tookOff);
        if (aircraft() != nullptr) {
            EXPECT_TRUE(aircraft()->onGroundMode);
        }
    }
}

TEST_F(LiveGroundTest, ATakeOffRunWhosePositionsStallAndLeapGathersSpeedSmoothly) {
    // Lining up at 20 kt, then a take-off run at Zurich as OpenSky has it: its positions go
    // 108 m in two seconds and then 105 m in one, reported at 105 and then 203 kt; lift-off at
    // 150 kt.
    std::vector<realtraffic::TrafficReport> reports;
    for (int s = 0; s <= 30; s += 3)
        reports.push_back(at(s, 10.3 * s, 0, 20, 90));
    const std::vector<std::array<double, 3>> run{
        {0, 0, 43},       {1, 28.5, 56},     {2, 46.7, 53},     {4, 115.1, 77},   {5, 128.6, 94},
        {8, 273.4, 76},   {9, 310.1, 86},    {10, 341.3, 107},  {11, 390.5, 110}, {12, 442.4, 113},
        {15, 616.3, 127}, {16, 685.9, 122},  {17, 757.8, 109},  {18, 812.4, 110}, {19, 875.0, 105},
        {21, 982.7, 203}, {22, 1087.4, 202}, {24, 1295.4, 154}, {25, 1379.0, 150}};
    for (const auto& [second, east, knots] : run)
        reports.push_back(at(32 + second, 330 + east, 0, knots, 90));
    for (int s = 58; s <= 80; s += 2) {
        auto r = at(s, 1709 + 80.0 * (s - 57), 0, 155, 90);
        r.airborne = true;
        r.altitude = 2000.0 / 60.0 * (s - 57);
        r.verticalSpeed = 2000.0;
        reports.push_back(r);
    }
    std::vector<common::GeoPoint> roll;  // every tick on the runway, from 43 kt on
    std::optional<double> runway;        // its elevation
    fly(reports, 3000 + 6000, [&](const LiveAircraft& ac) {
        if (!runway) runway = ac.sim.altitude;
        if (runState.liveTickCount >= 3000 + 3200 && ac.sim.altitude <= *runway)
            roll.push_back({ac.sim.latitude, ac.sim.longitude});
    });
    ASSERT_NE(aircraft(), nullptr);
    ASSERT_GT(roll.size(), 2000U);
    EXPECT_LT(worstSpeedChange(roll, 0), 15.0) << "no surge from 115 to 175 kt within a second";
}

TEST_F(LiveGroundTest, AHelicopterClimbsOneSecondAfterItsTakeOffBegins) {
    build({livery("KLM Helicopter", "KLM", "EC35")});
    std::vector<realtraffic::TrafficReport> reports;
    for (int s = 0; s <= 90; s += 5) {
        // Hover-taxiing north at 10 kt, then speeding up and climbing away; created on the
        // ground before the lift-off shows in its reports.
        auto r = at(s, 0, s <= 45 ? 5.0 * s : 225.0 + 25.0 * (s - 45), s <= 45 ? 10.0 : 50.0, 0);
        r.identity.model = reference.internModel("EC35");
        if (s >= 55) {
            r.airborne = true;
            r.altitude = 20.0 * (s - 50);
            r.verticalSpeed = 1200.0;
        }
        reports.push_back(r);
    }
    std::int32_t takeOffAt = -1;
    std::int32_t climbingAt = -1;
    double altitudeAtTakeOff = 0.0;
    fly(reports, 3000 + 9000, [&](const LiveAircraft& ac) {
        if (takeOffAt < 0 && ac.phase == AcPhase::TakeOff) {
            takeOffAt = runState.liveTickCount;
            altitudeAtTakeOff = ac.sim.altitude;
        }
        if (takeOffAt >= 0 && climbingAt < 0 && ac.sim.altitude > altitudeAtTakeOff + 1e-6)
            climbingAt = runState.liveTickCount;
    });
    ASSERT_NE(aircraft(), nullptr);
    ASSERT_EQ(aircraft()->aircraftClass, liveries::categoryRotorcraft);
    ASSERT_GE(takeOffAt, 0) << "took off";
    EXPECT_NEAR(climbingAt - takeOffAt, 100, 2) << "a one-second roll";
}

TEST_F(LiveGroundTest, TheLandingRollEndsOnlyOnceTheAircraftTurnedFifteenDegrees) {
    for (const double turn : {10.0, 20.0}) {
        startAfresh();
        std::vector<realtraffic::TrafficReport> reports;
        for (int s = 0; s <= 20; s += 5)
            reports.push_back(at(s, 25.0 * s, 0, 50, 90));
        const common::GeoPoint turnAt = common::destinationPoint(origin, pi / 2, 500 / 1852.0);
        for (int s = 25; s <= 60; s += 5) {
            auto r = at(s, 0, 0, 50, 90 - turn);
            const common::GeoPoint p =
                common::destinationPoint(turnAt, (90 - turn) * degree, 25.0 * (s - 20) / 1852.0);
            r.latitude = p.latitude;
            r.longitude = p.longitude;
            reports.push_back(r);
        }
        bool rolled = false;
        fly(reports, 3000 + 5500, [&](const LiveAircraft& ac) {
            if (rolled) return;
            rolled = true;  // as if it had just touched down heading east
            auto& landed = const_cast<LiveAircraft&>(ac);
            landed.landingRoll = true;
            landed.touchdownHeading = pi / 2;
        });
        ASSERT_NE(aircraft(), nullptr);
        EXPECT_EQ(aircraft()->landingRoll, turn < 15.0) << turn << " degrees";
    }
}

TEST_F(LiveGroundTest, AnAircraftTaxiingIntoTheUserOnTheGroundIsRemoved) {
    taxiingAircraft();
    const LiveAircraft& ac = *aircraft();
    for (const double metres : {60.0, 15.0}) {  // the user's 17 m half span, × 1.15
        const common::GeoPoint userAt =
            common::destinationPoint({ac.sim.latitude, ac.sim.longitude}, 0.0, metres / 1852.0);
        simulator.user.latitude = userAt.latitude;
        simulator.user.longitude = userAt.longitude;
        traffic.checkUserGroundCollisions();
        EXPECT_EQ(aircraft()->state, metres < 20 ? AcState::RemovingFromSim : AcState::Active)
            << metres << " m";
    }
}

}  // namespace
}  // namespace corv::live
