// The save dialogs of one window, in the order the portable queue keeps
// (one open at a time, a few waiting, the rest cancelled). No dialog runs a main loop of its own: each answers its
// download from its `response` signal, and the window's close goes through
// at any time. Closing the window cancels every download it still holds
// (waiting, being asked about or being written) and closes the dialogs.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/download_queue.h"

namespace orvel::linux_shell {

class SaveDialogQueue {
public:
    // The window's queue, made with its first download; it ends with the window.
    static SaveDialogQueue& of(GtkWindow* window);

    // Asks where to save `download`, now or once the dialogs before it are
    // answered; the dialog offers `suggested` made safe. Takes a reference.
    void ask(WebKitDownload* download, std::string_view suggested);

    ~SaveDialogQueue();
    SaveDialogQueue(const SaveDialogQueue&) = delete;
    SaveDialogQueue& operator=(const SaveDialogQueue&) = delete;

private:
    explicit SaveDialogQueue(GtkWindow* window) : window_(window) {}

    void open_next();
    void answer(gint response);
    void save_to(const std::string& uri);  // empty: cancel
    void confirm_replace(const char* uri);
    void replace_answered(gint response);
    void close_dialogs();
    void forget(WebKitDownload* download);
    void drop(WebKitDownload* download);
    void follow(WebKitDownload* download);

    GtkWindow* window_;
    GtkWidget* dialog_ = nullptr;   // the save dialog, in a window group of its own
    GtkWidget* confirm_ = nullptr;  // "replace the existing file?", over the save dialog
    std::string replace_uri_;       // the file confirm_ asks about
    WebKitDownload* asking_ = nullptr;
    shell::DownloadQueue<WebKitDownload*> queue_;
    std::vector<WebKitDownload*> writing_;
};

}  // namespace orvel::linux_shell
