#include "connection_check.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <thread>

#include "message_window.h"

namespace orvel::win {
namespace {

constexpr const wchar_t* kWindowClass = L"orvel-connection-check";
constexpr UINT kAnswerMessage = WM_APP + 1;

// A non-blocking connect to each address until one is accepted in time.
bool connects(const std::string& host, std::uint16_t port) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    bool reached = false;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) == 0) {
        for (addrinfo* at = found; at && !reached; at = at->ai_next) {
            SOCKET s = socket(at->ai_family, at->ai_socktype, at->ai_protocol);
            if (s == INVALID_SOCKET) continue;
            u_long non_blocking = 1;
            ioctlsocket(s, static_cast<long>(FIONBIO), &non_blocking);
            if (connect(s, at->ai_addr, static_cast<int>(at->ai_addrlen)) == 0) {
                reached = true;
            } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
                fd_set writable, failed;
                FD_ZERO(&writable);
                FD_ZERO(&failed);
                FD_SET(s, &writable);
                FD_SET(s, &failed);
                timeval wait{ConnectionCheck::kTimeoutMilliseconds / 1000, 0};
                reached = select(0, nullptr, &writable, &failed, &wait) > 0 && FD_ISSET(s, &writable);
            }
            closesocket(s);
        }
        freeaddrinfo(found);
    }
    WSACleanup();
    return reached;
}

}  // namespace

ConnectionCheck::~ConnectionCheck() {
    if (window_) DestroyWindow(window_);  // a late answer then goes nowhere
}

bool ConnectionCheck::start(const std::string& host, std::uint16_t port, std::function<void(bool)> answer) {
    if (!window_) {
        window_ = create_message_window(kWindowClass, window_proc, this);
        if (!window_) return false;
    }
    answer_ = std::move(answer);
    const UINT_PTR generation = ++generation_;
    try {
        std::thread([host, port, window = window_, generation] {
            PostMessageW(window, kAnswerMessage, generation, connects(host, port) ? 1 : 0);
        }).detach();
    } catch (...) {
        return false;
    }
    return true;
}

LRESULT CALLBACK ConnectionCheck::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* check = message_window_owner<ConnectionCheck>(window);
    if (message == kAnswerMessage && check && wparam == check->generation_ && check->answer_) {
        auto answer = std::move(check->answer_);
        check->answer_ = nullptr;
        answer(lparam != 0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace orvel::win
