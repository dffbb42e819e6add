"""The comparison's measures on small made-up tracks: a straight taxi and a straight climb."""
import json
import math
import os
import shutil
import tempfile
import unittest

import fidelity

DELAY = 30.0
START = 1700000000.0
LAT0, LON0 = 47.45, 8.55
METRES_PER_DEG_LAT = fidelity.EARTH_RADIUS_M * math.pi / 180.0
TRACK_HEADER = ("time,object,atc_id,title,latitude,longitude,altitude_ft,pitch_deg,bank_deg,"
                "heading_deg,on_ground\n")


def truth_rows(ground, seconds=120, step=5, stalling=False):
    """One aircraft going due north at 10 m/s (about 19 kt), climbing 600 ft/min when in the air;
    `stalling`: its position is heard only every other report, so it stands for 5 s and leaps 100 m."""
    rows = []
    for t in range(0, seconds + 1, step):
        heard = t - t % (2 * step) if stalling else t
        lat = LAT0 + 10.0 * heard / METRES_PER_DEG_LAT
        alt = 0 if ground else 2000 + 10 * t
        rows.append(f"{START + t:.2f},11259375,{lat:.7f},{LON0},{alt},{0 if ground else 600},0,19,"
                    f"SWR12,A320,HB-JLT,,,A3,{1 if ground else 0}")
    return rows


def truth_at(t, ground):
    """Where the truth is at simulator time t, the delay taken off."""
    real = t - DELAY - START
    return LAT0 + 10.0 * real / METRES_PER_DEG_LAT, (0.0 if ground else 2000.0 + 10.0 * real)


