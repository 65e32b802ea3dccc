#!/usr/bin/env bash
# Sets up a fresh Debian machine for Taufwerk, builds it, and starts it, runs
# every test or runs the benchmark:  ./bootstrap.sh start | test | bench
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ ccache qt6-base-dev qt6-base-private-dev libgl-dev
          libglib2.0-dev shared-mime-info desktop-file-utils xvfb xauth fonts-liberation
          fonts-dejavu-core fonts-noto-core
          xdotool x11-utils x11-xkb-utils xclip pcmanfm imagemagick
          clang libclang-rt-14-dev)
# The benchmark also times two batch renamers people use: perl's rename and mmv.
bench_packages=(rename mmv)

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
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

build() { # build folder, extra CMake options...
    configure "$@"
    cmake --build "$1"
}

# One minute of the mask fuzzer, where clang is at hand. It starts from the
# corpus kept in tests/fuzz/corpus/mask, and what it finds that reaches new
# code is merged back there, to be committed with the next change.
run_fuzzer() {
    if ! command -v clang++ >/dev/null; then
        echo "== No clang++: the fuzz run is left out"
        return 0
    fi
    configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTAUFWERK_FUZZ=ON || return 1
    cmake --build build-fuzz --target fuzz_mask || return 1
    local fuzzer=build-fuzz/tests/fuzz/fuzz_mask corpus=tests/fuzz/corpus/mask
    local grown=build-fuzz/corpus-mask
    rm -rf "$grown" && mkdir -p "$grown"
    echo "== The mask fuzzer, one minute"
    "$fuzzer" -max_total_time=60 -max_len=32768 -dict=tests/fuzz/mask.dict \
        -artifact_prefix=build-fuzz/ -print_final_stats=1 "$grown" "$corpus" || return 1
    # Only inputs that reach code none reached before; counting how often an
    # edge is taken would keep hundreds.
    "$fuzzer" -merge=1 -use_counters=0 "$corpus" "$grown" 2>&1 | tail -n 1
}

# The whole suite runs twice: as shipped, and under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the test that caused it.
run_tests() {
    build build
    build build-sanitize -DTAUFWERK_SANITIZE=ON
    local status=0
    # The fuzz run goes first so that the output ends in CTest's summary.
    run_fuzzer || status=1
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
bench)
    install_missing "${bench_packages[@]}"
    build build
    exec build/bench/taufwerk-bench "${@:2}"
    ;;
*)
    echo "usage: $0 start|test|bench [benchmark options]" >&2
    exit 2
    ;;
esac
