#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Taufwerk developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the library search path each built program and library carries
# (RUNPATH or RPATH): the loader reads an empty entry as the working folder,
# and a relative one from the working folder, so a library left there would
# run inside the program before main(). Every entry must be an absolute
# folder, from the file's own folder ($ORIGIN) or the system's, that nobody
# else may write to, nor create where it is missing.
#   runpath.sh FILE...
# Exit 77 (skipped) when readelf is missing.
set -euo pipefail

if ! command -v readelf >/dev/null; then
    echo "skipped: readelf is missing (package binutils)"
    exit 77
fi

# Whether others may put a library there: the folder itself or, while it
# does not exist, the nearest folder above it that does.
writable_by_others() {
    local folder
    folder=$(readlink -m "$1")
    while [ ! -e "$folder" ]; do
        folder=$(dirname "$folder")
    done
    [ -n "$(find "$folder" -maxdepth 0 -perm -o=w)" ]
}

status=0
for file in "$@"; do
    if [ ! -f "$file" ]; then
        echo "$file: not built"
        status=1
        continue
    fi
    origin=$(dirname "$(readlink -f "$file")")
    # "Library runpath: [a:b]" or "Library rpath: [a:b]"
    while IFS= read -r path; do
        empty=0
        rest=$path
        while :; do
            entry=${rest%%:*}
            expanded=${entry//\$\{ORIGIN\}/$origin}
            expanded=${expanded//\$ORIGIN/$origin}
            if [ -z "$entry" ]; then
                empty=1
            elif [ "${expanded:0:1}" != / ]; then
                echo "$file: the relative entry \"$entry\" in [$path] loads from the working folder"
                status=1
            elif writable_by_others "$expanded"; then
                echo "$file: others may write to the entry \"$entry\" ($expanded)"
                status=1
            fi
            [[ $rest == *:* ]] || break
            rest=${rest#*:}
        done
        if [ "$empty" -eq 1 ]; then
            echo "$file: an empty entry in [$path] loads from the working folder"
            status=1
        fi
    done < <(readelf -d -W "$file" | sed -n 's/.*Library r\(un\)\{0,1\}path: \[\(.*\)\]$/\2/p')
done
[ "$status" -eq 0 ] && echo "$# files: no library is looked for where others may put one"
exit "$status"
