#!/usr/bin/env python3
"""Writes the local midnights that bound the days of the widget snapshot,
from Python's zoneinfo.

    python3 widget_midnights_oracle.py <output.json>
    python3 widget_midnights_oracle.py --check <committed.json>

For each zone and civil date it records the instant of that date's 00:00 and
of the next date's 00:00, in milliseconds. A midnight skipped by a forward
change (Asia/Tehran until 2022, America/Santiago, America/Havana) is read
with the offset in force before it (fold=0), as the snapshot reads it.
"""
import json
import sys
from datetime import date, datetime, timedelta
from zoneinfo import ZoneInfo

CASES = [
    ("Asia/Tehran", "2025-03-10"),
    ("Asia/Tehran", "2021-03-21"),  # the next midnight does not exist
    ("Asia/Tehran", "2021-03-22"),  # this midnight does not exist
    ("Asia/Tehran", "2021-09-21"),  # midnight repeats
    ("America/New_York", "2025-03-09"),
    ("America/New_York", "2025-11-02"),
    ("America/Santiago", "2024-09-07"),
    ("America/Santiago", "2024-09-08"),  # this midnight does not exist
    ("America/Havana", "2025-03-09"),
    ("Europe/Berlin", "2025-03-30"),
    ("Australia/Lord_Howe", "2025-10-05"),
    ("UTC", "2025-01-01"),
]


def midnight_ms(zone, day):
    return int(datetime(day.year, day.month, day.day, tzinfo=ZoneInfo(zone), fold=0).timestamp() * 1000)


def table():
    rows = []
    for zone, text in CASES:
        day = date.fromisoformat(text)
        rows.append({"zone": zone, "date": text, "start": midnight_ms(zone, day),
                     "end": midnight_ms(zone, day + timedelta(days=1))})
    return rows


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], encoding="utf-8") as f:
            committed = json.load(f)
        expected = table()
        if committed != expected:
            for a, b in zip(committed, expected):
                if a != b:
                    print("differs:", a, "zoneinfo:", b)
            print("oracle failed: the committed midnights differ from zoneinfo")
            return 1
        print(f"{len(expected)} midnights agree with zoneinfo")
        return 0
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        json.dump(table(), f, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
