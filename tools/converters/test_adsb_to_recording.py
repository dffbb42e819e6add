"""The OpenSky conversion on a landing whose ground speed and track stay those of the air."""
import json
import os
import shutil
import tempfile
import unittest

import adsb_to_recording as converter

METRES_PER_DEG_LAT = 111195.0


def state(seconds, north_m, ground, speed, track=180.0):
    return {"icao24": "4b1805", "callsign": "SWR7 ", "timestamp": (1570000000 + seconds) * 1000,
            "latitude": 47.0 + north_m / METRES_PER_DEG_LAT, "longitude": 8.0, "altitude": None if ground else 1500.0,
            "onground": ground, "groundspeed": speed, "track": track, "vertical_rate": 0.0}


class OpenSkyGroundMotion(unittest.TestCase):
    def convert(self, states, *options):
        folder = tempfile.mkdtemp(prefix="converter-test-")
        self.addCleanup(shutil.rmtree, folder, True)
        source, out = os.path.join(folder, "states.json"), os.path.join(folder, "out.csv")
        with open(source, "w") as f:
            json.dump(states, f)
        self.assertEqual(converter.main(["adsb_to_recording.py", "opensky", source, out, *options]), 0)
        with open(out) as f:
            lines = [line.rstrip("\n").split(",") for line in f if not line.startswith("#")]
        return [dict(zip(lines[0], line)) for line in lines[1:]]

    def test_stale_or_missing_speeds_on_the_ground_come_from_the_positions(self):
        # Rolling north at 10 m/s (19.4 kt), each position reported twice, the air's 140 kt and
        # track 180 kept; then stopped, with no speed at all.
        states = [state(0, 0, False, 140.0)]
        for k in range(1, 11):
            states.append(state(k, 10.0 * (k - k % 2), True, 140.0))
        states += [state(11 + k, 100.0, True, None, None) for k in range(40)]
        rows = {int(float(row["time"])) - 1570000000: row for row in self.convert(states, "--type", "A320")}
        self.assertEqual(float(rows[0]["gs"]), 140.0, "the air's own speed stays")
        self.assertFalse({1, 3, 5, 7} & rows.keys(), "a moving aircraft's repeated position goes")
        for seconds in (2, 4, 6):
            self.assertAlmostEqual(float(rows[seconds]["gs"]), 19.4, delta=0.5, msg=rows[seconds])
            self.assertAlmostEqual(float(rows[seconds]["track"]), 0.0, delta=0.5, msg=rows[seconds])
        standing = [rows.get(seconds) for seconds in range(11, 51)]
        self.assertNotIn(None, standing, "a standing aircraft's repeated position stays")
        self.assertEqual({float(row["gs"]) for row in standing}, {0.0})
        self.assertEqual({row["type"] for row in rows.values()}, {"A320"})

    def test_a_gap_in_the_reports_does_not_stop_a_moving_aircraft(self):
        # Rolling north at 5 m/s with a speed of 0 (no movement given), then 40 s unheard.
        states = [state(k, 5.0 * k, True, 0.0, 0.0) for k in range(3)]
        states.append(state(42, 210.0, True, 0.0, 0.0))
        rows = self.convert(states)
        for row in rows[:3]:
            self.assertAlmostEqual(float(row["gs"]), 9.7, delta=0.3, msg=row)
            self.assertAlmostEqual(float(row["track"]), 0.0, delta=0.5, msg=row)

    def test_a_position_held_while_rolling_on_is_no_stop(self):
        # Rolling north at 10 m/s; its position then stays for 35 s and jumps on to where it rolled
        # (a stale position, OpenSky at Zurich), or it really stops for 35 s and creeps away.
        for stale, expected in ((True, 19.4), (False, 0.0)):
            states = [state(k, 10.0 * k, True, 19.4, 0.0) for k in range(5)]
            states += [state(k, 40.0, True, None, None) for k in range(5, 40)]
            away = (lambda k: 40.0 + 10.0 * (k - 4)) if stale else (lambda k: 40.0 + 1.0 * (k - 39))
            states += [state(k, away(k), True, None, None) for k in range(40, 45)]
            rows = {int(float(row["time"])) - 1570000000: row for row in self.convert(states)}
            with self.subTest(stale=stale):
                self.assertAlmostEqual(float(rows[4]["gs"]), expected, delta=0.5)
                self.assertEqual(bool({5, 20, 39} & rows.keys()), not stale)

    def test_a_barometric_altitude_on_the_ground_is_no_height(self):
        # OpenSky at Zurich gives some ground positions the field's pressure altitude, others none:
        # all of them are on the ground, as readsb's "ground" is.
        states = [state(k, 5.0 * k, True, 10.0, 0.0) for k in range(4)]
        for k in (1, 3):
            states[k]["altitude"] = 1400.0
        self.assertEqual([float(row["alt"]) for row in self.convert(states)], [0.0] * 4)

    def test_speeds_that_change_on_the_ground_are_kept(self):
        states = [state(k, 5.0 * k, True, 10.0 + k, 0.0) for k in range(5)]
        self.assertEqual([float(row["gs"]) for row in self.convert(states)], [10.0, 11.0, 12.0, 13.0, 14.0])


if __name__ == "__main__":
    unittest.main()
