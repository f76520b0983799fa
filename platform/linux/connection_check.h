// The cheap check of whether the chat service is reachable again: one TCP
// connection to its host and port through GIO (its resolver and any proxy
// the system names), closed at once. GIO does the blocking parts on its own
// threads; the answer comes back on the UI thread.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <string>

namespace orvel::linux_shell {

class ConnectionCheck {
public:
    ConnectionCheck() = default;
    ~ConnectionCheck() { cancel(); }
    ConnectionCheck(const ConnectionCheck&) = delete;
    ConnectionCheck& operator=(const ConnectionCheck&) = delete;

    // Starts a check, replacing one still running (whose answer never comes).
    void start(const std::string& host, std::uint16_t port, std::function<void(bool reachable)> answer);
    void cancel();

    // No answer waits longer than this.
    static constexpr guint kTimeoutSeconds = 5;

private:
    static void on_connected(GObject* source, GAsyncResult* result, gpointer data);

    GCancellable* cancellable_ = nullptr;
    std::function<void(bool)> answer_;
};

}  // namespace orvel::linux_shell
