// The one-client-per-folder name on Windows: a named mutex in the session's
// namespace (Local\), which the system frees when the process ends, and a
// message-only window of the same name through which a later start asks the
// holder to come forward. The later start lets the holder take the
// foreground first (AllowSetForegroundWindow): only the process the user
// just started may.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace orvel::win {

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds `name`; false when another one does
    // and was asked to come forward. A name that can be neither held nor
    // reached is held: the client runs.
    bool claim(const std::string& name, std::function<void()> activate);

private:
    static LRESULT CALLBACK procedure(HWND, UINT, WPARAM, LPARAM);

    HANDLE mutex_ = nullptr;
    HWND window_ = nullptr;
    std::function<void()> activate_;
};

}  // namespace orvel::win
