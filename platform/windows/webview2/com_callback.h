// A completion or event handler as a COM object: heap-allocated, reference
// counted (the runtime keeps what it registers), answering QueryInterface for
// IUnknown and its own interface, and forwarding Invoke to a C++ callable.
// The callable must not throw: nothing may unwind through the runtime.
#pragma once

#include <functional>
#include <utility>

#include "com_base.h"

namespace orvel::win::com {

template <class Interface>
class Callback;

template <class Interface, class Self, class A, class B>
class CallbackBase : public Interface {
public:
    using Function = std::function<HRESULT(A, B)>;

    // The new handler holds one reference, owned by the returned Ref.
    static Ref<Interface> make(Function function) {
        return Ref<Interface>::adopt(new Callback<Interface>(std::move(function)));
    }

protected:
    explicit CallbackBase(Function function) : function_(std::move(function)) { this->vtbl = &kTable; }

private:
    static CallbackBase* self(Unknown* object) { return static_cast<CallbackBase*>(static_cast<Interface*>(object)); }

    static HRESULT STDMETHODCALLTYPE query_interface(Unknown* object, REFIID iid, void** out) {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, Unknown::iid) || IsEqualIID(iid, Interface::iid)) {
            *out = object;
            add_ref(object);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    static ULONG STDMETHODCALLTYPE add_ref(Unknown* object) { return self(object)->refs_.add(); }
    static ULONG STDMETHODCALLTYPE release(Unknown* object) {
        CallbackBase* me = self(object);
        ULONG left = me->refs_.release();
        if (left == 0) delete me;
        return left;
    }
    static HRESULT STDMETHODCALLTYPE invoke(Self* object, A a, B b) {
        return self(object)->function_(a, b);
    }

    static constexpr typename Interface::Table kTable = {{query_interface, add_ref, release}, invoke};

    RefCount refs_;
    Function function_;
};

// Picks A and B out of the interface's Invoke slot.
template <class Interface, class Self, class A, class B>
CallbackBase<Interface, Self, A, B> callback_base_of(const InvokeTable<Self, A, B>*);

template <class Interface>
class Callback final
    : public decltype(callback_base_of<Interface>(static_cast<const typename Interface::Table*>(nullptr))) {
    using Base = decltype(callback_base_of<Interface>(static_cast<const typename Interface::Table*>(nullptr)));
    friend Base;
    using Base::Base;
};

// Shorthand: com::callback<IHandler>([](A a, B b) { ... return S_OK; }).
template <class Interface, class F>
Ref<Interface> callback(F&& function) {
    return Callback<Interface>::make(std::forward<F>(function));
}

}  // namespace orvel::win::com
