// Errors carried as values across every seam of the client: start-up,
// platform calls and page commands never throw through a C or COM callback.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace orvel {

struct Error {
    std::string kind;    // what failed, e.g. "runtime error" or "plugin initialization error"
    std::string detail;  // the details, in words

    // The diagnostic form used in fatal reports: the kind, then the details.
    std::string describe() const { return kind + ": " + detail; }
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

inline Error make_error(std::string kind, std::string detail) {
    return Error{std::move(kind), std::move(detail)};
}

}  // namespace orvel
