#include "save_dialog_queue.h"

#include <algorithm>
#include <string>
#include <utility>

#include "stderr_note.h"

namespace orvel::linux_shell {
namespace {

constexpr const char* kQueueKey = "orvel-save-dialog-queue";

std::string download_folder() {
    const gchar* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    return folder ? folder : g_get_home_dir();
}

std::string display_name(const char* uri) {
    GFile* file = g_file_new_for_uri(uri);
    gchar* base = g_file_get_basename(file);
    g_object_unref(file);
    gchar* shown = g_filename_display_name(base ? base : "");
    g_free(base);
    std::string name(shown);
    g_free(shown);
    return name;
}

}  // namespace

SaveDialogQueue& SaveDialogQueue::of(GtkWindow* window) {
    if (auto* queue = static_cast<SaveDialogQueue*>(g_object_get_data(G_OBJECT(window), kQueueKey))) return *queue;
    auto* queue = new SaveDialogQueue(window);
    g_object_set_data_full(G_OBJECT(window), kQueueKey, queue,
                           [](gpointer data) { delete static_cast<SaveDialogQueue*>(data); });
    // The queue goes with the window's destroy, not its last reference, so
    // nothing the window held outlives the close.
    auto destroyed = +[](GtkWidget* widget, gpointer) { g_object_set_data(G_OBJECT(widget), kQueueKey, nullptr); };
    g_signal_connect(window, "destroy", G_CALLBACK(destroyed), nullptr);
    return *queue;
}

void SaveDialogQueue::ask(WebKitDownload* download, std::string_view suggested) {
    g_object_ref(download);
    if (!queue_.add(download, suggested)) {
        write_note("download cancelled: " + std::to_string(queue_.waiting()) +
                   " others already wait for the save dialog");
        drop(download);
        return;
    }
    follow(download);
    open_next();
}

SaveDialogQueue::~SaveDialogQueue() {
    close_dialogs();
    if (WebKitDownload* asked = std::exchange(asking_, nullptr)) drop(asked);
    for (WebKitDownload* waiting : queue_.take_all()) drop(waiting);
    for (WebKitDownload* download : std::exchange(writing_, {})) drop(download);
}

// A download left waiting or being written ends (fails, finishes) on its own.
void SaveDialogQueue::follow(WebKitDownload* download) {
    auto ended = +[](WebKitDownload* ended_download, gpointer self) {
        static_cast<SaveDialogQueue*>(self)->forget(ended_download);
    };
    g_signal_connect(download, "finished", G_CALLBACK(ended), this);
    g_signal_connect(download, "failed",
                     G_CALLBACK(+[](WebKitDownload* failed_download, GError*, gpointer self) {
                         static_cast<SaveDialogQueue*>(self)->forget(failed_download);
                     }),
                     this);
}

// Cancelled before it has a destination, a download has written nothing.
void SaveDialogQueue::drop(WebKitDownload* download) {
    g_signal_handlers_disconnect_by_data(download, this);
    webkit_download_cancel(download);
    g_object_unref(download);
}

void SaveDialogQueue::forget(WebKitDownload* download) {
    g_signal_handlers_disconnect_by_data(download, this);
    if (download == asking_) {
        asking_ = nullptr;
        close_dialogs();
        queue_.answered();
    }
    queue_.remove(download);
    std::erase(writing_, download);
    g_object_unref(download);
    open_next();
}

void SaveDialogQueue::open_next() {
    if (dialog_) return;
    auto next = queue_.next();
    if (!next) return;
    asking_ = next->download;

    dialog_ = gtk_file_chooser_dialog_new("Save File", window_, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                          GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    // A window group of its own: the modal grab of the replace question stays
    // inside it, and the main window still takes the user's close.
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(dialog_));
    g_object_unref(group);

    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog_);
    gtk_file_chooser_set_current_folder(chooser, download_folder().c_str());
    gtk_file_chooser_set_current_name(chooser, next->name.c_str());
    // GTK's own replace question runs a nested loop; this one does not.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    g_signal_connect(chooser, "confirm-overwrite",
                     G_CALLBACK(+[](GtkFileChooser* asked, gpointer self) {
                         gchar* uri = gtk_file_chooser_get_uri(asked);
                         if (uri) static_cast<SaveDialogQueue*>(self)->confirm_replace(uri);
                         g_free(uri);
                         return GTK_FILE_CHOOSER_CONFIRMATION_SELECT_AGAIN;
                     }),
                     this);
    g_signal_connect(dialog_, "response",
                     G_CALLBACK(+[](GtkDialog*, gint response, gpointer self) {
                         static_cast<SaveDialogQueue*>(self)->answer(response);
                     }),
                     this);
    gtk_window_present(GTK_WINDOW(dialog_));
}

void SaveDialogQueue::answer(gint response) {
    gchar* uri = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_uri(GTK_FILE_CHOOSER(dialog_)) : nullptr;
    save_to(uri ? uri : "");
    g_free(uri);
}

void SaveDialogQueue::save_to(const std::string& uri) {
    close_dialogs();
    queue_.answered();
    WebKitDownload* download = std::exchange(asking_, nullptr);
    if (uri.empty()) {
        drop(download);
    } else {
        webkit_download_set_allow_overwrite(download, TRUE);  // the user was asked already
        webkit_download_set_destination(download, uri.c_str());
        writing_.push_back(download);
    }
    open_next();
}

void SaveDialogQueue::confirm_replace(const char* uri) {
    if (confirm_) return;
    replace_uri_ = uri;
    confirm_ = gtk_message_dialog_new(GTK_WINDOW(dialog_), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                      "A file named “%s” already exists. Do you want to replace it?",
                                      display_name(uri).c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(confirm_), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace", GTK_RESPONSE_ACCEPT,
                           nullptr);
    gtk_window_group_add_window(gtk_window_get_group(GTK_WINDOW(dialog_)), GTK_WINDOW(confirm_));
    g_signal_connect(confirm_, "response",
                     G_CALLBACK(+[](GtkDialog*, gint response, gpointer self) {
                         static_cast<SaveDialogQueue*>(self)->replace_answered(response);
                     }),
                     this);
    gtk_window_present(GTK_WINDOW(confirm_));
}

void SaveDialogQueue::replace_answered(gint response) {
    gtk_widget_destroy(std::exchange(confirm_, nullptr));
    // Otherwise back to the save dialog, to pick another name.
    if (response == GTK_RESPONSE_ACCEPT) save_to(std::string(replace_uri_));
}

void SaveDialogQueue::close_dialogs() {
    replace_uri_.clear();
    for (GtkWidget** dialog : {&confirm_, &dialog_}) {
        if (*dialog == nullptr) continue;
        g_signal_handlers_disconnect_by_data(*dialog, this);
        gtk_widget_destroy(std::exchange(*dialog, nullptr));
    }
}

}  // namespace orvel::linux_shell
