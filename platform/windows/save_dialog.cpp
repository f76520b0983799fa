#include "save_dialog.h"

#include <commdlg.h>

#include <vector>

#include "system_function.h"

namespace orvel::win {

std::optional<std::wstring> ask_save_path(HWND owner, const std::wstring& folder, const std::wstring& name) {
    std::vector<wchar_t> path(32768, L'\0');
    name.copy(path.data(), std::min(name.size(), path.size() - 1));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // Loaded with the first download, not at every start.
    using SaveFn = BOOL(WINAPI*)(OPENFILENAMEW*);
    auto save = system_function<SaveFn>(L"comdlg32.dll", "GetSaveFileNameW");
    if (!save || !save(&dialog)) return std::nullopt;
    return std::wstring(path.data());
}

}  // namespace orvel::win
