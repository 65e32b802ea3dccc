#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Taufwerk natively on Wayland: a headless Weston, the program on Qt's own
# Wayland platform (no XWayland), and files handed over by a second start.
#   wayland.sh TAUFWERK_EXECUTABLE OUTPUT_DIR
# Pictures of the screen land in OUTPUT_DIR. Exit 77 (skipped) when Weston,
# its screenshot tool or Qt's Wayland platform are missing, or
# Weston cannot start here; ./bootstrap.sh test installs them.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 TAUFWERK_EXECUTABLE OUTPUT_DIR" >&2
    exit 2
fi
for tool in weston weston-screenshooter convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (./bootstrap.sh test installs it)"
        exit 77
    fi
done
taufwerk_build=$(readlink -f "$1")
mkdir -p "$2"
out=$(readlink -f "$2")
rm -f "$out"/wayland-*.png

work=$(mktemp -d /tmp/taufwerk-wayland.XXXXXX)
mkdir -p "$work"/{home,config,data,cache,runtime,app,shots} "$work/Hafen"
chmod 700 "$work/runtime"
pids=()
cleanup() {
    local status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
        for log in "$work"/*.log; do
            [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 30 "$log"; }
        done
    fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# shellcheck source=poll.sh
source "$(dirname "$(readlink -f "$0")")/poll.sh"

display=taufwerk-e2e
leak_suppressions="$(dirname "$(readlink -f "$0")")/lsan.supp"
in_private() {
    exec env -i PATH="$PATH" LANG=C.UTF-8 HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
        XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
        WAYLAND_DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-bus" \
        NO_AT_BRIDGE=1 LSAN_OPTIONS="suppressions=$leak_suppressions:print_suppressions=0" "$@"
}

# Weston's own desktop shell, as a Weston session has it; --debug lets the
# screenshot tool in.
in_private weston --backend=headless-backend.so --use-pixman --shell=desktop-shell.so \
    --socket="$display" --idle-time=0 --width=1024 --height=768 --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
pids+=("$weston_pid")
compositor_up() { [ -S "$work/runtime/$display" ]; }
if ! poll_quietly 20 compositor_up; then
    echo "skipped: Weston could not start here:"
    tail -n 5 "$work/weston.log"
    exit 77
fi

# screenshot NAME: the whole screen as the compositor shows it.
screenshot() {
    rm -f "$work"/shots/*.png
    (cd "$work/shots" && in_private weston-screenshooter) || return 1
    mv "$work"/shots/*.png "$out/wayland-$1.png"
}
# The desktop is drawn once the screen is no longer black.
drawn() {
    screenshot desktop &&
        [ "$(convert "$out/wayland-desktop.png" -colorspace gray -format '%[fx:mean > 0.2]' info:)" = 1 ]
}
poll_quietly 20 drawn || fail "Weston's desktop was never drawn"

# A portable copy run from its own folder, on Qt's Wayland platform.
cp "$taufwerk_build" "$work/app/taufwerk"
# The program loads its window from the library beside it.
cp "$(dirname "$taufwerk_build")/taufwerk-window.so" "$work/app/"
(in_private env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$work/app/taufwerk") \
    >"$work/taufwerk.log" 2>&1 &
taufwerk_pid=$!
pids+=("$taufwerk_pid")
running() { kill -0 "$taufwerk_pid" 2>/dev/null; }

# The window shows: a top-level surface named Taufwerk with a picture in it.
shown() {
    running &&
        grep -q 'xdg_toplevel@[0-9]*\.set_title("Taufwerk")' "$work/taufwerk.log" &&
        grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$work/taufwerk.log"
}
if ! poll_quietly 20 shown; then
    if grep -q 'platform plugin "wayland"' "$work/taufwerk.log"; then
        echo "skipped: Qt's Wayland platform (qt6-wayland) is missing"
        exit 77
    fi
    fail "Taufwerk's window did not show on Wayland"
fi

# Where the window is: the largest area the screen changed in since the
# desktop alone was drawn, as WIDTHxHEIGHT+X+Y, the same in two pictures in a
# row (Weston fades and zooms a new window in).
window_box=
placed() {
    running || fail "Taufwerk has ended"
    screenshot started || return 1
    local before=$window_box
    window_box=$(convert "$out/wayland-desktop.png" "$out/wayland-started.png" \
        -compose difference -composite -colorspace gray -threshold 0 \
        -define connected-components:verbose=true -connected-components 8 null: |
        awk '/gray\(255\)/ { split($2, size, /[x+]/); if (size[1] * size[2] > 100000) print $2 }' |
        head -n 1)
    [ -n "$window_box" ] && [ "$window_box" = "$before" ]
}
poll_quietly 20 placed || fail "Taufwerk's window is not on the screen"
IFS='x+' read -r _ _ window_x window_y <<<"$window_box"

# The handed-over file shows once the window's picture changed since it first
# settled (the panel's clock at the screen's top changes by itself and does
# not count).
list_shows_text() {
    running || fail "Taufwerk has ended"
    screenshot list || return 1
    convert "$out/wayland-started.png" "$out/wayland-list.png" -compose difference -composite \
        -colorspace gray -threshold 0 -define connected-components:verbose=true \
        -connected-components 8 null: |
        awk -v top="$window_y" '/gray\(255\)/ { split($3, c, ","); if (c[2] > top && c[2] > 40) found = 1 }
                               END { exit !found }'
}
echo "the window shows natively on Wayland"

printf 'x\n' >"$work/Hafen/Möwe 1.jpg"
(cd "$work/Hafen" && in_private "$taufwerk_build" "Möwe 1.jpg") >"$work/second.log" 2>&1 ||
    fail "the second taufwerk ended with status $?"
[ -s "$work/second.log" ] && fail "the second taufwerk said: $(cat "$work/second.log")"
poll_quietly 20 list_shows_text || fail "the handed-over file did not show in the file list"
cp "$out/wayland-list.png" "$out/wayland-handed-over.png"
echo "a second start hands its file over"

# Pasting needs a keyboard: Weston's headless screen has no seat, so neither
# keys nor a clipboard (wl-copy) reach a window there.
echo "not tried: pasting files copied with wl-copy; the headless compositor has no seat"
echo "passed"
