// Environment variables read as UTF-16 from the process's own block.
#include <windows.h>

#include "shell/environment_text.h"
#include "wide_text.h"

namespace orvel::shell {

std::optional<std::string> environment_text(const char* name) {
    const std::wstring wide_name = win::to_wide(name);
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) return std::nullopt;  // unset, or set and empty
        if (length < value.size()) {
            value.resize(length);
            return win::to_utf8(value);
        }
        value.resize(length);  // too small: `length` counts the terminator
    }
}

}  // namespace orvel::shell
