#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests under Xvfb). When clang is
# present the fuzz targets are built too and each runs for a bounded time first, so that the
# test summary is the last thing printed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"

if command -v clang++-14 >/dev/null && [ "${ZAVORI_SKIP_FUZZ:-0}" != 1 ]; then
    "$root/scripts/fuzz.sh"
fi

cd "$root/build"
"$root/scripts/with-display.sh" \
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600 --repeat until-pass:2
