// The small COM layer the web view code is written against. A COM object is
// a pointer to a table of function pointers; we declare those tables as plain
// structs, so every slot's position is an offset the compiler can check (see
// webview2_slot_table.cpp) and no C++ vtable layout is involved.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace orvel::win::com {

struct Unknown;

// Slots 0 to 2 of every COM interface.
struct UnknownSlots {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(Unknown* self, REFIID iid, void** object);
    ULONG(STDMETHODCALLTYPE* AddRef)(Unknown* self);
    ULONG(STDMETHODCALLTYPE* Release)(Unknown* self);
};

// A slot this program never calls. Only its size matters: it keeps the
// slots after it where the runtime has them.
using Unused = void (*)();

// Every COM object starts with the pointer to its table.
struct Unknown {
    const void* vtbl;
    const UnknownSlots& unknown() const { return *static_cast<const UnknownSlots*>(vtbl); }

    static constexpr IID iid = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
};

// An interface: `Base` is the interface it extends (single inheritance, as
// in COM), `Table` its whole table, whose first member is the base's table.
template <class Base, class TableType>
struct Extends : Base {
    using Extended = Base;
    using Table = TableType;
    const Table* table() const { return static_cast<const Table*>(this->vtbl); }
};

// The table of an interface with one method, Invoke(a, b): every completion
// and event handler has this shape.
template <class Self, class A, class B>
struct InvokeTable {
    UnknownSlots unknown;
    HRESULT(STDMETHODCALLTYPE* Invoke)(Self* self, A a, B b);
};
// The same for a handler whose Invoke takes one argument (an outcome).
template <class Self, class A>
struct InvokeTable1 {
    UnknownSlots unknown;
    HRESULT(STDMETHODCALLTYPE* Invoke)(Self* self, A a);
};

// Owns one reference to a COM object.
template <class T>
class Ref {
public:
    Ref() = default;
    // Takes over a reference the caller already holds (an out-value).
    static Ref adopt(T* object) {
        Ref ref;
        ref.object_ = object;
        return ref;
    }
    // Adds a reference of its own (a borrowed pointer).
    static Ref retain(T* object) {
        if (object) object->unknown().AddRef(object);
        return adopt(object);
    }
    Ref(const Ref& other) : Ref(retain(other.object_)) {}
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() { reset(); }

    void reset() {
        if (T* object = std::exchange(object_, nullptr)) object->unknown().Release(object);
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // For out-parameters: releases what is held and hands out the slot.
    T** put() {
        reset();
        return &object_;
    }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(object_, nullptr); }

private:
    T* object_ = nullptr;
};

// Asks `object` for interface T; empty when the object does not have it
// (a runtime older than the interface).
template <class T>
Ref<T> query(Unknown* object) {
    void* found = nullptr;
    if (!object || FAILED(object->unknown().QueryInterface(object, T::iid, &found))) return {};
    return Ref<T>::adopt(static_cast<T*>(static_cast<Unknown*>(found)));
}

// A text handed to COM as an out-value: the callee allocates with
// CoTaskMemAlloc and the caller frees. nullptr when memory is short.
LPWSTR co_task_copy(std::wstring_view text);

// Owns an LPWSTR out-value and frees it with CoTaskMemFree.
class CoTaskText {
public:
    CoTaskText() = default;
    CoTaskText(const CoTaskText&) = delete;
    CoTaskText& operator=(const CoTaskText&) = delete;
    ~CoTaskText();
    LPWSTR* put();
    std::wstring_view view() const { return text_ ? std::wstring_view(text_) : std::wstring_view(); }

private:
    LPWSTR text_ = nullptr;
};

}  // namespace orvel::win::com
