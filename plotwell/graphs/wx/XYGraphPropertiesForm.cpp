#include "plotwell/graphs/wx/XYGraphPropertiesForm.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/graphs/XYSeriesSettings.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/AxisLimits.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/QelUpDown.h"
#include "plotwell/widgets/wx/SelectionFormParts.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      char const *const FormContext = "XYGraphPropertiesForm";
      constexpr double LimitRange = 9999999999.0;
      constexpr int MaxDrawEvery = 500;
      constexpr int Border = 6;
      // The help topics of the pages by what they show.
      constexpr std::int32_t PointsHelp = 311, YAxisHelp = 312, XAxisHelp = 313;

      wxString FormText(char const *id, char const *fallback)
      {
         return wxString::FromUTF8(getStr(id, FormContext, fallback));
      }

      std::string LogarithmicMessage()
      {
         return getStr("LogarithmicMessage", FormContext, "All values must be greater than zero to use Logarithmic axes.");
      }

      template <class Tag>
      void Bound(wxWindow *control, Tag const &type, std::function<void()> handler)
      {
         control->Bind(type, [handler = std::move(handler)](wxEvent &) { handler(); });
      }
   }

   TXYGraphPropertiesForm::TXYGraphPropertiesForm(wxWindow *parent):
      TQelForm<wxDialog>(parent != nullptr ? parent : CurrentGraphWindow(), wxID_ANY, FormText("Caption", "Graphing Options"),
         wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, FormContext),
      Look(MakePages(), TChartLookGroups::TNames{})
   {
      BuildVisualPage();
      PointsPage = BuildPointsPage();
      YAxisPage = BuildAxisPage(Y, true);
      XAxisPage = BuildAxisPage(X, false);
      PageControl->AddPage(VisualPage, FormText("VisualDisplay", "Visual Display"), true);
      // The points page is made but not shown.
      PointsPage->Hide();
      PageControl->AddPage(YAxisPage, FormText("YAxis", "Y Axis"));
      PageControl->AddPage(XAxisPage, FormText("XAxis", "X Axis"));
      TDialogButtons const buttons = PagesAndButtons(*this, *PageControl);
      OKButton = buttons.Ok;
      CancelButton = buttons.Cancel;
      HelpButton = buttons.Help;
      FitClientSize(*this, *buttons.Sizer, 409, 308);
      Centre();

      cbUseGradient->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { UseGradientClick(); });
      Look.AfterWallColor = [this] {
         // The wall's colour switched its gradient off: all gradients follow.
         cbUseGradient->SetValue(false);
         UseGradientClick();
      };
      Look.AfterWallGradient = [this] {
         Chart::Chart *const chart = TheChart();
         if(chart == nullptr)
            return;
         bool const visible = chart->BackWall.WallGradient.Visible;
         cbUseGradient->SetValue(visible);
         Chart::Chart::UpdateScope const once(*chart);
         chart->PanelGradient.Visible = visible;
         chart->ChartLegend.LegendGradient.Visible = visible;
      };
      ShowLegendCheckBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) {
         if(Chart::Chart *const chart = TheChart())
            chart->ChartLegend.Visible = ShowLegendCheckBox->GetValue();
      });
      BindAxisPage(Y, true);
      BindAxisPage(X, false);
      BindPointsPage();
      OKButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OkButtonClick(); });
      CancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CANCEL); });
      HelpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { HelpShowContext(PageHelpContext()); });
      BindHelpKey(*this, [this] { HelpShowContext(PageHelpContext()); });
      PageControl->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent &event) {
         FHelpButtonContext = PageHelpBase + event.GetSelection();
         event.Skip();
      });
   }

   TXYGraphPropertiesForm::~TXYGraphPropertiesForm() = default;

   // ---- building

   wxWindow *TXYGraphPropertiesForm::MakePages()
   {
      PageControl = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "PageControl");
      VisualPage = new wxPanel(PageControl, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "VisualDisplay");
      return VisualPage;
   }

   void TXYGraphPropertiesForm::BuildVisualPage()
   {
      wxPanel *const page = VisualPage;
      Look.TitleGroup->GetStaticBox()->SetLabel(FormText("Titles", "Titles"));
      cbUseGradient = new wxCheckBox(Look.WallParent(), wxID_ANY, FormText("cbUseGradient", "Use Gradient"),
         wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "cbUseGradient");
      Look.WallGroup->Add(cbUseGradient, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
      // The legend group is there, hidden and disabled.
      ShowLegendCheckBox = new wxCheckBox(page, wxID_ANY, FormText("ShowLegendCheckBox", "Show Legend"),
         wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ShowLegendCheckBox");
      wxString const sides[] = {"Right", "Left", "Top", "Bottom"};
      LegendPositionComboBox = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, sides, 0,
         wxDefaultValidator, "LegendPositionComboBox");
      for(wxWindow *hidden: {static_cast<wxWindow *>(ShowLegendCheckBox), static_cast<wxWindow *>(LegendPositionComboBox)})
      {
         hidden->Hide();
         hidden->Disable();
      }
      auto *left = new wxBoxSizer(wxVERTICAL);
      left->Add(Look.TitleGroup, 0, wxEXPAND | wxBOTTOM, Border);
      left->Add(Look.WallGroup, 0, wxEXPAND);
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      row->Add(left, 1, wxEXPAND | wxRIGHT, 8);
      row->Add(Look.MarginGroup, 0, wxEXPAND);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(row, 1, wxEXPAND | wxALL, Border);
      page->SetSizer(all);
   }

   wxPanel *TXYGraphPropertiesForm::BuildPointsPage()
   {
      auto *page = new wxPanel(PageControl, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Points");
      auto *marks = new wxStaticBoxSizer(wxVERTICAL, page, FormText("Marks", "Marks"));
      TMarksControls const m = MarksControls(marks->GetStaticBox(),
         {XYSeries::MarkStyleNames[0], XYSeries::MarkStyleNames[1], XYSeries::MarkStyleNames[2]}, MaxDrawEvery, Border);
      cbShowMarks = m.ShowMarks;
      cbRoundFrame = m.RoundFrame;
      cbTransparent = m.Transparent;
      cbMarkStyle = m.Style;
      stMarkColor = m.Color;
      MarkColorButton = m.ColorButton;
      seDrawEvery = m.DrawEvery;
      marks->Add(m.Sizer);
      auto *symbol = new wxStaticBoxSizer(wxHORIZONTAL, page, FormText("Symbol", "Symbol"));
      wxWindow *const box = symbol->GetStaticBox();
      ColorPanel = new TColorSwatch(box, Chart::clGray, "ColorPanel");
      ColorDialogButton = new wxButton(box, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
         wxDefaultValidator, "ColorDialogButton");
      SymbolComboBox = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
         "SymbolComboBox");
      for(XYSeries::TSymbolItem const &item: XYSeries::OptionsSymbols)
         SymbolComboBox->Append(FormText(item.Name, item.Name));
      symbol->Add(ColorPanel, 0, wxEXPAND | wxALL, 4);
      symbol->Add(ColorDialogButton, 0, wxALL, 4);
      symbol->Add(SymbolComboBox, 0, wxALL, 4);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(marks, 0, wxEXPAND | wxALL, Border);
      all->Add(symbol, 0, wxEXPAND | wxALL, Border);
      page->SetSizer(all);
      return page;
   }

   wxPanel *TXYGraphPropertiesForm::BuildAxisPage(TAxisPage &page, bool y)
   {
      auto *panel = new wxPanel(PageControl, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
         y ? "YAxis" : "XAxis");
      TScalingControls const scaling = ScalingGroup(panel, FormText("ScalingOption", "Scaling Option"),
         y ? "ScalingGroup" : "XScalingGroup");
      page.Automatic = scaling.Automatic;
      page.Custom = scaling.Custom;
      page.Logarithmic = scaling.Logarithmic;
      TLimitsControls const limits = LimitsGroup(panel, FormText("CustomLimits", "Custom Limits"),
         y ? "LimitsGroup" : "XLimitsGroup", LimitRange);
      page.Max = limits.Max;
      page.Min = limits.Min;
      // An axis end shows all its digits.
      int const digits = panel->GetTextExtent("-0000.000000000000").GetWidth() + FromDIP(12);
      for(TQelNumberEdit *edit: {page.Max, page.Min})
         edit->SetMinSize(wxSize(std::max(edit->GetBestSize().GetWidth(), digits), -1));
      page.Apply = limits.Apply;
      TTitleControls const title = TitleGroup(panel, wxString(), FormText("cbShowAxisTitle", "Axis Title"),
         y ? std::initializer_list<char const *>{"cbShowAxisTitle", "AxisTitleFontButton", "AxisTitleEdit"}
           : std::initializer_list<char const *>{"XShowAxisTitleCheckBox", "Button1", "XAxisTitleEdit"});
      page.ShowTitle = title.Show;
      page.TitleFont = title.Font;
      page.TitleEdit = title.Edit;
      auto *top = new wxBoxSizer(wxHORIZONTAL);
      top->Add(scaling.Sizer, 1, wxEXPAND | wxRIGHT, 8);
      top->Add(limits.Sizer, 1, wxEXPAND);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(top, 0, wxEXPAND | wxALL, Border);
      all->Add(title.Sizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, Border);
      panel->SetSizer(all);
      return panel;
   }

   void TXYGraphPropertiesForm::BindAxisPage(TAxisPage &page, bool y)
   {
      Bound(page.Automatic, wxEVT_RADIOBUTTON, [this, y] { AutomaticClick(y); });
      Bound(page.Custom, wxEVT_RADIOBUTTON, [this, y] { CustomClick(y); });
      Bound(page.Logarithmic, wxEVT_CHECKBOX, [this, y] { LogarithmicClick(y); });
      Bound(page.Apply, wxEVT_BUTTON, [this, y] { ApplyClick(y); });
      Bound(page.ShowTitle, wxEVT_CHECKBOX, [this, y] {
         if(Chart::Axis *const axis = AxisOf(y))
            axis->Title.Visible = PageOf(y).ShowTitle->GetValue();
      });
      Bound(page.TitleFont, wxEVT_BUTTON, [this, y] {
         if(Chart::Axis *const axis = AxisOf(y))
            PickChartFont(this, axis->Title.TitleFont);
      });
      Bound(page.TitleEdit, wxEVT_TEXT, [this, y] {
         if(FWriting)
            return;
         Chart::Axis *const axis = AxisOf(y);
         if(axis == nullptr)
            return;
         TAxisPage &shown = PageOf(y);
         SetCheckedFiring(shown.ShowTitle, true, [axis, &shown] { axis->Title.Visible = shown.ShowTitle->GetValue(); });
         axis->Title.Text = shown.TitleEdit->GetValue().utf8_string();
      });
   }

   void TXYGraphPropertiesForm::BindPointsPage()
   {
      FPointsLook = TXYSeriesLookControls{ColorPanel, ColorDialogButton, SymbolComboBox, XYSeries::OptionsSymbols,
         cbShowMarks, cbRoundFrame, cbTransparent, seDrawEvery, stMarkColor, MarkColorButton, cbMarkStyle};
      FPointsLook.Bind(this, [this] { return FSeries; }, {});
   }

   // ---- the chart

   Chart::Chart *TXYGraphPropertiesForm::TheChart() const
   {
      if(Chart::Chart *const chart = ModelChart(FGraphModel))
         return chart;
      return FSeries != nullptr ? &FSeries->ParentChart() : nullptr;
   }

   Chart::Axis *TXYGraphPropertiesForm::AxisOf(bool y) const
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return nullptr;
      return y ? &chart->LeftAxis() : &chart->BottomAxis();
   }

   void TXYGraphPropertiesForm::SetGraphModel(iBaseGraphModel *model)
   {
      FGraphModel = model;
      if(model == nullptr)
         return;
      Look.SetChart(TheChart());
      StoreSettings();
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      FWriting = true;
      Look.ReflectTitleText();
      Look.ReflectShowTitle();
      Look.ReflectWallColor();
      cbUseGradient->SetValue(chart->BackWall.WallGradient.Visible);
      Look.ReflectMargins();
      FWriting = false;
   }

   void TXYGraphPropertiesForm::SetSeries(Chart::Series *series)
   {
      FSeries = series;
      if(Look.GetChart() == nullptr)
         Look.SetChart(TheChart());
      ReflectSettings();
      FWriting = true;
      for(bool const y: {true, false})
         if(Chart::Axis *const axis = AxisOf(y))
            ReflectAxis(PageOf(y), *axis);
      if(series != nullptr)
         FPointsLook.Reflect(*series);
      FWriting = false;
   }

   void TXYGraphPropertiesForm::ReflectAxis(TAxisPage &page, Chart::Axis &axis)
   {
      page.Automatic->SetValue(axis.Automatic.Get());
      page.Custom->SetValue(!axis.Automatic.Get());
      EnableLimits(page, axis.Automatic.Get());
      page.Logarithmic->SetValue(axis.Logarithmic.Get());
      page.Max->setValue(axis.Maximum());
      page.Min->setValue(axis.Minimum());
      page.ShowTitle->SetValue(axis.Title.Visible.Get());
      page.TitleEdit->ChangeValue(wxString::FromUTF8(axis.Title.Text.Get()));
   }

   void TXYGraphPropertiesForm::EnableLimits(TAxisPage &page, bool automatic)
   {
      page.Max->Enable(!automatic);
      page.Min->Enable(!automatic);
   }

   void TXYGraphPropertiesForm::ReflectSettings()
   {
      for(bool const y: {true, false})
      {
         Chart::Axis *const axis = AxisOf(y);
         if(axis == nullptr)
            continue;
         TAxisPage &page = PageOf(y);
         bool const enabled = axis->Minimum() >= 0;
         page.Logarithmic->Enable(enabled);
         if(!enabled)
         {
            axis->Logarithmic = false;
            page.Logarithmic->SetValue(false);
         }
      }
   }

   void TXYGraphPropertiesForm::StoreSettings()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      TStoredSettings &s = FStoredSettings;
      s.BackWallColor = chart->BackWall.Color;
      s.UseGradient = chart->PanelGradient.Visible;
      s.MarginLeft = static_cast<int>(std::lround(chart->Margin(0)));
      s.MarginTop = static_cast<int>(std::lround(chart->Margin(1)));
      s.MarginRight = static_cast<int>(std::lround(chart->Margin(2)));
      s.MarginBottom = static_cast<int>(std::lround(chart->Margin(3)));
      s.ShowGraphTitle = chart->Title.Visible;
      s.GraphTitle = chart->Title.Text;
      s.ShowLegend = chart->ChartLegend.Visible;
      s.LegendPosition = chart->ChartLegend.Alignment;
      Chart::Axis const &y = chart->LeftAxis();
      s.YAxisAutomaticScaling = y.Automatic;
      s.YAxisLogarithmicScale = y.Logarithmic;
      s.YAxisMaximum = y.Maximum();
      s.YAxisMinimum = y.Minimum();
      s.YAxisShowTitle = y.Title.Visible;
      s.YAxisTitle = y.Title.Text;
      Chart::Axis const &x = chart->BottomAxis();
      s.XAxisAutomaticScaling = x.Automatic;
      s.XAxisLogarithmicScale = x.Logarithmic;
      s.XAxisMaximum = x.Maximum();
      s.XAxisMinimum = x.Minimum();
      s.XAxisShowTitle = x.Title.Visible;
      s.XAxisTitle = x.Title.Text;
   }

   void TXYGraphPropertiesForm::RestoreSettings()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      TStoredSettings const &s = FStoredSettings;
      Chart::Chart::UpdateScope const once(*chart);
      chart->BackWall.Color = s.BackWallColor;
      chart->PanelGradient.Visible = s.UseGradient;
      chart->BackWall.WallGradient.Visible = s.UseGradient;
      chart->ChartLegend.LegendGradient.Visible = s.UseGradient;
      chart->SetMargin(1, s.MarginTop);
      chart->SetMargin(3, s.MarginBottom);
      chart->SetMargin(0, s.MarginLeft);
      chart->SetMargin(2, s.MarginRight);
      chart->Title.Visible = s.ShowGraphTitle;
      chart->Title.Text = s.GraphTitle;
      chart->ChartLegend.Visible = s.ShowLegend;
      chart->ChartLegend.Alignment = s.LegendPosition;
      auto restore = [](Chart::Axis &axis, bool automatic, bool logarithmic, double maximum, double minimum,
                        bool show_title, std::string const &title) {
         SetAxisAutomatic(axis, automatic);
         axis.Logarithmic = logarithmic;
         // Both ends at once: written one by one, either could refuse.
         if(minimum <= maximum)
            axis.SetMinMax(minimum, maximum);
         axis.Title.Visible = show_title;
         axis.Title.Text = title;
      };
      restore(chart->LeftAxis(), s.YAxisAutomaticScaling, s.YAxisLogarithmicScale, s.YAxisMaximum, s.YAxisMinimum,
         s.YAxisShowTitle, s.YAxisTitle);
      restore(chart->BottomAxis(), s.XAxisAutomaticScaling, s.XAxisLogarithmicScale, s.XAxisMaximum, s.XAxisMinimum,
         s.XAxisShowTitle, s.XAxisTitle);
   }

   std::int32_t TXYGraphPropertiesForm::PageHelpContext() const
   {
      wxWindow *const page = PageControl->GetCurrentPage();
      if(page == PointsPage)
         return PointsHelp;
      if(page == YAxisPage)
         return YAxisHelp;
      if(page == XAxisPage)
         return XAxisHelp;
      return HelpContext;
   }

   // ---- the controls' work

   void TXYGraphPropertiesForm::UseGradientClick()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      bool const visible = cbUseGradient->GetValue();
      Chart::Chart::UpdateScope const once(*chart);
      chart->BackWall.WallGradient.Visible = visible;
      chart->PanelGradient.Visible = visible;
      chart->ChartLegend.LegendGradient.Visible = visible;
   }

   void TXYGraphPropertiesForm::AutomaticClick(bool y)
   {
      Chart::Axis *const axis = AxisOf(y);
      if(axis == nullptr)
         return;
      TAxisPage &page = PageOf(y);
      SetAxisAutomatic(*axis, page.Automatic->GetValue());
      EnableLimits(page, axis->Automatic);
   }

   void TXYGraphPropertiesForm::CustomClick(bool y)
   {
      Chart::Axis *const axis = AxisOf(y);
      if(axis == nullptr)
         return;
      TAxisPage &page = PageOf(y);
      bool const custom = page.Custom->GetValue();
      SetAxisAutomatic(*axis, !custom);
      EnableLimits(page, axis->Automatic);
      if(!custom)
         return;
      if(page.Max->Value() > axis->Minimum())
         axis->SetMaximum(page.Max->Value());
      if(page.Min->Value() < axis->Maximum())
         axis->SetMinimum(page.Min->Value());
   }

   void TXYGraphPropertiesForm::LogarithmicClick(bool y)
   {
      Chart::Axis *const axis = AxisOf(y);
      if(axis == nullptr)
         return;
      TAxisPage &page = PageOf(y);
      if(axis->Minimum() >= 0 && axis->Maximum() >= 0)
      {
         axis->Logarithmic = page.Logarithmic->GetValue();
         return;
      }
      page.Logarithmic->SetValue(axis->Logarithmic.Get());
      ShowPlainMessage(LogarithmicMessage());
   }

   void TXYGraphPropertiesForm::ApplyClick(bool y)
   {
      Chart::Axis *const axis = AxisOf(y);
      if(axis == nullptr)
         return;
      TAxisPage &page = PageOf(y);
      TAxisLimitsResult const result = ApplyAxisLimits(*axis, page.Max->Value(), page.Min->Value(), SelectionAxisLimits);
      if(result.Refused)
      {
         ShowPlainMessage(MaxLessThanMinMessage());
         ReflectSettings();
         return;
      }
      if(result.LogarithmicSwitchedOff)
         page.Logarithmic->SetValue(false);
      if(result.MaxEditShows)
         page.Max->setValue(*result.MaxEditShows);
      ReflectSettings();
   }

   void TXYGraphPropertiesForm::OkButtonClick()
   {
      TQelOneShot::ExecuteAll();
      EndModal(wxID_OK);
   }

   void TXYGraphPropertiesForm::EndModal(int retCode)
   {
      if(retCode != wxID_OK)
         RestoreSettings();
      if(IsModal())
         TQelForm<wxDialog>::EndModal(retCode);
   }
}
