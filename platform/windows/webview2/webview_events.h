// The event handlers the host adds to one web view, or to one of its later
// interfaces. Each one's token is kept, so that all of them are removed
// when the web view closes, and each does nothing once removed, should the
// runtime still call it: a handler never acts for a web view, or a host,
// that is gone.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "com_callback.h"
#include "debug_trace.h"
#include "webview2_interfaces.h"

namespace orvel::win::webview2 {

template <class Interface>
class EventHandlers {
public:
    using Table = typename Interface::Table;
    template <class Handler>
    using AddHandler = HRESULT(STDMETHODCALLTYPE* Table::*)(Interface*, Handler*, EventRegistrationToken*);
    using Remove = HRESULT(STDMETHODCALLTYPE* Table::*)(Interface*, EventRegistrationToken);

    // Adds `body` (called as Invoke(sender, args)) with the `add` slot;
    // `remove` is the same event's removal slot. `step` names it in the trace.
    template <class Handler, class Body>
    HRESULT add(const wchar_t* step, Interface* source, AddHandler<Handler> add, Remove remove, Body body) {
        auto handler = com::callback<Handler>([live = live_, body = std::move(body)](auto sender, auto args) {
            return *live ? body(sender, args) : S_OK;
        });
        EventRegistrationToken token{};
        HRESULT added = (source->table()->*add)(source, handler.get(), &token);
        trace_step(step, added);
        if (SUCCEEDED(added)) added_.push_back({remove, token});
        return added;
    }

    // Removes every handler added to `source` so far. A web view the
    // runtime already closed refuses; it has released them itself.
    void remove_all(Interface* source) {
        *live_ = false;
        live_ = std::make_shared<bool>(true);
        for (const Added& handler : std::exchange(added_, {}))
            if (source) (source->table()->*handler.remove)(source, handler.token);
    }

private:
    struct Added {
        Remove remove;
        EventRegistrationToken token;
    };
    std::vector<Added> added_;
    // Shared with every handler added since the last removal.
    std::shared_ptr<bool> live_ = std::make_shared<bool>(true);
};

// The web view's own events; its later interfaces' events (ICoreWebView2_4's
// DownloadStarting, ...) go through EventHandlers of that interface.
using WebViewEvents = EventHandlers<ICoreWebView2>;

}  // namespace orvel::win::webview2
