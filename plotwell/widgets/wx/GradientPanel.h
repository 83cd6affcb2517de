#ifndef PLOTWELL_WIDGETS_WX_GRADIENTPANEL_H
#define PLOTWELL_WIDGETS_WX_GRADIENTPANEL_H

#include "plotwell/graphs/chart/Colors.h"

#include <wx/panel.h>

#include <cstdint>

class wxDC;

namespace Plotwell
{
   // Gradient panels draw their gradients only once the process has started
   // its gradient support (the shell does it with its about box). GUI thread.
   void StartGradientSupport() noexcept;
   bool GradientSupportStarted() noexcept;
   // Tests only: back to before the start.
   void ResetGradientSupport() noexcept;

   // A panel that fills itself with a vertical gradient: start colour at the
   // top, stop colour at the bottom; with UseGDIPlus through a graphics
   // brush that runs from the stop colour at the top to the start colour at
   // the bottom. Before gradient support starts it shows its plain colour.
   class TGradientPanel: public wxPanel
   {
   public:
      TGradientPanel(wxWindow *parent, wxWindowID id = wxID_ANY, wxPoint const &pos = wxDefaultPosition,
         wxSize const &size = wxDefaultSize, long style = wxTAB_TRAVERSAL, wxString const &name = "GradientPanel");

      Chart::TColor Color() const noexcept { return FColor; }
      void SetColor(Chart::TColor c);
      Chart::TColor StartColor() const noexcept { return FStartColor; }
      void SetStartColor(Chart::TColor c);
      Chart::TColor MidColor() const noexcept { return FMidColor; }
      void SetMidColor(Chart::TColor c);
      Chart::TColor StopColor() const noexcept { return FStopColor; }
      void SetStopColor(Chart::TColor c);
      bool UseGDIPlus() const noexcept { return FUseGDIPlus; }
      void SetUseGDIPlus(bool on);
      bool FollowTheme() const noexcept { return FFollowTheme; }
      void SetFollowTheme(bool on) noexcept { FFollowTheme = on; }
      // The graphics brush's forms of the start and stop colours.
      std::uint32_t GPStartColor() const noexcept;
      std::uint32_t GPStopColor() const noexcept;

      // The panel's face onto dc, shifted by offset (a child that shows the
      // panel through itself paints the part beneath it).
      void PaintFace(wxDC &dc, wxPoint offset);

      // The colours the forms give their strips.
      void UseFormColours();

   private:
      void on_paint(wxPaintEvent &event);
      void on_theme(wxSysColourChangedEvent &event);

      Chart::TColor FColor = Chart::clSilver;
      Chart::TColor FStartColor = Chart::clBtnHighlight;
      Chart::TColor FMidColor = Chart::clBtnFace;
      Chart::TColor FStopColor = Chart::clBtnShadow;
      bool FUseGDIPlus = false;
      bool FFollowTheme = false;
   };

   // A label that paints itself: over a gradient panel a transparent one
   // shows the panel's gradient through it. Glass frames do not exist here.
   class TTransparentLabel: public wxWindow
   {
   public:
      enum class TAlignment : std::uint8_t
      {
         LeftJustify,
         RightJustify,
         Center
      };
      enum class TTextLayout : std::uint8_t
      {
         Top,
         Center,
         Bottom
      };
      enum class TEllipsisPosition : std::uint8_t
      {
         None,
         Path,
         End,
         Word
      };

      TTransparentLabel(wxWindow *parent, wxWindowID id, wxString const &caption, wxPoint const &pos = wxDefaultPosition,
         wxSize const &size = wxDefaultSize, wxString const &name = "TransparentLabel");

      void SetLabel(wxString const &caption) override;
      wxString GetLabel() const override { return caption; }

      TAlignment Alignment = TAlignment::LeftJustify;
      TTextLayout Layout = TTextLayout::Top;
      TEllipsisPosition EllipsisPosition = TEllipsisPosition::None;
      bool WordWrap = false;
      bool ShowAccelChar = true;
      bool Transparent = true;
      bool AutoSize = true;
      bool FAntiAliasText = false;
      Chart::TColor Color = Chart::clBtnFace;

      // The text as it is drawn in a box of the given width (wrapped, cut).
      wxString DrawnText(wxDC &dc, int width) const;

   protected:
      wxSize DoGetBestClientSize() const override;
      bool AcceptsFocus() const override { return false; }

   private:
      void on_paint(wxPaintEvent &event);
      void draw_text(wxDC &dc, wxRect const &rect, wxString const &text, wxColour const &colour) const;

      wxString caption;
   };
}

#endif
