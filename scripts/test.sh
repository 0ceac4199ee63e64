#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests under Xvfb). When clang is
# present the fuzz targets are built too and each runs for a bounded time first, so that the
# test summary is the last thing printed.
#
#   scripts/test.sh --asan [suite [gtest filter]]
# builds build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer (-DZAVORI_ASAN=ON)
# and runs one suite (default test_core), optionally filtered, e.g.
#   scripts/test.sh --asan test_core 'MainTraitement*'
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = "--asan" ]; then
    suite="${2:-test_core}"
    filter="${3:-*}"
    build="$root/build-asan"
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAVORI_ASAN=ON \
        -DZAVORI_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" --parallel "$(nproc)" --target "$suite"
    cd "$build"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/sanitizers/ubsan.supp}"
    exec "$root/scripts/with-display.sh" "./tests/$suite" --gtest_filter="$filter"
fi

"$root/scripts/setup.sh"
# No include may point up the layers of ARCHITECTURE.md, and the developers' manuals name no
# file that is gone; both cheap, so before the build.
"$root/scripts/check-layers.sh"
"$root/scripts/check-map-paths.sh"
"$root/scripts/build.sh" "$root/build"

if command -v clang++-14 >/dev/null && [ "${ZAVORI_SKIP_FUZZ:-0}" != 1 ]; then
    "$root/scripts/fuzz.sh"
fi

cd "$root/build"
"$root/scripts/with-display.sh" \
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600
