#include "com_base.h"

#include <objbase.h>

#include <cstring>

namespace orvel::win::com {

LPWSTR co_task_copy(std::wstring_view text) {
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!copy) return nullptr;
    std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
    copy[text.size()] = L'\0';
    return copy;
}

CoTaskText::~CoTaskText() { CoTaskMemFree(text_); }

LPWSTR* CoTaskText::put() {
    CoTaskMemFree(text_);
    text_ = nullptr;
    return &text_;
}

}  // namespace orvel::win::com
