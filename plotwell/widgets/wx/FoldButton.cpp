/*
 * Draws a small arrow button itself and turns a left-button release into an ordinary wxEVT_BUTTON,
 * so owners bind to it like any other button. PointRight only stores the direction and asks for a
 * repaint; OnPaint reads it.
 */
#include "plotwell/widgets/wx/FoldButton.h"

#include "plotwell/graphs/SelectionPanelGeometry.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

namespace Plotwell
{
   TFoldButton::TFoldButton(wxWindow *parent): wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)
   {
      // wxAutoBufferedPaintDC in OnPaint requires this background style.
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      Bind(wxEVT_PAINT, &TFoldButton::OnPaint, this);
      Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &) {
         wxCommandEvent clicked(wxEVT_BUTTON, GetId());
         clicked.SetEventObject(this);
         ProcessWindowEvent(clicked);
      });
   }

   void TFoldButton::PointRight(bool right)
   {
      if(right == pointsRight)
         return;
      pointsRight = right;
      Refresh();
   }

   wxSize TFoldButton::DoGetBestSize() const
   {
      return {TSelectionPanelFold::FoldedWidth, FromDIP(40)};
   }

   void TFoldButton::OnPaint(wxPaintEvent &)
   {
      wxAutoBufferedPaintDC dc(this);
      wxSize const size = GetClientSize();
      dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
      dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
      dc.DrawRectangle(wxRect(size));
      int const middle = size.GetHeight() / 2, half = std::min(size.GetWidth() / 3, 4);
      int const x = size.GetWidth() / 2;
      // At a client width of 12, half is 4 and x is 6: pointing right, the base stands at 4 and
      // the tip at 9; pointing left, they are at 8 and 3.
      wxPoint const arrow[] = {pointsRight ? wxPoint(x - half / 2, middle - half) : wxPoint(x + half / 2, middle - half),
         pointsRight ? wxPoint(x + half / 2 + 1, middle) : wxPoint(x - half / 2 - 1, middle),
         pointsRight ? wxPoint(x - half / 2, middle + half) : wxPoint(x + half / 2, middle + half)};
      dc.SetPen(*wxBLACK_PEN);
      dc.SetBrush(*wxBLACK_BRUSH);
      dc.DrawPolygon(3, arrow);
   }
}
