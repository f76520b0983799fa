// A document-start script for every frame where WebKitGTK gives pages less
// than the shell means them to have (WebView2 needs none of it):
// - navigator.languages holds only the first of the languages the web view
//   was given; the script makes it the whole list, as Accept-Language is.
// - Notification.requestPermission() called without a user gesture answers
//   "denied" even where the permission is "granted"; the script answers a
//   permission that is already decided with that decision, as the standard
//   has it, and asks the engine only while it is "default".
#pragma once

#include <string>
#include <vector>

namespace orvel::shell {

// `languages` are the web view's language tags, most preferred first.
std::string page_compat_script(const std::vector<std::string>& languages);

}  // namespace orvel::shell
