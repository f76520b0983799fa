// The downloads of one window that wait for the user to say where each is
// saved: one save dialog at a time, a short queue behind it, and the rest
// cancelled at once, so a page cannot stack dialogs. Each waiting download
// carries the name its dialog offers, already made safe. The platform holds
// the downloads themselves; the queue says which one to ask about.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/download_name.h"

namespace orvel::shell {

template <class Download>
class DownloadQueue {
public:
    static constexpr std::size_t kMaxWaiting = 3;

    struct Waiting {
        Download download;
        std::string name;  // safe to offer in a save dialog
    };

    // False when the queue is full: the platform cancels `download` now
    // (left as it was: moved from only when added).
    template <class Given>
    bool add(Given&& download, std::string_view suggested_name) {
        if (waiting_.size() >= kMaxWaiting) return false;
        waiting_.push_back({std::forward<Given>(download), sanitized_download_name(suggested_name)});
        return true;
    }

    // The download whose dialog opens now, taken from the queue; nothing
    // while a dialog is open or none waits.
    std::optional<Waiting> next() {
        if (asking_ || waiting_.empty()) return std::nullopt;
        asking_ = true;
        Waiting first = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        return first;
    }

    // The open dialog is answered or gone: the next may open.
    void answered() { asking_ = false; }
    bool asking() const { return asking_; }
    std::size_t waiting() const { return waiting_.size(); }

    // A waiting download that ended by itself leaves the queue.
    void remove(const Download& download) {
        std::erase_if(waiting_, [&](const Waiting& w) { return w.download == download; });
    }

    // The window closes: every waiting download, for the platform to cancel.
    std::vector<Download> take_all() {
        std::vector<Download> all;
        for (Waiting& w : std::exchange(waiting_, {})) all.push_back(std::move(w.download));
        return all;
    }

private:
    std::vector<Waiting> waiting_;  // a few at most
    bool asking_ = false;
};

}  // namespace orvel::shell
