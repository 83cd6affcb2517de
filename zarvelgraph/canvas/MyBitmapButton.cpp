/*
 * Swallows the erase event with an empty handler and gives one picture to five button states, so
 * the look changes only when a caller sets another picture.
 */
#include "zarvelgraph/canvas/MyBitmapButton.h"

MyBitmapButton::MyBitmapButton(wxWindow *parent, wxWindowID id, wxBitmap const &bitmap,
   wxPoint const &pos, wxSize const &size, long style, wxValidator const &validator, wxString const &name):
   wxBitmapButton(parent, id, bitmap, pos, size, style, validator, name)
{
   Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent &) { });
}

void MyBitmapButton::set_all_bitmaps(wxBitmap const &bitmap)
{
   SetBitmapLabel(bitmap);
   SetBitmapPressed(bitmap);
   SetBitmapFocus(bitmap);
   SetBitmapDisabled(bitmap);
   SetBitmapCurrent(bitmap);
}
