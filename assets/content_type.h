// The Content-Type of a local answer, from the requested name and the bytes
// served for it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvel {

// ".svg" names go by their extension. Otherwise the content's signature
// decides, except that a text/plain guess never overrides the extension
// table, which has the last word.
std::string_view content_type_for(std::string_view name, std::span<const std::uint8_t> content);

// The type a file signature at the start of `content` names, or empty.
std::string_view sniff_content_type(std::span<const std::uint8_t> content);

// The type for the text after the name's last "." (the whole name when it
// has none); "text/html" for anything the table does not list.
std::string_view content_type_for_extension(std::string_view name);

}  // namespace orvel
