#include "message_pump.h"

#include <windows.h>

namespace orvel::win::webview2 {

bool pump_until(const std::function<bool()>& done) {
    MSG message;
    // The flag is tested before each wait: a completion may already have run.
    while (!done()) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 1);
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

}  // namespace orvel::win::webview2
