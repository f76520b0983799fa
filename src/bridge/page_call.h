// The native side of one page call: decode, key check, admission against
// the access record, dispatch to the command group, and the answer.
#pragma once

#include <optional>
#include <string_view>

#include "bridge/call_answer.h"

namespace orvel {
class App;
}

namespace orvel::bridge {

class Page;

// Returns the answer that settles the page's pending call, or nothing when
// the message is dropped (malformed, mistyped, wrong key); a dropped message
// leaves one line on stderr (rate-limited) that never shows the key. A call
// over the size or nesting limit is still answered when its envelope can be
// read: with its refusal, or with an error naming the limits.
std::optional<CallAnswer> handle_page_message(App& app, Page& page, std::string_view text);

}  // namespace orvel::bridge
