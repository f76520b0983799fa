#include "find_bar.h"

#include <string>

namespace orvel::linux_shell {
namespace {

constexpr guint32 kFindOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
constexpr const char* kStateKey = "orvel-find-bar";

struct FindBar {
    GtkSearchBar* bar;
    GtkEntry* entry;
    GtkLabel* count;
    WebKitWebView* view;

    WebKitFindController* finder() const { return webkit_web_view_get_find_controller(view); }
};

void search(FindBar& find) {
    const gchar* text = gtk_entry_get_text(find.entry);
    if (!*text) {
        webkit_find_controller_search_finish(find.finder());
        gtk_label_set_text(find.count, "");
        return;
    }
    webkit_find_controller_search(find.finder(), text, kFindOptions, G_MAXUINT);
    webkit_find_controller_count_matches(find.finder(), text, kFindOptions, G_MAXUINT);
}

void on_search_changed(GtkSearchEntry*, gpointer data) { search(*static_cast<FindBar*>(data)); }

void on_next(GtkWidget*, gpointer data) { webkit_find_controller_search_next(static_cast<FindBar*>(data)->finder()); }

void on_previous(GtkWidget*, gpointer data) {
    webkit_find_controller_search_previous(static_cast<FindBar*>(data)->finder());
}

// Enter is the entry's activate signal; Shift+Enter has none of its own.
gboolean on_entry_key(GtkWidget*, GdkEventKey* event, gpointer data) {
    const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
    if (!enter || !(event->state & GDK_SHIFT_MASK)) return FALSE;
    on_previous(nullptr, data);
    return TRUE;
}

// `label` is the bar's count label.
void on_counted(WebKitFindController*, guint matches, gpointer label) {
    std::string text = matches == 0 ? "No matches" : matches == 1 ? "1 match" : std::to_string(matches) + " matches";
    gtk_label_set_text(GTK_LABEL(label), text.c_str());
}

void on_not_found(WebKitFindController*, gpointer label) { gtk_label_set_text(GTK_LABEL(label), "No matches"); }

// Closing (Escape, the close button) clears the highlights and gives the
// keyboard back to the page.
void on_mode_changed(GObject*, GParamSpec*, gpointer data) {
    auto& find = *static_cast<FindBar*>(data);
    if (gtk_search_bar_get_search_mode(find.bar)) return;
    webkit_find_controller_search_finish(find.finder());
    gtk_widget_grab_focus(GTK_WIDGET(find.view));
}

}  // namespace

GtkWidget* make_find_bar(WebKitWebView* view) {
    GtkWidget* bar = gtk_search_bar_new();
    GtkWidget* entry = gtk_search_entry_new();
    GtkWidget* count = gtk_label_new("");
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 30);
    gtk_box_pack_start(GTK_BOX(row), entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), count, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(bar), row);
    gtk_search_bar_connect_entry(GTK_SEARCH_BAR(bar), GTK_ENTRY(entry));
    gtk_search_bar_set_show_close_button(GTK_SEARCH_BAR(bar), TRUE);
    gtk_widget_show_all(row);

    auto* find = new FindBar{GTK_SEARCH_BAR(bar), GTK_ENTRY(entry), GTK_LABEL(count), view};
    g_object_set_data_full(G_OBJECT(bar), kStateKey, find, [](gpointer data) { delete static_cast<FindBar*>(data); });
    g_signal_connect(entry, "search-changed", G_CALLBACK(on_search_changed), find);
    g_signal_connect(entry, "activate", G_CALLBACK(on_next), find);
    g_signal_connect(entry, "next-match", G_CALLBACK(on_next), find);
    g_signal_connect(entry, "previous-match", G_CALLBACK(on_previous), find);
    g_signal_connect(entry, "key-press-event", G_CALLBACK(on_entry_key), find);
    g_signal_connect(bar, "notify::search-mode-enabled", G_CALLBACK(on_mode_changed), find);
    // Disconnected when the label goes, whichever of view and bar goes first.
    WebKitFindController* finder = webkit_web_view_get_find_controller(view);
    g_signal_connect_object(finder, "counted-matches", G_CALLBACK(on_counted), count, GConnectFlags{});
    g_signal_connect_object(finder, "failed-to-find-text", G_CALLBACK(on_not_found), count, GConnectFlags{});
    return bar;
}

void open_find_bar(GtkWidget* find_bar) {
    auto* find = static_cast<FindBar*>(g_object_get_data(G_OBJECT(find_bar), kStateKey));
    gtk_search_bar_set_search_mode(find->bar, TRUE);
    gtk_widget_grab_focus(GTK_WIDGET(find->entry));
    gtk_editable_select_region(GTK_EDITABLE(find->entry), 0, -1);
    search(*find);
}

}  // namespace orvel::linux_shell
