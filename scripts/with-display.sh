#!/usr/bin/env bash
# Runs a command on a virtual display with a window manager, as a desktop would have one:
# without it the X server lacks the window-manager atoms that JUCE sets on every window.
# With a real display already there, the command just runs.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && [ "${ZAVORI_FORCE_XVFB:-0}" != 1 ]; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
    "$@"; rc=$?
    kill $wm 2>/dev/null || true
    exit $rc' bash "$@"
