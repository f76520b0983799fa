#include "bridge/event_hub.h"

#include <algorithm>

#include "bridge/page.h"

namespace orvel::bridge {

bool is_valid_event_name(std::string_view name) {
    if (name.empty() || name.size() > 256) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
               c == ':' || c == '_';
    });
}

void EventHub::attach(Page& page) {
    if (std::find(pages_.begin(), pages_.end(), &page) == pages_.end()) pages_.push_back(&page);
}

void EventHub::detach(Page& page) {
    std::erase(pages_, &page);
    std::erase_if(listeners_, [&](const Listener& l) { return l.page == &page; });
}

void EventHub::document_committed(Page& page) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.page == &page; });
}

std::uint64_t EventHub::listen(Page& page, std::string event, std::int64_t handler) {
    attach(page);
    listeners_.push_back({next_id_, &page, std::move(event), handler});
    return next_id_++;
}

bool EventHub::unlisten(Page& page, std::string_view event, std::uint64_t id) {
    return std::erase_if(listeners_, [&](const Listener& l) { return l.page == &page && l.id == id && l.event == event; }) > 0;
}

void EventHub::emit(std::string_view event, const Json& payload, std::optional<std::string_view> target) {
    // Copy first: a page's script may come back and change the listener list.
    std::vector<Listener> due;
    for (const auto& l : listeners_) {
        if (l.event != event) continue;
        if (target && l.page->webview_label() != *target && l.page->window().label() != *target) continue;
        due.push_back(l);
    }
    deliver(due, payload);
}

void EventHub::emit_to_page(const Page& page, std::string_view event, const Json& payload) {
    std::vector<Listener> due;
    for (const auto& l : listeners_)
        if (l.page == &page && l.event == event) due.push_back(l);
    deliver(due, payload);
}

void EventHub::deliver(const std::vector<Listener>& due, const Json& payload) {
    for (const auto& l : due) {
        Json data = {{"event", l.event}, {"id", l.id}, {"payload", payload}};
        l.page->run_script("window.__ORVEL_BRIDGE__.runCallback(" + std::to_string(l.handler) + ", " +
                           to_json_text(data, true) + ");");
    }
}

}  // namespace orvel::bridge
