// The little the page bridge reads from the file system, by UTF-8 path.
// Each platform defines these in platform/<system>/file_access_*.cpp with
// its own calls, so the bridge needs no file-system or stream library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvel::shell {

// The process's current folder, or absent when the system cannot say.
std::optional<std::string> current_folder();

enum class FileReadFailure { Missing, NotRegular, TooLarge, Unreadable };

// The whole contents of the regular file at `path` (links followed). A file
// over `limit` bytes is refused before it is read.
std::variant<std::vector<std::uint8_t>, FileReadFailure> read_regular_file(const std::string& path, std::uint64_t limit);

}  // namespace orvel::shell
