/*
 * Binds a socket name to find out whether this is the first client, and connects to the name
 * instead when it is already in use. claim sets listener_ just when the bind worked; from then on
 * a connection reaches on_incoming through the main loop and runs activate, until the destructor
 * closes the socket.
 */
#include "single_instance_linux.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>

#include "stderr_note.h"

namespace orvel::linux_shell {

struct SingleInstance::Listener {
    GSocketService* service = nullptr;
    std::function<void()> activate;
};

namespace {

GSocketAddress* address_of(const std::string& name) {
    return g_unix_socket_address_new_with_type(name.c_str(), static_cast<gint>(name.size()),
                                               G_UNIX_SOCKET_ADDRESS_ABSTRACT);
}

// A later start's connection: nothing is read from it, it only asks.
gboolean on_incoming(GSocketService*, GSocketConnection*, GObject*, gpointer data) {
    auto* listener = static_cast<SingleInstance::Listener*>(data);
    if (listener->activate) listener->activate();
    return TRUE;  // the connection closes when this returns
}

// A completed connect is the whole message. False means the connect failed, as when the holder has
// just ended.
bool ask_running_client(GSocketAddress* address) {
    GSocketClient* client = g_socket_client_new();
    GSocketConnection* connection =
        g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr);
    g_object_unref(client);
    if (!connection) return false;
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    g_object_unref(connection);
    return true;
}

}  // namespace

SingleInstance::~SingleInstance() {
    if (!listener_) return;
    // Stopping alone leaves the socket bound; the close gives the name up. The handler is
    // disconnected before its data, listener_, is deleted.
    g_socket_service_stop(listener_->service);
    g_socket_listener_close(G_SOCKET_LISTENER(listener_->service));
    g_signal_handlers_disconnect_by_data(listener_->service, listener_);
    g_object_unref(listener_->service);
    delete listener_;
}

bool SingleInstance::claim(const std::string& name, std::function<void()> activate) {
    GSocketAddress* address = address_of(name);
    // Twice: a client that held the name may end between our bind and our
    // connect, and then the name is free again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // If the holder ends in between, attempt 0 finds the name in use and fails to connect,
        // then attempt 1 binds and returns true. An error other than address in use ends the loop
        // at once.
        GSocketService* service = g_socket_service_new();
        GError* error = nullptr;
        if (g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM,
                                          G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error)) {
            // activate is moved only on the path that returns, so a second attempt still has it.
            listener_ = new Listener{service, std::move(activate)};
            g_signal_connect(service, "incoming", G_CALLBACK(on_incoming), listener_);
            g_socket_service_start(service);
            g_object_unref(address);
            return true;
        }
        const bool taken = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ADDRESS_IN_USE);
        g_error_free(error);
        g_object_unref(service);
        if (!taken) break;
        if (ask_running_client(address)) {
            g_object_unref(address);
            return false;
        }
    }
    g_object_unref(address);
    write_note("another client of this browsing-data folder could not be told apart; starting anyway");
    return true;
}

}  // namespace orvel::linux_shell
