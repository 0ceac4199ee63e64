#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor. With no real unit plugged in, an
# emulated Pelka stands in (set ZAVORI_EMULATED_UNITS to choose others, or to "" for none).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DZAVORI_BUILD_TESTS=OFF -DZAVORI_BUILD_BENCH=OFF

real_unit_present() {
    grep -qsi '0483' /sys/class/hidraw/*/device/uevent 2>/dev/null &&
        grep -qsi '5710' /sys/class/hidraw/*/device/uevent 2>/dev/null
}
if [ -z "${ZAVORI_EMULATED_UNITS+set}" ] && ! real_unit_present; then
    export ZAVORI_EMULATED_UNITS=pelka
fi

# Without a desktop (a server, CI) the editor opens on a virtual display.
exec "$root/scripts/with-display.sh" "$root/build/zavori" "$@"
