#!/usr/bin/env python3
"""Writes the Tehran clock captions of air-quality readings from Python's zoneinfo.

    python3 air_tehran_captions.py <output.json>

Instants every 613 minutes over 2019-2024 (Iran kept summer time until
2022), plus each side of the offset changes, as [UTC text, "HH:MM" in
Asia/Tehran, Tehran civil date].
"""
import json
import sys
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

TEHRAN = ZoneInfo("Asia/Tehran")
UTC = timezone.utc


def row(t):
    local = t.astimezone(TEHRAN)
    return [t.strftime("%Y-%m-%dT%H:%M:%SZ"), local.strftime("%H:%M"), local.strftime("%Y-%m-%d")]


def main(out):
    rows = [row(datetime(2024, 1, 10, 3, 30, tzinfo=UTC))]
    t = datetime(2019, 1, 1, tzinfo=UTC)
    end = datetime(2025, 1, 1, tzinfo=UTC)
    previous = t.astimezone(TEHRAN).utcoffset()
    while t < end:
        rows.append(row(t))
        step = t + timedelta(minutes=613)
        offset = step.astimezone(TEHRAN).utcoffset()
        if offset != previous:
            # Every 5 minutes around the change.
            m = t
            while m <= step:
                rows.append(row(m))
                m += timedelta(minutes=5)
            previous = offset
        t = step
    with open(out, "w") as f:
        json.dump({"zone": "Asia/Tehran", "rows": rows}, f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1])