class Fixture(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="fidelity-test-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def compare(self, ground, points, atc_id="HB-JLT", stalling=False, stands=None):
        """points: (time, lat, lon, alt, heading) of object 100, on the ground or not; stands:
        (name, lat, lon, heading, radius) of the airport's stand file; the summary."""
        recording = self.write("truth.csv", "time,hexid,lat,lon,alt,vs,track,gs,callsign,type,registration,"
                               "origin,destination,category,ground\n" +
                               "\n".join(truth_rows(ground, stalling=stalling)) + "\n")
        lines = [f"{t:.3f},100,{atc_id},Test A320,{lat:.7f},{lon:.7f},{alt:.1f},0.00,0.00,{heading:.2f},"
                 f"{1 if ground else 0}" for t, lat, lon, alt, heading in points]
        tracks = self.write("tracks.csv", TRACK_HEADER + "\n".join(lines) + "\n")
        out = os.path.join(self.folder, "out")
        stands_path = None
        if stands is not None:
            stands_path = self.write("stands.xml", "<root><parkpositions>" + "".join(
                f'<parkpos id="{name}" latitude="{lat:.7f}" longitude="{lon:.7f}" heading="{heading}" '
                f'radius="{radius}"/>' for name, lat, lon, heading, radius in stands) + "</parkpositions></root>")
        fidelity.compare(recording, tracks, out, delay=DELAY, echo=False, stands_path=stands_path)
        with open(os.path.join(out, "summary.json")) as f:
            return json.load(f)

    def on_truth(self, ground, east_m=0.0, heading=0.0, every=0.5):
        """The track on the delayed truth (moved east by east_m), every `every` seconds."""
        points = []
        t = START + DELAY + 10.0
        while t <= START + DELAY + 100.0:
            lat, alt = truth_at(t, ground)
            lon = LON0 + east_m / (METRES_PER_DEG_LAT * math.cos(math.radians(lat)))
            points.append((t, lat, lon, alt, heading))
            t += every
        return points


class CompareTest(Fixture):
    def test_position_error_is_the_distance_from_the_delayed_truth(self):
        for ground in (True, False):
            for east_m in (0.0, 100.0):
                with self.subTest(ground=ground, east_m=east_m):
                    summary = self.compare(ground, self.on_truth(ground, east_m))
                    phase = summary["aircraft"][0]["ground" if ground else "air"]
                    for which in ("median", "p95", "max"):
                        self.assertAlmostEqual(phase["position_error_m"][which], east_m, delta=0.05)
                    # Matching the truth's climb and speed: no vertical speed difference, no jump,
                    # only the truth's own steps.
                    vertical_speed_diff = phase["vertical_speed_diff_fpm"]["p95"]
                    if ground:  # reports on the ground carry no altitude to compare with
                        self.assertIsNone(vertical_speed_diff)
                    else:
                        self.assertAlmostEqual(vertical_speed_diff, 0.0, delta=1.0)
                    self.assertAlmostEqual(phase["largest_jump_m"], 0.0, delta=0.05)
                    self.assertAlmostEqual(phase["largest_step_m"], 5.0, delta=0.05)

    def test_a_track_without_the_delay_is_off_by_the_distance_covered(self):
        points = [(t - DELAY, lat, lon, alt, h) for t, lat, lon, alt, h in self.on_truth(False)]
        summary = self.compare(False, points)
        self.assertAlmostEqual(summary["aircraft"][0]["air"]["position_error_m"]["median"], 300.0, delta=0.5)

    def test_the_largest_jump_and_the_fastest_turn_are_found(self):
        points = self.on_truth(False)
        t, lat, lon, alt, _ = points[40]
        points[40] = (t, lat + 250.0 / METRES_PER_DEG_LAT, lon, alt, 20.0)  # 250 m and 20 deg off for one update
        summary = self.compare(False, points)
        air = summary["aircraft"][0]["air"]
        self.assertAlmostEqual(air["largest_jump_m"], 250.0, delta=0.5)  # beyond its own 5 m
        self.assertAlmostEqual(air["heading_rate_dps"]["max"], 40.0, delta=0.01)
        self.assertAlmostEqual(air["position_error_m"]["max"], 250.0, delta=0.5)
        self.assertAlmostEqual(summary["aircraft"][0]["worst_jump"]["from_time"], points[39][0], delta=0.001)

    def test_a_steady_roll_is_no_jump_where_the_truth_stalls_but_a_shift_is(self):
        # The real positions stand for 5 s and leap 100 m; the object rolls on at its 5 m a step.
        for shift_m, jump_m in ((0.0, 0.0), (3.0, 3.0)):
            with self.subTest(shift_m=shift_m):
                points = self.on_truth(True)
                points[41:] = [(t, lat + shift_m / METRES_PER_DEG_LAT, lon, alt, h)
                               for t, lat, lon, alt, h in points[41:]]
                ground = self.compare(True, points, stalling=True)["aircraft"][0]["ground"]
                self.assertAlmostEqual(ground["largest_jump_m"], jump_m, delta=0.05)

    def test_a_frame_stamped_late_is_no_jump(self):
        # The frame between two steps stamped a quarter second late: the step before is short for
        # its time, the one after long for its own; together they keep the pace.
        points = self.on_truth(True)
        t, lat, lon, alt, h = points[40]
        points[40] = (t + 0.25, lat, lon, alt, h)
        ground = self.compare(True, points)["aircraft"][0]["ground"]
        self.assertAlmostEqual(ground["largest_jump_m"], 0.0, delta=0.05)

    def test_a_sideways_taxi_is_flagged_as_sliding(self):
        # Tail first along the nose line is a pushback, not a slide; 15 degrees off it is.
        for heading, sliding, pushback in ((0.0, False, False), (8.0, False, False), (90.0, True, False),
                                           (352.0, False, False), (15.0, True, False),
                                           (180.0, False, True), (165.0, True, False)):
            with self.subTest(heading=heading):
                summary = self.compare(True, self.on_truth(True, heading=heading))
                result = summary["aircraft"][0]["ground"]["sliding"]
                self.assertEqual(result["sliding"], sliding)
                self.assertGreater(result["moving_seconds"], 80.0)
                self.assertEqual(result["pushback_seconds"] > 80.0, pushback)

    def test_a_nose_keeping_with_a_speeding_up_turn_does_not_slide_but_one_lagging_does(self):
        # A quarter circle of 40 m from a standstill, the turn reaching 22 deg/s: the nose on the
        # way differs from a second's chord by half the second's turn at either end.
        radius, seconds = 40.0, 8.0
        lat0, _ = truth_at(START + DELAY, True)
        for lag, sliding in ((0.0, False), (15.0, True)):
            with self.subTest(lag=lag):
                points = []
                for frame in range(int(seconds * 30) + 1):
                    turned = math.pi / 2 * (frame / 30.0 / seconds) ** 2
                    north, east = radius * math.sin(turned), radius * (1.0 - math.cos(turned))
                    points.append((START + DELAY + frame / 30.0, lat0 + north / METRES_PER_DEG_LAT,
                                   LON0 + east / (METRES_PER_DEG_LAT * math.cos(math.radians(lat0))),
                                   0.0, math.degrees(turned) - lag))
                result = self.compare(True, points)["aircraft"][0]["ground"]["sliding"]
                self.assertEqual(result["sliding"], sliding)
                self.assertGreater(result["moving_seconds"], 5.0)

    def test_a_parked_aircraft_pointing_anywhere_does_not_slide(self):
        lat, _ = truth_at(START + DELAY, True)
        points = [(START + DELAY + t, lat, LON0, 0.0, 90.0) for t in range(0, 60)]
        result = self.compare(True, points)["aircraft"][0]["ground"]["sliding"]
        self.assertFalse(result["sliding"])
        self.assertEqual(result["moving_seconds"], 0.0)

    def test_a_long_rest_near_a_stand_is_parking_judged_by_how_far_off_the_stand(self):
        stands = [("B32", LAT0, LON0, 90.0, 24.0), ("B34", LAT0 + 1000.0 / METRES_PER_DEG_LAT, LON0, 90.0, 24.0)]
        cases = [
            # (metres north of B32, seconds at rest, heading; rests found as (stand, m off, nose off))
            (1.0, 40, 92.0, [("B32", 1.0, 2.0)]),
            (10.0, 40, 90.0, [("B32", 10.0, 0.0)]),  # parked, but not on the stand
            (0.0, 20, 90.0, []),  # a short stop
            (30.0, 60, 90.0, []),  # on the apron beside it, outside its radius
        ]
        for north_m, seconds, heading, expected in cases:
            with self.subTest(north_m=north_m, seconds=seconds):
                lat = LAT0 + north_m / METRES_PER_DEG_LAT
                points = [(START + DELAY + t, lat, LON0, 0.0, heading) for t in range(seconds + 1)]
                parking = self.compare(True, points, stands=stands)["aircraft"][0]["parking"]
                found = [(r["stand"], round(r["off_m"], 1), round(r["heading_off_deg"], 1)) for r in parking["at"]]
                self.assertEqual(found, expected)
                self.assertEqual(parking["on_the_stand"], sum(off <= 2.0 for _, off, _ in expected))

    def test_pairs_by_registration_or_callsign_and_names_the_unpaired(self):
        for atc_id, paired in (("HB-JLT", True), ("hbjlt", True), ("SWR12", True), ("D-AIZZ", False)):
            with self.subTest(atc_id=atc_id):
                summary = self.compare(False, self.on_truth(False), atc_id=atc_id)
                self.assertEqual(len(summary["aircraft"]), 1 if paired else 0)
                self.assertEqual(len(summary["unpaired_objects"]), 0 if paired else 1)
                self.assertEqual(summary["verdict"], "compared" if paired else "no AI object paired")

    def test_no_ai_objects_is_said_plainly(self):
        summary = self.compare(False, [])
        self.assertEqual(summary["verdict"], "no AI objects")
        with open(os.path.join(self.folder, "out", "summary.txt")) as f:
            self.assertIn("NO AI OBJECTS", f.read())

    def test_each_paired_aircraft_gets_its_picture(self):
        summary = self.compare(False, self.on_truth(False, 100.0))
        with open(os.path.join(self.folder, "out", summary["aircraft"][0]["picture"])) as f:
            picture = f.read()
        self.assertTrue(picture.startswith("<svg"))
        self.assertEqual(picture.count("<polyline"), 4)  # truth and track, on the map and the profile


class GroundElevation(unittest.TestCase):
    @staticmethod
    def plane(reports):
        aircraft = fidelity.Aircraft(1)
        aircraft.reports = [fidelity.Report(START + t, LAT0, LON0, alt, ground) for t, alt, ground in reports]
        return aircraft

    def test_the_field_lies_just_below_the_reports_around_a_touchdown(self):
        cases = [
            # (reports (seconds, altitude, on the ground), ground elevation)
            ([(0, 900, False), (60, 200, False), (80, 175, False), (95, 0, True)], 150.0),
            # a climb-out far from any ground report: no field seen, kept well below the traffic
            ([(0, 3000, False), (60, 2500, False)], 2400.0),
            # the touchdown's neighbourhood counts, not the aircraft's lowest report long before
            ([(0, 120, False), (200, 400, False), (220, 0, True)], 375.0),
        ]
        for reports, expected in cases:
            with self.subTest(reports=reports):
                self.assertEqual(fidelity.ground_elevation([self.plane(reports)], START, START + 300), expected)


class Truth(unittest.TestCase):
    def test_between_two_reports_on_the_ground_the_speed_changes_evenly(self):
        # 1300 m east in 28 s, from 132 to 44 kt: braking evenly on the ground, it covers 1540 of
        # its 2464 knot-seconds in the first 14 s; in the air the pace is steady, and where the
        # later speed is an unknown reported as 0.
        metres, seconds = 1300.0, 28.0
        for ground, last_kt, halfway_m in ((True, 44.0, metres * 1540 / 2464), (False, 44.0, metres / 2),
                                           (True, 0.0, metres / 2)):
            with self.subTest(ground=ground, last_kt=last_kt):
                plane = fidelity.Aircraft(1)
                east = metres / (METRES_PER_DEG_LAT * math.cos(math.radians(LAT0)))
                plane.reports = [fidelity.Report(START, LAT0, LON0, 0.0, ground, 90.0, 132.0),
                                 fidelity.Report(START + seconds, LAT0, LON0 + east, 0.0, ground, 90.0, last_kt)]
                lat, lon, _, _ = plane.at(START + seconds / 2)
                self.assertAlmostEqual(fidelity.distance_m(LAT0, LON0, lat, lon), halfway_m, delta=1.0)

    def test_it_is_not_guessed_across_a_gap_the_program_could_not_see_beyond(self):
        # On the ground beyond the 30 s delay, in the air beyond two minutes.
        for ground, gap, known in ((True, 30.0, True), (True, 40.0, False), (False, 100.0, True),
                                   (False, 130.0, False)):
            with self.subTest(ground=ground, gap=gap):
                plane = fidelity.Aircraft(1)
                plane.reports = [fidelity.Report(START, LAT0, LON0, 0.0, ground, 0.0, 10.0),
                                 fidelity.Report(START + gap, LAT0 + 0.001, LON0, 0.0, ground, 0.0, 10.0)]
                self.assertEqual(plane.at(START + gap / 2) is not None, known)


    def test_a_lone_report_in_the_air_is_dropped_and_no_altitude_is_known_from_the_ground(self):
        # Taxiing for 10 s with a report at 34000 ft among them, then climbing from 1500 ft.
        rows = [(t, 0.0, True) for t in range(10) if t != 5] + [(5, 34000.0, False)] + \
               [(t, 1500.0 + 60.0 * (t - 10), False) for t in (10, 11, 12)]
        folder = tempfile.mkdtemp(prefix="fidelity-test-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        path = os.path.join(folder, "truth.csv")
        with open(path, "w") as f:
            f.write("time,hexid,lat,lon,alt,vs,track,gs,callsign,type,registration,origin,destination,"
                    "category,ground\n")
            f.writelines(f"{START + t:.2f},1,{LAT0 + t * 1e-5:.7f},{LON0},{alt},0,0,20,SWR12,A320,,,,,"
                         f"{1 if ground else 0}\n" for t, alt, ground in rows)
        plane, = fidelity.read_recording(path)
        self.assertTrue(plane.at(START + 5.0)[3])
        self.assertIsNone(plane.at(START + 9.5)[2])
        self.assertAlmostEqual(plane.at(START + 11.5)[2], 1590.0)


class UserSpot(unittest.TestCase):
    def test_the_user_waits_away_from_where_the_aircraft_go(self):
        def rolling(east_m):
            """An aircraft rolling north along a line east_m east of the reference point."""
            plane = fidelity.Aircraft(1)
            lon = LON0 + east_m / (METRES_PER_DEG_LAT * math.cos(math.radians(LAT0)))
            plane.reports = [fidelity.Report(START + t, LAT0 + (10.0 * t - 600.0) / METRES_PER_DEG_LAT, lon,
                                             0.0, True, 0.0, 19.0) for t in range(0, 121, 2)]
            return plane

        for east_m, moved in ((20.0, True), (400.0, False)):
            with self.subTest(east_m=east_m):
                lat, lon = fidelity.user_spot([rolling(east_m)], START, START + 120, LAT0, LON0, 0.0)
                away = fidelity.distance_m(lat, lon, LAT0, LON0)
                self.assertEqual(away > 0.0, moved)
                self.assertGreaterEqual(min(fidelity.distance_m(lat, lon, r.lat, r.lon)
                                            for r in rolling(east_m).reports), 300.0)
                self.assertLessEqual(away, 1000.5)


class RecordedStands(unittest.TestCase):
    @staticmethod
    def plane(reports):
        """reports: (seconds, metres north of LAT0, ground speed, track)."""
        aircraft = fidelity.Aircraft(1)
        aircraft.reports = [fidelity.Report(START + t, LAT0 + north_m / METRES_PER_DEG_LAT, LON0, 0.0, True, track, gs)
                            for t, north_m, gs, track in reports]
        return aircraft

    def test_a_stand_is_where_an_aircraft_stood_half_a_minute(self):
        stop_and_go = [(0, 0, 0, 177), (20, 0, 0, 177), (40, 0, 0, 177), (45, 10, 8, 0)]
        cases = [
            # (reports of each aircraft, stands found as (metres north, heading))
            ([stop_and_go], [(0, 177)]),
            ([stop_and_go[1:]], []),  # 25 s at a holding point is no stand
            ([[(0, 0, 0, 90), (300, 30, 2, 0)]], [(0, 90)]),  # one report, then none until it moved
            ([[(0, 0, 12, 90), (300, 500, 12, 90)]], []),  # taxiing with a gap in the reports
            ([stop_and_go, [(0, 20, 0, 95), (60, 20, 0, 95)]], [(0, 177)]),  # 20 m apart: one stand
            ([[(0, 0, 0, 90), (60, 0, 0, 90), (80, 200, 10, 0), (200, 500, 0, 180), (240, 500, 0, 180)]],
             [(0, 90), (500, 180)]),
        ]
        for reports, expected in cases:
            with self.subTest(reports=reports):
                stands = fidelity.recorded_stands([self.plane(each) for each in reports], START, START + 600)
                found = [(round((lat - LAT0) * METRES_PER_DEG_LAT), heading) for lat, _, heading in stands]
                self.assertEqual(found, expected)

    def test_where_no_aircraft_stood_the_user_has_the_one_stand(self):
        taxiing = self.plane([(0, 0, 12, 0), (60, 370, 12, 0)])
        self.assertEqual(fidelity.run_stands([taxiing], START, START + 600, 47.0, 8.0), [(47.0, 8.0, 0.0)])

    def test_the_stand_file_lists_them_for_the_program(self):
        folder = tempfile.mkdtemp(prefix="fidelity-test-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "airports", "my_thirdparty", "LTFM.xml")
        fidelity.write_airport_file(path, "LTFM", 312.4, [(41.2755, 28.748, 177.0)])
        root = fidelity.ET.parse(path).getroot()
        parameters = {p.get("name"): p.get("value") for p in root.iter("parameter")}
        self.assertEqual((parameters["icao"], parameters["altitude"], parameters["num_parkpos"]), ("LTFM", "312", "1"))
        stand = next(root.iter("parkpos"))
        self.assertEqual((stand.get("latitude"), stand.get("longitude"), stand.get("heading")),
                         ("41.275500", "28.748000", "177.0"))


if __name__ == "__main__":
    unittest.main()
