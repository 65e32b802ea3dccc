#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Taufwerk as a person uses it: a private X server with a German keyboard, a
# real file manager, the real mouse and keyboard.
#   run.sh TAUFWERK_EXECUTABLE OUTPUT_DIR
# Screenshots of every step land in OUTPUT_DIR. Exit 77 (skipped) when the
# desktop tools are missing; ./bootstrap.sh installs them.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 TAUFWERK_EXECUTABLE OUTPUT_DIR" >&2
    exit 2
fi

for tool in xvfb-run Xvfb xauth xdotool xwininfo setxkbmap xclip pcmanfm thunar import convert compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (./bootstrap.sh test installs it)"
        exit 77
    fi
done

# timeout runs in its own process group and ends the whole group, X server,
# file manager and Taufwerk included, if a step hangs.
exec timeout --kill-after=5 200 \
    xvfb-run -a -s "-screen 0 1280x800x24 -noreset" \
    "$(dirname "$(readlink -f "$0")")/steps.sh" "$(readlink -f "$1")" "$2"
