#!/usr/bin/env bash
# The windowed smoke test: runs the real program under a virtual X server with a script, takes a
# screenshot and checks that it is not blank and that the interface is drawn over the 3D view.
set -euo pipefail
bin="$1"
shift
# Further words go to the program (--gles: the same run on an OpenGL ES 3.0 context).
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shot="$work/smoke.png"
sed "s|\${SHOT}|$shot|" "$here/smoke.tscript" > "$work/smoke.tscript"
# Mesa's software GL keeps allocations the leak checker cannot tell from ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export SDL_AUDIODRIVER=dummy
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin" "$@" --data-dir "$work/data" --script "$work/smoke.tscript"
else
  SDL_VIDEODRIVER=offscreen "$bin" "$@" --data-dir "$work/data" --script "$work/smoke.tscript"
fi
# The test ground's cash bar: a dark panel at the top right (1000,20 260x60), drawn over the sky.
python3 "$here/check_screenshot.py" "$shot" 1010 25 150 40 26 38 64 30
if [ -n "${TARMAC_KEEP_SHOT:-}" ]; then cp "$shot" "$TARMAC_KEEP_SHOT"; fi
