# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# poll_quietly SECONDS COMMAND...: run COMMAND every tenth of a second until
# it succeeds; false when the deadline passes. Sourced by the desktop tests.
poll_quietly() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
