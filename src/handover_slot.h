// The shared slot through which the start-up thread hands its result to the
// main thread: nothing yet, the finished value, or a failure marker.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace orvel {

struct BuildFailed {};

template <class T>
class HandoverSlot {
public:
    using Content = std::variant<std::monostate, T, BuildFailed>;

    static std::shared_ptr<HandoverSlot> create() { return std::make_shared<HandoverSlot>(); }

    void put(T value) {
        std::lock_guard lock(mutex_);
        content_ = std::move(value);
    }
    void mark_failed() {
        std::lock_guard lock(mutex_);
        content_ = BuildFailed{};
    }
    // Moves the content out and leaves the slot empty, so no value is ever shared.
    Content take() {
        std::lock_guard lock(mutex_);
        return std::exchange(content_, std::monostate{});
    }

private:
    std::mutex mutex_;
    Content content_;
};

}  // namespace orvel
