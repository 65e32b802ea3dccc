#!/usr/bin/env bash
# The setup under Wine, once for everyone and once for the user alone: built
# from the Windows build into a temporary folder, installed silently into a
# Wine prefix of its own, checked (folder, Start-menu entry, uninstall entry,
# the Explorer entry on files and folders), the installed program started as
# the Explorer entry starts it, twice, the second start handing its file to
# the first; then uninstalled silently, leaving no file and no key it added.
#   installer.sh BUILD_DIR QT_WINDOWS_PREFIX
# Exit 77 (skipped) when Wine or NSIS is missing; ./bootstrap.sh installs them.
set -euo pipefail

# shellcheck source=tests/windows/support.sh
source "$(dirname "$(readlink -f "$0")")/support.sh"
for tool in "$wine" wineserver cpack makensis; do
    if [ -z "$tool" ] || ! command -v "$tool" >/dev/null; then
        echo "skipped: ${tool:-wine64} is missing (./bootstrap.sh windows installs it)"
        exit 77
    fi
done
build=$(readlink -f "$1")
qt=$(readlink -f "$2")

work=$(mktemp -d /tmp/taufwerk-setup.XXXXXX)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
program_pid=
cleanup() {
    [ -z "$program_pid" ] || kill -KILL "$program_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$work/out" >"$work/cpack.log" ||
    { cat "$work/cpack.log"; fail "cpack could not build the setup"; }
setup=$(find "$work/out" -maxdepth 1 -name 'taufwerk-*-setup.exe')
[ -n "$setup" ] || fail "no taufwerk-<version>-setup.exe built"
echo "built ${setup##*/}"

"$wine" wineboot -i >/dev/null 2>&1
wineserver -w

# Everything there is: every key of the registry and every file of drive C:,
# once the Wine server has written the registry out. Each uninstaller leaves
# a copy of itself in the user's Temp folder, which Windows removes at the
# next restart (the NSIS way): Temp is not looked at.
keys() {
    wineserver -w
    grep -ho '^\[[^]]*\]' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | sort -u
}
files() {
    (cd "$WINEPREFIX/drive_c" && find . -path './users/*/Temp' -prune -o -print | sort)
}
# A folder on drive C: with two files, as the Explorer entry passes them.
mkdir -p "$WINEPREFIX/drive_c/Fotos"
touch "$WINEPREFIX/drive_c/Fotos/eins.jpg" "$WINEPREFIX/drive_c/Fotos/zwei.jpg"
keys >"$work/keys-before.txt"
files >"$work/files-before.txt"

# values KEY: every value of KEY and of the keys below it, one per line as
# "KEY|NAME|DATA", from one run of reg (each start of a Wine program costs).
values() {
    "$wine" reg query "$1" /s 2>/dev/null | tr -d '\r' | awk -v OFS='|' '
        /^HKEY_/ { key = $0; next }
        /^    / { sub(/^    /, ""); split($0, f, /    /); print key, f[1], f[3] }'
}
value() { # DUMP KEY NAME: one value out of the lines of values
    awk -F'|' -v key="$2" -v name="$3" '$1 == key && $2 == name { print $3; exit }' "$1"
}
expect() { # WHAT ACTUAL EXPECTED
    [ "$2" = "$3" ] || fail "$1: \"$2\" where \"$3\" belongs"
}

# The installed program ships the window system's plugin only; the test
# lends it Qt's offscreen one, as there is no display.
export WINEQT_QPA_PLATFORM=offscreen WINEQT_FORCE_STDERR_LOGGING=1
export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'
export WINEQT_QPA_PLATFORM_PLUGIN_PATH="Z:${qt//\//\\}\\plugins\\platforms"

shown() {
    kill -0 "$program_pid" 2>/dev/null || fail "the installed program ended: $(cat "$work/first.log")"
    # The offscreen platform says this as the window shows, after the
    # program listens for later starts.
    grep -q propagateSizeHints "$work/first.log"
}

check_mode() { # /AllUsers or /CurrentUser, its root key, its folder, its Start menu
    local mode=$1 root=$2 folder=$3 start_menu=$4 class verb command program second
    echo "== setup.exe /S $mode"
    "$wine" "$setup" /S "$mode" || fail "the setup ended with status $?"
    local uninstall="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Taufwerk"
    local long_root=HKEY_LOCAL_MACHINE
    [ "$root" = HKLM ] || long_root=HKEY_CURRENT_USER
    values "$uninstall" >"$work/uninstall.txt"
    uninstall="$long_root${uninstall#"$root"}"
    expect "the install folder" "$(value "$work/uninstall.txt" "$uninstall" InstallLocation)" "$folder"
    expect "the uninstaller" "$(value "$work/uninstall.txt" "$uninstall" QuietUninstallString)" \
        "\"$folder\\Uninstall.exe\" /S"
    [ -f "$(unix_path "$folder\\taufwerk.exe")" ] || fail "no taufwerk.exe in $folder"
    local link
    link=$(unix_path "$start_menu\\Taufwerk.lnk")
    [ -f "$link" ] || fail "no Start-menu entry Taufwerk in $start_menu"
    strings -a -el "$link" | grep -qiF "$folder\\taufwerk.exe" ||
        strings -a "$link" | grep -qiF "$folder\\taufwerk.exe" ||
        fail "the Start-menu entry does not start $folder\\taufwerk.exe"

    for class in '*' Directory; do
        verb="Software\\Classes\\$class\\shell\\Taufwerk"
        values "$root\\$verb" >"$work/verb.txt"
        verb="$long_root\\$verb"
        expect "the Explorer entry on $class" "$(value "$work/verb.txt" "$verb" '(Default)')" \
            "Mit Taufwerk umbenennen"
        expect "the Explorer entry's selections" \
            "$(value "$work/verb.txt" "$verb" MultiSelectModel)" Player
        command=$(value "$work/verb.txt" "$verb\\command" '(Default)')
        expect "the Explorer entry's command on $class" "$command" "\"$folder\\taufwerk.exe\" \"%1\""
    done

    # Explorer starts the command once per selected entry: the first opens
    # the window, the second hands its path over and ends at once, silently.
    program=${command#\"}
    program=${program%%\"*}
    "$wine" "$program" 'C:\Fotos\eins.jpg' >"$work/first.log" 2>&1 &
    program_pid=$!
    poll 60 "the installed program's window" shown
    second=0
    timeout 60 "$wine" "$program" 'C:\Fotos\zwei.jpg' >"$work/second.log" 2>&1 || second=$?
    [ "$second" -eq 0 ] || fail "the second start ended with status $second: $(cat "$work/second.log")"
    grep 'Taufwerk' "$work/second.log" && fail "the second start did not hand its file over"
    kill -0 "$program_pid" 2>/dev/null || fail "the first start ended with the second"
    kill -TERM "$program_pid"
    wait "$program_pid" || true
    program_pid=
    wineserver -w

    echo "== Uninstall.exe /S"
    # The uninstaller runs on from a copy of itself: the Wine server ends
    # when it is done.
    "$wine" "$folder\\Uninstall.exe" /S
    wineserver -w
    [ ! -e "$(unix_path "$folder")" ] || fail "$folder is left: $(ls -A "$(unix_path "$folder")")"
    # Windows always has HKCU\Software\Classes; a new Wine prefix makes it
    # when something first writes below it.
    keys | comm -13 "$work/keys-before.txt" - | grep -vxF '[Software\\Classes]' \
        >"$work/keys-left.txt" || true
    [ ! -s "$work/keys-left.txt" ] || fail "keys left after uninstalling: $(cat "$work/keys-left.txt")"
    files | comm -13 "$work/files-before.txt" - >"$work/files-left.txt"
    [ ! -s "$work/files-left.txt" ] || fail "files left after uninstalling: $(cat "$work/files-left.txt")"
}

# A path on drive C: as Linux sees it.
unix_path() {
    local path=${1#C:\\}
    printf '%s/drive_c/%s' "$WINEPREFIX" "${path//\\//}"
}

# Wine names the Windows user after the Linux one.
user=$(id -un)
local_app_data="C:\\users\\$user\\AppData\\Local"
check_mode /AllUsers HKLM 'C:\Program Files\Taufwerk' \
    'C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
check_mode /CurrentUser HKCU "$local_app_data\\Programs\\Taufwerk" \
    "C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
echo "passed"
