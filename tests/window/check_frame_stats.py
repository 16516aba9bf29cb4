#!/usr/bin/env python3
"""Checks a --frame-stats report of a short windowed drive on the test ground.

usage: check_frame_stats.py FILE.csv
The header names every column; the frames are numbered in order; once the ground is up every frame
draws (draw calls, triangles, the program bound) in its passes: shadow, main and interface; the
last two rows are the median and p99 of each column. Times are only checked to be numbers >= 0."""
import csv
import sys

COLUMNS = ["frame", "frame_ms", "update_ms", "submit_ms", "finish_ms", "swap_ms", "draw_calls",
           "triangles", "program_binds", "vao_binds", "texture_binds", "shadow_passes",
           "main_passes", "post_passes", "ui_passes"]
TIMES = ["frame_ms", "update_ms", "submit_ms", "finish_ms", "swap_ms"]


def fail(message):
    raise SystemExit(f"frame stats: {message}")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    with open(sys.argv[1], newline="") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != COLUMNS:
        fail(f"header is {rows[0] if rows else 'missing'}, expected {COLUMNS}")
    if len(rows) < 3 or rows[-2][0] != "median" or rows[-1][0] != "p99":
        fail("the last two rows are not the median and p99 rows")
    frames = [dict(zip(COLUMNS, r)) for r in rows[1:-2]]
    # The script runs 20 frames, a second and 10 more: about 90 drawn frames (the load adds some).
    if len(frames) < 80:
        fail(f"{len(frames)} frames reported; the script draws at least 80")
    for i, f in enumerate(frames):
        if len(f) != len(COLUMNS) or f["frame"] != str(i):
            fail(f"row {i + 1} is not frame {i}: {f}")
        for t in TIMES:
            if float(f[t]) < 0:
                fail(f"frame {i}: {t} is negative")
    # From when the test ground is loaded (a few frames in) to the end, every frame draws it.
    drawn = frames[10:]
    for f in drawn:
        n = f["frame"]
        if int(f["draw_calls"]) <= 0 or int(f["triangles"]) <= 0:
            fail(f"frame {n} drew nothing: {f}")
        if int(f["program_binds"]) <= 0 or int(f["vao_binds"]) <= 0:
            fail(f"frame {n} bound no program or vertex array: {f}")
        if f["main_passes"] != "1" or f["ui_passes"] != "1" or f["shadow_passes"] != "1":
            fail(f"frame {n} lacks the shadow, main or interface pass: {f}")
        if int(f["triangles"]) < int(f["draw_calls"]):
            fail(f"frame {n} has fewer triangles than draw calls: {f}")
    for col in COLUMNS[1:]:
        median, p99 = float(rows[-2][COLUMNS.index(col)]), float(rows[-1][COLUMNS.index(col)])
        if median > p99:
            fail(f"{col}: median {median} above p99 {p99}")
    calls = sorted(int(f["draw_calls"]) for f in frames)
    if float(rows[-2][COLUMNS.index("draw_calls")]) not in calls:
        fail("the median of draw calls is not one of the frames' counts")
    print(f"frame stats: {len(frames)} frames checked")


if __name__ == "__main__":
    main()
