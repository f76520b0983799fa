// The one-client-per-folder name on Linux: an abstract Unix socket (no file
// is written, and the kernel frees it when the process ends). Binding it is
// the claim; a later start connects, and that connection is its request to
// come forward. It works with or without a session bus.
#pragma once

#include <functional>
#include <string>

namespace orvel::linux_shell {

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds `name`; false when another one does
    // and was asked to come forward. A name that can be neither held nor
    // reached (no socket support) is held: the client runs.
    bool claim(const std::string& name, std::function<void()> activate);

    struct Listener;  // the held name's service and what it calls

private:
    Listener* listener_ = nullptr;
};

}  // namespace orvel::linux_shell
