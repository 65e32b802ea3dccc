#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine with the Qt and MinGW DLLs on
# its PATH: CTest's emulator for the Windows tests.
#   wine-run.sh QT_WINDOWS_PREFIX WINEPREFIX PROGRAM [ARGUMENTS...]
# The Wine prefix is the build folder's own, made on first use, so nothing of
# the user's ~/.wine is touched and a fresh clone needs no set-up.
# Wine's ways:
# - Wine passes no Unix variable named QT_* (nor PATH, HOME, TEMP, TMP) to a
#   Windows program; WINE<name> reaches it as <name>. Every QT_* goes on so.
# - A program without a console writes qDebug and Qt Test's output through
#   OutputDebugString: QT_FORCE_STDERR_LOGGING=1 brings it to stderr.
# - The offscreen platform uses Qt's FreeType font database, which looks in
#   <Qt>/lib/fonts: point it at Debian's DejaVu fonts.
# - WINEDLLOVERRIDES keeps a new prefix from asking to download Mono and Gecko.
# - No display: Wine's own X11 driver is never loaded for an offscreen test.
set -euo pipefail
qt=$1 prefix=$2
shift 2
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEPATH="Z:${qt//\//\\}\\bin"
export QT_FORCE_STDERR_LOGGING=${QT_FORCE_STDERR_LOGGING:-1}
export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-'Z:\usr\share\fonts\truetype\dejavu'}
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
# Two tests starting at once must not both make the prefix.
mkdir -p "$prefix"
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        "$wine" wineboot -i >/dev/null 2>&1 </dev/null || true
        wineserver -w 2>/dev/null || true
    fi
) 9>"$prefix.lock"
for variable in $(compgen -e | grep '^QT_' || true); do
    export "WINE$variable=${!variable}"
done
exec "$wine" "$@" </dev/null
