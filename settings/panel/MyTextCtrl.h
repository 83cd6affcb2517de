#ifndef SETTINGS_PANEL_MYTEXTCTRL_H
#define SETTINGS_PANEL_MYTEXTCTRL_H

#include "settings/panel/logic/CharFilter.h"

#include <wx/textctrl.h>

#include <cstdint>

// The toolkit's text control that tells its parent about focus changes,
// takes only the characters its filter lets through (typed or pasted), and
// handles Ctrl+C, Ctrl+X and Ctrl+V itself so that a paste obeys the filter
// too. The filter starts empty, in exclude mode.
class MyTextCtrl: public wxTextCtrl
{
public:
   MyTextCtrl(wxWindow *parent, wxWindowID id, wxString const &value = wxEmptyString,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize, long style = 0,
      wxValidator const &validator = wxDefaultValidator, wxString const &name = wxTextCtrlNameStr);

   void set_exclude_mode(bool exclude);
   void add_filter_chars(std::int32_t first, std::int32_t last);

   CharFilter const &get_filter() const
   { return filter; }

   // What Ctrl+V does with the clipboard's text: replaces the selection by
   // the characters the filter takes and moves the insertion point on by
   // the length of the whole text.
   void paste_text(wxString const &text);

protected:
   // The focus went elsewhere: tells the parent and lets the toolkit go on.
   virtual void on_focus_lost(wxFocusEvent &event);

private:
   void on_char(wxKeyEvent &event);
   void on_key_down(wxKeyEvent &event);
   void on_kill_focus(wxFocusEvent &event);

   CharFilter filter;
};

#endif
