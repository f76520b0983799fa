// The keys the WebView2 runtime handles itself on Windows, for toolkits
// whose web view does not. The platform acts on a key once the page has
// seen it and left it alone where its toolkit allows, so a page that calls
// preventDefault keeps it. Zoom and developer-tools keys stay unbound, as
// the window's settings turn both off.
#pragma once

namespace orvel::shell {

enum class RuntimeKeyAction { none, reload, reload_bypassing_cache, back, forward, print, find };

struct KeyPress {
    enum class Key { f5, r, p, f, left, right, other };
    Key key = Key::other;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

RuntimeKeyAction runtime_key_action(const KeyPress& press);

}  // namespace orvel::shell
