// The compiled-in answer to which native command a page may call, from which
// window, web view and origin, and the admission of one page call against
// it. Built once at start-up from the generated tables; never written after.
// The application keeps it behind one lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiled_access.h"
#include "label_pattern.h"
#include "local_origin.h"
#include "permission_catalog.h"
#include "result.h"

namespace orvel {

// Where a grant applies: local pages, or remote pages whose address matches
// a pattern (a glob over the whole address).
struct GrantContext {
    enum class Kind { Local, Remote };
    Kind kind = Kind::Local;
    std::optional<LabelPattern> address;  // Remote only
};

struct CommandGrant {
    GrantContext context;
    std::vector<LabelPattern> windows;
    std::vector<LabelPattern> webviews;
    std::optional<std::uint64_t> scope_key;
};

// The classified origin of one call. It lives for the call only and views
// the call's own address text.
struct CallOrigin {
    enum class Kind { Local, Remote };
    Kind kind = Kind::Local;
    std::string_view address;  // Remote only: the calling page's full address

    static CallOrigin local() { return {}; }
    static CallOrigin remote(std::string_view address) { return {Kind::Remote, address}; }
};

// A full command name split for dispatch: "plugin:<group>|<command>[|...]".
struct CommandName {
    bool is_group_command = false;
    std::string_view group;    // group commands only
    std::string_view command;  // the piece after the first "|", or empty
};
CommandName parse_command_name(std::string_view full_name);

// The name of the bridge's channel-data fetch, exempt from the access check.
inline constexpr std::string_view kChannelFetchCommand = "plugin:__orvel_channel__|fetch";

// One page call as the bridge sees it. The page address comes from the web
// view, never from the page's message.
struct PageCall {
    std::string_view command;  // full name as sent
    std::string_view key;      // bridge key as sent
    std::string_view page_address;
    std::string_view window_label;
    std::string_view webview_label;
};

struct Admission {
    enum class Verdict { Admitted, Refused, Dropped };
    Verdict verdict = Verdict::Dropped;
    CommandName name;                         // Admitted
    std::vector<const CommandGrant*> grants;  // Admitted: the grants that applied, if enforced
    std::string refusal;                      // Refused: the text for the page
};

using CommandGrantMap = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

class ResolvedAccess {
public:
    // The client's record, from the tables the build generated.
    static Result<ResolvedAccess> build(LocalOrigin local = LocalOrigin::of_this_platform());
    // The same from any tables; tests use it for the cases the client's own
    // data never produces (denied entries, remote grants, the check flag).
    static Result<ResolvedAccess> from_tables(std::span<const compiled::Grant> allowed,
                                              std::span<const compiled::Grant> denied,
                                              std::span<const compiled::Manifest> manifests, LocalOrigin local,
                                              bool app_check = false);

    const PermissionCatalog& catalog() const { return catalog_; }
    const CommandGrantMap& allowed() const { return allowed_; }
    const CommandGrantMap& denied() const { return denied_; }
    bool app_check() const { return app_check_; }

    bool is_local_origin(std::string_view address) const { return orvel::is_local_origin(address, local_); }
    CallOrigin classify(std::string_view address) const;

    // The grants that apply to a call; empty means no access.
    std::vector<const CommandGrant*> grants_for(std::string_view command, std::string_view window_label,
                                                std::string_view webview_label, const CallOrigin& origin) const;

    // Key check, origin, lookup, enforcement. Dropped: wrong key, nothing is
    // answered. Refused: the refusal text. Admitted: dispatch may go ahead.
    Admission admit_call(const PageCall& call, std::string_view expected_key) const;

private:
    PermissionCatalog catalog_;
    CommandGrantMap allowed_;
    CommandGrantMap denied_;
    std::map<std::uint64_t, std::vector<std::string>> command_scopes_;  // empty in this client
    std::map<std::string, std::vector<std::string>> global_scopes_;     // empty in this client
    bool app_check_ = false;
    LocalOrigin local_;

    // The last address classified and its answer. A web view sends its
    // calls from one address at a time, so parsing it once per address keeps
    // admission cheap. Written only under the lock the record sits behind,
    // like every other use of the record.
    mutable std::string last_address_;
    mutable bool last_address_local_ = false;
    mutable bool last_address_known_ = false;
};

}  // namespace orvel
