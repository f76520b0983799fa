#include "page_compat_linux.h"

#include <string>

#include "preferred_languages.h"
#include "shell/page_compat_script.h"

namespace orvel::linux_shell {

void add_page_compat_script(WebKitUserContentManager* content) {
    const std::string source = shell::page_compat_script(preferred_languages());
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

}  // namespace orvel::linux_shell
