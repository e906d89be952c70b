#!/bin/sh
# One bounded fuzz run for the test command: a fresh working corpus each time
# (so no run builds on an earlier one's finds), the shipped seeds
# read but never written, crash files kept under the working folder.
#   smoke.sh <fuzzer> <seed folder> <work folder> <libFuzzer options...>
set -eu
fuzzer=$1
seeds=$2
work=$3
shift 3
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
exec "$fuzzer" -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$@" "$work/corpus" "$seeds"
