#ifndef SETTINGS_PANEL_MODALRUNNER_H
#define SETTINGS_PANEL_MODALRUNNER_H

#include <functional>

class wxDialog;

// How a window shows the modal dialogs it opens (file dialogs, message
// boxes and its own dialogs): a test puts in one that plays the user's part
// and returns the dialog's result without a modal loop. Empty: ShowModal.
typedef std::function<int(wxDialog &)> ModalRunner;

int run_modal(ModalRunner const &runner, wxDialog &dialog);

// Ends a dialog with the code: its modal loop when it runs one, else (a
// runner that plays the user's part) the code is kept and the dialog
// hidden.
void finish_dialog(wxDialog &dialog, int code);

#endif
