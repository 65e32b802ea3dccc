#!/usr/bin/env bash
# The portable zip: built from the Windows build into a temporary folder, it
# holds the program (with its manifest and version record) and exactly the
# DLLs it loads; unpacked and started under
# Wine on a private X server it opens its window at the designed size, takes
# three files from three starts (as the Explorer entry starts it), renames
# them by a mask typed on the keyboard and exports the new names with CR LF.
#   portable.sh BUILD_DIR OUTPUT_DIR
# The screenshot lands in OUTPUT_DIR. Exit 77 (skipped) when Wine, the X
# server or the desktop tools are missing; ./bootstrap.sh installs them.
set -euo pipefail

# shellcheck source=tests/windows/support.sh
source "$(dirname "$(readlink -f "$0")")/support.sh"

if [ "${1:-}" != --on-display ]; then
    for tool in "$wine" wineserver cpack unzip x86_64-w64-mingw32-objdump xvfb-run xdotool xwininfo import \
        convert; do
        if [ -z "$tool" ] || ! command -v "$tool" >/dev/null; then
            echo "skipped: ${tool:-wine64} is missing (./bootstrap.sh test installs it)"
            exit 77
        fi
    done
    build=$(readlink -f "$1")
    mkdir -p "$2"
    out=$(readlink -f "$2")
    work=$(mktemp -d /tmp/taufwerk-zip.XXXXXX)
    trap 'WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

    cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work/out" >"$work/cpack.log" ||
        { cat "$work/cpack.log"; exit 1; }
    zip=$(find "$work/out" -maxdepth 1 -name 'taufwerk-*-windows-x64.zip')
    [ -n "$zip" ] || { echo "FAILED: no taufwerk-<version>-windows-x64.zip built"; exit 1; }
    echo "built ${zip##*/}"
    unzip -q "$zip" -d "$work/app"
    app=$(find "$work/app" -mindepth 1 -maxdepth 1 -type d)

    # Exactly what is loaded: the program and the plugins Qt loads from
    # beside it, each DLL beside the program imported by one of them, and
    # every import that is not Windows' own (as far as Wine, which builds
    # them, knows them) shipped.
    imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p' | tr '[:upper:]' '[:lower:]'; }
    (cd "$app" && find . -type f | sed 's|^\./||' | sort) >"$work/shipped.txt"
    printf '%s\n' taufwerk.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll \
        imageformats/qjpeg.dll >"$work/modules.txt"
    status=0
    while read -r module; do
        grep -qxF "$module" "$work/shipped.txt" || { echo "not shipped: $module"; status=1; }
    done <"$work/modules.txt"
    for module in $(grep -v / "$work/shipped.txt"); do
        [ "$module" = taufwerk.exe ] && continue
        lower=$(tr '[:upper:]' '[:lower:]' <<<"$module")
        grep -qxF "$lower" <(while read -r m; do imports "$app/$m"; done <"$work/shipped.txt") ||
            { echo "shipped but loaded by nothing: $module"; status=1; }
    done
    while read -r module; do
        for dll in $(imports "$app/$module"); do
            # api-ms-win-* names are API sets, which Windows maps to its own DLLs.
            [[ $dll == api-ms-win-* ]] || ls "$app" | tr '[:upper:]' '[:lower:]' | grep -qxF "$dll" ||
                [ -e "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/$dll" ] ||
                { echo "$module imports $dll, which is neither shipped nor Windows' own"; status=1; }
        done
    done <"$work/shipped.txt"
    # The program file's own: its manifest (long paths, no elevation) and
    # its version record.
    for record in '<longPathAware[^>]*>true<' 'level="asInvoker"'; do
        grep -aq "$record" "$app/taufwerk.exe" || { echo "no $record in the manifest"; status=1; }
    done
    strings -a -el "$app/taufwerk.exe" | grep -qxF 1.00.0016 ||
        { echo "no version 1.00.0016 in the version record"; status=1; }
    [ "$status" -eq 0 ] || exit 1
    echo "ships $(grep -c . "$work/shipped.txt") files: $(tr '\n' ' ' <"$work/shipped.txt")"

    # timeout ends the whole group, X server and Wine included, if a step hangs.
    timeout --kill-after=5 300 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
        "$(readlink -f "$0")" --on-display "$app" "$work" "$out"
    exit
fi

