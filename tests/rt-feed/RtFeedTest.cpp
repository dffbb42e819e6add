/*
 * Checks the feed's parts one by one: decoding position lines, laying out datagrams, the synthetic
 * traffic without an airport layout, and recordings. Where two parts belong together the output of
 * one is fed to the other, so a position line goes through qs121Line and decodeQs121, and a report
 * goes from trafficDatagram through reportOfDatagram and a file back into a state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "PositionClient.hpp"
#include "Recording.hpp"
#include "SyntheticTraffic.hpp"
#include "TrafficDatagram.hpp"
#include "common/CommaCells.hpp"
#include "common/GreatCircle.hpp"
#include "realtraffic/PositionLines.hpp"
#include "support/TempFolder.hpp"

namespace corv::rtfeed {
namespace {

TEST(RtFeed, DecodesThePositionLinesTheProgramSends) {
    const realtraffic::PositionSample sent{-0.05, 0.1, 1.5, 3500.0, 140.0, 52.3086, -4.7639};
    std::string line = realtraffic::qs121Line(sent);
    line.resize(line.size() - 2);  // the line end
    const auto decoded = decodeQs121(line);
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(decoded->latitude, 52.3086, 1e-4);
    EXPECT_NEAR(decoded->longitude, -4.7639, 1e-4);
    EXPECT_NEAR(decoded->altitude, 3500.0, 1e-9);
    EXPECT_NEAR(decoded->groundSpeed, 140.0, 1e-9);
    // The sample holds -0.05 radians. Times 180 / pi that is -2.8648 degrees, and the decoder
    // turns the sign.
    EXPECT_NEAR(decoded->pitch, 2.8648, 1e-3);  // nose up is positive here
    // A line with too few values and a line with another prefix both give an empty result.
    EXPECT_FALSE(decodeQs121("Qs121=1;2;3"));
    EXPECT_FALSE(decodeQs121("Qs123=1"));
}

// The receiver finds fields by position alone, so the test pins cell numbers as well as the total
// of 42.
TEST(RtFeed, DatagramsCarryEveryFieldInItsPlace) {
    TrafficState state;
    state.hexid = 4000001;
    state.latitude = 52.1;
    state.longitude = 4.5;
    state.altitude = 3000;
    state.callsign = "KLM1234";
    state.type = "B738";
    state.registration = "PH-BXA";
    state.origin = "LHR";
    const auto parts = common::commaCells(trafficDatagram(state, 1796871696.4));
    ASSERT_EQ(parts.size(), 42u);
    EXPECT_EQ(parts[0], "RTTFC");
    EXPECT_EQ(parts[1], "4000001");
    EXPECT_EQ(parts[9], "KLM1234");
    EXPECT_EQ(parts[10], "B738");
    EXPECT_EQ(parts[12], "LHR");
    // The destination was not set above, and the cell still holds the text "null" instead of being
    // blank.
    EXPECT_EQ(parts[13], "null");
    EXPECT_EQ(parts[14], "1796871696.4");
    EXPECT_EQ(parts[17], "adsb_icao");
    EXPECT_EQ(parts[28], "A3");
    // With true the pressure is sent in hundredths of an inch of mercury: 1013.2 hPa is 29.92
    // inches, hence 2992. With false it stays in hPa. The comma in the searched text makes sure
    // that the number ends there.
    EXPECT_NE(weatherDatagram(1013.2, true).find("\"QNH\": 2992,"), std::string::npos);
    EXPECT_NE(weatherDatagram(1013.2, false).find("\"QNH\": 1013.2,"), std::string::npos);
}

TEST(RtFeed, SyntheticTrafficStaysAroundTheAirportAndLands) {
    const common::GeoPoint airport{47.4647, 8.5492};
    SyntheticTraffic traffic(airport.latitude, airport.longitude, 1416.0, 7);
    std::set<std::uint32_t> hexids;
    bool sawDescent = false;
    bool sawGround = false;
    for (double seconds = 0; seconds < 1800; seconds += 10) {
        for (const TrafficState& state : traffic.at(seconds)) {
            hexids.insert(state.hexid);
            EXPECT_GT(state.hexid, 10000u);
            EXPECT_LT(common::distanceNm(airport, {state.latitude, state.longitude}), 60.0)
                << state.callsign;
            // The small margin allows for rounding in an aircraft that sits at the airport's
            // elevation.
            EXPECT_GE(state.altitude, 1416.0 - 1e-6);
            EXPECT_FALSE(state.callsign.empty());
            EXPECT_LE(state.type.size(), 4u);
            sawDescent = sawDescent || state.verticalRate < 0;
            sawGround = sawGround || (state.onGround && state.groundSpeed > 0);
        }
    }
    EXPECT_TRUE(sawDescent);
    EXPECT_TRUE(sawGround);
    EXPECT_GT(hexids.size(), 20u);  // aircraft come and go
}

TEST(RtFeed, TaxiingTrafficTurnsRoundOnACurveNotOnTheSpot) {
    // The aircraft that taxi round a racetrack at the airport (12 kt): second by second the track
    // swings a little at most, and the aircraft moves the way its track says.
    SyntheticTraffic traffic(47.4647, 8.5492, 1416.0, 7);
    std::map<std::uint32_t, TrafficState> before;
    int taxiSeconds = 0;
    for (double seconds = 0; seconds < 600; seconds += 1) {
        // Holds this second's aircraft only. One that is missing for a second drops out, so a
        // comparison never spans more than one step.
        std::map<std::uint32_t, TrafficState> now;
        for (const TrafficState& state : traffic.at(seconds)) {
            now[state.hexid] = state;
            const auto previous = before.find(state.hexid);
            // The exact speed of 12.0 picks out the racetrack aircraft; ground traffic at other
            // speeds is not judged here.
            if (!state.onGround || state.groundSpeed != 12.0 || previous == before.end()) continue;
            ++taxiSeconds;
            const common::GeoPoint from{previous->second.latitude, previous->second.longitude};
            const double moved = common::initialBearing(from, {state.latitude, state.longitude}) *
                                 180.0 / std::numbers::pi;
            // 12 kt is about 6 m a second, so 20 degrees in one step is a turn of about 18 m
            // radius, while a turn on the spot would show up as a large jump. The remainder makes
            // a change from 355 to 5 count as 10.
            EXPECT_LT(std::fabs(std::remainder(state.track - previous->second.track, 360.0)), 20.0)
                << state.callsign << " at " << seconds;
            // The bearing between two positions is that of the chord, which trails the track in a
            // curve, so some difference is normal.
            EXPECT_LT(std::fabs(std::remainder(moved - state.track, 360.0)), 20.0)
                << state.callsign << " at " << seconds;
        }
        before = std::move(now);
    }
    // Summed over the aircraft; it proves that the checks above had something to judge.
    EXPECT_GT(taxiSeconds, 500);
}

TEST(RtFeed, RecordingsReadBackWhatWasRecordedAndRefuseDamage) {
    TrafficState state;
    state.hexid = 4921601;
    state.latitude = 47.451588;
    state.longitude = 8.558041;
    state.altitude = 2500;
    state.callsign = "EDW24";
    state.type = "A343";
    state.registration = "HB-JMF";
    state.origin = "ZRH";
    // A datagram as broadcast, recorded, and read back.
    const auto recorded = reportOfDatagram(trafficDatagram(state, 1712400187.5));
    ASSERT_TRUE(recorded);
    test::TempFolder folder;
    {
        // The inner block closes the stream, so the whole file is written before readRecording
        // opens it.
        std::ofstream out(folder / "rec.csv");
        out << "# a comment\n";
        writeRecordingHeader(out);
        writeRecordedReport(out, *recorded);
        // Written after the later report on purpose: the reader has to sort by time, which the
        // check of read[0] shows.
        RecordedReport earlier = *recorded;
        earlier.time -= 10;
        writeRecordedReport(out, earlier);
    }
    const std::vector<RecordedReport> read = readRecording((folder / "rec.csv").string());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_DOUBLE_EQ(read[0].time, 1712400177.5);  // in time order
    EXPECT_EQ(read[1].state.hexid, 4921601u);
    EXPECT_EQ(read[1].state.callsign, "EDW24");
    EXPECT_EQ(read[1].state.origin, "ZRH");
    EXPECT_EQ(read[1].state.destination, "null");
    // 47.451588 travels as 47.45159, which is 0.000002 off and within the tolerance.
    EXPECT_NEAR(read[1].state.latitude, 47.451588, 1e-5);  // datagrams carry five decimals

    EXPECT_FALSE(reportOfDatagram("RTTFC,1,2,3"));
    // The row has its full fifteen cells and the hexid is the one that is not a number. A damaged
    // recording raises an error instead of losing the row silently.
    test::writeFile(folder / "bad.csv",
                    "time,hexid,lat,lon,alt,vs,track,gs,callsign,type,registration,origin,"
                    "destination,category,ground\n1,abc,1,1,0,0,0,0,,,,,,,0\n");
    EXPECT_THROW(readRecording((folder / "bad.csv").string()), std::runtime_error);
}

}  // namespace
}  // namespace corv::rtfeed
