#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Compiles every Windows source file of the program (src/**/*_win.cpp) with
# the MinGW-w64 cross compiler against this system's Qt headers, syntax only:
# no Qt for Windows is at hand to link with, but a file that would not compile
# on Windows fails here.
#   check.sh SOURCE_DIR COMPILER_FLAGS...
# Exit 77 (skipped) when the cross compiler is missing; ./bootstrap.sh test
# installs it.
set -euo pipefail

compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null; then
    echo "skipped: $compiler is missing (./bootstrap.sh test installs it)"
    exit 77
fi
source=$1
shift

mapfile -t files < <(find "$source/src" -name '*_win.cpp' | sort)
if [ ${#files[@]} -eq 0 ]; then
    echo "no Windows source file found under $source/src"
    exit 1
fi
status=0
for file in "${files[@]}"; do
    if "$compiler" -fsyntax-only -std=c++20 "$@" "$file"; then
        echo "compiles for Windows: ${file#"$source"/}"
    else
        echo "does not compile for Windows: ${file#"$source"/}"
        status=1
    fi
done
exit "$status"
