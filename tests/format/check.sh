#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks that every C++ file of the tree is formatted as .clang-format says,
# without changing any: the files that differ are listed with what differs.
# `clang-format -i FILE` formats one.
#   check.sh SOURCE_DIR
# Exit 77 (skipped) when clang-format is missing; ./bootstrap.sh test installs it.
set -euo pipefail

if ! command -v clang-format >/dev/null; then
    echo "skipped: clang-format is missing (./bootstrap.sh test installs it)"
    exit 77
fi
cd "$1"

# The files git tracks where there is a clone; the tree's own otherwise.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi

# One run over all files; each difference is reported naming its file.
if report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
    echo "all ${#files[@]} files formatted"
    exit 0
fi
# What differs, at the start: enough to see the kind of change.
sed -n '1,60p' <<<"$report"
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: [a-z]*: code should be clang-formatted.*/\1/p' <<<"$report" | uniq)
echo "${#unformatted[@]} of ${#files[@]} files differ from .clang-format:"
printf '  %s\n' "${unformatted[@]}"
exit 1
