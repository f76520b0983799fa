// Where a call was written, taken as a default argument. It is
// std::source_location wherever the compiler can build that; clang 14 (the
// fuzz preset's compiler) cannot with Debian 12's standard library, so
// there it is a stand-in with the same three fields from the compiler's
// builtins.
#pragma once

#include <source_location>
#include <version>

namespace orvel {

#if defined(__cpp_lib_source_location)
using SourcePosition = std::source_location;
#else
class SourcePosition {
public:
    static constexpr SourcePosition current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                            unsigned column = __builtin_COLUMN()) noexcept {
        SourcePosition here;
        here.file_ = file;
        here.line_ = line;
        here.column_ = column;
        return here;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr unsigned column() const noexcept { return column_; }

private:
    const char* file_ = "";
    unsigned line_ = 0;
    unsigned column_ = 0;
};
#endif

}  // namespace orvel
