// libFuzzer target for the whole native side of a page call: decode, key
// check, admission and dispatch over the real command groups, from a
// recording page in a recording window (the unit tests' fixture). The first input byte picks the page
// (local or remote, in `main` or another window) and whether the rest is the
// whole message or the arguments of a call with the right key; the next
// bytes pick the command. Beyond crashes and sanitizer reports it traps when
// an answer breaks a rule the bridge promises, and when the compact
// spelling's fast reading disagrees with the full parse.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app.h"
#include "bridge/bridge_message.h"
#include "bridge/json.h"
#include "bridge/page.h"
#include "bridge/page_call.h"
#include "bridge/page_lifecycle.h"
#include "fixture_page.h"
#include "refusal_texts.h"
#include "headless_window_loop.h"

namespace {

using namespace orvel;

constexpr const char* kKey = "rT0(Xb.Wq[8/Zk@e!4}m";

void check(bool rule) {
    if (!rule) __builtin_trap();
}

// A page that holds the key may spell it out in its arguments, even in
// pieces that path arithmetic then joins or tidies ("8//Zk" normalises to
// "8/Zk"), so the key may come back in an answer only when the decoded
// arguments carry both of its slash-separated halves.
bool arguments_spell_key(std::string_view arguments) {
    const std::string_view key(kKey);
    const auto slash = key.find('/');
    const auto decoded = bridge::parse_json(arguments);
    const std::string text = decoded ? decoded->dump() : std::string(arguments);
    return text.find(key.substr(0, slash)) != std::string::npos && text.find(key.substr(slash + 1)) != std::string::npos;
}

App& the_app() {
    static std::shared_ptr<App> app = [] {
        shell::Platform platform;
        platform.create_window_loop = []() -> Result<std::unique_ptr<shell::WindowLoop>> {
            return std::unique_ptr<shell::WindowLoop>(std::make_unique<shell::HeadlessWindowLoop>());
        };
        auto context = build_app_context(EmbeddedAssets{}, {}).value();
        return assemble(std::move(context), AssemblySettings{.bridge_key = kKey}, platform).value();
    }();
    return *app;
}

const char* const kAddresses[] = {
    "orvel://localhost/index.html", "https://chat.orvel.com/chat", "orvel://localhost:8080/",
    "orvel://x@localhost/", "about:blank", "",
};

// A sample of commands, every group among them, and names that are not.
const char* const kCommands[] = {
    "plugin:app|version", "plugin:app|register_listener", "plugin:app|remove_listener",
    "plugin:window|title", "plugin:window|inner_size", "plugin:window|monitor_from_point",
    "plugin:window|internal_toggle_maximize", "plugin:window|current_monitor", "plugin:window|set_size",
    "plugin:webview|get_all_webviews", "plugin:webview|webview_position", "plugin:event|listen",
    "plugin:event|unlisten", "plugin:event|emit", "plugin:event|emit_to", "plugin:path|resolve_directory",
    "plugin:path|resolve", "plugin:path|normalize", "plugin:path|join", "plugin:path|dirname",
    "plugin:path|extname", "plugin:path|basename", "plugin:path|is_absolute", "plugin:resources|close",
    "plugin:__orvel_channel__|fetch", "plugin:image|new", "plugin:menu|new", "plugin:tray|new", "greet",
    "plugin:nosuch|x", "plugin:window|title|x",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    App& app = the_app();
    bridge::FixturePage page;
    page.address_ = kAddresses[(data[0] >> 1) % std::size(kAddresses)];
    if (data[0] & 0x40) page.window_.label_ = "other";
    const bool whole_message = data[0] & 1;
    const char* command = kCommands[data[1] % std::size(kCommands)];
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);

    bridge::page_opened(app, page);
    std::string text;
    if (whole_message) {
        text = rest;
    } else {
        text = std::string("{\"id\":12,\"cmd\":\"") + command + "\",\"args\":" + std::string(rest) + ",\"key\":\"" +
               kKey + "\"}";
    }
    // Arguments that are not one JSON value can splice fields into the
    // envelope (`3,"id":3`), and then the id and command are the page's.
    const bool envelope_as_built = !whole_message && bridge::parse_json(rest).has_value();
    auto answer = bridge::handle_page_message(app, page, text);
    // Whatever happened, an event emitted now reaches only what this page
    // registered, through a well-formed script.
    app.events.emit("probe", nullptr);
    bridge::page_closed(app, page);

    const bool key_given = text.find(kKey) != std::string::npos;
    if (answer) {
        const std::string answer_text = bridge::answer_text(*answer);
        check(bridge::parse_json(answer_text).has_value());
        for (char c : answer_text) check(static_cast<unsigned char>(c) < 0x80);
        // Only a page that had the key gets an answer, and the key never
        // shows in it unless the page itself put it in its arguments.
        check(key_given);
        check(answer_text.find(kKey) == std::string::npos || arguments_spell_key(rest));
        if (envelope_as_built) check(answer->id == 12);
        // A page that is not local is refused every command but the channel
        // fetch; a local page outside `main` is refused every group command
        // (commands outside the groups are the application's own, unchecked
        // for local pages, and none exist).
        const bool local = page.address_ == bridge::kLocalPage;
        const bool in_main = page.window_.label_ == "main";
        const bool group_command = std::string_view(command).starts_with("plugin:");
        if ((!local || (group_command && !in_main)) && envelope_as_built &&
            std::string_view(command) != "plugin:__orvel_channel__|fetch")
            check(!answer->ok && answer->value == not_allowed_text(command));
    }
    for (const std::string& script : page.scripts) check(script.find(kKey) == std::string::npos || key_given);

    // The compact spelling's own reading agrees with the full parse, which a
    // leading space (the same JSON) always takes.
    if (text.size() < bridge::kMaxMessageBytes) {
        auto compact = bridge::decode_bridge_message(text), full = bridge::decode_bridge_message(" " + text);
        check(bool(compact) == bool(full));
        if (compact)
            check(compact.value().id == full.value().id && compact.value().cmd == full.value().cmd &&
                  compact.value().args == full.value().args && compact.value().key == full.value().key);
    }
    return 0;
}
