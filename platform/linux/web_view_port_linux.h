// A WebKitGTK web view joined to its session: the view's signals become
// session calls, and the session's requests become WebKit calls. Nothing
// here decides; the session does (shell/web_view_session.h).
#pragma once

#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>

#include "gtk_window_queries.h"
#include "shell/web_view_session.h"
#include "shell/window_loop.h"

namespace orvel::linux_shell {

class WebKitViewPort final : public shell::WebViewPort {
public:
    // Opens the view's session through the window's reports.
    WebKitViewPort(shell::WindowReports& reports, const std::string& label, WebKitWebView* view);
    ~WebKitViewPort() override;
    WebKitViewPort(const WebKitViewPort&) = delete;
    WebKitViewPort& operator=(const WebKitViewPort&) = delete;

    // The port of a view made by the shell, or null for any other view.
    static WebKitViewPort* of(WebKitWebView* view);

    shell::WebViewSession& session() { return *session_; }
    WebKitWebView* view() const { return view_; }

    void load(const std::string& address) override;
    void reload() override;
    void rebuild(const std::string& address) override;
    void run_script(const std::string& script) override;
    void start_timer(shell::SessionTimer timer, std::chrono::milliseconds delay) override;
    void cancel_timer(shell::SessionTimer timer) override;
    void note(std::string_view line) override;
    void show_permission_prompt(const shell::PermissionPrompt& prompt) override;
    shell::WindowQueries& window() override { return window_; }
    shell::PhysicalPoint position() const override;
    shell::PhysicalSize size() const override;

    // Set while the current load met a certificate that was not trusted.
    bool certificate_refused = false;

private:
    static gboolean on_timer(gpointer data);

    WebKitWebView* view_;
    GtkWindowQueries window_;
    std::map<shell::SessionTimer, guint> timers_;
    GtkWidget* prompt_dialog_ = nullptr;  // the open permission prompt; cleared when it goes
    std::unique_ptr<shell::WebViewSession> session_;  // last: its page closes before the rest goes
};

}  // namespace orvel::linux_shell
