#include "shell/runtime_keys.h"

namespace orvel::shell {

RuntimeKeyAction runtime_key_action(const KeyPress& press) {
    using Key = KeyPress::Key;
    const bool none = !press.ctrl && !press.shift && !press.alt;
    const bool ctrl = press.ctrl && !press.shift && !press.alt;
    const bool ctrl_shift = press.ctrl && press.shift && !press.alt;
    const bool alt = press.alt && !press.ctrl && !press.shift;
    switch (press.key) {
        case Key::f5:
            if (none) return RuntimeKeyAction::reload;
            if (ctrl || (press.shift && !press.ctrl && !press.alt)) return RuntimeKeyAction::reload_bypassing_cache;
            break;
        case Key::r:
            if (ctrl) return RuntimeKeyAction::reload;
            if (ctrl_shift) return RuntimeKeyAction::reload_bypassing_cache;
            break;
        case Key::left:
            if (alt) return RuntimeKeyAction::back;
            break;
        case Key::right:
            if (alt) return RuntimeKeyAction::forward;
            break;
        case Key::p:
            if (ctrl) return RuntimeKeyAction::print;
            break;
        case Key::f:
            if (ctrl) return RuntimeKeyAction::find;
            break;
        case Key::other: break;
    }
    return RuntimeKeyAction::none;
}

}  // namespace orvel::shell
