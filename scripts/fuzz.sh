#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in FUZZ_BUILD, build-fuzz by default) and runs each
# for a bounded time (FUZZ_SECONDS, 20 s by default) on an empty corpus plus the seeds under
# fuzz/corpus/<target>, FUZZ_JOBS targets at a time (one per core by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"
jobs="${FUZZ_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZAVORI_BUILD_FUZZ=ON -DZAVORI_BUILD_TESTS=OFF -DZAVORI_BUILD_BENCH=OFF >/dev/null
# The targets link the lower layers only: the pages and the program itself are not built here.
cmake --build "$build" --parallel "$(nproc)" --target zavori_fuzzers
# The targets write scratch files, and the program syncs every file it writes to disk: on a
# memory file system those syncs cost nothing.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
# Every sanitizer report ends the run as a failure (AddressSanitizer's always do): without
# halt_on_error UndefinedBehaviorSanitizer prints its finding and goes on, and the target passes.
# The framework's own findings that are tolerated are listed, each with its reason, in
# scripts/sanitizers/ubsan.supp.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1:suppressions=$root/scripts/sanitizers/ubsan.supp"

# Runs one target; its log is <build>/<target>.log and its exit status <build>/<target>.status.
run_target() {
    local target="$1" name corpus status=0
    name="$(basename "$target")"
    corpus="$(mktemp -d)"
    local seeds=()
    [ -d "$root/fuzz/corpus/${name#fuzz_}" ] && seeds=("$root/fuzz/corpus/${name#fuzz_}")
    echo "fuzzing $name for ${seconds}s"
    # -timeout: one input that runs longer than 30 s is a hang, reported as a failure.
    "$target" -max_total_time="$seconds" -timeout=30 -max_len=200000 -rss_limit_mb=4096 \
        "$corpus" "${seeds[@]}" >"$build/$name.log" 2>&1 || status=$?
    rm -rf "$corpus"
    echo "$status" >"$build/$name.status"
}
export -f run_target
export root build seconds

shopt -s nullglob
targets=()
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] && targets+=("$target")
done
for target in "${targets[@]}"; do
    rm -f "$build/$(basename "$target").status"
done
# A target that did not even report is counted as failed below.
if [ "${#targets[@]}" -gt 0 ]; then
    printf '%s\0' "${targets[@]}" | xargs -0 -n 1 -P "$jobs" bash -c 'run_target "$1"' _ || true
fi

failed=0
for target in "${targets[@]}"; do
    name="$(basename "$target")"
    status="$(cat "$build/$name.status" 2>/dev/null || echo missing)"
    if [ "$status" != 0 ]; then
        echo "fuzz target $name failed (status $status); the end of $build/$name.log:"
        tail -50 "$build/$name.log"
        failed=1
    fi
done
[ "$failed" = 0 ] || exit 1
echo "fuzz targets run clean: ${#targets[@]}"
