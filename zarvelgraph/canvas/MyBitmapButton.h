#ifndef ZARVELGRAPH_CANVAS_MYBITMAPBUTTON_H
#define ZARVELGRAPH_CANVAS_MYBITMAPBUTTON_H

#include <wx/bmpbuttn.h>

// A picture button drawn straight over its parent: it never erases its
// background first.
class MyBitmapButton: public wxBitmapButton
{
public:
   MyBitmapButton(wxWindow *parent, wxWindowID id, wxBitmap const &bitmap,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize,
      long style = wxBU_AUTODRAW, wxValidator const &validator = wxDefaultValidator,
      wxString const &name = wxButtonNameStr);

   // The same picture when normal, pressed, focused, disabled and hovered.
   void set_all_bitmaps(wxBitmap const &bitmap);
};

#endif
