#include "plotwell/graphs/wx/RainflowSelectionForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/AxisLimits.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/SelectionFormParts.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <cmath>
#include <tuple>

namespace Plotwell
{
   namespace
   {
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      // The marks list names the rainflow picture's axes: the cycle count
      // is its Z, the amplitude bins its Y.
      constexpr std::array<Chart::MarksStyle, 3> MarkStyles{Chart::MarksStyle::Value, Chart::MarksStyle::XValue,
         Chart::MarksStyle::XY};
   }

   TRainflowSelectionForm::TRainflowSelectionForm(wxWindow *owner)
      : TQelForm<wxDialog>(CurrentGraphWindow() != nullptr ? CurrentGraphWindow() : owner, wxID_ANY,
           "Selection Properties", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP, "RainflowSelectionForm")
   {
      PageControl1 = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "PageControl1");
      PageControl1->AddPage(BuildDisplayPage(), "Display", true);
      PageControl1->AddPage(BuildAxesPage(), "Axes");
      TDialogButtons const buttons = PagesAndButtons(*this, *PageControl1);
      OkButton = buttons.Ok;
      CancelButton = buttons.Cancel;
      HelpButton = buttons.Help;
      FitClientSize(*this, *buttons.Sizer, FromDIP(DesignWidth), FromDIP(DesignHeight));
      Centre();
      BindHandlers();
   }

   wxPanel *TRainflowSelectionForm::BuildDisplayPage()
   {
      DisplayPage = new wxPanel(PageControl1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabSheet1");
      auto *selection = new wxStaticBoxSizer(wxVERTICAL, DisplayPage, "Selection");
      wxWindow *const sbox = selection->GetStaticBox();
      TNameColorControls const named = NameColorRows(sbox, "Label1", "Label2");
      SelectionNameEdit = named.Name;
      ColorPanel = named.Color;
      ColorDialogButton = named.Browse;
      selection->Add(named.Sizer, 0, wxEXPAND | wxALL, 4);

      auto *marks = new wxStaticBoxSizer(wxVERTICAL, DisplayPage, "Marks");
      wxWindow *const mbox = marks->GetStaticBox();
      TMarksControls const controls = MarksControls(mbox, {"Z-Value", "Y-Value", "Y and Z Value"}, MaxDrawEvery, 4);
      cbShowMarks = controls.ShowMarks;
      cbRoundFrame = controls.RoundFrame;
      cbTransparent = controls.Transparent;
      cbMarkStyle = controls.Style;
      stMarkColor = controls.Color;
      MarkColorButton = controls.ColorButton;
      seDrawEvery = controls.DrawEvery;
      marks->Add(controls.Sizer);

      auto *page = new wxBoxSizer(wxVERTICAL);
      page->Add(selection, 0, wxEXPAND | wxALL, 6);
      page->Add(marks, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
      DisplayPage->SetSizer(page);
      return DisplayPage;
   }

   wxPanel *TRainflowSelectionForm::BuildAxesPage()
   {
      AxesPage = new wxPanel(PageControl1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabSheet2");
      TLimitsControls const limits = LimitsGroup(AxesPage, "Z Axis Custom Limits", "", LimitRange);
      MaxValueNumberEdit = limits.Max;
      MinValueNumberEdit = limits.Min;
      ApplyButton = limits.Apply;
      TScalingControls const scaling = ScalingGroup(AxesPage, "Z Axis Scaling Option", "");
      AutomaticScalingRadioButton = scaling.Automatic;
      CustomScalingRadioButton = scaling.Custom;
      LogarithmicCheckbox = scaling.Logarithmic;
      TTitleControls const z = TitleGroup(AxesPage, "Z Axis", "Show Title", {});
      cbShowAxisTitle = z.Show;
      AxisTitleBrowseButton = z.Font;
      AxisTitleEdit = z.Edit;
      TTitleControls const y = TitleGroup(AxesPage, "Y Axis", "Show Title", {"cbShowXAxis", "XAxisFontButton", "XAxisTitleEdit"});
      cbShowXAxis = y.Show;
      XAxisFontButton = y.Font;
      XAxisTitleEdit = y.Edit;

      auto *top = new wxBoxSizer(wxHORIZONTAL);
      top->Add(limits.Sizer, 1, wxEXPAND | wxRIGHT, 6);
      top->Add(scaling.Sizer, 1, wxEXPAND);
      auto *titles = new wxBoxSizer(wxHORIZONTAL);
      titles->Add(z.Sizer, 1, wxEXPAND | wxRIGHT, 6);
      titles->Add(y.Sizer, 1, wxEXPAND);
      auto *page = new wxBoxSizer(wxVERTICAL);
      page->Add(top, 0, wxEXPAND | wxALL, 6);
      page->Add(titles, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
      AxesPage->SetSizer(page);
      return AxesPage;
   }

   void TRainflowSelectionForm::BindHandlers()
   {
      auto on = [](wxWindow *control, auto const &type, auto handler) {
         control->Bind(type, [handler](wxCommandEvent &) { handler(); });
      };
      on(ColorDialogButton, wxEVT_BUTTON, [this] { ColorDialogButtonClick(); });
      on(cbShowMarks, wxEVT_CHECKBOX, [this] { ShowMarksClick(); });
      on(cbRoundFrame, wxEVT_CHECKBOX, [this] { RoundFrameClick(); });
      on(cbTransparent, wxEVT_CHECKBOX, [this] { TransparentClick(); });
      on(cbMarkStyle, wxEVT_CHOICE, [this] { MarkStyleChange(); });
      on(MarkColorButton, wxEVT_BUTTON, [this] { MarkColorButtonClick(); });
      seDrawEvery->OnChange = [this](wxObject *, int source) { DrawEveryChange(source); };
      on(ApplyButton, wxEVT_BUTTON, [this] { ApplyButtonClick(); });
      on(AutomaticScalingRadioButton, wxEVT_RADIOBUTTON, [this] {
         if(Chart::Axis *const axis = ZAxis())
            SetAxisAutomatic(*axis, AutomaticScalingRadioButton->GetValue());
      });
      on(CustomScalingRadioButton, wxEVT_RADIOBUTTON, [this] {
         if(Chart::Axis *const axis = ZAxis())
            SetAxisAutomatic(*axis, !CustomScalingRadioButton->GetValue());
      });
      on(LogarithmicCheckbox, wxEVT_CHECKBOX, [this] {
         if(Chart::Axis *const axis = ZAxis())
            axis->Logarithmic = LogarithmicCheckbox->GetValue();
      });
      // The titles: Z is the cycle-count axis, Y the towers' amplitude bins.
      for(auto [box, font, edit, which]: {std::tuple{cbShowAxisTitle, AxisTitleBrowseButton, AxisTitleEdit, true},
             std::tuple{cbShowXAxis, XAxisFontButton, XAxisTitleEdit, false}})
      {
         auto axis = [this, which = which] { return which ? ZAxis() : YAxis(); };
         on(box, wxEVT_CHECKBOX, [axis, box = box] {
            if(Chart::Axis *const shown = axis())
               shown->Title.Visible = box->GetValue();
         });
         on(edit, wxEVT_TEXT, [axis, edit = edit] {
            if(Chart::Axis *const shown = axis())
               shown->Title.Text = edit->GetValue().utf8_string();
         });
         on(font, wxEVT_BUTTON, [this, axis] {
            if(Chart::Axis *const shown = axis())
               PickChartFont(this, shown->Title.TitleFont);
         });
      }
      on(OkButton, wxEVT_BUTTON, [this] { OkButtonClick(); });
      on(CancelButton, wxEVT_BUTTON, [this] { CancelButtonClick(); });
      on(HelpButton, wxEVT_BUTTON, [this] { HelpButtonClick(); });
      BindHelpKey(*this, [this] { HelpButtonClick(); });
      // Closed by the window manager or Escape: as Cancel.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
         if(IsModal())
            CancelButtonClick();
         else
            event.Skip();
      });
      Bind(wxEVT_PAINT, [this](wxPaintEvent &) {
         wxPaintDC dc(this);
         PaintFormGradient(dc, wxRect(GetClientSize()));
      });
   }

   Chart::Axis *TRainflowSelectionForm::ZAxis() const
   {
      return FViewSelection != nullptr ? FViewSelection->GetAxis() : nullptr;
   }

   Chart::Series *TRainflowSelectionForm::Towers() const
   {
      return FViewSelection != nullptr ? FViewSelection->GetSeries() : nullptr;
   }

   Chart::Axis *TRainflowSelectionForm::YAxis() const
   {
      Chart::Series *const series = Towers();
      return series != nullptr ? &series->HorizAxis() : nullptr;
   }

   void TRainflowSelectionForm::SetViewSelection(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      FViewSelection = selection;
      StoreSettings();
      Chart::Series *const series = Towers();
      SelectionNameEdit->ChangeValue(Wx(series != nullptr ? series->Title.Get() : selection->GetName()));
      ColorPanel->SetColor(selection->GetSeriesColor());
      // Boxes and buttons set here send nothing.
      if(Chart::Axis *const z = ZAxis())
      {
         LogarithmicCheckbox->SetValue(z->Logarithmic);
         AutomaticScalingRadioButton->SetValue(z->Automatic);
         CustomScalingRadioButton->SetValue(!z->Automatic);
         ShowLimits();
         cbShowAxisTitle->SetValue(z->Title.Visible);
         AxisTitleEdit->ChangeValue(Wx(z->Title.Text));
      }
      if(Chart::Axis *const y = YAxis())
      {
         cbShowXAxis->SetValue(y->Title.Visible);
         XAxisTitleEdit->ChangeValue(Wx(y->Title.Text));
      }
      if(series == nullptr)
         return;
      // These run their handlers, writing the same values back.
      ReflectMarks({cbShowMarks, cbRoundFrame, cbTransparent, cbMarkStyle, stMarkColor, MarkColorButton, seDrawEvery, nullptr},
         *series, MarkStyles,
         {[this] { ShowMarksClick(); }, [this] { RoundFrameClick(); }, [this] { TransparentClick(); },
            [this](int source) { DrawEveryChange(source); }});
   }

   void TRainflowSelectionForm::ShowLimits()
   {
      if(Chart::Axis *const z = ZAxis())
      {
         if(!std::isnan(z->Minimum()))
            MinValueNumberEdit->setValue(z->Minimum());
         if(!std::isnan(z->Maximum()))
            MaxValueNumberEdit->setValue(z->Maximum());
      }
   }

   void TRainflowSelectionForm::StoreSettings()
   {
      iViewSelection &selection = *FViewSelection;
      TStoredSettings &s = FStoredSettings;
      s.Color = selection.GetSeriesColor();
      if(Chart::Axis *const z = ZAxis())
      {
         s.Logarithmic = z->Logarithmic;
         s.Automatic = z->Automatic;
         s.AxisMaximum = z->Maximum();
         s.AxisMinimum = z->Minimum();
         s.ZShowAxisTitle = z->Title.Visible;
         s.ZAxisTitleText = z->Title.Text;
      }
      if(Chart::Axis *const y = YAxis())
      {
         s.YShowAxisTitle = y->Title.Visible;
         s.YAxisTitleText = y->Title.Text;
      }
      s.SelectionName = selection.GetName();
      if(Chart::Series *const series = Towers())
      {
         s.SeriesMarks = TSeriesMarksSettings::Of(*series);
         s.SeriesColor = series->Color;
         s.PaletteStartColor = series->PaletteStartColor;
      }
   }

   void TRainflowSelectionForm::RestoreSettings()
   {
      iViewSelection &selection = *FViewSelection;
      TStoredSettings const &s = FStoredSettings;
      selection.SetSeriesColor(s.Color);
      if(Chart::Axis *const z = ZAxis())
      {
         z->Logarithmic = s.Logarithmic;
         z->SetLimits(s.AxisMinimum, s.AxisMaximum);
         SetAxisAutomatic(*z, s.Automatic);
         z->Title.Visible = s.ZShowAxisTitle;
         z->Title.Text = s.ZAxisTitleText;
      }
      if(Chart::Axis *const y = YAxis())
      {
         y->Title.Visible = s.YShowAxisTitle;
         y->Title.Text = s.YAxisTitleText;
      }
      selection.SetName(s.SelectionName);
      if(Chart::Series *const series = Towers())
      {
         s.SeriesMarks.PutOn(*series);
         // The towers go back with the selection's colour: the chart and
         // the selection stay in one colour.
         series->Color = s.SeriesColor;
         series->PaletteStartColor = s.PaletteStartColor;
      }
   }

   void TRainflowSelectionForm::ColorDialogButtonClick()
   {
      if(FViewSelection == nullptr)
         return;
      std::optional<Chart::TColor> const picked = PickChartColor(this, ColorPanel->Color());
      if(!picked)
         return;
      if(Chart::Series *const series = Towers())
      {
         series->Color = *picked;
         series->PaletteStartColor = *picked;
      }
      FViewSelection->SetSeriesColor(*picked);
      ColorPanel->SetColor(*picked);
   }

   void TRainflowSelectionForm::ShowMarksClick()
   {
      if(Chart::Series *const series = Towers())
         series->Marks.Visible = cbShowMarks->GetValue();
   }

   void TRainflowSelectionForm::RoundFrameClick()
   {
      if(Chart::Series *const series = Towers())
         series->Marks.Shape = cbRoundFrame->GetValue() ? Chart::MarksShape::RoundRectangle : Chart::MarksShape::Rectangle;
   }

   void TRainflowSelectionForm::TransparentClick()
   {
      if(Chart::Series *const series = Towers())
         series->Marks.Transparent = cbTransparent->GetValue();
   }

   void TRainflowSelectionForm::MarkStyleChange()
   {
      int const index = cbMarkStyle->GetSelection();
      Chart::Series *const series = Towers();
      if(series != nullptr && index >= 0 && static_cast<std::size_t>(index) < MarkStyles.size())
         series->Marks.Style = MarkStyles[static_cast<std::size_t>(index)];
   }

   void TRainflowSelectionForm::MarkColorButtonClick()
   {
      Chart::Series *const series = Towers();
      if(series == nullptr)
         return;
      std::optional<Chart::TColor> const picked = PickChartColor(this, stMarkColor->Color());
      if(!picked)
         return;
      stMarkColor->SetColor(*picked);
      series->Marks.Color = *picked;
   }

   void TRainflowSelectionForm::DrawEveryChange(int source)
   {
      Chart::Series *const series = Towers();
      if(series == nullptr)
         return;
      if(std::optional<int> const every = SpinValue(*seDrawEvery, source))
         series->Marks.DrawEvery = *every;
   }

   void TRainflowSelectionForm::ApplyButtonClick()
   {
      Chart::Axis *const z = ZAxis();
      if(z == nullptr)
         return;
      TAxisLimitsResult const result =
         ApplyAxisLimits(*z, MaxValueNumberEdit->Value(), MinValueNumberEdit->Value(), RainflowAxisLimits);
      if(result.Refused)
      {
         ShowPlainMessage(MaxLessThanMinMessage());
         ShowLimits();
         return;
      }
      if(result.MaxEditShows)
         MaxValueNumberEdit->setValue(*result.MaxEditShows);
   }

   void TRainflowSelectionForm::OkButtonClick()
   {
      if(FViewSelection != nullptr)
      {
         std::string const name = SelectionNameEdit->GetValue().utf8_string();
         if(Chart::Series *const series = Towers())
         {
            series->Title = name;
            series->Color = FViewSelection->GetSeriesColor();
         }
         FViewSelection->SetName(name);
      }
      EndModal(wxID_OK);
      if(iViewController *const controller = ViewControl())
      {
         controller->NotifySubscribers(dynamic_cast<TObject *>(controller), ViewMessage::Redraw, 0);
         if(iBaseGraphModel *const model = controller->GetGraphModel(); model != nullptr && FViewSelection != nullptr)
            model->NotifySubscribers(dynamic_cast<TObject *>(model), ViewMessage::SelectionEdited, InterfaceTag(FViewSelection));
      }
   }

   void TRainflowSelectionForm::CancelButtonClick()
   {
      if(FViewSelection != nullptr)
         RestoreSettings();
      EndModal(wxID_CANCEL);
   }

   void TRainflowSelectionForm::HelpButtonClick()
   {
      HelpShowContext(PageControl1->GetCurrentPage() == AxesPage ? AxesHelpContext : DisplayHelpContext);
   }
}
