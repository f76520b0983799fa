"""Nothing the shell or the page opens keeps the real Linux client from
ending: with each of its dialogs open (the permission prompt, print, the file
chooser, About, the save dialog's replace question) the window manager's
close, SIGTERM or SIGHUP ends it with 0. Each dialog is met by one way of
ending, so that every dialog costs one client start; the file chooser also
shows that a dialog left open still does its job.

Needs the dev/test build (preset linux-dev), which embeds tests/e2e/pages."""

import os
import signal
import unittest

from e2e_session import ClientTest, Session
from x11_session import wait_until

SESSION = Session()
setUpModule, tearDownModule = SESSION.start, SESSION.stop
CLOSE = "the window manager's close"


class ClosingTest(ClientTest):
    session = SESSION
    data_prefix = "orvel-closing-e2e-"

    def setUp(self):
        super().setUp()
        self.downloads = self.make_downloads_folder()
        self.client = self.start_client(wait_for_load=True)

    def windows(self):
        return self.display.visible_windows(self.client.process.pid)

    def wait_dialog(self, what, besides=()):
        """The first window of the client other than the main one and `besides`."""
        return wait_until(lambda: (lambda new: new[0] if new else None)(
            [w for w in self.windows() if w != self.client.window and w not in besides]), 60, what)

    def type_into(self, window, *keys):
        self.display.run("xdotool", "windowactivate", "--sync", str(window))
        self.display.run("xdotool", "key", "--clearmodifiers", *keys)  # to the focused window: GTK ignores sent keys

    def end_with(self, how):
        if how == CLOSE:
            self.display.close(self.client.window)
        else:
            self.client.process.send_signal(how)
        self.assertEqual(self.client.wait_exit(10), 0, self.client.output())

    def test_the_permission_prompt(self):
        self.server.recorder.queue_action("ask-microphone")
        self.assertEqual(self.display.title(self.wait_dialog("the permission prompt")), "Permission request")
        self.end_with(CLOSE)

    def test_the_print_dialog(self):
        self.server.recorder.queue_action("print")
        self.wait_report("printing")
        self.assertEqual(self.display.title(self.wait_dialog("the print dialog")), "Print")
        self.end_with(signal.SIGTERM)

    def test_the_file_chooser_chooses_and_lets_the_window_close(self):
        chosen = os.path.join(self.data_root, "holiday-notes.txt")
        with open(chosen, "w") as note:
            note.write("sun\n")
        self.act("file-input", "armed")
        self.display.click(self.client.window, 600, 400)
        chooser = self.wait_dialog("the file chooser")
        # The location field takes a typed path; Return is pressed again
        # while the chooser is still busy with its folder.
        self.type_into(chooser, "ctrl+l")
        self.display.run("xdotool", "type", "--delay", "20", chosen)

        def accepted():
            if chooser in self.windows():
                self.type_into(chooser, "Return")
            return self.server.recorder.records("file-chosen")
        self.assertEqual(wait_until(accepted, 60, "the page to get the file")[0]["names"], ["holiday-notes.txt"])
        wait_until(lambda: chooser not in self.windows(), 30, "the chooser to close")

        self.act("file-input", "armed")
        self.display.click(self.client.window, 600, 400)
        self.wait_dialog("the file chooser again")
        self.end_with(signal.SIGTERM)

    def test_the_about_dialog(self):
        self.server.recorder.queue_action("open-about-page")
        self.assertTrue(self.wait_report("about-offered")["ok"])
        wait_until(self.display.override_windows, 30, "the menu with About")
        self.display.run("xdotool", "key", "Down", "Return")
        self.assertEqual(self.display.title(self.wait_dialog("the About dialog")), "About Orvel")
        self.end_with(CLOSE)

    def test_the_question_whether_to_replace_a_download(self):
        existing = os.path.join(self.downloads, "orvel-report.txt")
        with open(existing, "w") as kept:
            kept.write("kept\n")
        self.server.recorder.queue_action("download")
        save = self.wait_dialog("the save dialog")
        self.assertEqual(self.display.title(save), "Save File")
        self.type_into(save, "Return")  # the name it offers, which is taken
        self.wait_dialog("the replace question", besides=(save,))
        self.end_with(signal.SIGHUP)
        with open(existing) as kept:
            self.assertEqual(kept.read(), "kept\n")


if __name__ == "__main__":
    unittest.main()
