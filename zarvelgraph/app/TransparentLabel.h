#ifndef ZARVELGRAPH_APP_TRANSPARENTLABEL_H
#define ZARVELGRAPH_APP_TRANSPARENTLABEL_H

#include <wx/bitmap.h>
#include <wx/window.h>

// A one-line label that draws only its text over its parent's picture. A
// child window does not show its parent's painting through without a
// compositor, so the parent hands the label its background picture
// (set_backdrop) and the label draws the part of it that lies beneath
// itself before the text.
class TransparentLabel: public wxWindow
{
public:
   // The style is not used.
   TransparentLabel(wxString const &label_, wxWindow *parent, wxWindowID id = wxID_ANY,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize, long style = 0,
      wxString const &name = "TransparentLabel");

   // Sizes the window to the label's extent in its font; true when the size
   // changed.
   bool fit_to_text();

   bool SetFont(wxFont const &font) override;

   // The parent's background picture, drawn at the parent's (0, 0); an
   // invalid bitmap draws none.
   void set_backdrop(wxBitmap const &picture);

   wxString const &get_label() const
   { return label; }

   // Draws what the label shows: the picture beneath it, then the text.
   void render(wxDC &dc);

   wxColour text_colour;

protected:
   // The colour of the text: text_colour.
   virtual wxColour label_colour() const;

   wxString label;

private:
   void on_paint(wxPaintEvent &event);
   void on_erase_background(wxEraseEvent &event);

   wxBitmap backdrop;

   wxDECLARE_EVENT_TABLE();
};

#endif
