#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/CommaCells.hpp"
#include "live/LiveTrafficFixture.hpp"
#include "support/TempFolder.hpp"

// Real aircraft on the ground (landing rolls, taxiing, pushbacks, take-off runs), their recorded
// reports replayed through the live traffic against the recordings' own times: how far the
// aircraft strays from the real one, and whether its nose keeps with the way it moves.
namespace corv::live {
namespace {

namespace fs = std::filesystem;
constexpr double pi = std::numbers::pi;

struct Recording {
    const char* name;
    const char* file;    // in the shared traffic data
    const char* format;  // as the recording converter names it
    std::uint32_t hexid;
    double start;              // seconds since 1970: reports are taken from here
    double seconds;            // on
    common::GeoPoint airport;  // where the user waits
    // Its positions leap hundreds of metres back and forth: no track to keep to nor a way to
    // face, but the aircraft must still move nose first and without jumps.
    bool positionsLeap = false;
    // The most the nose swings on the spot; more than a few degrees only where the reports
    // leave the aircraft no other way (each case says why).
    double turnOnTheSpotDegrees = 60.0;
};

constexpr common::GeoPoint kmsp{44.882, -93.2218};
constexpr common::GeoPoint ltfm{41.2753, 28.7519};
constexpr common::GeoPoint lszh{47.45806, 8.54806};
constexpr common::GeoPoint engm{60.1939, 11.1004};
constexpr common::GeoPoint mmun{21.0365, -86.8771};

void PrintTo(const Recording& recording, std::ostream* out) {
    *out << recording.name;
}

// One recorded report: seconds, position, on the ground.
struct TruthPoint {
    double time = 0.0;
    common::GeoPoint at;
    bool ground = false;
};

// What the live aircraft did at one tick.
struct Sample {
    std::int32_t tick = 0;
    common::GeoPoint at;
    double heading = 0.0;
    bool ground = false;
};

fs::path sharedTraffic() {
    const char* configured = std::getenv("CORV_SHARED_DATA");
    return (configured && *configured ? fs::path(configured) : fs::path(CORV_SHARED_DATA_DIR)) /
           "traffic";
}

double angleBetween(double a, double b) {
    return std::fabs(std::remainder(a - b, 2 * pi));
}

class RecordedGroundTrack : public test::LiveTrafficFixture,
                            public ::testing::WithParamInterface<Recording> {
  protected:
    // The recording's rows of the aircraft within its window, as the converter writes them.
    std::vector<std::vector<std::string>> convertedRows(const Recording& recording) {
        const fs::path source = sharedTraffic() / recording.file;
        if (!fs::exists(source)) return {};
        const corv::test::TempFolder folder;
        const fs::path csv = folder / "recording.csv";
        const std::string command =
            std::string("\"") + CORV_PYTHON + "\" \"" + CORV_RECORDING_CONVERTER + "\" " +
            recording.format + " \"" + source.string() + "\" \"" + csv.string() + "\"" +
            (std::string(recording.format) == "opensky" ? " --type A320" : "") + " > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<std::vector<std::string>> rows;
        std::ifstream in(csv);
        std::string line;
        std::getline(in, line);  // the header
        while (std::getline(in, line)) {
            // time, hexid, lat, lon, alt, vs, track, gs, callsign, type, registration, origin,
            // destination, category, ground
            auto cells = common::commaCells(line);
            if (cells.size() != 15) continue;
            const double time = std::atof(cells[0].c_str());
            if (cells[1] == std::to_string(recording.hexid) && time >= recording.start &&
                time <= recording.start + recording.seconds)
                rows.push_back(std::move(cells));
        }
        return rows;
    }

    // Where the real aircraft was at `time`, when it was on the ground and seen on both sides.
    static std::optional<common::GeoPoint> groundTruthAt(const std::vector<TruthPoint>& truth,
                                                         double time) {
        const auto after =
            std::lower_bound(truth.begin(), truth.end(), time,
                             [](const TruthPoint& p, double t) { return p.time < t; });
        if (after == truth.begin() || after == truth.end()) return std::nullopt;
        const TruthPoint& a = *(after - 1);
        const TruthPoint& b = *after;
        if (!a.ground || !b.ground || b.time - a.time > 30.0) return std::nullopt;
        const double k = (time - a.time) / (b.time - a.time);
        return common::GeoPoint{a.at.latitude + k * (b.at.latitude - a.at.latitude),
                                a.at.longitude + k * (b.at.longitude - a.at.longitude)};
    }
};

TEST_P(RecordedGroundTrack, StaysOnTheRealTrackNoseFirst) {
    const Recording& recording = GetParam();
    const auto rows = convertedRows(recording);
    if (rows.empty())
        GTEST_SKIP() << "shared traffic data not found: " << sharedTraffic() / recording.file
                     << " (set CORV_SHARED_DATA)";
    const double start = std::atof(rows.front()[0].c_str());
    std::vector<realtraffic::TrafficReport> reports;
    std::vector<TruthPoint> truth;
    for (const auto& cells : rows) {
        const double time = std::atof(cells[0].c_str());
        const bool ground = cells[14] == "1";
        auto r = report(0);
        r.latitude = std::atof(cells[2].c_str());
        r.longitude = std::atof(cells[3].c_str());
        r.airborne = !ground;
        r.altitude = ground ? 0.0 : std::atof(cells[4].c_str());
        r.verticalSpeed = std::atof(cells[5].c_str());
        r.track = std::atof(cells[6].c_str());
        r.groundSpeed = std::atof(cells[7].c_str());
        r.timestamp = time;
        r.dueTick = static_cast<std::int32_t>((time - start) * 100) + 3000;
        reports.push_back(r);
        truth.push_back({time, {r.latitude, r.longitude}, ground});
    }
    simulator.user.latitude = recording.airport.latitude;
    simulator.user.longitude = recording.airport.longitude;
    if (!truth.front().ground) {
        // A landing: the field lies where the reports came down to, on their own altimeter
        // setting, in the last minute before the first report on the ground.
        const auto down =
            std::find_if(truth.begin(), truth.end(), [](const TruthPoint& p) { return p.ground; });
        ASSERT_NE(down, truth.end()) << "the aircraft lands";
        double field = reports.front().altitude;
        for (auto p = truth.begin(); p != down; ++p) {
            if (p->time >= down->time - 60.0)
                field = std::min(field, reports[p - truth.begin()].altitude);
        }
        groundElevationFeet = field;
        traffic.setParkAirport(realtraffic::ParkAirport{recording.airport, field});
    }

    std::vector<Sample> samples;
    fly(reports, static_cast<std::int32_t>(recording.seconds * 100) + 3000,
        [&](const LiveAircraft& ac) {
            samples.push_back({runState.liveTickCount,
                               {ac.sim.latitude, ac.sim.longitude},
                               ac.sim.heading,
                               ac.onGroundMode});
        });
    const auto timeOf = [&](const Sample& s) { return start + (s.tick - 3000) / 100.0; };

    std::vector<double> errors;
    for (const Sample& s : samples) {
        if (const auto real = groundTruthAt(truth, timeOf(s)); real && s.ground)
            errors.push_back(test::metresBetween(s.at, *real));
    }
    ASSERT_GT(errors.size(), 3000u) << "on the ground for over half a minute of the recording";

    // Over each second on the ground above 3 kt, the nose halfway against the way it went;
    // tail first along its line is a pushback.
    double slidingSeconds = 0.0;
    double worstOff = 0.0;
    double worstAt = 0.0;
    for (std::size_t i = 0; i + 100 < samples.size(); i += 100) {
        const Sample& a = samples[i];
        const Sample& b = samples[i + 100];
        if (b.tick - a.tick != 100 || !a.ground || !b.ground) continue;
        if (test::metresBetween(a.at, b.at) <= 3.0 * 1852.0 / 3600.0) continue;
        const double moving = common::initialBearing(a.at, b.at);
        const double heading = samples[i + 50].heading;
        if (angleBetween(heading + pi, moving) <= 10.0 * pi / 180.0) continue;
        const double off = angleBetween(heading, moving) * 180.0 / pi;
        if (off > worstOff) {
            worstOff = off;
            worstAt = timeOf(a) - start;
        }
        if (off > 10.0) slidingSeconds += 1.0;
    }
    EXPECT_EQ(slidingSeconds, 0.0) << "worst: the nose " << worstOff << " deg off its way, "
                                   << worstAt << " s into the recording";

    if (!recording.positionsLeap) {
        std::nth_element(errors.begin(), errors.begin() + errors.size() * 95 / 100, errors.end());
        EXPECT_LT(errors[errors.size() * 95 / 100], 30.0)
            << "metres off the real aircraft, 95th percentile";
    }

    double longestStep = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].tick - samples[i - 1].tick == 1 && samples[i].ground &&
            samples[i - 1].ground)
            longestStep =
                std::max(longestStep, test::metresBetween(samples[i - 1].at, samples[i].at));
    }
    EXPECT_LT(longestStep, 1.0) << "metres in one tick on the ground: a jump";

    // No aircraft turns round on the spot: within 3 m of where a turn began, the nose swings
    // less than 60 degrees (a pushback's swing moves the aircraft well over that).
    double worstTurn = 0.0;
    double worstTurnAt = 0.0;
    for (std::size_t i = 0; i < samples.size();) {
        std::size_t j = i;
        double turned = 0.0;
        while (j + 1 < samples.size() && samples[j + 1].ground &&
               test::metresBetween(samples[i].at, samples[j + 1].at) <= 3.0) {
            turned += std::remainder(samples[j + 1].heading - samples[j].heading, 2 * pi);
            ++j;
        }
        if (samples[i].ground && std::fabs(turned) > worstTurn) {
            worstTurn = std::fabs(turned);
            worstTurnAt = timeOf(samples[i]) - start;
        }
        i = j + 1;
    }
    if (!recording.positionsLeap) {
        EXPECT_LT(worstTurn * 180.0 / pi, recording.turnOnTheSpotDegrees)
            << "degrees turned on the spot, " << worstTurnAt << " s into the recording";
    }
}

