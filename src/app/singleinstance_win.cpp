#include "app/singleinstance.h"

#include <qt_windows.h>

// A named mutex in the user's session: it exists while a process holds a
// handle to it, and Windows closes the handle when the process ends.
SingleInstance::SingleInstance()
{
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Taufwerk");
    if (mutex == nullptr) {
        m_reason = qt_error_string(int(GetLastError()));
        return;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        m_state = State::HeldElsewhere;
        return;
    }
    m_handle = reinterpret_cast<qintptr>(mutex);
    m_state = State::Taken;
}

// A process that ends without this has its handles closed all the same.
SingleInstance::~SingleInstance()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}
