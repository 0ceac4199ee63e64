#!/usr/bin/env bash
# Runs a command on a virtual display with a window manager, as a desktop would have one:
# without it the X server lacks the window-manager atoms that JUCE sets on every window.
# With a real display already there, the command just runs.
#
# Xvfb chooses a free display number itself (-displayfd), so several runs at once never meet.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && [ "${ZAVORI_FORCE_XVFB:-0}" != 1 ]; then
    exec "$@"
fi

workdir="$(mktemp -d)"
cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
# A loaded machine (CI building beside the tests) can take many seconds to start either: wait on
# a deadline rather than a count of tries, and never run the command without its window manager.
deadline=$((SECONDS + 60))
until [ -s "$workdir/display" ] || [ $SECONDS -ge $deadline ]; do
    sleep 0.05
done
if [ ! -s "$workdir/display" ]; then
    echo "with-display: Xvfb did not start within 60 s" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$workdir/display")"

openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
deadline=$((SECONDS + 60))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if [ $SECONDS -ge $deadline ]; then
        echo "with-display: openbox did not start within 60 s" >&2
        exit 1
    fi
    sleep 0.05
done

set +e
"$@"
rc=$?
set -e
exit $rc
