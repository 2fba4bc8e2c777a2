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

tools=(Xvfb xprop)
$manager && tools+=(openbox)
for tool in "${tools[@]}"; do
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

# The server writes its display number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [[ -s $scratch/display ]] && break
    sleep 0.1
done
[[ -s $scratch/display ]] || { cat "$scratch/xvfb.log" >&2; echo "with-desktop: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$scratch/display")
export XAUTHORITY=/dev/null

if $manager; then
    HOME=$scratch openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    pids+=($!)
    # Ready once it has announced itself on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
        || { cat "$scratch/openbox.log" >&2; echo "with-desktop: openbox did not start" >&2; exit 1; }
fi

unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
"$@"
