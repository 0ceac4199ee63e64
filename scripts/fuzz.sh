#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in FUZZ_BUILD, build-fuzz by default) and runs each
# for a bounded time (FUZZ_SECONDS, 20 s by default) on an empty corpus plus the seeds under
# fuzz/corpus/<target>.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZAVORI_BUILD_FUZZ=ON -DZAVORI_BUILD_TESTS=OFF -DZAVORI_BUILD_BENCH=OFF >/dev/null
# The targets link the lower layers only: the pages and the program itself are not built here.
cmake --build "$build" --parallel "$(nproc)" --target zavori_fuzzers
# The targets write scratch files, and the program syncs every file it writes to disk: on a
# memory file system those syncs cost nothing.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
shopt -s nullglob
count=0
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name="$(basename "$target")"
    corpus="$(mktemp -d)"
    seeds=()
    [ -d "$root/fuzz/corpus/${name#fuzz_}" ] && seeds=("$root/fuzz/corpus/${name#fuzz_}")
    log="$build/$name.log"
    echo "fuzzing $name for ${seconds}s"
    # -timeout: one input that runs longer than 30 s is a hang, reported as a failure.
    "$target" -max_total_time="$seconds" -timeout=30 -max_len=200000 -rss_limit_mb=4096 \
        "$corpus" "${seeds[@]}" >"$log" 2>&1 \
        || { tail -50 "$log"; rm -rf "$corpus"; exit 1; }
    rm -rf "$corpus"
    count=$((count + 1))
done
echo "fuzz targets run clean: $count"
