#!/usr/bin/env python3
"""Turns ADS-B recordings of common formats into rt-feed recordings (see tools/rt-feed/RECORDING.md).

    adsb_to_recording.py readsb  trace_full.json   out.csv
    adsb_to_recording.py fr24    playback.json     out.csv
    adsb_to_recording.py opensky states.json[.gz]  out.csv   (JSON list or CSV)

    --type ICAO   the aircraft type of reports that name none (OpenSky state vectors never do;
                  RealTraffic always sends one, and the program leaves an aircraft without it out)
"""
import argparse
import csv
import gzip
import io
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "geo"))
from earth import bearing_deg, distance_m  # noqa: E402  (found through the path above)

HEADER = ["time", "hexid", "lat", "lon", "alt", "vs", "track", "gs", "callsign", "type", "registration",
          "origin", "destination", "category", "ground"]


def open_text(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return data.decode("utf-8")


def number(value, default=""):
    return default if value is None or value == "" else value


def from_readsb(text):
    doc = json.loads(text)
    hexid = int(doc["icao"], 16)
    callsign = ""
    for row in doc.get("trace", []):
        seconds, lat, lon, alt, gs, track = row[0], row[1], row[2], row[3], row[4], row[5]
        rate = row[7] if len(row) > 7 else None
        details = row[8] if len(row) > 8 else None
        if isinstance(details, dict) and details.get("flight"):
            callsign = details["flight"].strip()
        ground = alt == "ground"
        yield [f"{doc['timestamp'] + seconds:.2f}", hexid, lat, lon, 0 if ground else alt, number(rate, 0),
               number(track, 0), number(gs, 0), callsign, doc.get("t", ""), doc.get("r", ""), "", "", "",
               1 if ground else 0]


def from_fr24(text):
    flight = json.loads(text)["result"]["response"]["data"]["flight"]
    aircraft = flight.get("aircraft") or {}
    ident = aircraft.get("identification") or {}
    hexid = int(ident.get("modes") or "0", 16)
    airports = flight.get("airport") or {}
    iata = lambda which: (((airports.get(which) or {}).get("code") or {}).get("iata") or "")
    callsign = (flight.get("identification") or {}).get("callsign") or ""
    for point in sorted(flight.get("track") or [], key=lambda p: p["timestamp"]):
        altitude = point["altitude"]["feet"]
        yield [point["timestamp"], hexid, point["latitude"], point["longitude"], altitude,
               point["verticalSpeed"]["fpm"], point["heading"], point["speed"]["kts"], callsign,
               (aircraft.get("model") or {}).get("code", ""), ident.get("registration", ""),
               iata("origin"), iata("destination"), "", 1 if altitude == 0 else 0]


SPEED_SPAN_SECONDS = 3.0
STANDING_KNOTS = 1.0
UNHEARD_SECONDS = 120.0
ROLLING_KNOTS = 5.0


def mend_ground_motion(rows):
    """OpenSky often has no speed and track on the ground, or keeps repeating the last ones from
    the air (a landing that rolls at 104 kt for ten minutes): there they are taken from the
    positions, from where the current one was first reported to the next different one at least
    3 s and at most 30 s later (standing still when there is none), or the first after a silence
    of up to 2 minutes. Positions there often repeat for a second or two and jitter by metres,
    so the time runs from the first report of a position, not from this row, over a few seconds.
    A speed of 0 while the positions move is no speed either."""
    last_given = {}
    since = {}  # hexid: (lat, lon, time the position was first reported)
    for i, row in enumerate(rows):
        hexid, stamp, lat, lon = row[1], float(row[0]), float(row[2]), float(row[3])
        first = since.get(hexid)
        if first is None or distance_m(lat, lon, first[0], first[1]) > 1.0:
            first = since[hexid] = (lat, lon, stamp)
        given = (row[7], row[6])
        stale = given == last_given.get(hexid)
        last_given[hexid] = given
        if row[14] != 1 or (given[0] not in ("", None) and float(given[0]) != 0.0 and not stale):
            continue
        speed, track = 0.0, None
        seen_at = (lat, lon, stamp)  # the position the later rows are at, first reported when they are
        heard = stamp  # an aircraft unheard for a while is not standing: its next report tells
        for later in rows[i + 1:]:
            if float(later[0]) - stamp > UNHEARD_SECONDS:
                break
            if later[1] != hexid:
                continue
            if float(later[0]) - stamp > 30.0 and float(later[0]) - heard <= 30.0:
                break
            heard = float(later[0])
            if distance_m(seen_at[0], seen_at[1], float(later[2]), float(later[3])) <= 1.0:
                continue
            seen_at = (float(later[2]), float(later[3]), float(later[0]))
            if float(later[0]) - first[2] >= SPEED_SPAN_SECONDS:
                break
        # Fewer than 3 s of positions before a silence still tell the way it goes.
        if seen_at[:2] != (lat, lon) and seen_at[2] > first[2]:
            metres = distance_m(lat, lon, seen_at[0], seen_at[1])
            speed = metres / (seen_at[2] - first[2]) * 3600.0 / 1852.0
            track = bearing_deg(lat, lon, seen_at[0], seen_at[1])
        row[7] = f"{speed:.1f}"
        row[6] = f"{track:.1f}" if track is not None else number(row[6], 0)


def from_opensky(text):
    stripped = text.lstrip()
    rows = json.loads(text) if stripped.startswith("[") else list(csv.DictReader(io.StringIO(text)))
    seen = set()
    converted = []
    for row in sorted(rows, key=lambda r: float(r["timestamp"])):
        key = (row["icao24"], row["timestamp"])
        if key in seen:  # recorders repeat rows
            continue
        seen.add(key)
        stamp = float(row["timestamp"])
        if stamp > 1e11:  # milliseconds
            stamp /= 1000.0
        ground = str(row.get("onground")).lower() in ("true", "1")
        converted.append([f"{stamp:.2f}", int(row["icao24"], 16), row["latitude"], row["longitude"],
                          0 if ground else number(row.get("altitude"), 0), number(row.get("vertical_rate"), 0),
                          row.get("track"), row.get("groundspeed"), (row.get("callsign") or "").strip(), "", "", "", "", "",
                          1 if ground else 0])
    mend_ground_motion(converted)
    for row in converted:
        row[6], row[7] = number(row[6], 0), number(row[7], 0)
    return without_repeated_positions(converted)


def without_repeated_positions(rows):
    """A state vector carries the last position heard, so a moving aircraft whose position
    messages were missed stays in one place, for up to tens of seconds, and then jumps: such a
    repeat tells nothing new and goes. Only an aircraft standing still is still there; one that
    rolled on into the place and leaves it as fast as it came (at least half that speed, over the
    whole time it seemed to stand) never stood, however long its position stayed."""
    by_aircraft = {}
    for index, row in enumerate(rows):
        by_aircraft.setdefault(row[1], []).append(index)
    dropped = set()
    for indices in by_aircraft.values():
        run_start = 0
        for k in range(1, len(indices) + 1):
            if k < len(indices) and (rows[indices[k]][2], rows[indices[k]][3]) == \
                    (rows[indices[run_start]][2], rows[indices[run_start]][3]):
                continue
            run = [rows[i] for i in indices[run_start:k]]
            if k < len(indices) and run_start > 0 and rolled_through(rows[indices[run_start - 1]], run,
                                                                     rows[indices[k]]):
                dropped.update(indices[run_start + 1:k])
            else:
                dropped.update(i for i, row in zip(indices[run_start + 1:k], run[1:])
                               if not (row[14] == 1 and float(row[7]) < STANDING_KNOTS))
            run_start = k
    return [row for index, row in enumerate(rows) if index not in dropped]


def rolled_through(before, run, after):
    """True when a run of one position between two others was a moving aircraft heard no more;
    the run's first row then takes the speed and track of the way on."""
    came = float(before[7])
    seconds = float(after[0]) - float(run[0][0])
    if came < ROLLING_KNOTS or seconds <= 0 or len(run) < 2:
        return False
    lat, lon = float(run[0][2]), float(run[0][3])
    metres = distance_m(lat, lon, float(after[2]), float(after[3]))
    knots = metres / seconds * 3600.0 / 1852.0
    if knots < came / 2.0:
        return False
    run[0][7] = f"{knots:.1f}"
    run[0][6] = f"{bearing_deg(lat, lon, float(after[2]), float(after[3])):.1f}"
    return True


def main(argv):
    parser = argparse.ArgumentParser(usage=__doc__.strip())
    parser.add_argument("format", choices=("readsb", "fr24", "opensky"))
    parser.add_argument("source")
    parser.add_argument("destination")
    parser.add_argument("--type", default="")
    args = parser.parse_args(argv[1:])
    convert = {"readsb": from_readsb, "fr24": from_fr24, "opensky": from_opensky}[args.format]
    rows = list(convert(open_text(args.source)))
    type_column = HEADER.index("type")
    for row in rows:
        row[type_column] = row[type_column] or args.type
    with open(args.destination, "w", newline="") as out:
        out.write(f"# converted from {args.format}: {args.source.split('/')[-1]}\n")
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(HEADER)
        writer.writerows(rows)
    print(f"{len(rows)} reports written to {args.destination}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
