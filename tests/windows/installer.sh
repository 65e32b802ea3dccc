#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The setup under Wine, once for everyone and once for the user alone: built
# from the Windows build into a temporary folder, installed silently into a
# Wine prefix of its own, checked (folder, Start-menu entry, uninstall entry,
# the Explorer entry on files and folders), the installed program started as
# the Explorer entry starts it, twice, the second start handing its file to
# the first; while it runs, neither the setup nor the uninstaller touches its
# folder; then uninstalled silently, leaving no file and no key it added.
# Then both modes side by side, each uninstaller removing its own alone, and
# each mode into a folder /D= names.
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
# reg writes in the console's code page (ü is 0x81 in 437 and 850 alike).
values() {
    "$wine" reg query "$1" /s 2>/dev/null | iconv -f CP850 -t UTF-8 | tr -d '\r' | awk -v OFS='|' '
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

# What an installed mode is: its root key, the uninstall entry's name, its
# Start menu.
root_of() { [ "$1" = /AllUsers ] && echo HKLM || echo HKCU; }
long_root_of() { [ "$1" = /AllUsers ] && echo HKEY_LOCAL_MACHINE || echo HKEY_CURRENT_USER; }
name_of() { [ "$1" = /AllUsers ] && echo "Taufwerk (alle Benutzer)" || echo "Taufwerk (nur für mich)"; }
start_menu_of() {
    if [ "$1" = /AllUsers ]; then
        printf '%s\n' 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
    else
        printf '%s\n' "C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
    fi
}
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Taufwerk'

run_setup() { # MODE [/D=FOLDER]: the silent setup; fails unless it succeeds
    echo "== setup.exe /S $*"
    # NSIS reads /D= only last and unquoted, as typed in a console; Wine
    # would quote an argument holding a blank, cmd passes the line as it is.
    "$wine" cmd /c "Z:${setup//\//\\} /S $*" || fail "the setup ended with status $?"
}

uninstall() { # FOLDER: its uninstaller, silently; it runs on from a copy of
    # itself, so the Wine server says when it is done.
    echo "== $1\\Uninstall.exe /S"
    "$wine" "$1\\Uninstall.exe" /S
    wineserver -w
}

check_installed() { # MODE FOLDER: the mode's entries all lead to FOLDER
    local mode=$1 folder=$2 root long_root entry class verb command link
    root=$(root_of "$mode")
    long_root=$(long_root_of "$mode")
    values "$root\\$uninstall_key" >"$work/uninstall.txt"
    entry="$long_root\\$uninstall_key"
    expect "the uninstall entry's name" "$(value "$work/uninstall.txt" "$entry" DisplayName)" \
        "$(name_of "$mode")"
    expect "the install folder" "$(value "$work/uninstall.txt" "$entry" InstallLocation)" "$folder"
    expect "the uninstaller" "$(value "$work/uninstall.txt" "$entry" QuietUninstallString)" \
        "\"$folder\\Uninstall.exe\" /S"
    [ -f "$(unix_path "$folder\\taufwerk.exe")" ] || fail "no taufwerk.exe in $folder"
    link=$(unix_path "$(start_menu_of "$mode")\\Taufwerk.lnk")
    [ -f "$link" ] || fail "no Start-menu entry Taufwerk in $(start_menu_of "$mode")"
    strings -a -el "$link" | grep -qiF "$folder\\taufwerk.exe" ||
        strings -a "$link" | grep -qiF "$folder\\taufwerk.exe" ||
        [[ $(hex <"$link") == *$(printf '%s' "$folder\\taufwerk.exe" | iconv -t CP1252 | hex)* ]] ||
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
}

check_gone() { # MODE FOLDER: nothing of the mode's installation is left
    [ ! -e "$(unix_path "$2")" ] || fail "$2 is left: $(ls -A "$(unix_path "$2")")"
    "$wine" reg query "$(root_of "$1")\\$uninstall_key" >/dev/null 2>&1 &&
        fail "the uninstall entry in $(root_of "$1") is left"
    return 0
}

check_clean() { # every file and key the setups added is gone
    # Windows always has HKCU\Software\Classes; a new Wine prefix makes it
    # when something first writes below it.
    keys | comm -13 "$work/keys-before.txt" - | grep -vxF '[Software\\Classes]' \
        >"$work/keys-left.txt" || true
    [ ! -s "$work/keys-left.txt" ] || fail "keys left after uninstalling: $(cat "$work/keys-left.txt")"
    files | comm -13 "$work/files-before.txt" - >"$work/files-left.txt"
    [ ! -s "$work/files-left.txt" ] || fail "files left after uninstalling: $(cat "$work/files-left.txt")"
}

# Every file of FOLDER with its size and time: the same before and after
# means nothing was replaced or removed.
snapshot() { (cd "$(unix_path "$1")" && find . -type f -printf '%p %s %T@\n' | sort); }

# A setup or an uninstaller finding the installed program running refuses,
# as Windows would not let it replace or remove the files in use (a lock
# Wine does not show): the folder stays whole, the keys stay.
check_refused_while_running() { # MODE FOLDER
    local mode=$1 folder=$2 status=0
    snapshot "$folder" >"$work/running-before.txt"
    echo "== setup.exe /S $mode while Taufwerk runs"
    "$wine" "$setup" /S "$mode" >/dev/null 2>&1 || status=$?
    [ "$status" -ne 0 ] || fail "the setup over the running program ended with status 0"
    snapshot "$folder" | diff "$work/running-before.txt" - ||
        fail "the setup changed the running program's folder"
    # In place (_?=) the uninstaller's status is its own, not its starter's;
    # like /D=, NSIS reads _?= only unquoted.
    echo "== Uninstall.exe /S while Taufwerk runs"
    status=0
    "$wine" cmd /c "\"$folder\\Uninstall.exe\" /S _?=$folder" >/dev/null 2>&1 || status=$?
    [ "$status" -ne 0 ] || fail "the uninstaller ended with status 0 while the program ran"
    snapshot "$folder" | diff "$work/running-before.txt" - ||
        fail "the uninstaller removed files of the running program"
    check_installed "$mode" "$folder"
}

check_mode() { # MODE FOLDER: installed, started, refused while running, uninstalled
    local mode=$1 folder=$2 program second
    run_setup "$mode"
    check_installed "$mode" "$folder"

    # Explorer starts the command once per selected entry: the first opens
    # the window, the second hands its path over and ends at once, silently.
    program="$folder\\taufwerk.exe"
    "$wine" "$program" 'C:\Fotos\eins.jpg' >"$work/first.log" 2>&1 &
    program_pid=$!
    poll 60 "the installed program's window" shown
    second=0
    timeout 60 "$wine" "$program" 'C:\Fotos\zwei.jpg' >"$work/second.log" 2>&1 || second=$?
    [ "$second" -eq 0 ] || fail "the second start ended with status $second: $(cat "$work/second.log")"
    grep 'Taufwerk' "$work/second.log" && fail "the second start did not hand its file over"
    kill -0 "$program_pid" 2>/dev/null || fail "the first start ended with the second"
    check_refused_while_running "$mode" "$folder"
    kill -TERM "$program_pid"
    wait "$program_pid" || true
    program_pid=
    wineserver -w

    uninstall "$folder"
    check_gone "$mode" "$folder"
    check_clean
}

# Both modes at once: each uninstaller removes its own installation, whatever
# the other's keys say, and the two uninstall entries have names of their own.
check_side_by_side() { # FOLDER_FOR_ALL FOLDER_FOR_ONE
    run_setup /AllUsers
    run_setup /CurrentUser
    check_installed /AllUsers "$1"
    check_installed /CurrentUser "$2"
    uninstall "$2"
    check_gone /CurrentUser "$2"
    check_installed /AllUsers "$1"
    uninstall "$1"
    check_gone /AllUsers "$1"
    check_clean
}

# /D= chooses the folder in either mode; the folders above it that the setup
# made go with the uninstall.
check_chosen_folder() { # MODE FOLDER
    run_setup "$1" "/D=$2"
    check_installed "$1" "$2"
    uninstall "$2"
    check_gone "$1" "$2"
    check_clean
}

# A file's bytes in hex: a link holds its target's whole path in the ANSI
# code page only (Wine's 1252), where strings finds no more than ASCII.
hex() { od -An -tx1 -v | tr -d ' \n'; }

# A path on drive C: as Linux sees it.
unix_path() {
    local path=${1#C:\\}
    printf '%s/drive_c/%s' "$WINEPREFIX" "${path//\\//}"
}

# Wine names the Windows user after the Linux one.
user=$(id -un)
local_app_data="C:\\users\\$user\\AppData\\Local"
all_users='C:\Program Files\Taufwerk'
one_user="$local_app_data\\Programs\\Taufwerk"
check_mode /AllUsers "$all_users"
check_mode /CurrentUser "$one_user"
check_side_by_side "$all_users" "$one_user"
check_chosen_folder /AllUsers 'C:\Werkzeuge\Taufwerk für alle'
check_chosen_folder /CurrentUser "$local_app_data\\Eigene Werkzeuge\\Taufwerk"
echo "passed"
