#ifndef SETTINGS_PANEL_MYGRID_H
#define SETTINGS_PANEL_MYGRID_H

#include <wx/grid.h>

// The toolkit's grid whose Tab key moves to the next (Shift: previous) shown,
// focusable sibling control instead of between cells, and which tells its
// parent about focus changes. Tab with Alt or Control goes to the grid.
class MyGrid: public wxGrid
{
public:
   MyGrid(wxWindow *parent, wxWindowID id = wxID_ANY, wxPoint const &pos = wxDefaultPosition,
      wxSize const &size = wxDefaultSize, long style = wxWANTS_CHARS, wxString const &name = wxGridNameStr);

   // The sibling Tab moves to: the next (previous when backwards) one in the
   // parent's child list, going round, that is shown and takes the focus;
   // null when none does.
   wxWindow *find_sibling(bool backwards) const;

private:
   void on_key_down(wxKeyEvent &event);
   void on_key_up(wxKeyEvent &event);

   bool shift_down = false;
   bool control_down = false;
   bool alt_down = false;
};

#endif
