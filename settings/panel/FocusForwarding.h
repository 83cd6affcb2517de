#ifndef SETTINGS_PANEL_FOCUSFORWARDING_H
#define SETTINGS_PANEL_FOCUSFORWARDING_H

class wxWindow;

// The toolkit's focus events do not travel to parents, yet the panel and the
// dialogs show a control's help when it gains the focus. So the shared
// controls turn each focus change into a command event (set-focus or
// kill-focus) with their own id and their parent as event object, have the
// parent's event handler process it at once, and let the focus event go on
// to the toolkit.
void forward_focus_changes(wxWindow *control);

// The same for a window inside a control (the cells of a grid take the
// focus, not the grid): reported with the control's id to its parent.
void forward_focus_changes(wxWindow *inner, wxWindow *control);

// Only the gain of the focus, for a control that handles its loss itself.
void forward_focus_gain(wxWindow *control);

// Tells the control's parent, at once, of a focus change (type
// wxEVT_COMMAND_SET_FOCUS or wxEVT_COMMAND_KILL_FOCUS) of the control.
void report_focus_change(wxWindow *control, int type);

#endif
