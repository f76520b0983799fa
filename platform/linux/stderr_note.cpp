/*
 * Prints by explicit length, because a string_view need not be null-terminated.
 */
#include "stderr_note.h"

#include <cstdio>

namespace orvel::linux_shell {

void write_note(std::string_view line) {
    std::fprintf(stderr, "orvel: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace orvel::linux_shell
