#include "window_class.h"

namespace orvel::win {

bool register_window_class(const WNDCLASSEXW& window_class) {
    WNDCLASSEXW registered{};
    registered.cbSize = sizeof registered;
    if (GetClassInfoExW(window_class.hInstance, window_class.lpszClassName, &registered)) return true;
    return RegisterClassExW(&window_class) != 0;
}

}  // namespace orvel::win