# --- On the private X server ---------------------------------------------------------------------
app=$2 work=$3 out=$4
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
program_pid=
trap '[ -z "$program_pid" ] || kill -KILL "$program_pid" 2>/dev/null || true' EXIT

fail() {
    echo "FAILED: $*" >&2
    import -window root "$out/portable-failure.png" 2>/dev/null || true
    exit 1
}

"$wine" wineboot -i >/dev/null 2>&1
wineserver -w

# Three files on drive C:, each holding its old name, so the rename shows.
folder=$WINEPREFIX/drive_c/Reise
mkdir -p "$folder"
old=("Bild 1.jpg" "Bild 2.jpg" "Bild 10.jpg")
new=("Reise_00.jpg" "Reise_01.jpg" "Reise_02.jpg")
for name in "${old[@]}"; do printf '%s' "$name" >"$folder/$name"; done

program="Z:${app//\//\\}\\taufwerk.exe"
"$wine" "$program" 'C:\Reise\Bild 1.jpg' >"$work/first.log" 2>&1 &
program_pid=$!
window() { xdotool search --name '^Taufwerk$' 2>/dev/null | head -n 1; }
shown() {
    kill -0 "$program_pid" 2>/dev/null || fail "Taufwerk ended: $(cat "$work/first.log")"
    [ -n "$(window)" ]
}
poll 90 "Taufwerk's window" shown
id=$(window)
# The window is up once its file list shows the first file: only then does
# the program take the next starts' files (a start waits ten seconds for
# that, and Wine's first painting can take longer on a busy machine).
listed() {
    import -window "$id" "$work/window.png" 2>/dev/null &&
        [ "$(convert "$work/window.png" -crop 200x40+3+3 -colorspace gray \
            -format '%[fx:minima < 0.5]' info:)" = 1 ]
}
poll 90 "the first file in the list" listed

# The others come as the Explorer entry starts them: one start per file,
# each handing its file to the window and ending at once.
for name in "${old[@]:1}"; do
    timeout 60 "$wine" "$program" "C:\\Reise\\$name" >"$work/second.log" 2>&1 ||
        fail "the start with $name ended with status $?: $(cat "$work/second.log")"
done

# The window's size as the X server has it: the designed client area of
# 6885 × 6960 twips is 459 × 464 pixels; Wine adds its frame, which no
# window manager draws here.
read -r width height < <(xwininfo -id "$id" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF}
                                                   END {print w, h}')
echo "window: ${width} x ${height} pixels"
[ "$width" -ge 459 ] && [ "$width" -le 475 ] && [ "$height" -ge 464 ] && [ "$height" -le 500 ] ||
    fail "the window is $width x $height pixels, not the designed 459 x 464 and a frame"

# A click into the file list gives the window the keyboard (a click on a
# row only selects it); Tab leads to the mask box, then on to
# "Liste exportieren" (four more) and back to "Umbenennen" (Shift+Tab).
xdotool mousemove --window "$id" 60 20 click 1
sleep 1
# The Tab released in the empty mask box puts "*" there: Ctrl+A selects it,
# and the mask typed replaces it.
xdotool key --delay 200 Tab ctrl+a
xdotool type --delay 100 'Reise_/a#2/e'
sleep 2
import -window root -crop "${width}x${height}+$(xwininfo -id "$id" |
    awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x "+" y}')" \
    +repage "$out/portable-window.png"
xdotool key --delay 200 Tab Tab Tab Tab space
export_file=$app/dateiliste.rtf
exported() { [ -s "$export_file" ]; }
poll 20 "the export file" exported
printf '%s\r\n' "${new[@]}" >"$work/expected.rtf"
cmp -s "$work/expected.rtf" "$export_file" ||
    fail "dateiliste.rtf holds $(od -c "$export_file"), not $(od -c "$work/expected.rtf")"

xdotool key --delay 200 shift+Tab space
renamed() {
    local i
    for i in "${!new[@]}"; do
        [ "$(cat "$folder/${new[i]}" 2>/dev/null)" = "${old[i]}" ] || return 1
    done
}
poll 20 "the files renamed" renamed
[ "$(ls "$folder" | wc -l)" -eq 3 ] || fail "the folder holds $(ls "$folder")"
kill -TERM "$program_pid"
wait "$program_pid" || true
program_pid=
echo "passed: listed, renamed by the typed mask, exported with CR LF"
