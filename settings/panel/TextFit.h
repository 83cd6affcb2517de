#ifndef SETTINGS_PANEL_TEXTFIT_H
#define SETTINGS_PANEL_TEXTFIT_H

#include <wx/string.h>

class wxTextCtrl;

// Sizes that let a text control show its value whole. GTK's entries and
// text views add margins and frames around the text, which a bare text
// extent leaves out: these ask the toolkit for the whole control's size.

// The width a single-line control needs to show the text whole.
int width_for_text(wxTextCtrl const &text, wxString const &value);

// The control's minimum width at least that width (its height kept).
void fit_width_to(wxTextCtrl &text, wxString const &widest);

// A multi-line control at least as high as its lines, up to the toolkit's
// sensible height (ten lines), with a scroll bar beyond; its parent is laid
// out again when that changed the control's minimum.
void fit_height_to_lines(wxTextCtrl &text);

#endif
