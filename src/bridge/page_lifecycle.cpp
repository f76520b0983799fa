#include "bridge/page_lifecycle.h"

#include "app.h"

namespace orvel::bridge {

void page_opened(App& app, Page& page) { app.events.attach(page); }

void document_committed(App& app, Page& page) { app.events.document_committed(page); }

void page_closed(App& app, Page& page) { app.events.detach(page); }

}  // namespace orvel::bridge
