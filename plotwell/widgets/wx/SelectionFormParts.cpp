#include "plotwell/widgets/wx/SelectionFormParts.h"

#include "plotwell/datafiles/iViewSelection.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/widgets/wx/TQelDateTimePicker.h"

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      // The pickers take any day from year 1 to 9999.
      bool Showable(TDateTime value) { return std::isfinite(value) && value > -693593 && value < 2958466; }

      void ShowStamp(TQelDateTimePicker &picker, void (TQelDateTimePicker::*set)(TDateTime), TDateTime value)
      {
         if(!Showable(value))
            return;
         try
         {
            (picker.*set)(value);
         }
         catch(EDateTimeError const &)
         {
         }
      }
   }

   TQelDateTimePicker *DatePicker(wxWindow *parent, wxString const &name)
   {
      auto *picker = new TQelDateTimePicker(parent, wxID_ANY, name);
      picker->Rules().SetDateFormat(TDTDateFormat::dfShort);
      picker->Rules().SetDateMode(TDTDateMode::dmComboBox);
      return picker;
   }

   TQelDateTimePicker *TimePicker(wxWindow *parent, wxString const &name)
   {
      auto *picker = new TQelDateTimePicker(parent, wxID_ANY, name);
      picker->SetKind(TDateTimeKind::dtkTime);
      return picker;
   }

   wxStaticText *Caption(wxWindow *parent, wxString const &text, wxString const &name)
   {
      return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name);
   }

   void AddCaptioned(wxFlexGridSizer &grid, wxWindow *parent, wxString const &text, wxString const &name,
      std::initializer_list<wxWindow *> controls)
   {
      grid.Add(Caption(parent, text, name), 0, wxALIGN_CENTER_VERTICAL);
      for(wxWindow *control: controls)
         grid.Add(control, 0, wxALIGN_CENTER_VERTICAL);
   }

   void ShowDate(TQelDateTimePicker &picker, TDateTime value) { ShowStamp(picker, &TQelDateTimePicker::SetDate, value); }
   void ShowTime(TQelDateTimePicker &picker, TDateTime value) { ShowStamp(picker, &TQelDateTimePicker::SetTime, value); }

   TSelectionColorRow ColorRow(wxWindow *parent)
   {
      auto *group = new wxStaticBoxSizer(wxHORIZONTAL, parent, "Set Selection Color");
      wxWindow *box = group->GetStaticBox();
      box->SetName("GroupBox2");
      auto *panel = new wxPanel(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE, "SelectionColorPanel");
      int const height = box->GetCharHeight() + 8;
      panel->SetMinSize(wxSize(8 * height, height));
      ShowColor(*panel, Chart::clWhite);
      auto *browse = new wxButton(box, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
         wxDefaultValidator, "WallBrowseButton");
      group->Add(Caption(box, "Selection Color", "Label20"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
      group->Add(panel, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 6);
      group->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
      return {group, panel, browse};
   }

   void ShowColor(wxPanel &panel, Chart::TColor color)
   {
      panel.SetBackgroundColour(Chart::WxColour(Chart::ColorToRGB(color)));
      panel.Refresh();
   }

   bool PickSelectionColor(wxWindow *parent, iViewSelection &selection, wxPanel &panel)
   {
      std::optional<wxColour> const picked =
         Chart::DialogRunner::PickColour(parent, Chart::WxColour(Chart::ColorToRGB(selection.GetSeriesColor())));
      if(!picked)
         return false;
      Chart::TColor const color = Chart::RGBColor(picked->Red(), picked->Green(), picked->Blue());
      ShowColor(panel, color);
      selection.SetSeriesColor(color);
      if(Chart::Series *const series = selection.GetSeries())
         series->Color = selection.GetSeriesColor();
      return true;
   }

   void FitClientSize(wxWindow &form, wxSizer &sizer, int width, int height)
   {
      wxSize const best = sizer.GetMinSize();
      form.SetClientSize(wxSize(std::max(width, best.GetWidth()), std::max(height, best.GetHeight())));
      form.SetMinClientSize(best);
   }

   void PaintFormGradient(wxDC &dc, wxRect const &area)
   {
      Chart::TColor const top = Chart::ColorToRGB(Chart::clBtnHighlight);
      Chart::TColor const bottom = Chart::GetShadowColor(Chart::ColorToRGB(Chart::clBtnFace), -25);
      dc.GradientFillLinear(area, Chart::WxColour(top), Chart::WxColour(bottom), wxSOUTH);
   }
}
