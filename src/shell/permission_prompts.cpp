#include "shell/permission_prompts.h"

namespace orvel::shell {
namespace {

// A request for both devices is answered per device.
template <typename Each>
void for_each_device(Permission permission, Each each) {
    if (permission == Permission::microphone_and_camera) {
        each(Permission::microphone);
        each(Permission::camera);
    } else {
        each(permission);
    }
}

}  // namespace

std::optional<bool> PermissionPrompts::known(const std::string& origin, Permission permission) const {
    bool all_allowed = true;
    bool all_known = true;
    for_each_device(permission, [&](Permission device) {
        auto found = answers_.find({origin, device});
        if (found == answers_.end()) {
            all_known = false;
        } else if (!found->second) {
            all_allowed = false;
        }
    });
    // One device the user refused refuses the request; asking again for
    // the other would only bring the refusal back to the screen.
    if (!all_allowed) return false;
    if (!all_known) return std::nullopt;
    return true;
}

void PermissionPrompts::remember(const std::string& origin, Permission permission, bool allowed) {
    for_each_device(permission, [&](Permission device) { answers_[{origin, device}] = allowed; });
}

void PermissionPrompts::ask(std::string origin, Permission permission, PermissionAnswer answer) {
    waiting_.push_back({std::move(origin), permission, std::move(answer)});
    if (!open_prompt_) open_next();
}

void PermissionPrompts::answered(bool allowed) {
    if (!open_prompt_ || waiting_.empty()) return;
    Waiting done = std::move(waiting_.front());
    waiting_.pop_front();
    open_prompt_ = false;
    remember(done.origin, done.permission, allowed);
    done.answer(allowed);
    open_next();
}

void PermissionPrompts::open_next() {
    // Answer whatever the answers so far already cover, then show the
    // first request they do not.
    while (!open_prompt_ && !waiting_.empty()) {
        Waiting& next = waiting_.front();
        if (auto answer_known = known(next.origin, next.permission)) {
            Waiting done = std::move(next);
            waiting_.pop_front();
            done.answer(*answer_known);
            continue;
        }
        open_prompt_ = true;
        open_({next.origin, next.permission, permission_question(next.origin, next.permission)});
    }
}

}  // namespace orvel::shell
