#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Qt for Windows the Windows program is made with: qtbase 6.4.2
# from Debian's own qt6-base source, cross-compiled with MinGW-w64 (posix
# threads) on Debian 12, Debian's Qt 6.4.2 running moc, rcc and uic.
#   build-qt.sh KIT_FOLDER
# Leaves KIT_FOLDER/qt-6.4.2-mingw-x64.tar.xz (unpacking to 6.4.2/: Core, Gui,
# Widgets, Network, Concurrent, Test; the platform plugins windows, offscreen
# and minimal; the windowsvista style; gif, ico and jpeg; shared, Release,
# stripped; MinGW's run-time DLLs in bin/). The work happens in
# KIT_FOLDER/work and is kept: a run that stopped goes on where it stopped,
# and once the archive is there nothing is done again. About an hour on two
# cores; ./bootstrap.sh windows installs what it needs first.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
kit=$(mkdir -p "${1:?usage: build-qt.sh KIT_FOLDER}" && cd "$1" && pwd)
archive=$kit/qt-6.4.2-mingw-x64.tar.xz
work=$kit/work
jobs=${JOBS:-2}
[ ! -f "$archive" ] || exit 0

# The host Qt's version is the one to build: its moc must match the headers.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
case "$version" in
6.4.2+*) ;;
*) echo "Qt for Windows is built against Debian 12's Qt 6.4.2; qt6-base-dev is $version" >&2; exit 1 ;;
esac
source=$work/qtbase-everywhere-src-6.4.2
build=$work/build
prefix=$work/6.4.2

# The source through apt from Debian's archive, which signs what it serves;
# a private list of deb-src sources, so the system's apt set-up is left alone.
fetch_source() {
    local apt=$work/apt
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$work/src"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
                   -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
                   -o "APT::Sandbox::User=$(id -un)")
    apt-get "${options[@]}" update -qq
    (cd "$work/src" && apt-get "${options[@]}" source --download-only "qt6-base=$version")
}

# The pristine upstream tarball: Debian's own patches are about packaging
# for Linux. Ours make the dfsg source build for Windows at all.
unpack_source() {
    rm -rf "$source"
    tar -xJf "$work"/src/qt6-base_6.4.2+dfsg.orig.tar.xz -C "$work"
    bash "$here/patch-no-wintab.sh" "$source"
    bash "$here/patch-directwrite.sh" "$source"
}

configure_qt() {
    rm -rf "$build"
    cmake -G Ninja -S "$source" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_pkg_config=OFF \
        -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF \
        -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF \
        -DFEATURE_ssl=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=OFF \
        -DFEATURE_gssapi=OFF -DFEATURE_brotli=OFF -DFEATURE_libproxy=OFF \
        -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
        -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF \
        -DFEATURE_concurrent=ON -DFEATURE_testlib=ON -DFEATURE_widgets=ON \
        -DFEATURE_network=ON -DFEATURE_localserver=ON \
        -DFEATURE_freetype=ON
}

# The MinGW run time every program needs beside it goes into bin/ too.
install_qt() {
    rm -rf "$prefix"
    cmake --install "$build" --strip
    local gcc=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
    cp "$gcc/libstdc++-6.dll" "$gcc/libgcc_s_seh-1.dll" \
        /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$prefix/bin/"
    x86_64-w64-mingw32-strip --strip-unneeded "$prefix"/bin/lib*.dll
}

# step NAME COMMAND...: runs a step once; its mark says it is done.
step() {
    local name=$1
    shift
    [ -f "$work/.$name" ] && return
    echo "== Qt for Windows: $name"
    "$@"
    touch "$work/.$name"
}

mkdir -p "$work"
step fetched fetch_source
step unpacked unpack_source
step configured configure_qt
# Ninja goes on where an interrupted build stopped.
step built nice -n 10 cmake --build "$build" --parallel "$jobs"
step installed install_qt
tar -C "$work" -cJf "$archive.part" 6.4.2
mv "$archive.part" "$archive"
echo "Qt for Windows: $archive"
