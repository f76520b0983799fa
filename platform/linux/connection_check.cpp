#include "connection_check.h"

namespace orvel::linux_shell {
namespace {

// Carries the check across the asynchronous call; a cancelled check still
// comes back here, and then answers no one.
struct Pending {
    ConnectionCheck* check;
    GCancellable* cancellable;
};

}  // namespace

void ConnectionCheck::start(const std::string& host, std::uint16_t port, std::function<void(bool)> answer) {
    cancel();
    answer_ = std::move(answer);
    cancellable_ = g_cancellable_new();
    GSocketClient* client = g_socket_client_new();
    g_socket_client_set_timeout(client, kTimeoutSeconds);
    GSocketConnectable* address = g_network_address_new(host.c_str(), port);
    g_socket_client_connect_async(client, address, cancellable_, on_connected,
                                  new Pending{this, G_CANCELLABLE(g_object_ref(cancellable_))});
    g_object_unref(address);
    g_object_unref(client);
}

void ConnectionCheck::cancel() {
    if (!cancellable_) return;
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    cancellable_ = nullptr;
    answer_ = nullptr;
}

void ConnectionCheck::on_connected(GObject* source, GAsyncResult* result, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    GError* error = nullptr;
    GSocketConnection* connection = g_socket_client_connect_finish(G_SOCKET_CLIENT(source), result, &error);
    if (connection) {
        g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
        g_object_unref(connection);
    }
    const bool cancelled = g_cancellable_is_cancelled(pending->cancellable);
    g_clear_error(&error);
    g_object_unref(pending->cancellable);
    ConnectionCheck* check = pending->check;
    delete pending;
    if (cancelled) return;  // the check may be gone with its web view
    auto answer = std::move(check->answer_);
    g_object_unref(check->cancellable_);
    check->cancellable_ = nullptr;
    check->answer_ = nullptr;
    if (answer) answer(connection != nullptr);
}

}  // namespace orvel::linux_shell
