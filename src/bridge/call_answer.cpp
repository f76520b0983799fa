#include "bridge/call_answer.h"

namespace orvel::bridge {

// Written out rather than built as an object and dumped: every call's answer
// passes here, and the text is the same (the keys in this order, compact).
std::string answer_text(const CallAnswer& answer) {
    return "{\"id\":" + std::to_string(answer.id) + ",\"ok\":" + (answer.ok ? "true" : "false") +
           ",\"value\":" + to_json_text(answer.value, true) + "}";
}

}  // namespace orvel::bridge
