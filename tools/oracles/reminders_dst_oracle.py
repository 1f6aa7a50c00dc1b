#!/usr/bin/env python3
"""Writes the alert instants of personal events around clock changes, from
Python's zoneinfo.

    python3 reminders_dst_oracle.py <output.json>
    python3 reminders_dst_oracle.py --check <committed.json>

For every offset change of Europe/Berlin (2011-2025) and Asia/Tehran (until
it stopped changing its clocks in 2022) it records wall times around the
change on that day. A wall time skipped by a forward change is read with the
offset in force before it, one repeated by a backward change as its first
reading (fold=0).
"""
import json
import sys
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

ZONES = [("Europe/Berlin", 2011, 2026), ("Asia/Tehran", 2011, 2023)]
UTC = timezone.utc


def transitions(zone, start, end):
    step = timedelta(minutes=30)
    t = start
    previous = t.astimezone(zone).utcoffset()
    while t < end:
        nxt = t + step
        offset = nxt.astimezone(zone).utcoffset()
        if offset != previous:
            lo, hi = t, nxt
            while hi - lo > timedelta(minutes=1):
                mid = (lo + (hi - lo) / 2).replace(second=0, microsecond=0)
                if mid.astimezone(zone).utcoffset() == previous:
                    lo = mid
                else:
                    hi = mid
            yield hi, previous
            previous = offset
        t = nxt


def table():
    cases = []
    for name, first, last in ZONES:
        zone = ZoneInfo(name)
        start = datetime(first, 1, 1, tzinfo=UTC)
        end = datetime(last, 1, 1, tzinfo=UTC)
        for at, before in transitions(zone, start, end):
            wall_change = (at + before).replace(tzinfo=None)
            for delta in (-1, 0, 1, 30, 59, 60, 61, 90):
                wall = wall_change + timedelta(minutes=delta)
                if wall.date() != wall_change.date():
                    continue
                local = wall.replace(tzinfo=zone, fold=0)
                cases.append([name, wall.strftime("%Y-%m-%d"), wall.hour, wall.minute,
                              local.astimezone(UTC).strftime("%Y-%m-%dT%H:%M:%S.000Z")])
    return {"alerts": cases}


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], encoding="utf-8") as f:
            committed = json.load(f)
        if committed != table():
            print("the committed table differs from zoneinfo's answers")
            sys.exit(1)
        print("reminder alerts at clock changes: table matches zoneinfo")
        return
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        json.dump(table(), f, indent=None, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()
