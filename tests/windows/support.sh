# shellcheck shell=bash
# Shared by the shipping tests under Wine; sourced, not run.

# Wine's 64-bit loader; empty when Wine is missing.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || true)

# poll SECONDS WHAT COMMAND...: run COMMAND every tenth of a second until it
# succeeds; fail (the caller's) naming WHAT when the deadline passes.
poll() {
    local deadline=$(($(date +%s) + $1)) what=$2
    shift 2
    until "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "timed out waiting for $what"
        sleep 0.1
    done
}
