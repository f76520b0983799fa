// The window queries of the page bridge, answered from the GTK window that
// holds a web view. GTK speaks in logical pixels; answers are physical
// (logical times the window's scale factor).
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "shell/window_queries.h"

namespace orvel::linux_shell {

class GtkWindowQueries final : public shell::WindowQueries {
public:
    // `content` is the web view; its top-level window is looked up on each
    // query, since the view is put into its window after the bridge is set up.
    GtkWindowQueries(GtkWidget* content, std::string label) : content_(content), label_(std::move(label)) {}

    std::string label() const override { return label_; }
    std::string title() const override;
    shell::PhysicalPoint inner_position() const override;
    shell::PhysicalPoint outer_position() const override;
    shell::PhysicalSize inner_size() const override;
    shell::PhysicalSize outer_size() const override;
    double scale_factor() const override;
    shell::WindowFlags flags() const override;
    shell::Theme theme() const override;
    std::vector<shell::MonitorInfo> monitors() const override;
    std::optional<shell::MonitorInfo> current_monitor() const override;
    std::optional<shell::MonitorInfo> primary_monitor() const override;
    std::optional<shell::PhysicalPoint> cursor_position() const override;
    void toggle_maximize() override;

private:
    GtkWindow* window() const;

    GtkWidget* content_;
    std::string label_;
};

}  // namespace orvel::linux_shell
