/*
 * Paints a panel with a vertical gradient and a label that can let that gradient show through it.
 * The panel's setters store a value and ask for a repaint, and PaintFace does all drawing of the
 * face: the panel's own paint handler calls it with no offset, a transparent child label with its
 * negated position. One flag for the whole process decides whether the gradient goes over the
 * plain colour. The label works on its caption in steps: wrap, cut, place vertically, then draw
 * with the mnemonic resolved.
 */
#include "plotwell/widgets/wx/GradientPanel.h"

#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/widgets/GradientGroupLayout.h"
#include "plotwell/widgets/TransparentLabelText.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Plotwell
{
   namespace
   {
      // Read at paint time and shared by all panels. Changing it repaints nothing, so a panel
      // already on screen shows the change only at its next paint.
      bool support_started = false;

      wxColour colour(Chart::TColor c) { return Chart::WxColour(Chart::ColorToRGB(c)); }

      std::string Utf8(wxString const &s) { return s.utf8_string(); }
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      // Word wrap within width; a word wider than the box stands alone.
      wxString wrap(wxDC &dc, wxString const &text, int width)
      {
         wxString out;
         // The '\0' argument turns off wxSplit's default backslash escape; otherwise a backslash
         // before a line break or space would be swallowed and the split lost.
         wxArrayString const paragraphs = wxSplit(text, '\n', '\0');
         for(std::size_t p = 0; p < paragraphs.size(); ++p)
         {
            if(p > 0)
               out += '\n';
            wxString line;
            wxArrayString const words = wxSplit(paragraphs[p], ' ', '\0');
            for(wxString const &word: words)
            {
               wxString const longer = line.empty() ? word : line + ' ' + word;
               // With room for five equal characters, "aa bb cc" builds "aa bb", finds "aa bb cc"
               // too wide, puts out "aa bb" and goes on with "cc". The test for an empty line
               // keeps an overwide first word from leaving a blank line above itself.
               if(!line.empty() && dc.GetTextExtent(longer).GetWidth() > width)
               {
                  out += line + '\n';
                  line = word;
               }
               else
                  line = longer;
            }
            out += line;
         }
         return out;
      }
   }

   void StartGradientSupport() noexcept { support_started = true; }
   bool GradientSupportStarted() noexcept { return support_started; }
   void ResetGradientSupport() noexcept { support_started = false; }

   TGradientPanel::TGradientPanel(wxWindow *parent, wxWindowID id, wxPoint const &pos, wxSize const &size, long style,
      wxString const &name)
      : wxPanel(parent, id, pos, size, style, name)
   {
      // With this style nothing erases the background first, so the paint handler has to cover the
      // whole client area itself.
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      Bind(wxEVT_PAINT, &TGradientPanel::on_paint, this);
      Bind(wxEVT_SYS_COLOUR_CHANGED, &TGradientPanel::on_theme, this);
      // The blend is stretched over the full height, so a new size changes all of it and not just
      // the uncovered strip. Skip lets the default size handling, such as sizer layout, still run.
      Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
         Refresh();
         event.Skip();
      });
   }

   void TGradientPanel::SetColor(Chart::TColor c)
   {
      FColor = c;
      Refresh();
   }
   void TGradientPanel::SetStartColor(Chart::TColor c)
   {
      FStartColor = c;
      Refresh();
   }
   void TGradientPanel::SetMidColor(Chart::TColor c)
   {
      FMidColor = c;
      Refresh();
   }
   void TGradientPanel::SetStopColor(Chart::TColor c)
   {
      FStopColor = c;
      Refresh();
   }
   void TGradientPanel::SetUseGDIPlus(bool on)
   {
      FUseGDIPlus = on;
      Refresh();
   }

   std::uint32_t TGradientPanel::GPStartColor() const noexcept { return ConvertColor(FStartColor); }
   std::uint32_t TGradientPanel::GPStopColor() const noexcept { return ConvertColor(FStopColor); }

   void TGradientPanel::UseFormColours()
   {
      FStartColor = Chart::clSilver;
      FMidColor = Chart::clBtnFace;
      FStopColor = 0xF0F0F0;
      FUseGDIPlus = false;
      FFollowTheme = false;
      Refresh();
   }

   void TGradientPanel::PaintFace(wxDC &dc, wxPoint offset)
   {
      // A label at (10, 20) passes (-10, -20), so its own top edge shows the colour the panel has
      // 20 pixels down. The size stays the panel's, not the label's.
      wxRect const area(offset, GetClientSize());
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(colour(FColor)));
      dc.DrawRectangle(area);
      if(!support_started || area.IsEmpty())
         return;
      if(!FUseGDIPlus)
      {
         dc.GradientFillLinear(area, colour(FStartColor), colour(FStopColor), wxSOUTH);
         return;
      }
      std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
      // Without a graphics context the DC draws the blend itself, with the two colours swapped to
      // keep the direction of the brush below.
      if(!gc)
      {
         dc.GradientFillLinear(area, colour(FStopColor), colour(FStartColor), wxSOUTH);
         return;
      }
      // The brush's line uses the same shifted coordinates as the rectangle, so the blend stays in
      // step with the panel when a child paints it.
      gc->SetBrush(gc->CreateLinearGradientBrush(area.x, area.y, area.x, area.y + area.height, colour(FStopColor),
         colour(FStartColor)));
      gc->SetPen(*wxTRANSPARENT_PEN);
      gc->DrawRectangle(area.x, area.y, area.width, area.height);
   }

   void TGradientPanel::on_paint(wxPaintEvent &)
   {
      wxPaintDC dc(this);
      PaintFace(dc, wxPoint(0, 0));
   }

   void TGradientPanel::on_theme(wxSysColourChangedEvent &event)
   {
      FStartColor = Chart::clBtnHighlight;
      FMidColor = Chart::clBtnFace;
      FStopColor = Chart::clBtnShadow;
      Refresh();
      // The default handling passes this event on to child windows, so without Skip they would not
      // hear of the change.
      event.Skip();
   }

   TTransparentLabel::TTransparentLabel(wxWindow *parent, wxWindowID id, wxString const &caption_, wxPoint const &pos,
      wxSize const &size, wxString const &name)
      : wxWindow(parent, id, pos, size, wxBORDER_NONE, name), caption(caption_)
   {
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      // Asks for the best size wherever size is left at its default, which measures the caption;
      // that is why caption is already set in the initialiser list.
      SetInitialSize(size);
      Bind(wxEVT_PAINT, &TTransparentLabel::on_paint, this);
      Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
         Refresh();
         event.Skip();
      });
   }

   void TTransparentLabel::SetLabel(wxString const &text)
   {
      caption = text;
      // Drops the cached best size so that the next layout measures the new text. The window is
      // not resized here.
      if(AutoSize)
         InvalidateBestSize();
      Refresh();
   }

   // Measures the caption unwrapped and uncut, whatever WordWrap and EllipsisPosition say.
   // Mnemonic markers are taken out first because they are not drawn and would add width.
   wxSize TTransparentLabel::DoGetBestClientSize() const
   {
      wxClientDC dc(const_cast<TTransparentLabel *>(this));
      dc.SetFont(GetFont());
      wxString shown = Wx(LabelMeasureText(Utf8(caption), ShowAccelChar));
      if(ShowAccelChar)
         shown = wxControl::RemoveMnemonics(shown);
      return dc.GetMultiLineTextExtent(shown);
   }

   wxString TTransparentLabel::DrawnText(wxDC &dc, int width) const
   {
      wxString text = caption;
      if(WordWrap)
         text = wrap(dc, text, width);
      if(EllipsisPosition == TEllipsisPosition::None || AutoSize)
         return text;
      if(WordWrap && EllipsisPosition != TEllipsisPosition::Path)
      {
         // The limit never falls below one line of text, even in a label lower than its font.
         int const limit = std::max(GetClientSize().GetHeight(), dc.GetCharHeight());
         // Trial texts are wrapped narrower by the width of the dots, the chosen one at full
         // width: in a box of 100 with dots 12 wide, trials wrap at 88.
         int const narrowed = width - dc.GetTextExtent("...").GetWidth();
         std::string const cut = CutLabelText(Utf8(caption), [&](std::string const &candidate) {
            return dc.GetMultiLineTextExtent(wrap(dc, Wx(candidate), narrowed)).GetHeight() <= limit;
         });
         return wrap(dc, Wx(cut), width);
      }
      // Word without WordWrap is cut at the end, just as End is. Text that was wrapped above is
      // shortened line by line.
      wxEllipsizeMode const mode =
         EllipsisPosition == TEllipsisPosition::Path ? wxELLIPSIZE_MIDDLE : wxELLIPSIZE_END;
      return wxControl::Ellipsize(text, dc, mode, width, wxELLIPSIZE_FLAGS_EXPAND_TABS);
   }

   void TTransparentLabel::draw_text(wxDC &dc, wxRect const &rect, wxString const &text, wxColour const &c) const
   {
      int align = wxALIGN_TOP;
      switch(Alignment)
      {
      case TAlignment::LeftJustify: align |= wxALIGN_LEFT; break;
      case TAlignment::RightJustify: align |= wxALIGN_RIGHT; break;
      case TAlignment::Center: align |= wxALIGN_CENTER_HORIZONTAL; break;
      }
      wxString shown = text;
      int accel = -1;
      // "&Save" gives "Save" with index 0, which underlines the S. An index of -1 underlines
      // nothing, and with ShowAccelChar off the ampersands are drawn as they stand.
      if(ShowAccelChar)
         accel = wxControl::FindAccelIndex(text, &shown);
      dc.SetTextForeground(c);
      dc.DrawLabel(shown, rect, align, accel);
   }

   void TTransparentLabel::on_paint(wxPaintEvent &)
   {
      wxPaintDC dc(this);
      wxSize const size = GetClientSize();
      // The background comes from one of three places: the label's own colour when opaque, the
      // face of a parent gradient panel, or the flat background colour of another kind of parent.
      if(!Transparent)
      {
         dc.SetPen(*wxTRANSPARENT_PEN);
         dc.SetBrush(wxBrush(colour(Color)));
         dc.DrawRectangle(wxPoint(0, 0), size);
      }
      else if(auto *panel = dynamic_cast<TGradientPanel *>(GetParent()))
         panel->PaintFace(dc, -GetPosition());
      else
      {
         dc.SetPen(*wxTRANSPARENT_PEN);
         dc.SetBrush(wxBrush(GetParent()->GetBackgroundColour()));
         dc.DrawRectangle(wxPoint(0, 0), size);
      }

      dc.SetFont(GetFont());
      wxString const text = DrawnText(dc, size.GetWidth());
      wxRect rect(wxPoint(0, 0), size);
      if(Layout != TTextLayout::Top)
      {
         wxString measured = ShowAccelChar ? wxControl::RemoveMnemonics(text) : text;
         int const height = dc.GetMultiLineTextExtent(Wx(LabelMeasureText(Utf8(measured), false))).GetHeight();
         int const room = size.GetHeight() - height;
         // In a box 40 high with text 16 high, room is 24: Bottom starts the text at 24 and Center
         // at 12.
         rect.y += Layout == TTextLayout::Bottom ? room : room / 2;
      }
      if(IsEnabled())
         draw_text(dc, rect, text, GetForegroundColour());
      else
      {
         // Disabled text looks engraved: a highlight copy one pixel down and right, then the
         // shadow copy on top. The other order would let the highlight cover the shadow.
         wxRect shifted = rect;
         shifted.Offset(1, 1);
         draw_text(dc, shifted, text, colour(Chart::clBtnHighlight));
         draw_text(dc, rect, text, colour(Chart::clBtnShadow));
      }
   }
}