// The shared recordings' aircraft on the ground, landing or seen there from the start. No stands
// are loaded: an arrival stops where its reports end instead of pulling into a stand.
INSTANTIATE_TEST_SUITE_P(
    SharedRecordings, RecordedGroundTrack,
    ::testing::Values(Recording{"KMSP_DAL1812_landing_taxi_in", "readsb_trace_full_ac671b.json",
                                "readsb", 11298587, 1738717826, 300, kmsp},
                      Recording{"KMSP_DAL1615_landing_taxi_in", "readsb_trace_full_ac671b.json",
                                "readsb", 11298587, 1738774700, 360, kmsp},
                      Recording{"ENGM_THY9BP_landing_taxi_in", "fr24_372355e5.json", "fr24",
                                4958918, 1726571715, 440, engm},
                      // reported 32 s apart from touchdown to the turn-off
                      Recording{"MMUN_EDW24_landing_turn_off", "fr24_34a8254b.json", "fr24",
                                4921601, 1712439535, 230, mmun},
                      // its 80-degree turn at 3 kt is reported in steps of 1 to 3 m, within the
                      // box a standing transponder's positions jitter in: it stops and turns there
                      Recording{"KMSP_DAL2927_pushback_taxi_out_take_off",
                                "readsb_trace_full_ac671b.json", "readsb", 11298587, 1738778380,
                                960, kmsp, false, 100.0},
                      // towed round to the east with no stand to plan it by: pushed straight back,
                      // it turns to taxi off
                      Recording{"LTFM_THY9BP_towed_taxi_out_take_off", "fr24_372355e5.json", "fr24",
                                4958918, 1726559400, 780, ltfm, false, 100.0},
                      Recording{"LSZH_CAI3208", "onground_zurich_airport.json.gz", "opensky", 33731,
                                1570260821, 900, lszh},
                      Recording{"LSZH_VJT796", "onground_zurich_airport.json.gz", "opensky",
                                5054669, 1570302652, 1100, lszh},
                      // seen again after a gap, then standing on the apron for a quarter of an
                      // hour while its positions wander about a box 35 m wide: now and then it
                      // creeps and turns on a few metres
                      Recording{"LSZH_VJT796_on_the_apron", "onground_zurich_airport.json.gz",
                                "opensky", 5054669, 1570302880, 700, lszh, false, 130.0},
                      Recording{"LSZH_EDW229_landing_roll_taxi_in",
                                "onground_zurich_airport.json.gz", "opensky", 4921528, 1571948485,
                                280, lszh},
                      Recording{"LSZH_ACA879", "onground_zurich_airport.json.gz", "opensky",
                                12587124, 1572942759, 700, lszh},
                      Recording{"LSZH_SWR137H_taxi_out_take_off", "onground_zurich_airport.json.gz",
                                "opensky", 4920852, 1572953192, 660, lszh},
                      Recording{"LSZH_SWR5220", "onground_zurich_airport.json.gz", "opensky",
                                4920846, 1572958623, 900, lszh},
                      // pushed back 180 m at 1.6 kt with no nose reported and no stand: it goes
                      // nose first and turns round to taxi off
                      Recording{"LSZH_AEE5ZH", "onground_zurich_airport.json.gz", "opensky",
                                4624610, 1574589361, 710, lszh, false, 180.0},
                      // its positions lie on a grid of 19 by 13 m
                      Recording{"LSZH_ENT57BW", "onground_zurich_airport.json.gz", "opensky",
                                4755894, 1575022290, 870, lszh, false, 160.0},
                      Recording{"LSZH_SWR75C_leaping_positions", "onground_zurich_airport.json.gz",
                                "opensky", 4921341, 1572988353, 900, lszh, true}),
    [](const ::testing::TestParamInfo<Recording>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corv::live
