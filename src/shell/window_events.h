// Events a native window reports to whoever listens (the page bridge turns
// them into page events). Platform shells emit; nothing here knows a toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvel::shell {

struct PhysicalPosition {
    std::int32_t x = 0;  // physical pixels from the left of the window's content area
    std::int32_t y = 0;  // physical pixels from the top of the window's content area
};

// Files dragged from outside over a window, reported by the shell's own
// drop target: the page itself never sees such a drop.
struct FileDropEvent {
    enum class Kind { Enter, Over, Drop, Leave };
    Kind kind = Kind::Leave;
    std::vector<std::string> paths;  // UTF-8; Enter and Drop only
    PhysicalPosition position;       // all but Leave
};

struct WindowEvent {
    std::string window_label;
    FileDropEvent file_drop;
};

// Listeners subscribe once during set-up; shells emit on the UI thread.
class WindowEventHub {
public:
    using Listener = std::function<void(const WindowEvent&)>;

    void subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }

    void emit(const WindowEvent& event) const {
        for (const Listener& listener : listeners_) listener(event);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace orvel::shell
