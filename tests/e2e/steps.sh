#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The steps of the desktop test; run.sh runs this inside a private X server.
#   steps.sh TAUFWERK_EXECUTABLE OUTPUT_DIR
# Checks go by the program's effects and by the screen, never by a hook inside
# Taufwerk; every wait polls with a deadline instead of sleeping for long.
set -euo pipefail
export LC_ALL=C.UTF-8 # xdotool types the umlauts of the mask as UTF-8

here=$(dirname "$(readlink -f "$0")")
taufwerk_build=$1
mkdir -p "$2"
out=$(readlink -f "$2")
rm -f "$out"/*.png "$out"/*.log

work=$(mktemp -d /tmp/taufwerk-e2e.XXXXXX)
folder="$work/Ausflug nach Köln"
# Listed by Taufwerk in natural order: umlauts beside their base letter, case
# ignored, 2 before 10.
files=("Öl am Hafen.png" "Bild 10.jpg" "bäume im Park.jpg" "Bild 2.jpg")
listed=("bäume im Park.jpg" "Bild 2.jpg" "Bild 10.jpg" "Öl am Hafen.png")
# Typed on a German keyboard: "/" is Shift+7, "*" Shift++, "_" Shift+-, and
# "ö" and "#" have keys of their own.
mask='Köln_/a#2/e_*'
new_names=("Köln_00_bäume im Park.jpg" "Köln_01_Bild 2.jpg" "Köln_02_Bild 10.jpg"
           "Köln_03_Öl am Hafen.png")
# The second file manager, Thunar, shows a folder with a name that is not
# UTF-8 ("Wellé" as an old Latin-1 disk spells it); Taufwerk keeps its bytes.
thunar_folder="$work/Am Deich"
thunar_files=("Möwe am Deich.jpg" "Segel 2.jpg" $'Well\xe9.jpg')

pids=()
cleanup() {
    local status=$?
    if [ "$status" -ne 0 ]; then
        for log in "$work"/*.log; do
            [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; }
        done
        cp "$work"/*.log "$out"/ 2>/dev/null || true
    fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

started=$(date +%s%N)
step() {
    local ms=$((($(date +%s%N) - started) / 1000000))
    printf '%3d.%ds  %s\n' $((ms / 1000)) $((ms % 1000 / 100)) "$*"
}

fail() {
    echo "FAILED: $*" >&2
    import -window root "$out/failure.png" 2>/dev/null || true
    exit 1
}

# poll SECONDS WHAT COMMAND...: run COMMAND every tenth of a second until it
# succeeds; fail naming WHAT when the deadline passes.
poll() {
    local seconds=$1 what=$2
    shift 2
    poll_quietly "$seconds" "$@" || fail "timed out waiting for $what"
}

# shellcheck source=poll.sh
source "$here/poll.sh"

# Programs run with private XDG directories: nothing of this machine's desktop
# state leaks in, and Taufwerk's one-instance lock is the test's own. There is
# no session bus, so nothing gets started on one that could outlive the test.
start_private() {
    local name=$1
    shift
    in_private "$@" >"$work/$name.log" 2>&1 &
    pids+=($!)
}

# in_private COMMAND...: becomes COMMAND in that environment; only ever in a
# subshell, whose process id is then the program's own.
in_private() {
    exec env -i PATH="$PATH" DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" LANG=C.UTF-8 \
        HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
        XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-bus" NO_AT_BRIDGE=1 \
        GIO_USE_VFS=local GIO_USE_VOLUME_MONITOR=unix \
        "$@"
}

running() { kill -0 "$1" 2>/dev/null || fail "$2 has ended"; }

# window PID TITLE: the id of the mapped top-level window of PID named TITLE.
window() { xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n 1; }
has_window() { running "$1" "$3" && [ -n "$(window "$1" "$2")" ]; }

# geometry WINDOW: absolute x, y, width and height, as the X server has them.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                             /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
at() { [ "$(geometry "$1" | cut -d' ' -f1,2)" = "$2 $3" ]; }

place() {
    xdotool windowmove "$1" "$2" "$3"
    poll 5 "the window to move" at "$1" "$2" "$3"
}

shot() { import -window root -crop "$scene" +repage "$out/$1.png"; }

# settled WINDOW FILE: true once two captures of WINDOW a moment apart agree
# but for a blinking text cursor; FILE then holds the picture.
settled() {
    local differing
    import -window "$1" "$2.next.png"
    differing=$(compare -metric AE "$2" "$2.next.png" null: 2>&1) || true
    mv "$2.next.png" "$2"
    [[ $differing =~ ^[0-9]+$ ]] && [ "$differing" -lt 40 ] && return 0
    sleep 0.2
    return 1
}

# Connected areas that differ between two pictures, largest first, as
# "area x y" with x, y the area's centre.
changed_areas() {
    convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 0 \
        -define connected-components:verbose=true -connected-components 8 null: |
        awk '/gray\(255\)/ { split($3, c, ","); printf "%d %.0f %.0f\n", $4, c[1], c[2] }' |
        sort -rn
}

# shows_text PICTURE X Y W H: that part of PICTURE holds dark pixels.
shows_text() {
    local dark
    dark=$(convert "$1" -crop "${4}x${5}+${2}+${3}" -colorspace gray \
        -format '%[fx:minima < 0.5]' info:)
    [ "$dark" = 1 ]
}

# select_all_in_file_manager WINDOW COUNT: select every file with Ctrl+A and
# report the centre of one selected item, found as the largest area the
# selection changed; COUNT items must have changed.
select_all_in_file_manager() {
    local window=$1 count=$2 before="$work/fm-before.png" after="$work/fm-after.png" areas
    xdotool windowfocus --sync "$window"
    poll 10 "the file manager to show the folder" settled "$window" "$before"
    xdotool key ctrl+a
    selected() {
        import -window "$window" "$after"
        areas=$(changed_areas "$before" "$after" | awk '$1 >= 500')
        [ "$(wc -l <<<"$areas")" -ge "$count" ] && [ -n "$areas" ]
    }
    poll 10 "the files to be selected" selected
    read -r _ item_x item_y <<<"$(head -n 1 <<<"$areas")"
}

# drag X0 Y0 X1 Y1 SHOT: press the left button, move in small steps with short
# pauses as a hand does, linger on the target, release. One xdotool run does
# all the moves, so a busy machine does not stretch the pauses.
drag() {
    local x0=$1 y0=$2 x1=$3 y1=$4 picture=$5 steps=40 i moves=()
    for ((i = 1; i <= steps; i++)); do
        moves+=(mousemove $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps)))
        moves+=(sleep 0.02)
    done
    for i in 1 2 3 4; do
        moves+=(mousemove "$((x1 + i % 2))" "$y1" sleep 0.05)
    done
    xdotool mousemove "$x0" "$y0" mousedown 1 "${moves[@]}"
    shot "$picture"
    xdotool mouseup 1
}

# Every entry of the test folder with its inode and size: a file moved away
# and back, or copied, shows.
folder_state() { find "$folder" -mindepth 1 -printf '%i %s %P\n' | sort; }

# The drop has arrived once the file list shows text; the exported list tells
# what it holds.
dropped() {
    running "$taufwerk_pid" Taufwerk
    import -window "$taufwerk_window" "$work/taufwerk.png"
    # The file list sits at the top left of the window's client area and is
    # at least 80 pixels high in every layout.
    shows_text "$work/taufwerk.png" 3 3 $((taufwerk_w / 2)) 72
}

# on_file_list KEY...: click into Taufwerk's file list, which takes the focus,
# and press KEYs; the tab order leads from there to every control.
on_file_list() {
    xdotool mousemove $((taufwerk_x + 60)) $((taufwerk_y + 20)) click 1 key --delay 100 "$@"
}

# expect_export NAME...: the export file holds exactly these lines, each
# ending in CR LF, in the locale's encoding (UTF-8 here).
expect_export() {
    printf '%s\r\n' "$@" >"$work/expected.rtf"
    exported() { cmp -s "$work/expected.rtf" "$export_file"; }
    if ! poll_quietly 10 exported; then
        echo "expected:" && od -c "$work/expected.rtf"
        echo "exported:" && { od -c "$export_file" 2>/dev/null || echo "(no file)"; }
        fail "the export file does not hold the listed names"
    fi
}

# file_url PATH: PATH as a file URL, every byte but the unreserved ones
# percent-encoded, as a desktop passes it.
file_url() {
    local LC_ALL=C path=$1 url="file://" i c
    for ((i = 0; i < ${#path}; i++)); do
        c=${path:i:1}
        case $c in
        [a-zA-Z0-9/._~-]) url+=$c ;;
        *) printf -v c '%%%02X' "'$c" && url+=$c ;;
        esac
    done
    printf %s "$url"
}

# The folder as the rename leaves it: each file, by its inode, under its new
# name, in the order of the list.
expected_after_rename() {
    local -A before
    local inode size name i
    while read -r inode size name; do before[$name]="$inode $size"; done <"$work/folder-before.txt"
    for i in "${!listed[@]}"; do echo "${before[${listed[i]}]} ${new_names[i]}"; done | sort
}
renamed_on_disk() { [ "$(folder_state)" = "$(expected_after_rename)" ]; }

# --- Copy and paste instead of dragging -----------------------------------------------------------
# paste_from_file_manager: empty the file list with "Felder löschen", copy every
# file in the file manager with Ctrl+A, Ctrl+C, and paste them into the file
# list with Ctrl+V. The file manager owns the clipboard and answers Taufwerk's
# request for it, so it keeps running throughout.
list_empty() { ! dropped; }
copied_in_file_manager() {
    timeout 2 xclip -o -selection clipboard -t TARGETS 2>/dev/null |
        grep -qx -e x-special/gnome-copied-files -e text/uri-list
}
paste_from_file_manager() {
    # Seven tabs from the file list to "Felder löschen".
    on_file_list Tab Tab Tab Tab Tab Tab Tab space
    poll 10 "the file list to be emptied" list_empty
    xdotool windowfocus --sync "$fm_window" key --delay 100 ctrl+a ctrl+c
    poll 10 "the file manager to put the copied files on the clipboard" copied_in_file_manager
    on_file_list ctrl+v
    poll 10 "the pasted files in the file list" dropped
}

# above UPPER LOWER: UPPER lies above LOWER in the X server's stacking order
# (xwininfo lists the root's children top first, in hexadecimal).
above() {
    local upper lower id place=0 upper_at=0 lower_at=0
    printf -v upper '0x%x' "$1"
    printf -v lower '0x%x' "$2"
    while read -r id _; do
        place=$((place + 1))
        [ "$id" = "$upper" ] && upper_at=$place
        [ "$id" = "$lower" ] && lower_at=$place
    done < <(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*')
    [ "$upper_at" -gt 0 ] && [ "$lower_at" -gt 0 ] && [ "$upper_at" -lt "$lower_at" ]
}
# The window has the keyboard focus and lies on top of every other window.
brought_forward() {
    running "$taufwerk_pid" Taufwerk
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$taufwerk_window" ] || return 1
    local other
    for other in "$fm_window" "${thunar_window:-}"; do
        [ -z "$other" ] || above "$taufwerk_window" "$other" || return 1
    done
}

question() {
    xdotool search --all --onlyvisible --pid "$taufwerk_pid" --name '^Frage$' 2>/dev/null |
        head -n 1
}
asked() { running "$taufwerk_pid" Taufwerk && [ -n "$(question)" ]; }

# --- The desktop ---------------------------------------------------------------------------------
mkdir -p "$folder" "$work"/{home,config/pcmanfm/default,config/libfm,data,cache,runtime,app}
chmod 700 "$work/runtime"
for name in "${files[@]}"; do printf '%s\n' "$name" >"$folder/$name"; done
mkdir -p "$thunar_folder"
for name in "${thunar_files[@]}"; do printf '%s\n' "$name" >"$thunar_folder/$name"; done
# A portable copy run from its own folder, so the export file lands beside it.
cp "$taufwerk_build" "$work/app/taufwerk"
# The program loads its window from the library beside it.
cp "$(dirname "$taufwerk_build")/taufwerk-window.so" "$work/app/"
# Installed as a package installs it, for the file manager: "taufwerk" on the
# PATH and the file manager action "Mit Taufwerk umbenennen".
mkdir -p "$work/bin" "$work/data/file-manager/actions"
ln -s "$taufwerk_build" "$work/bin/taufwerk"
export PATH="$work/bin:$PATH"
cp "$here/../../resources/actions/taufwerk-file-manager.desktop" \
    "$work/data/file-manager/actions/taufwerk.desktop"
export_file="$work/app/dateiliste.rtf"
cp "$here/pcmanfm.conf" "$work/config/pcmanfm/default/"
cp "$here/libfm.conf" "$work/config/libfm/"
# The desktop's application for the export file: a viewer that notes what it
# was asked to open.
mkdir -p "$work/data/applications"
cat >"$work/viewer" <<EOF
#!/bin/sh
printf %s "\$1" >"$work/opened.txt"
EOF
chmod +x "$work/viewer"
cat >"$work/data/applications/viewer.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Viewer
Exec=$work/viewer %f
MimeType=application/rtf;
EOF
printf '[Default Applications]\napplication/rtf=viewer.desktop\n' >"$work/config/mimeapps.list"
setxkbmap de

step "starting the file manager and Taufwerk"
start_private pcmanfm pcmanfm "$folder"
fm_pid=${pids[-1]}
start_private taufwerk "$work/app/taufwerk"
taufwerk_pid=${pids[-1]}
poll 20 "the file manager's window" has_window "$fm_pid" "Ausflug nach Köln" pcmanfm
poll 20 "Taufwerk's window" has_window "$taufwerk_pid" Taufwerk Taufwerk
fm_window=$(window "$fm_pid" "Ausflug nach Köln")
taufwerk_window=$(window "$taufwerk_pid" Taufwerk)

# Side by side, without a window manager to place them.
place "$fm_window" 0 0
read -r fm_x fm_y fm_w fm_h <<<"$(geometry "$fm_window")"
place "$taufwerk_window" $((fm_x + fm_w + 40)) 0
read -r taufwerk_x taufwerk_y taufwerk_w taufwerk_h <<<"$(geometry "$taufwerk_window")"
scene="$((taufwerk_x + taufwerk_w))x$((fm_h > taufwerk_h ? fm_h : taufwerk_h))+0+0"
folder_state >"$work/folder-before.txt"
shot 01-started

step "dragging every file from the file manager onto the file list"
select_all_in_file_manager "$fm_window" ${#files[@]}
drag $((fm_x + item_x)) $((fm_y + item_y)) $((taufwerk_x + 60)) $((taufwerk_y + 20)) 02-dragging
poll 10 "the dropped files in the file list" dropped
shot 03-dropped
folder_state | diff "$work/folder-before.txt" - ||
    fail "the drop changed the folder: the files must stay where they are"

step "exporting the list: every file, sorted, under its own name"
# Five tabs from the file list to "Liste exportieren". The tab released in
# the empty mask box puts "*" there, which keeps every name as it is.
on_file_list Tab Tab Tab Tab Tab space
expect_export "${listed[@]}"

step "copying every file in the file manager with Ctrl+C, pasting them with Ctrl+V"
paste_from_file_manager
shot 03-pasted
rm "$export_file"
on_file_list Tab Tab Tab Tab Tab space
expect_export "${listed[@]}"

step "typing the mask $mask"
# A file that already bears the last row's new name: the preview marks that
# row, as the picture of this step shows. It goes again before the rename.
taken="$folder/${new_names[3]}"
: >"$taken"
on_file_list Tab ctrl+a
xdotool type --delay 80 "$mask"
poll 5 "Taufwerk's window to settle" settled "$taufwerk_window" "$out/taufwerk.png"
shot 04-mask
rm "$taken"

step "exporting the list again, answering the question whether to replace it"
on_file_list Tab Tab Tab Tab Tab space
poll 10 "the question whether to replace the export file" asked
shot 05-question
xdotool windowfocus --sync "$(question)" key Return
expect_export "${new_names[@]}"

step "opening the exported list with the desktop's application for it"
on_file_list Tab Tab Tab Tab Tab Tab space
opened() { [ "$(cat "$work/opened.txt" 2>/dev/null)" = "$export_file" ]; }
poll 10 "the viewer to be started with the export file" opened

step "renaming"
on_file_list Tab Tab Tab Tab space
poll 10 "the files renamed on disk" renamed_on_disk
poll 5 "Taufwerk's window to settle" settled "$taufwerk_window" "$work/renamed.png"
shot 06-renamed

step "dragging files from Thunar, one with a name that is not UTF-8"
start_private thunar thunar "$thunar_folder"
thunar_pid=${pids[-1]}
poll 20 "Thunar's window" has_window "$thunar_pid" "Am Deich - Thunar" thunar
thunar_window=$(window "$thunar_pid" "Am Deich - Thunar")
place "$thunar_window" 0 0
read -r thunar_x thunar_y _ _ <<<"$(geometry "$thunar_window")"
select_all_in_file_manager "$thunar_window" ${#thunar_files[@]}
drag $((thunar_x + item_x)) $((thunar_y + item_y)) $((taufwerk_x + 60)) $((taufwerk_y + 20)) \
    07-dragging-thunar
poll 10 "the files dropped from Thunar in the file list" dropped
shot 08-dropped-thunar
# The rename emptied the list; the export names the files by their own bytes.
on_file_list Tab Tab Tab Tab Tab space
poll 10 "the question whether to replace the export file" asked
xdotool windowfocus --sync "$(question)" key Return
expect_export "${thunar_files[@]}"

step "starting taufwerk with three files while the window runs behind Thunar"
# They come as one more drop: listed after the files already there.
# As a desktop or a shell passes them: a path relative to where it starts, an
# absolute path and a file URL. The window comes to the front and takes the
# focus, so the user sees them arrive.
place "$thunar_window" "$taufwerk_x" "$taufwerk_y"
xdotool windowraise "$thunar_window" windowfocus --sync "$thunar_window"
poll 5 "Thunar to cover Taufwerk" above "$thunar_window" "$taufwerk_window"
handed_over=("${new_names[@]:0:3}")
# As a launcher does, the start gets a startup id stamped with the X server's
# time now (the server counts the monotonic clock's milliseconds). Without it
# the X server keeps the focus where the last, later focus change put it.
startup_id="e2e-$$-taufwerk_TIME$(python3 -c 'import time; print(int(time.monotonic() * 1000) % 2**32)')"
(cd "$folder" && in_private env DESKTOP_STARTUP_ID="$startup_id" \
    "$taufwerk_build" "${handed_over[0]}" "$folder/${handed_over[1]}" \
    "$(file_url "$folder/${handed_over[2]}")") \
    >"$work/second.log" 2>&1 || fail "the second taufwerk ended with status $?"
[ -s "$work/second.log" ] && fail "the second taufwerk said: $(cat "$work/second.log")"
poll 10 "Taufwerk's window to come to the front" brought_forward
poll 5 "Taufwerk's window to settle" settled "$taufwerk_window" "$work/handed.png"
shot 09-handed-over
on_file_list Tab Tab Tab Tab Tab space
poll 10 "the question whether to replace the export file" asked
xdotool windowfocus --sync "$(question)" key Return
expect_export "${thunar_files[@]}" "${handed_over[@]}"

step "choosing \"Mit Taufwerk umbenennen\" in PCManFM's context menu for every file"
# "Felder löschen" first; the renamed files are what the folder holds now.
on_file_list Tab Tab Tab Tab Tab Tab Tab space
poll 10 "the file list to be emptied" list_empty
xdotool windowraise "$fm_window"
poll 5 "PCManFM to cover Taufwerk" above "$fm_window" "$taufwerk_window"
select_all_in_file_manager "$fm_window" ${#files[@]}
import -window root "$work/no-menu.png"
xdotool key shift+F10
menu_shown() {
    import -window root "$work/menu.png"
    [ -n "$(changed_areas "$work/no-menu.png" "$work/menu.png" | awk '$1 >= 20000')" ]
}
poll 10 "PCManFM's context menu" menu_shown
import -window root "$out/10-context-menu.png"
# The action is the last entry before "Eigenschaften" (Properties), at the
# menu's end: two steps up from the top wraps round to it.
xdotool key --delay 150 Up Up Return
poll 10 "Taufwerk's window to come to the front" brought_forward
poll 10 "the files chosen in PCManFM in the file list" dropped
shot 11-renamed-with-taufwerk
on_file_list Tab Tab Tab Tab Tab space
poll 10 "the question whether to replace the export file" asked
xdotool windowfocus --sync "$(question)" key Return
expect_export "${new_names[@]}"

step "ending Taufwerk with \"Ende\""
# Shift+Tab from the file list leads to "Ende", the last control in tab order.
on_file_list shift+Tab space
ended() { ! kill -0 "$taufwerk_pid" 2>/dev/null; }
poll 10 "Taufwerk to end" ended
wait "$taufwerk_pid" || fail "Taufwerk ended with status $?"

step "passed"
