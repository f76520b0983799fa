// The user's answers about devices, asked one prompt at a time and kept
// until the client exits. Requests that come while a prompt is open wait
// their turn; one that an earlier answer already covers gets that answer
// without a second prompt.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "shell/permission_policy.h"

namespace orvel::shell {

// What a prompt shows: the origin, what it asks for, and the question.
struct PermissionPrompt {
    std::string origin;
    Permission permission;
    std::string question;
};

// Called once with the answer to one request.
using PermissionAnswer = std::function<void(bool granted)>;

class PermissionPrompts {
public:
    // `open` shows one prompt; its answer comes back through answered().
    explicit PermissionPrompts(std::function<void(const PermissionPrompt&)> open) : open_(std::move(open)) {}

    // A device request the policy leaves to the user.
    void ask(std::string origin, Permission permission, PermissionAnswer answer);
    // The open prompt's answer; closing it without one counts as a denial.
    void answered(bool allowed);
    bool prompt_open() const { return open_prompt_; }
    // The user's answer so far, if any; one refused device refuses both.
    std::optional<bool> known(const std::string& origin, Permission permission) const;

private:
    struct Waiting {
        std::string origin;
        Permission permission;
        PermissionAnswer answer;
    };
    void remember(const std::string& origin, Permission permission, bool allowed);
    void open_next();

    std::function<void(const PermissionPrompt&)> open_;
    std::deque<Waiting> waiting_;  // the front one is on screen while open_prompt_
    bool open_prompt_ = false;
    std::map<std::pair<std::string, Permission>, bool> answers_;  // per origin and single device
};

}  // namespace orvel::shell
