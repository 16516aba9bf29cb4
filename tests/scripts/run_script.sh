#!/usr/bin/env bash
# Runs one driver script through the real program in a fresh data folder; the script decides pass/fail.
# A script whose name ends in _fails.tscript must fail (exit 1): it proves a broken expectation is caught.
# Usage: run_script.sh PROGRAM... SCRIPT. Every word before the script starts the program, so a
# cross-compiled one can be given behind its emulator ("qemu-aarch64 -L SYSROOT tarmac").
set -u
bin=("${@:1:$#-1}")
script="${!#}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"${bin[@]}" --headless --data-dir "$data" --script "$script"
rc=$?
case "$script" in
  *_fails.tscript) [ "$rc" -eq 1 ] && { echo "failed as it should"; exit 0; }; echo "expected exit 1, got $rc"; exit 1 ;;
  *) exit "$rc" ;;
esac
