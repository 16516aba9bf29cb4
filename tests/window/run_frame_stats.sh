#!/usr/bin/env bash
# The frame-time report: runs the real program in a window (a virtual X server) with a short
# script and --frame-stats, then checks the report's header, one row per frame and its counts.
set -euo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Mesa's software GL keeps allocations the leak checker cannot tell from ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export SDL_AUDIODRIVER=dummy
run=("$bin" --data-dir "$work/data" --script "$here/frame_stats.tscript" --frame-stats "$work/frames.csv")
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"
else
  SDL_VIDEODRIVER=offscreen "${run[@]}"
fi
python3 "$here/check_frame_stats.py" "$work/frames.csv"
