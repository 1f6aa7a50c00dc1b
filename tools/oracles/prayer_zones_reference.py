#!/usr/bin/env python3
"""Prints the time zone ids Python's zoneinfo knows and each zone's UTC offset
text at the given instants, as the prayer zone picker writes it.

    python3 prayer_zones_reference.py 2025-01-15T12:00:00Z 2025-07-15T12:00:00Z
    -> {"ids": [...sorted...], "offsets": {"<instant>": {"<id>": "UTC+03:30", ...}}}

Whole minutes are cut toward zero before the sign is taken off.
"""
import json
import sys
from datetime import datetime, timezone
from zoneinfo import ZoneInfo, available_timezones


def offset_text(delta):
    micros = (delta.days * 86400 + delta.seconds) * 1_000_000 + delta.microseconds
    minutes = abs(micros) // 60_000_000  # cut toward zero, then without its sign
    sign = "-" if micros < 0 else "+"
    return "UTC%s%02d:%02d" % (sign, minutes // 60, minutes % 60)


def main():
    ids = sorted(available_timezones())
    offsets = {}
    for text in sys.argv[1:]:
        at = datetime.fromisoformat(text.replace("Z", "+00:00")).astimezone(timezone.utc)
        offsets[text] = {zone: offset_text(at.astimezone(ZoneInfo(zone)).utcoffset()) for zone in ids}
    json.dump({"ids": ids, "offsets": offsets}, sys.stdout)


if __name__ == "__main__":
    main()
