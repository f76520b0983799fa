// The cheap check of whether the chat service is reachable again: one TCP
// connection to its host and port, made on a thread of its own and closed at
// once; the answer comes back on the UI thread through a message-only window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace orvel::win {

class ConnectionCheck {
public:
    ConnectionCheck() = default;
    ~ConnectionCheck();
    ConnectionCheck(const ConnectionCheck&) = delete;
    ConnectionCheck& operator=(const ConnectionCheck&) = delete;

    // Starts a check, replacing one still running (whose answer never comes).
    // False when no thread could be started.
    bool start(const std::string& host, std::uint16_t port, std::function<void(bool reachable)> answer);

    // No connection attempt waits longer than this.
    static constexpr DWORD kTimeoutMilliseconds = 5000;

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    HWND window_ = nullptr;
    UINT_PTR generation_ = 0;  // the check whose answer counts
    std::function<void(bool)> answer_;
};

}  // namespace orvel::win
