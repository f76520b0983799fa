#include "headless_window_loop.h"

#include <cstdio>

namespace orvel::shell {

class HeadlessWindowLoop::Window::Port final : public WebViewPort, public WindowQueries {
public:
    explicit Port(std::string label) : label_(std::move(label)) {}

    void load(const std::string&) override {}
    void reload() override {}
    void rebuild(const std::string&) override {}
    void run_script(const std::string&) override {}
    void start_timer(SessionTimer, std::chrono::milliseconds) override {}
    void cancel_timer(SessionTimer) override {}
    void note(std::string_view) override {}
    void show_offline_page(const std::string&, const std::string&) override {}
    void check_connection(const std::string&, std::uint16_t) override {}
    void show_permission_prompt(const PermissionPrompt&) override {}
    WindowQueries& window() override { return *this; }
    PhysicalPoint position() const override { return {}; }
    PhysicalSize size() const override { return {}; }

    std::string label() const override { return label_; }
    std::string title() const override { return {}; }
    PhysicalPoint inner_position() const override { return {}; }
    PhysicalPoint outer_position() const override { return {}; }
    PhysicalSize inner_size() const override { return {}; }
    PhysicalSize outer_size() const override { return {}; }
    double scale_factor() const override { return 1.0; }
    WindowFlags flags() const override { return {}; }
    Theme theme() const override { return Theme::Light; }
    std::vector<MonitorInfo> monitors() const override { return {}; }
    std::optional<MonitorInfo> current_monitor() const override { return std::nullopt; }
    std::optional<MonitorInfo> primary_monitor() const override { return std::nullopt; }
    std::optional<PhysicalPoint> cursor_position() const override { return std::nullopt; }
    void toggle_maximize() override {}

private:
    std::string label_;
};

HeadlessWindowLoop::HeadlessWindowLoop() = default;
HeadlessWindowLoop::~HeadlessWindowLoop() = default;

int HeadlessWindowLoop::run(LoopEvents loop_events) {
    events = std::move(loop_events);
    if (events.started) events.started();
    return exit_code_;
}

Result<std::unique_ptr<NativeWindow>> HeadlessWindowLoop::open_window(const WindowPlan& plan, WindowReports& reports) {
    opened.push_back(plan);
    if (fail_to_open) return *fail_to_open;
    std::fprintf(stderr, "headless shell: created window '%s' titled '%s'\n", plan.label.c_str(), plan.title.c_str());
    return std::unique_ptr<NativeWindow>(new Window(*this, plan, reports));
}

HeadlessWindowLoop::Window::Window(HeadlessWindowLoop& loop, const WindowPlan& plan, WindowReports& reports)
    : loop_(loop), label_(plan.label), reports_(reports), port_(std::make_unique<Port>(plan.label)) {
    session_ = reports_.open_session(*port_);
    loop_.windows[label_] = this;
}

HeadlessWindowLoop::Window::~Window() {
    session_.reset();
    loop_.windows.erase(label_);
}

void HeadlessWindowLoop::Window::close() {
    if (!reports_.close_requested()) return;
    // As a native window would: its web view goes, then the window reports
    // its end, which is its last touch of itself.
    session_.reset();
    loop_.windows.erase(label_);
    reports_.destroyed();
}

Result<void> HeadlessWindowLoop::Window::popup_menu(MenuView menu, std::optional<PhysicalPoint> at) {
    loop_.popups.push_back({label_, std::move(menu), at});
    return {};
}

}  // namespace orvel::shell
