#!/usr/bin/env python3
"""Reference answers of the work-shift day rule, from Python's datetime.

    python3 work_shift_reference.py < cases.json > kinds.json

Each case is {"start": "yyyy-MM-dd", "spec": run-length code or null,
"cycle": list of kind names or null, "date": "yyyy-MM-dd"}; the answer is the
kind name of the day. The cycle is read from the pattern text with its own regular
expression, the day difference from date subtraction, the index from Python's
floor modulo.
"""
import json
import re
import sys
from datetime import date

LETTERS = {"d": "day", "e": "evening", "n": "night", "r": "rest"}


def cycle_of(spec):
    out = []
    for letter, count in re.findall(r"([denr])(\d+)", spec):
        out.extend([LETTERS[letter]] * int(count))
    return out


def main():
    answers = []
    for case in json.load(sys.stdin):
        cycle = case["cycle"] if case.get("cycle") is not None else cycle_of(case["spec"])
        days = (date.fromisoformat(case["date"]) - date.fromisoformat(case["start"])).days
        answers.append(cycle[days % len(cycle)])
    json.dump(answers, sys.stdout)


if __name__ == "__main__":
    main()
