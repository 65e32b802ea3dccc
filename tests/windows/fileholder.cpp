// Another program that holds a file open, as an editor or a viewer does:
//   fileholder PATH
// opens PATH (a file or a folder) sharing nothing, says "held" on standard
// output and keeps it open until its standard input closes or it is ended.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return 2;
    const HANDLE held = CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::printf("failed %lu\n", GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    char rest[64];
    while (std::fread(rest, 1, sizeof rest, stdin) > 0) {
    }
    CloseHandle(held);
    return 0;
}
