// The one message a page sends to the native side, as JSON text:
//   {"id": <integer>, "cmd": "<full command name>", "args": <any JSON>, "key": "<bridge key>"}
// Anything else is dropped by the caller with one line on stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/json.h"
#include "result.h"

namespace orvel::bridge {

// Messages longer than this are not parsed. A page call carries a command
// name and small arguments; 1 MiB leaves room for file paths and event
// payloads without letting a page make the native side hold much.
inline constexpr std::size_t kMaxMessageBytes = 1024 * 1024;

// A message refused for its size or nesting alone has the error kind
// ErrorKind::page_message_over_limit: its envelope may still be readable
// (read_call_envelope).

struct BridgeMessage {
    std::int64_t id = 0;
    std::string cmd;
    Json args;
    std::string key;
};

// The error's detail says what was wrong, never what the message held.
Result<BridgeMessage> decode_bridge_message(std::string_view text);

// What the bridge script's own spelling of a call shows without parsing its
// arguments: the id and command at the head, the key at the tail.
struct CallEnvelope {
    std::int64_t id = 0;
    std::string cmd;
    std::string key;
};

// How much of each end of a message read_call_envelope looks at.
inline constexpr std::size_t kEnvelopeEndBytes = 4096;

// Reads `{"id":<integer>,"cmd":"<text>",` from `head` and `,"key":"<text>"}`
// from the end of `tail` (both compact, as the bridge script writes them):
// enough to answer a call whose arguments are over a limit.
std::optional<CallEnvelope> read_call_envelope(std::string_view head, std::string_view tail);

}  // namespace orvel::bridge
