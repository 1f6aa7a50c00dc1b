#!/bin/sh
# Stands in for orvanta-probe and goes wrong part way through a batch, so that
# tests can show an oracle runner fails instead of comparing fewer answers.
#   ORVANTA_REAL_PROBE         the real probe, which answers the first lines
#   ORVANTA_DYING_PROBE_MODE   crash: killed by SIGSEGV after answering some lines
#                              short: exits 0 after answering some lines
#                              fail:  answers every line, then exits with status 3
#   ORVANTA_DYING_PROBE_AFTER  how many lines are answered (default 5)
after="${ORVANTA_DYING_PROBE_AFTER:-5}"
case "${ORVANTA_DYING_PROBE_MODE:-crash}" in
  crash) head -n "$after" | "$ORVANTA_REAL_PROBE"; kill -SEGV $$ ;;
  short) head -n "$after" | "$ORVANTA_REAL_PROBE"; exit 0 ;;
  fail) "$ORVANTA_REAL_PROBE"; exit 3 ;;
  *) echo "dying_probe: unknown mode $ORVANTA_DYING_PROBE_MODE" >&2; exit 2 ;;
esac
