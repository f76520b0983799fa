#include "closable_owner.h"

#include <commctrl.h>

namespace orvel::win {

HRESULT CALLBACK keep_owner_closable(HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR) {
    // The dialog disabled its owner before it was created; it enables it
    // again itself when it ends.
    if (notification == TDN_CREATED)
        if (HWND owner = GetWindow(dialog, GW_OWNER)) EnableWindow(owner, TRUE);
    return S_OK;
}

}  // namespace orvel::win
