#!/usr/bin/env bash
# with-desktop.sh [--window-manager] COMMAND [ARG ...]
# Runs COMMAND on a private X server (Xvfb), alone or with openbox as its
# window manager, and tears both down afterwards. A bare X server activates
# no window; openbox frames, places and focuses windows as a desktop does.
set -euo pipefail

manager=false
if [[ ${1:-} == --window-manager ]]; then
    manager=true
    shift
fi

for tool in Xvfb xprop $($manager && echo openbox); do
    command -v "$tool" >/dev/null || { echo "with-desktop: $tool is not installed" >&2; exit 1; }
done

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

# Whether Xvfb still runs, or how it ended, and what it said.
xvfb_report() {
    local status=running
    kill -0 "$xvfb" 2>/dev/null || { status=0; wait "$xvfb" || status=$?; }
    echo "with-desktop: Xvfb ($status); its log:" >&2
    cat "$scratch/xvfb.log" >&2
}

# The server writes its display number once it accepts connections; the
# display must then answer. -noreset: by default the server resets when its
# last client leaves, so the probe's own exit would refuse whoever connects
# next for a moment (seen as openbox's "Failed to open the display").
start_x() {
    : >"$scratch/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    for _ in $(seq 100); do
        [[ -s $scratch/display ]] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s $scratch/display ]] || { echo "with-desktop: Xvfb gave no display number" >&2; return 1; }
    export DISPLAY=:$(head -n 1 "$scratch/display")
    for _ in $(seq 100); do
        kill -0 "$xvfb" 2>/dev/null || { echo "with-desktop: Xvfb ended after taking $DISPLAY" >&2; return 1; }
        xprop -root >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "with-desktop: display $DISPLAY does not answer" >&2
    return 1
}

# Ready once it has announced itself on the root window.
start_manager() {
    HOME=$scratch openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    manager_pid=$!
    pids+=("$manager_pid")
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$manager_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "with-desktop: openbox did not start; its log:" >&2
    cat "$scratch/openbox.log" >&2
    xvfb_report
    return 1
}

start_desktop() {
    start_x || { xvfb_report; return 1; }
    ! $manager || start_manager
}

# A display taken or lost between Xvfb's choice and the window manager's
# start gets one more try, on a fresh display.
export XAUTHORITY=/dev/null
if ! start_desktop; then
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    echo "with-desktop: trying once more" >&2
    start_desktop || { echo "with-desktop: the desktop did not start" >&2; exit 1; }
fi

unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
"$@"
