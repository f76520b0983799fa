#include "refusal_texts.h"

namespace orvel {

std::string not_allowed_text(std::string_view command) {
    return "Command " + std::string(command) + " not allowed by ACL";
}

std::string group_not_found_text(std::string_view group) { return "plugin " + std::string(group) + " not found"; }

std::string command_not_found_text(std::string_view command) { return "Command " + std::string(command) + " not found"; }

}  // namespace orvel
