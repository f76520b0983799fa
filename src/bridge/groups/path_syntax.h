// Path arithmetic on UTF-8 text, in POSIX or Windows syntax, with the
// meanings the C++ library gives its paths (root name, root directory,
// file name, lexical normal form). Pure text: nothing touches the disk, and
// no locale or file-system library is pulled in.
#pragma once

#include <string>
#include <string_view>

namespace orvel::bridge {

enum class PathSyntax { Posix, Windows };

#if defined(_WIN32)
inline constexpr PathSyntax kNativePathSyntax = PathSyntax::Windows;
#else
inline constexpr PathSyntax kNativePathSyntax = PathSyntax::Posix;
#endif

class PathText {
public:
    explicit PathText(std::string text, PathSyntax syntax = kNativePathSyntax) : text_(std::move(text)), syntax_(syntax) {}

    const std::string& text() const { return text_; }

    std::string_view root_name() const;       // "C:" or "\\server" on Windows; never on POSIX
    std::string_view root_directory() const;  // the separator after the root name, if any
    std::string_view relative_path() const;   // the rest, without the separators that lead it

    bool is_absolute() const;
    std::string parent_path() const;  // the whole path when it has no relative part
    std::string filename() const;     // empty when the path ends in a separator
    std::string extension() const;    // with its dot; none for dot files, "." and ".."
    std::string lexically_normal() const;

    // Appends like the library's operator/=: an absolute `more` (or one on
    // another drive) replaces the path.
    PathText& operator/=(std::string_view more);

private:
    bool separator(char c) const { return c == '/' || (syntax_ == PathSyntax::Windows && c == '\\'); }
    char preferred() const { return syntax_ == PathSyntax::Windows ? '\\' : '/'; }
    std::size_t root_name_size() const;
    std::size_t root_size() const;  // root name and root directory

    std::string text_;
    PathSyntax syntax_;
};

}  // namespace orvel::bridge
