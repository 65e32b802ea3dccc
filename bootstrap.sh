#!/usr/bin/env bash
# Sets up a fresh Debian machine for Taufwerk, builds it, and starts it or
# runs every test:  ./bootstrap.sh start  |  ./bootstrap.sh test
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ ccache qt6-base-dev qt6-base-private-dev libgl-dev
          libglib2.0-dev shared-mime-info desktop-file-utils xvfb xauth fonts-liberation
          xdotool x11-utils x11-xkb-utils pcmanfm imagemagick)

install_missing() {
    local missing=() sudo=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

build() { # build folder, extra CMake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir"
}

# The whole suite runs twice: as shipped, and under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the test that caused it.
run_tests() {
    build build
    build build-sanitize -DTAUFWERK_SANITIZE=ON
    local status=0
    (cd build && ctest --output-on-failure) || status=1
    echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    (cd build-sanitize && ctest --output-on-failure) || status=1
    return $status
}

case "${1:-}" in
start)
    install_missing
    build build
    exec build/taufwerk
    ;;
test)
    install_missing
    run_tests
    ;;
*)
    echo "usage: $0 start|test" >&2
    exit 2
    ;;
esac
