#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up a fresh Debian machine for Taufwerk, builds it, and starts it, runs
# every test, runs the benchmark, explores with the fuzzer, builds the
# Debian package or cross-builds for Windows and tests that under Wine:
#   ./bootstrap.sh start | test | bench | fuzz | package | windows
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the program needs, and no more: the first start
# comes up without the test tools. Qt's private headers only name the tests'
# support, but the one build folder describes the tests too, and CMake wants
# every folder a target names to exist.
packages=(cmake ninja-build g++ ccache qt6-base-dev qt6-base-private-dev libgl-dev
          libicu-dev qt6-translations-l10n libglib2.0-dev shared-mime-info)
# The tests: a private desktop for GIO, an X server with two real file
# managers, a headless Wayland compositor and Qt's Wayland platform, the fonts
# the layout is checked with, picture tools for the screenshots and FUSE file
# systems.
test_packages=(desktop-file-utils xvfb xauth fonts-liberation
               fonts-dejavu-core fonts-noto-core
               xdotool x11-utils x11-xkb-utils xclip pcmanfm imagemagick
               thunar weston qt6-wayland
               exfat-fuse exfatprogs fusefat dosfstools)
# CPack's Debian package needs dpkg-shlibdeps and file; the test command also
# lints it and its AppStream metainfo, checks the formatting, the licensing
# (reuse) and the Windows files.
package_packages=(dpkg-dev file)
check_packages=("${test_packages[@]}" "${package_packages[@]}" lintian appstream reuse
                clang-format
                g++-mingw-w64-x86-64-posix)
# The benchmark also times two batch renamers people use: perl's rename and mmv.
bench_packages=(rename mmv)
# Windows: MinGW-w64 builds on Linux against a Qt for Windows (given, or built
# here from Debian's source with perl and xz); Wine runs what it builds, NSIS
# packs it.
windows_packages=(g++-mingw-w64-x86-64-posix wine64 wine nsis qt6-base-dev-tools perl xz-utils)
# The fuzzer is clang's libFuzzer.
fuzz_packages=(clang libclang-rt-14-dev)

