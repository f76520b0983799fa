// The one message a page sends to the native side, as JSON text:
//   {"id": <integer>, "cmd": "<full command name>", "args": <any JSON>, "key": "<bridge key>"}
// Anything else is dropped by the caller with one line on stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/json.h"
#include "result.h"

namespace orvel::bridge {

// Messages longer than this are dropped unread. A page call carries a
// command name and small arguments; 1 MiB leaves room for file paths and
// event payloads without letting a page make the native side hold much.
inline constexpr std::size_t kMaxMessageBytes = 1024 * 1024;

struct BridgeMessage {
    std::int64_t id = 0;
    std::string cmd;
    Json args;
    std::string key;
};

// The error's detail says what was wrong, never what the message held.
Result<BridgeMessage> decode_bridge_message(std::string_view text);

}  // namespace orvel::bridge
