// Errors carried as values across every seam of the client: start-up,
// platform calls and page commands never throw through a C or COM callback.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace orvel {

// What failed. Callers decide on the kind, never on an error's text.
enum class ErrorKind {
    runtime,          // the web view runtime, or a window's creation on it
    missing_runtime,  // no usable web view runtime: reported as a runtime error, with the dialog
    window_shell,
    os,
    plugin_initialization,
    menu,
    icon,
    image,
    invalid_url,
    invalid_version,
    invalid_label_pattern,
    access_data,
    malformed_page_message,
    page_message_over_limit,
    // Build-time tools.
    asset_map,
    asset_key_collides,
    asset_path_not_utf8,
    cannot_read_asset,
    cannot_write,
    brotli,
    broken,
};

// The words fatal reports use for a kind.
constexpr const char* kind_text(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::runtime:
        case ErrorKind::missing_runtime: return "runtime error";
        case ErrorKind::window_shell: return "window shell error";
        case ErrorKind::os: return "os error";
        case ErrorKind::plugin_initialization: return "plugin initialization error";
        case ErrorKind::menu: return "menu error";
        case ErrorKind::icon: return "icon error";
        case ErrorKind::image: return "image error";
        case ErrorKind::invalid_url: return "invalid url";
        case ErrorKind::invalid_version: return "invalid version";
        case ErrorKind::invalid_label_pattern: return "invalid label pattern";
        case ErrorKind::access_data: return "access data error";
        case ErrorKind::malformed_page_message: return "malformed page message";
        case ErrorKind::page_message_over_limit: return "page message over limit";
        case ErrorKind::asset_map: return "asset map";
        case ErrorKind::asset_key_collides: return "asset key collides";
        case ErrorKind::asset_path_not_utf8: return "asset path is not UTF-8";
        case ErrorKind::cannot_read_asset: return "cannot read asset";
        case ErrorKind::cannot_write: return "cannot write";
        case ErrorKind::brotli: return "brotli";
        case ErrorKind::broken: return "broken";
    }
    return "error";
}

struct Error {
    ErrorKind kind = ErrorKind::runtime;
    std::string detail;  // the details, in words

    // The diagnostic form used in fatal reports: the kind, then the details.
    std::string describe() const { return std::string(kind_text(kind)) + ": " + detail; }
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}   // NOLINT: implicit on purpose
    Result(Error error) : state_(std::move(error)) {}  // NOLINT: implicit on purpose

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const Error& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit on purpose

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }

private:
    std::optional<Error> error_;
};

inline Error make_error(ErrorKind kind, std::string detail) {
    return Error{kind, std::move(detail)};
}

}  // namespace orvel