install_missing() { # extra packages...
    local missing=() sudo=()
    for package in "${packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

configure() { # build folder, extra CMake options...
    local dir=$1
    shift
    # ccache then finds what another clone of the tree compiled before.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

build() { # build folder, extra CMake options...
    configure "$@"
    cmake --build "$1"
}

# Only the program: the tests and the benchmark wait for ./bootstrap.sh test.
build_program() {
    configure build
    cmake --build build --target taufwerk
}

# The Qt for Windows: the kit TAUFWERK_WINDOWS_KIT names, else the one beside
# the repository, else the one cmake/qt-windows/build-qt.sh builds from
# Debian's source, once, into the user's cache, outside the tree.
windows_dir=build-windows
windows_archive=qt-6.4.2-mingw-x64.tar.xz
windows_cache=${XDG_CACHE_HOME:-$HOME/.cache}/taufwerk/qt-windows
if [ -n "${TAUFWERK_WINDOWS_KIT:-}" ]; then
    windows_kit=$TAUFWERK_WINDOWS_KIT
elif [ -f "../shared/windows/$windows_archive" ]; then
    windows_kit=$PWD/../shared/windows
else
    windows_kit=$windows_cache
fi

have_windows_kit() {
    [ -f "$windows_kit/$windows_archive" ]
}

# Only the cache is ever built into; a kit given by name is used as it is.
make_windows_kit() {
    have_windows_kit && return
    if [ "$windows_kit" != "$windows_cache" ]; then
        echo "The Qt for Windows is missing: $windows_kit/$windows_archive" >&2
        return 1
    fi
    echo "== Building the Qt for Windows once, into $windows_cache (about an hour on two cores)"
    cmake/qt-windows/build-qt.sh "$windows_cache"
}

# It is unpacked into the build folder, never into the tree, and only again
# when the archive changes.
unpack_windows_qt() {
    local archive=$windows_kit/$windows_archive stamp=$windows_dir/qt/.unpacked
    make_windows_kit
    if [ ! -f "$stamp" ] || [ "$archive" -nt "$stamp" ]; then
        rm -rf "$windows_dir/qt" && mkdir -p "$windows_dir/qt"
        tar -xJf "$archive" -C "$windows_dir/qt"
        touch "$stamp"
    fi
}

configure_windows() {
    unpack_windows_qt
    configure "$windows_dir/out" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/qt-windows/toolchain.cmake" \
        -DQT_WINDOWS_PREFIX="$PWD/$windows_dir/qt/6.4.2" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
}

build_windows() {
    configure_windows && cmake --build "$windows_dir/out"
}

# The portable zip and the setup need the program only, not the tests.
package_windows() {
    configure_windows
    cmake --build "$windows_dir/out" --target taufwerk
    (cd "$windows_dir/out" && cpack -B "$PWD" | grep 'generated\.$')
    echo "Windows: $windows_dir/out/taufwerk-${version}-windows-x64.zip (unpack, start taufwerk.exe)," \
        "$windows_dir/out/taufwerk-${version}-setup.exe"
}

# The Windows build's tests run under Wine (tests/windows/wine-run.sh), in a
# Wine prefix of the build folder's own; its server goes with the last test.
run_windows_tests() {
    build_windows || return 1
    local status=0
    (cd "$windows_dir/out" && ctest --output-on-failure) || status=1
    WINEPREFIX="$PWD/$windows_dir/out/wineprefix" wineserver -k 2>/dev/null || true
    return $status
}

# The mask fuzzer explores for the given seconds (a minute unless told),
# starting from the corpus kept in tests/fuzz/corpus/mask. What it finds that
# reaches new code waits in build-fuzz/corpus-mask; with --merge it joins the
# corpus, to be committed with the next change. The test command replays the
# corpus and never changes it.
run_fuzzer() { # [seconds] [--merge]
    local seconds=60 merge=no
    for argument in "$@"; do
        case "$argument" in
        --merge) merge=yes ;;
        *[!0-9]* | '') echo "usage: $0 fuzz [seconds] [--merge]" >&2; return 2 ;;
        *) seconds=$argument ;;
        esac
    done
    configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTAUFWERK_FUZZ=ON
    cmake --build build-fuzz --target fuzz_mask
    local fuzzer=build-fuzz/tests/fuzz/fuzz_mask corpus=tests/fuzz/corpus/mask
    local grown=build-fuzz/corpus-mask
    rm -rf "$grown" && mkdir -p "$grown"
    echo "== The mask fuzzer, $seconds seconds"
    # New inputs go into the first folder only: the committed corpus is read.
    "$fuzzer" -max_total_time="$seconds" -max_len=32768 -dict=tests/fuzz/mask.dict \
        -artifact_prefix=build-fuzz/ -print_final_stats=1 "$grown" "$corpus"
    if [ "$merge" = yes ]; then
        # Only inputs that reach code none reached before; counting how often
        # an edge is taken would keep hundreds.
        "$fuzzer" -merge=1 -use_counters=0 "$corpus" "$grown" 2>&1 | tail -n 1
        git status --short -- "$corpus"
    else
        echo "== $(find "$grown" -type f | wc -l) inputs in $grown; ./bootstrap.sh fuzz $seconds --merge keeps new ones"
    fi
}

# The whole suite runs twice: as shipped, and under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the test that caused it.
run_tests() {
    build build || return 1
    build build-sanitize -DTAUFWERK_SANITIZE=ON || return 1
    local status=0
    (cd build && ctest --output-on-failure) || status=1
    echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    (cd build-sanitize && ctest --output-on-failure) || status=1
    return $status
}

case "${1:-}" in
start)
    install_missing
    build_program
    exec build/taufwerk
    ;;
test)
    install_missing "${check_packages[@]}" "${windows_packages[@]}"
    status=0
    run_tests || status=1
    echo "== The Windows build's tests under Wine"
    run_windows_tests || status=1
    exit $status
    ;;
bench)
    install_missing "${test_packages[@]}" "${bench_packages[@]}"
    build build
    exec build/bench/taufwerk-bench "${@:2}"
    ;;
package)
    install_missing "${test_packages[@]}" "${package_packages[@]}" "${windows_packages[@]}"
    build build
    (cd build && cpack -B "$PWD" | tail -n 1)
    version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' build/CPackConfig.cmake)
    echo "Install: sudo apt install ./build/taufwerk_${version}_amd64.deb; remove: sudo apt remove taufwerk"
    if have_windows_kit; then
        package_windows
    else
        echo "Windows: left out, no Qt for Windows at hand; ./bootstrap.sh windows builds it (about an hour), then ./bootstrap.sh package makes the zip and the setup too"
    fi
    ;;
windows)
    install_missing "${windows_packages[@]}"
    run_windows_tests
    ;;
fuzz)
    install_missing "${test_packages[@]}" "${fuzz_packages[@]}"
    run_fuzzer "${@:2}"
    ;;
*)
    echo "usage: $0 start|test|bench|fuzz|package|windows [options]" >&2
    exit 2
    ;;
esac
