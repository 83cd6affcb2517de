#ifndef PLOTWELL_WIDGETS_WX_GRADIENTGROUPBOX_H
#define PLOTWELL_WIDGETS_WX_GRADIENTGROUPBOX_H

#include "plotwell/graphs/chart/Colors.h"

#include <wx/panel.h>

#include <cstdint>

namespace Plotwell
{
   // A group of controls on a vertical gradient from the button highlight
   // to a darker button face, framed by etched lines with the caption in a
   // gap of the top line. Its colour settings are kept, not painted: the
   // face always takes the fixed colours. Children go below CaptionHeight.
   class TGradientGroupbox: public wxPanel
   {
   public:
      TGradientGroupbox(wxWindow *parent, wxWindowID id, wxString const &caption, wxPoint const &pos = wxDefaultPosition,
         wxSize const &size = wxDefaultSize, wxString const &name = "GradientGroupbox");

      void SetLabel(wxString const &caption) override;
      wxString GetLabel() const override { return caption; }

      Chart::TColor Color = Chart::clSilver;
      Chart::TColor StartColor() const noexcept { return FStartColor; }
      void SetStartColor(Chart::TColor c);
      Chart::TColor MidColor() const noexcept { return FMidColor; }
      void SetMidColor(Chart::TColor c);
      Chart::TColor StopColor() const noexcept { return FStopColor; }
      void SetStopColor(Chart::TColor c);
      std::uint32_t FGPStartColor = 0, FGPMidColor = 0, FGPStopColor = 0;
      bool AntiAliasText = false;

      // The height of the caption's font, where the frame's top line runs
      // through the middle.
      int CaptionHeight() const;

   private:
      void on_paint(wxPaintEvent &event);

      wxString caption;
      Chart::TColor FStartColor = Chart::clBtnHighlight;
      Chart::TColor FMidColor = Chart::clBtnFace;
      Chart::TColor FStopColor = Chart::clBtnShadow;
   };
}

#endif
