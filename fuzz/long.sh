#!/bin/sh
# Runs every fuzz target of a fuzz build for longer, one after another, with a
# corpus that is kept between runs (build-fuzz/fuzz-long/<target>/corpus).
#   fuzz/long.sh [seconds per target] [build folder] [target name...]
# A crash stops the loop; its input is in build-fuzz/fuzz-long/<target>/artifacts.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-600}
build=${2:-$here/../build-fuzz}
[ $# -gt 2 ] && shift 2 || set --
if [ -z "$*" ]; then
  for f in "$build"/fuzz/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] && set -- "$@" "$(basename "$f")"
  done
fi
targets=$*
for t in $targets; do
  name=${t#fuzz_}
  work=$build/fuzz-long/$name
  mkdir -p "$work/corpus" "$work/artifacts"
  echo "== $t for ${seconds}s"
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
    -artifact_prefix="$work/artifacts/" -print_final_stats=1 \
    "$work/corpus" "$here/seeds/$name"
done
