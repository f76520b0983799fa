// The three moments of a web view that the native side keeps state for:
// it opens, a new document commits in its top frame, it closes. Whatever a
// document registered with the native side lives from its commit to the
// next one; the platform web views report these moments and nothing else.
#pragma once

namespace orvel {
class App;
}

namespace orvel::bridge {

class Page;

void page_opened(App& app, Page& page);
void document_committed(App& app, Page& page);
void page_closed(App& app, Page& page);

}  // namespace orvel::bridge
