// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for libgcc_s.so.1, as someone might leave it in a folder from
// which Taufwerk is started. Loaded, it says so before any code of the
// program runs: it appends a line to the file PLANTED_LIBRARY_MARKER names.
// Its functions carry the names and versions the program and Qt ask of
// libgcc_s, so that the loader would take it; none is ever meant to run.

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[gnu::constructor]] void sayLoaded()
{
    const char *marker = std::getenv("PLANTED_LIBRARY_MARKER");
    if (!marker)
        return;
    const int fd = ::open(marker, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const char line[] = "loaded\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, line, std::strlen(line));
    ::close(fd);
}

} // namespace

#define PLANTED(name)                                                                              \
    extern "C" [[gnu::visibility("default")]] void name()                                          \
    {                                                                                              \
        std::abort();                                                                              \
    }

PLANTED(_Unwind_DeleteException)
PLANTED(_Unwind_GetDataRelBase)
PLANTED(_Unwind_GetIPInfo)
PLANTED(_Unwind_GetLanguageSpecificData)
PLANTED(_Unwind_GetRegionStart)
PLANTED(_Unwind_GetTextRelBase)
PLANTED(_Unwind_RaiseException)
PLANTED(_Unwind_Resume)
PLANTED(_Unwind_Resume_or_Rethrow)
PLANTED(_Unwind_SetGR)
PLANTED(_Unwind_SetIP)
PLANTED(__gcc_personality_v0)
PLANTED(__popcountdi2)
PLANTED(__udivmodti4)
PLANTED(__udivti3)
