// A completion or event handler as a COM object (the runtime keeps what it
// registers, so it is reference counted) forwarding Invoke to a C++
// callable. The callable must not throw: nothing may unwind through the
// runtime.
#pragma once

#include <functional>
#include <utility>

#include "com_object.h"

namespace orvel::win::com {

// The C++ signature of a handler's Invoke(a, b).
template <class Table>
struct InvokeSignature;
template <class Self, class A, class B>
struct InvokeSignature<InvokeTable<Self, A, B>> {
    using Function = std::function<HRESULT(A, B)>;
    template <class Callback>
    static HRESULT STDMETHODCALLTYPE invoke(Self* object, A a, B b) {
        return Callback::self(object)->function_(a, b);
    }
};

template <class Self, class A>
struct InvokeSignature<InvokeTable1<Self, A>> {
    using Function = std::function<HRESULT(A)>;
    template <class Callback>
    static HRESULT STDMETHODCALLTYPE invoke(Self* object, A a) {
        return Callback::self(object)->function_(a);
    }
};

template <class Interface>
class Callback final : public Object<Callback<Interface>, Interface> {
    using Signature = InvokeSignature<typename Interface::Table>;
    friend Signature;

public:
    using Function = typename Signature::Function;

    // The new handler holds one reference, owned by the returned Ref.
    static Ref<Interface> make(Function function) {
        return Ref<Interface>::adopt(new Callback(std::move(function)));
    }

private:
    explicit Callback(Function function) : function_(std::move(function)) { this->vtbl = &kTable; }

    static constexpr typename Interface::Table kTable = {Callback::kUnknown,
                                                         &Signature::template invoke<Callback>};

    Function function_;
};

// Shorthand: com::callback<IHandler>([](A a, B b) { ... return S_OK; }).
template <class Interface, class F>
Ref<Interface> callback(F&& function) {
    return Callback<Interface>::make(std::forward<F>(function));
}

}  // namespace orvel::win::com
