/*
 * Paints a panel as a group box: a vertical gradient over the whole client area, then the frame
 * lines and the caption. on_paint measures the caption and hands the sizes to GroupBoxLayout,
 * which returns the colours, lines and text position to draw. A new caption or size calls for a
 * repaint, and the layout is worked out afresh each time.
 */
#include "plotwell/widgets/wx/GradientGroupBox.h"

#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/widgets/GradientGroupLayout.h"

#include <wx/dcclient.h>

namespace Plotwell
{
   namespace
   {
      wxColour colour(Chart::TColor c) { return Chart::WxColour(Chart::ColorToRGB(c)); }
   }

   TGradientGroupbox::TGradientGroupbox(wxWindow *parent, wxWindowID id, wxString const &caption_, wxPoint const &pos,
      wxSize const &size, wxString const &name)
      : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL, name), caption(caption_)
   {
      // Passing each default through its setter fills the converted copy too, so the pairs agree
      // from the start.
      SetStartColor(FStartColor);
      SetMidColor(FMidColor);
      SetStopColor(FStopColor);
      // Stops the toolkit from erasing the background first, which would flicker. on_paint must
      // therefore cover every pixel.
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      Bind(wxEVT_PAINT, &TGradientGroupbox::on_paint, this);
      Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
         // The layout depends on the size, so the whole panel is redrawn. Skip lets the default
         // size handling run as well.
         Refresh();
         event.Skip();
      });
   }

   void TGradientGroupbox::SetLabel(wxString const &text)
   {
      caption = text;
      Refresh();
   }

   void TGradientGroupbox::SetStartColor(Chart::TColor c)
   {
      FStartColor = c;
      FGPStartColor = ConvertColor(c);
   }
   void TGradientGroupbox::SetMidColor(Chart::TColor c)
   {
      FMidColor = c;
      FGPMidColor = ConvertColor(c);
   }
   void TGradientGroupbox::SetStopColor(Chart::TColor c)
   {
      FStopColor = c;
      FGPStopColor = ConvertColor(c);
   }

   int TGradientGroupbox::CaptionHeight() const
   {
      // wxClientDC wants a non-const window, though measuring changes nothing. The same "0" is
      // measured in on_paint, so both heights agree.
      wxClientDC dc(const_cast<TGradientGroupbox *>(this));
      dc.SetFont(GetFont());
      return dc.GetTextExtent("0").GetHeight();
   }

   void TGradientGroupbox::on_paint(wxPaintEvent &)
   {
      wxPaintDC dc(this);
      dc.SetFont(GetFont());
      wxSize const size = GetClientSize();
      int const h = dc.GetTextExtent("0").GetHeight();
      int const width = caption.empty() ? 0 : dc.GetTextExtent(caption).GetWidth();
      TGroupBoxLayout const layout = GroupBoxLayout(size.GetWidth(), size.GetHeight(), h, width, !caption.empty(),
         GetLayoutDirection() == wxLayout_RightToLeft);
      dc.GradientFillLinear(wxRect(size), colour(layout.GradientTop), colour(layout.GradientBottom), wxSOUTH);
      // Without a caption the gradient is all that is drawn, with no frame.
      if(!layout.HasCaption)
         return;
      for(TGroupLine const &line: layout.Lines)
      {
         dc.SetPen(wxPen(colour(line.Color)));
         dc.DrawLine(line.X0, line.Y0, line.X1, line.Y1);
      }
      dc.SetTextForeground(GetForegroundColour());
      dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      dc.DrawText(caption, layout.Caption.Left, layout.Caption.Top);
   }
}
