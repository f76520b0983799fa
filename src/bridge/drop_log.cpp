#include "bridge/drop_log.h"

namespace orvel::bridge {

std::string DropLog::format_count() const {
    std::string line = counted_;
    if (auto at = line.find("%llu"); at != std::string::npos) line.replace(at, 4, std::to_string(suppressed_));
    return line;
}

void DropLog::write(std::string_view line) {
    const auto now = clock_();
    if (written_in_window_ == 0 || now - window_start_ >= std::chrono::seconds(1)) {
        window_start_ = now;
        written_in_window_ = 0;
    }
    if (written_in_window_ >= kLinesPerSecond) {
        ++suppressed_;
        return;
    }
    if (suppressed_ > 0) {
        std::fprintf(out_, "%s\n", format_count().c_str());
        suppressed_ = 0;
        ++written_in_window_;
    }
    std::fprintf(out_, "%.*s\n", static_cast<int>(line.size()), line.data());
    ++written_in_window_;
}

}  // namespace orvel::bridge
