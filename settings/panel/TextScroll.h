#ifndef SETTINGS_PANEL_TEXTSCROLL_H
#define SETTINGS_PANEL_TEXTSCROLL_H

class wxTextCtrl;

// About the line a multi-line text control is scrolled to, so that a new
// value can be shown from the same place; 0 while it cannot scroll.
int scrolled_line(wxTextCtrl const &text);

// Shows column 0 of the line; nothing for line 0.
void scroll_to_line(wxTextCtrl &text, int line);

#endif
