#!/usr/bin/env python3
"""Writes the zone-conversion reference table from Python's zoneinfo.

    python3 zoned_times_oracle.py <output.json>

For every offset change of a few zones in 2011-2025 it records, with fold=0
(a skipped wall time takes the offset in force before the change; a repeated
one its first reading):
  - wall times around the change -> UTC instant,
  - instants around the change -> wall clock and civil day.
"""
import json
import sys
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

ZONES = ["Asia/Tehran", "America/New_York", "Europe/London", "Europe/Dublin",
         "Australia/Lord_Howe", "America/Santiago", "Pacific/Apia", "Asia/Kolkata"]
UTC = timezone.utc


def transitions(zone, start, end):
    step = timedelta(minutes=30)
    t = start
    previous = t.astimezone(zone).utcoffset()
    while t < end:
        nxt = t + step
        offset = nxt.astimezone(zone).utcoffset()
        if offset != previous:
            lo, hi = t, nxt  # find the exact minute
            while hi - lo > timedelta(minutes=1):
                mid = lo + (hi - lo) / 2
                mid = mid.replace(second=0, microsecond=0)
                if mid.astimezone(zone).utcoffset() == previous:
                    lo = mid
                else:
                    hi = mid
            yield hi, previous, offset
            previous = offset
        t = nxt


def iso(dt):
    return dt.astimezone(UTC).strftime("%Y-%m-%dT%H:%M:%S.%fZ")


def main():
    out = {"toUtc": [], "local": []}
    for name in ZONES:
        zone = ZoneInfo(name)
        for at, before, after in transitions(zone, datetime(2011, 1, 1, tzinfo=UTC), datetime(2026, 1, 1, tzinfo=UTC)):
            wall_change = (at + before).replace(tzinfo=None)
            for delta in (-1, 0, 30, 59, 60, 61):
                wall = wall_change + timedelta(minutes=delta)
                local = wall.replace(tzinfo=zone, fold=0)
                out["toUtc"].append([name, wall.strftime("%Y-%m-%d"), wall.hour, wall.minute, iso(local)])
            for delta in (-1, 0):
                instant = at + timedelta(seconds=delta)
                local = instant.astimezone(zone)
                out["local"].append([name, iso(instant), local.strftime("%Y-%m-%dT%H:%M:%S"),
                                     int(local.utcoffset().total_seconds()), local.isoweekday()])
    with open(sys.argv[1], "w") as f:
        f.write("{\n")
        for i, key in enumerate(("toUtc", "local")):
            f.write(f' "{key}": [\n')
            f.write(",\n".join("  " + json.dumps(row) for row in out[key]))
            f.write("\n ]" + ("," if i == 0 else "") + "\n")
        f.write("}\n")


if __name__ == "__main__":
    main()
