// The bridge's file access on Linux: paths are the system's own bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "shell/file_access.h"

namespace orvel::shell {

std::optional<std::string> current_folder() {
    std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    if (!folder) return std::nullopt;
    return std::string(folder.get());
}

std::variant<std::vector<std::uint8_t>, FileReadFailure> read_regular_file(const std::string& path, std::uint64_t limit) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return FileReadFailure::Missing;
    if (!S_ISREG(status.st_mode)) return FileReadFailure::NotRegular;
    if (static_cast<std::uint64_t>(status.st_size) > limit) return FileReadFailure::TooLarge;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileReadFailure::Unreadable;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (done != bytes.size()) return FileReadFailure::Unreadable;
    return bytes;
}

}  // namespace orvel::shell
