// One web view as the page bridge sees it. The web view's session
// implements it and hands each page message to handle_page_message().
#pragma once

#include <string>

#include "shell/window_queries.h"

namespace orvel::bridge {

class Page {
public:
    virtual ~Page() = default;

    // The address of the document now shown in the top frame, as the web
    // view reports it; never anything the page said.
    virtual std::string address() const = 0;
    virtual std::string webview_label() const = 0;
    // The window that holds the web view.
    virtual shell::WindowQueries& window() = 0;
    // The web view's position inside the window and its size, physical pixels.
    virtual shell::PhysicalPoint webview_position() const = 0;
    virtual shell::PhysicalSize webview_size() const = 0;
    // Runs a script in the top frame of the page; used to deliver events.
    virtual void run_script(const std::string& script) = 0;
};

}  // namespace orvel::bridge
