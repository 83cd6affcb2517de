/*
 * Draws one line of text over a piece of the parent's picture. The window is kept at the size of
 * its text: the constructor, SetFont and each paint measure it through fit_to_text, and render
 * then draws backdrop and label.
 */
#include "zarvelgraph/app/TransparentLabel.h"

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(TransparentLabel, wxWindow)
   EVT_PAINT(TransparentLabel::on_paint)
   EVT_ERASE_BACKGROUND(TransparentLabel::on_erase_background)
wxEND_EVENT_TABLE()

TransparentLabel::TransparentLabel(wxString const &label_, wxWindow *parent, wxWindowID id, wxPoint const &pos,
   wxSize const &size, long, wxString const &name):
   wxWindow(parent, id, pos, size, wxTRANSPARENT_WINDOW, name),
   label(label_)
{
   SetBackgroundStyle(wxBG_STYLE_PAINT);
   wxWindow::SetFont(parent->GetFont());
   text_colour = GetForegroundColour();
   fit_to_text();
}

bool TransparentLabel::fit_to_text()
{
   wxClientDC dc(this);
   dc.SetFont(GetFont());
   wxSize const extent(dc.GetTextExtent(label));
   SetMinSize(extent);
   // An equal size ends here, so a paint that finds nothing changed goes on to draw.
   if(extent == GetSize())
      return false;
   SetSize(extent);
   return true;
}

bool TransparentLabel::SetFont(wxFont const &font)
{
   bool const result = wxWindow::SetFont(font);
   fit_to_text();
   return result;
}

void TransparentLabel::set_backdrop(wxBitmap const &picture)
{
   backdrop = picture;
   Refresh();
}

wxColour TransparentLabel::label_colour() const
{ return text_colour; }

void TransparentLabel::render(wxDC &dc)
{
   if(backdrop.IsOk())
   {
      wxPoint const at(GetPosition());
      // A label at (30, 12) draws the picture at (-30, -12), so the picture's pixel (30, 12) lands
      // in its corner.
      dc.DrawBitmap(backdrop, -at.x, -at.y, true);
   }
   dc.SetFont(GetFont());
   dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
   dc.SetTextForeground(label_colour());
   dc.DrawText(label, 0, 0);
}

void TransparentLabel::on_paint(wxPaintEvent &)
{
   // wxWidgets requires a wxPaintDC in a paint handler, even on the early return.
   wxPaintDC dc(this);
   if(fit_to_text())
      return;
   render(dc);
}

void TransparentLabel::on_erase_background(wxEraseEvent &)
{ }
