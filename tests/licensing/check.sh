#!/usr/bin/env bash
# Checks that every file of the tree says its licence and copyright, in itself
# or in .reuse/dep5, and that every licence named has its text in LICENSES/:
# `reuse lint` with Debian's reuse. Nothing is changed.
#   check.sh SOURCE_DIR
# Exit 77 (skipped) when reuse is missing; ./bootstrap.sh test installs it.
set -euo pipefail

if ! command -v reuse >/dev/null; then
    echo "skipped: reuse is missing (./bootstrap.sh test installs it)"
    exit 77
fi
reuse --root "$1" lint
