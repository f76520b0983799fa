#include <gtest/gtest.h>

#include "shell/runtime_keys.h"

namespace orvel::shell {
namespace {

TEST(RuntimeKeys, ActionsOfKeysAndModifiers) {
    using Key = KeyPress::Key;
    using A = RuntimeKeyAction;
    const struct {
        KeyPress press;
        RuntimeKeyAction action;
    } cases[] = {
        {{Key::f5}, A::reload},
        {{Key::r, true}, A::reload},
        {{Key::f5, true}, A::reload_bypassing_cache},
        {{Key::f5, false, true}, A::reload_bypassing_cache},
        {{Key::r, true, true}, A::reload_bypassing_cache},
        {{Key::left, false, false, true}, A::back},
        {{Key::right, false, false, true}, A::forward},
        {{Key::p, true}, A::print},
        {{Key::f, true}, A::find},
        // Keys the page and the editor keep: typing, word moves, selection.
        {{Key::r}, A::none},
        {{Key::f, false, true}, A::none},
        {{Key::left}, A::none},
        {{Key::left, true}, A::none},
        {{Key::left, false, true}, A::none},
        {{Key::right, true, true}, A::none},
        {{Key::p, true, true}, A::none},
        {{Key::f, true, false, true}, A::none},
        {{Key::r, false, false, true}, A::none},
        {{Key::f5, false, false, true}, A::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runtime_key_action(c.press), c.action)
            << static_cast<int>(c.press.key) << " ctrl=" << c.press.ctrl << " shift=" << c.press.shift
            << " alt=" << c.press.alt;
}

}  // namespace
}  // namespace orvel::shell
