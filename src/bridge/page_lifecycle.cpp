#include "bridge/page_lifecycle.h"

#include "app.h"

namespace orvel::bridge {

void page_opened(App& app, Page& page) { app.events.attach(page); }

// What a document made (listeners, images, menus) goes with it.
void document_committed(App& app, Page& page) {
    app.events.document_committed(page);
    app.resources.release_all(page);
}

void page_closed(App& app, Page& page) {
    app.events.detach(page);
    app.resources.release_all(page);
}

}  // namespace orvel::bridge
