/*
 * Splits path text into a root name, a root directory and a relative part, and builds the other
 * path operations on that split. The two size functions find where each part ends, and the views,
 * the absolute test, the parent and the file name are cut from those offsets. Nothing is cached,
 * so each call reads the current text, and a returned view holds only until that text changes.
 * Appending joins text without resolving dots; that is left to the normal form.
 */
#include "bridge/groups/path_syntax.h"

#include <vector>

namespace orvel::bridge {

// Windows root names: a drive ("C:") or a server ("\\server", either slash).
std::size_t PathText::root_name_size() const {
    if (syntax_ != PathSyntax::Windows) return 0;
    const std::size_t n = text_.size();
    // The third character must not be a separator, so "\\\x" has no server name. In
    // "\\server\share" the root name is the 8 characters of "\\server", and "share" falls in the
    // relative part.
    if (n > 2 && separator(text_[0]) && separator(text_[1]) && !separator(text_[2])) {
        std::size_t at = 3;
        while (at < n && !separator(text_[at])) ++at;
        return at;
    }
    if (n > 1 && text_[1] == ':') return 2;
    return 0;
}

std::size_t PathText::root_size() const {
    std::size_t n = root_name_size();
    // Counts at most one separator: "C:\a" gives 3, "C:a" gives 2.
    return n < text_.size() && separator(text_[n]) ? n + 1 : n;
}

std::string_view PathText::root_name() const { return std::string_view(text_).substr(0, root_name_size()); }

std::string_view PathText::root_directory() const {
    std::size_t name = root_name_size();
    return std::string_view(text_).substr(name, root_size() - name);
}

std::string_view PathText::relative_path() const {
    // Further separators after the root belong to neither part, so "//a" on POSIX has root "/" and
    // relative path "a".
    std::size_t at = root_size();
    while (at < text_.size() && separator(text_[at])) ++at;
    return std::string_view(text_).substr(at);
}

bool PathText::is_absolute() const {
    // Windows needs both parts: "C:a" depends on the drive's current folder and "\a" on the
    // current drive, so neither is absolute.
    if (syntax_ == PathSyntax::Windows) return !root_name().empty() && !root_directory().empty();
    return !root_directory().empty();
}

std::string PathText::parent_path() const {
    std::string_view relative = relative_path();
    if (relative.empty()) return text_;
    // The relative part is a suffix of the text, so the size difference is its offset. The scans
    // below stop there and cannot eat into the root.
    const std::size_t start = text_.size() - relative.size();
    std::size_t end = text_.size();
    // A trailing separator counts as an empty last name, so "a/b/" gives "a/b", while "a/b" gives
    // "a".
    if (!separator(text_[end - 1])) {
        while (end > start && !separator(text_[end - 1])) --end;
        if (end == start) return text_.substr(0, root_size());
    }
    while (end > start && separator(text_[end - 1])) --end;
    return text_.substr(0, end);
}

std::string PathText::filename() const {
    std::string_view relative = relative_path();
    if (relative.empty() || separator(relative.back())) return {};
    std::size_t at = relative.size();
    while (at > 0 && !separator(relative[at - 1])) --at;
    return std::string(relative.substr(at));
}

std::string PathText::extension() const {
    std::string name = filename();
    // The ".." check matters because its last dot is at index 1, which would otherwise yield "."
    // as an extension; a name like ".bashrc" is caught by the index 0 test below.
    if (name == "." || name == "..") return {};
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot);
}

// Separators made one preferred separator, "." removed, "name/.." removed,
// ".." after the root directory removed, no separator after a final "..",
// and "." for an empty result.
std::string PathText::lexically_normal() const {
    if (text_.empty()) return {};
    std::string out(root_name());
    if (syntax_ == PathSyntax::Windows)
        for (char& c : out)
            if (c == '/') c = '\\';
    const bool root_directory_present = !root_directory().empty();
    if (root_directory_present) out += preferred();

    std::vector<std::string_view> names;
    bool trailing = false;  // a separator after the last name
    std::string_view relative = relative_path();
    std::size_t at = 0;
    // With `<=`, an empty relative part still makes one pass, reads an empty name and leaves
    // through the break.
    while (at <= relative.size()) {
        std::size_t end = at;
        while (end < relative.size() && !separator(relative[end])) ++end;
        std::string_view name = relative.substr(at, end - at);
        if (name.empty() || name == ".") {
            if (!names.empty()) trailing = true;
        } else if (name == "..") {
            // A real name is cancelled, and what remains counts as a folder: "a/b/.." becomes
            // "a/". An earlier ".." cannot be cancelled, so "../.." stays; straight after a root
            // directory ".." is dropped, so "/.." becomes "/".
            if (!names.empty() && names.back() != "..") {
                names.pop_back();
                trailing = !names.empty();
            } else if (!names.empty() || !root_directory_present) {
                names.push_back(name);
                trailing = false;
            }
        } else {
            names.push_back(name);
            trailing = false;
        }
        if (end == relative.size()) break;
        at = end;
        while (at < relative.size() && separator(relative[at])) ++at;
        if (at == relative.size()) {  // the path ends in separators
            if (!names.empty()) trailing = true;
            break;
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += preferred();
        out += names[i];
    }
    if (trailing && !names.empty() && names.back() != "..") out += preferred();
    return out.empty() ? std::string(".") : out;
}

PathText& PathText::operator/=(std::string_view more) {
    PathText appended{std::string(more), syntax_};
    std::string_view name = appended.root_name();
    // Root names are compared exactly, case included: appending "c:b" to "C:\a" gives "c:b".
    if (appended.is_absolute() || (!name.empty() && name != root_name())) {
        text_ = appended.text_;
        return *this;
    }
    // The root names match or `more` has none, so it is cut off: "C:\a" with "C:b" becomes
    // "C:\a\b".
    std::string_view rest = more.substr(name.size());
    // Reached only in Windows syntax, since a rooted POSIX path is absolute and has already
    // returned. The drive stays and the rest is replaced: "C:\a" with "\b" gives "C:\b".
    if (!appended.root_directory().empty()) {
        text_ = std::string(root_name()) + std::string(rest);
        return *this;
    }
    // No separator is added when the text has no file name, so "a/" with "b" gives "a/b" and "C:"
    // with "a" stays drive-relative as "C:a".
    if (!filename().empty()) text_ += preferred();
    text_ += rest;
    return *this;
}

}  // namespace orvel::bridge
