#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package from the build into a temporary folder, checks it
# with lintian (no errors), unpacks it into a temporary root and checks what
# the desktop needs there: a valid menu entry and AppStream metainfo, the program it starts and the
# icon it names in every size, every library the program and its window need,
# and that the installed program starts and keeps running. Nothing is written into the
# build or the source tree.
#   check.sh BUILD_DIR
# Exit 77 (skipped) when the packaging tools are missing; ./bootstrap.sh test
# installs them.
set -euo pipefail

for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli ldd; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (./bootstrap.sh test installs it)"
        exit 77
    fi
done
build=$(readlink -f "$1")

work=$(mktemp -d)
program_pid=
cleanup() {
    [ -z "$program_pid" ] || kill -KILL "$program_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" ||
    { cat "$work/cpack.log"; exit 1; }
package=$(find "$work/out" -maxdepth 1 -name 'taufwerk_*_amd64.deb')
[ -n "$package" ] || { echo "no taufwerk_<version>_amd64.deb built"; exit 1; }
echo "built ${package##*/}"

# Warnings are shown; an error fails the check.
lint=0
lintian --fail-on error "$package" >"$work/lintian.log" 2>&1 || lint=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$lint" -eq 0 ] || { echo "lintian reports errors"; exit 1; }

root=$work/root
dpkg -x "$package" "$root"
status=0
expect() {
    [ -e "$root/usr/$1" ] || { echo "missing from the package: /usr/$1"; status=1; }
}
entry=share/applications/taufwerk.desktop
expect "$entry"
desktop-file-validate "$root/usr/$entry" || status=1
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/$entry")
icon=$(sed -n 's/^Icon=//p' "$root/usr/$entry")
expect "bin/$program"
for size in 16 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/$icon.png"
done
expect "share/icons/hicolor/scalable/apps/$icon.svg"
expect share/doc/taufwerk/copyright
# "Mit Taufwerk umbenennen" in Dolphin, PCManFM and Caja, and Nemo; the menu
# entry itself names no type, so it is the default for none.
expect share/kio/servicemenus/taufwerk.desktop
expect share/file-manager/actions/taufwerk.desktop
expect share/nemo/actions/taufwerk.nemo_action
if grep -q '^MimeType=' "$root/usr/$entry"; then
    echo "the menu entry names file types: it could become their default application"
    status=1
fi
recommends=$(dpkg-deb -f "$package" Recommends)
if ! grep -qw qt6-wayland <<<"$recommends"; then
    echo "the package does not recommend qt6-wayland (Recommends: $recommends)"
    status=1
fi
# The AppStream metainfo validates without errors (warnings are shown).
metainfo=share/metainfo/taufwerk.metainfo.xml
expect "$metainfo"
if [ -e "$root/usr/$metainfo" ]; then
    appstreamcli validate --no-net "$root/usr/$metainfo" >"$work/appstream.log" 2>&1 || true
    cat "$work/appstream.log"
    if grep -q '^E:' "$work/appstream.log"; then
        echo "the AppStream metainfo has errors"
        status=1
    fi
fi
# Qt's German translation comes with the package; the maintainer is someone
# people can write to (an address under a domain kept for examples reaches
# nobody: a warning, since it is the builder's git or DEBEMAIL address).
dpkg-deb -f "$package" Depends | grep -q 'qt6-translations-l10n' ||
    { echo "the package does not depend on qt6-translations-l10n"; status=1; }
maintainer=$(dpkg-deb -f "$package" Maintainer)
echo "maintainer: $maintainer"
if [[ "$maintainer" =~ [.@](example|invalid|test|localhost)\>$ ]]; then
    echo "warning: the maintainer's address reaches nobody; set git config user.email or DEBEMAIL"
fi
[ "$status" -eq 0 ] || exit 1

installed=$root/usr/bin/$program
# The program loads its window from a library of its own when it shows one.
window=$(find "$root/usr/lib" -name taufwerk-window.so)
[ -n "$window" ] || { echo "missing from the package: the window's library"; exit 1; }
if ldd "$installed" "$window" | grep 'not found'; then
    echo "the installed program misses libraries"
    exit 1
fi
# A start that hands plain files over loads no Qt: the program file needs none.
if ldd "$installed" | grep -i 'libQt'; then
    echo "the program file needs Qt; only the window's library may"
    exit 1
fi

# The installed program starts with a desktop of its own: no display, private
# folders, so neither a running Taufwerk nor the user's files are touched.
mkdir -m 700 "$work/home" "$work/runtime"
env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" \
    QT_QPA_PLATFORM=offscreen "$installed" >"$work/program.log" 2>&1 &
program_pid=$!
sleep 2
if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid" && code=0 || code=$?
    program_pid=
    echo "the installed program ended on its own at start (exit status $code):"
    cat "$work/program.log"
    exit 1
fi
kill -TERM "$program_pid"
wait "$program_pid" || true
program_pid=
echo "the installed program starts from the package and keeps running"
