#include "plotwell/graphs/wx/FFTSelectionForm.h"

#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/THistogramAxis.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/AxisLimits.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/SelectionFormParts.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      // The marks list: its entries and the styles they stand for.
      constexpr std::array<Chart::MarksStyle, 3> MarkStyles{Chart::MarksStyle::Value, Chart::MarksStyle::Label,
         Chart::MarksStyle::LabelValue};
      constexpr std::array<TSeriesMarksStyle, 3> StoredMarkStyles{smsValue, smsLabel, smsLabelValue};

      char const *const ExponentFormat = "0.0## \"x10\" E+0";
      char const *const PlainFormat = "#,##0.00;(#,##0.00)";


      wxCheckBox *Check(wxWindow *parent, wxString const &caption, wxString const &name)
      {
         return new wxCheckBox(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
      }

      wxRadioButton *Radio(wxWindow *parent, wxString const &caption, wxString const &name, long style = 0)
      {
         return new wxRadioButton(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator,
            name);
      }

      TFFTSelectionForm::TAxisSettings AxisSettingsOf(Chart::Axis &axis, Chart::Axis &title)
      {
         TFFTSelectionForm::TAxisSettings s;
         s.Automatic = axis.Automatic;
         s.Maximum = axis.Maximum();
         s.Minimum = axis.Minimum();
         s.Logarithmic = axis.Logarithmic;
         s.ExponentialNotation = axis.LabelsExponent;
         s.ShowAxisTitle = title.Title.Visible;
         s.TitleText = title.Title.Text;
         return s;
      }

      void PutAxisSettings(TFFTSelectionForm::TAxisSettings const &s, Chart::Axis &axis, Chart::Axis &title)
      {
         axis.SetLimits(s.Minimum, s.Maximum);
         SetAxisAutomatic(axis, s.Automatic);
         axis.Logarithmic = s.Logarithmic;
         axis.LabelsExponent = s.ExponentialNotation;
         title.Title.Visible = s.ShowAxisTitle;
         title.Title.Text = s.TitleText;
      }
   }

   TFFTSelectionForm::TFFTSelectionForm(wxWindow *owner)
      : TQelForm<wxDialog>(CurrentGraphWindow() != nullptr ? CurrentGraphWindow() : owner, wxID_ANY,
           "Selection Properties", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP, "FFTSelectionForm")
   {
      PageControl = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "PageControl");
      PageControl->AddPage(BuildDisplayPage(), "Display", true);
      YAxisPage = BuildAxisPage(Y, "TabSheet2", true);
      PageControl->AddPage(YAxisPage, "Y Axis");
      YAxis2Page = BuildAxisPage(Y2, "TabSheet3", true);
      PageControl->AddPage(YAxis2Page, "Y Axis 2");
      XAxisPage = BuildAxisPage(X, "TabSheet4", false);
      PageControl->AddPage(XAxisPage, "X Axis");

      TDialogButtons const buttons = PagesAndButtons(*this, *PageControl);
      OkButton = buttons.Ok;
      CancelButton = buttons.Cancel;
      HelpButton = buttons.Help;
      SetHelpContext(HelpButton, PageHelpContextBase);
      FitClientSize(*this, *buttons.Sizer, FromDIP(DesignWidth), FromDIP(DesignHeight));
      Centre();
      BindHandlers();
   }

   wxPanel *TFFTSelectionForm::BuildDisplayPage()
   {
      DisplayPage = new wxPanel(PageControl, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabSheet1");
      auto *selection = new wxStaticBoxSizer(wxVERTICAL, DisplayPage, "Selection");
      wxWindow *const sbox = selection->GetStaticBox();
      sbox->SetName("GroupBox1");
      TNameColorControls const named = NameColorRows(sbox, "Label1", "Label2");
      SelectionNameEdit = named.Name;
      ColorPanel = named.Color;
      ColorDialogButton = named.Browse;
      RandomColorRadioButton = Radio(sbox, "Color Each Bin", "RandomColorRadioButton", wxRB_GROUP);
      RandomRowColorRadioButton = Radio(sbox, "Color Each Plot", "RandomRowColorRadioButton");
      UseSelectionColorRadioButton = Radio(sbox, "Use Selection Color", "UseSelectionColorRadioButton");
      selection->Add(named.Sizer, 0, wxEXPAND | wxALL, 4);
      for(wxRadioButton *mode: {RandomColorRadioButton, RandomRowColorRadioButton, UseSelectionColorRadioButton})
         selection->Add(mode, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);

      auto *marks = new wxStaticBoxSizer(wxVERTICAL, DisplayPage, "Marks");
      wxWindow *const mbox = marks->GetStaticBox();
      mbox->SetName("GroupBox2");
      TMarksControls const controls = MarksControls(mbox, {"Y-Value", "X-Value", "X and Y Value"}, MaxDrawEvery, 4);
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

   wxPanel *TFFTSelectionForm::BuildAxisPage(TAxisPage &controls, wxString const &name, bool notation)
   {
      auto *panel = new wxPanel(PageControl, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name);
      TLimitsControls const limits = LimitsGroup(panel, "Custom Limits", "", LimitRange);
      controls.MaxValueNumberEdit = limits.Max;
      controls.MinValueNumberEdit = limits.Min;
      controls.ApplyButton = limits.Apply;
      TScalingControls const scaling = ScalingGroup(panel, "Scaling Option", "");
      controls.AutomaticScalingRadioButton = scaling.Automatic;
      controls.CustomScalingRadioButton = scaling.Custom;
      controls.LogarithmicCheckbox = scaling.Logarithmic;
      TTitleControls const title = TitleGroup(panel, "", "Axis Title", {});
      controls.AxisTitleCheckBox = title.Show;
      controls.AxisFontButton = title.Font;
      controls.AxisTitleEdit = title.Edit;
      if(notation)
      {
         controls.ExponentialNotationCheckBox =
            Check(title.Sizer->GetStaticBox(), "Scientific Notation", "ExponentialNotationCheckBox");
         title.Sizer->Add(controls.ExponentialNotationCheckBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
      }

      auto *top = new wxBoxSizer(wxHORIZONTAL);
      top->Add(limits.Sizer, 1, wxEXPAND | wxRIGHT, 6);
      top->Add(scaling.Sizer, 1, wxEXPAND);
      auto *page = new wxBoxSizer(wxVERTICAL);
      page->Add(top, 0, wxEXPAND | wxALL, 6);
      page->Add(title.Sizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
      panel->SetSizer(page);
      return panel;
   }

   void TFFTSelectionForm::BindAxisPage(TAxisPage &page, TAxisKind kind)
   {
      auto on = [](wxWindow *control, auto const &type, auto handler) {
         control->Bind(type, [handler](wxCommandEvent &) { handler(); });
      };
      on(page.ApplyButton, wxEVT_BUTTON, [this, kind] { ApplyClick(kind); });
      on(page.AutomaticScalingRadioButton, wxEVT_RADIOBUTTON, [this, kind] { AutomaticClick(kind); });
      on(page.CustomScalingRadioButton, wxEVT_RADIOBUTTON, [this, kind] { CustomClick(kind); });
      on(page.LogarithmicCheckbox, wxEVT_CHECKBOX, [this, kind] { LogarithmicClick(kind); });
      on(page.AxisTitleCheckBox, wxEVT_CHECKBOX, [this, kind] { TitleBoxClick(kind); });
      on(page.AxisFontButton, wxEVT_BUTTON, [this, kind] { FontClick(kind); });
      on(page.AxisTitleEdit, wxEVT_TEXT, [this, kind] { TitleEditChange(kind); });
      if(page.ExponentialNotationCheckBox != nullptr)
         on(page.ExponentialNotationCheckBox, wxEVT_CHECKBOX, [this, kind] { NotationClick(kind); });
   }

   void TFFTSelectionForm::BindHandlers()
   {
      auto on = [](wxWindow *control, auto const &type, auto handler) {
         control->Bind(type, [handler](wxCommandEvent &) { handler(); });
      };
      on(ColorDialogButton, wxEVT_BUTTON, [this] { ColorDialogButtonClick(); });
      on(RandomColorRadioButton, wxEVT_RADIOBUTTON, [this] { ColorEachBinClick(); });
      on(RandomRowColorRadioButton, wxEVT_RADIOBUTTON, [this] { ColorEachPlotClick(); });
      on(UseSelectionColorRadioButton, wxEVT_RADIOBUTTON, [this] { UseSelectionColorClick(); });
      on(cbShowMarks, wxEVT_CHECKBOX, [this] { ShowMarksClick(); });
      on(cbRoundFrame, wxEVT_CHECKBOX, [this] { RoundFrameClick(); });
      on(cbTransparent, wxEVT_CHECKBOX, [this] { TransparentClick(); });
      on(cbMarkStyle, wxEVT_CHOICE, [this] { MarkStyleChange(); });
      on(MarkColorButton, wxEVT_BUTTON, [this] { MarkColorButtonClick(); });
      seDrawEvery->OnChange = [this](wxObject *, int source) { DrawEveryChange(source); };
      BindAxisPage(Y, TAxisKind::Y);
      BindAxisPage(Y2, TAxisKind::Y2);
      BindAxisPage(X, TAxisKind::X);
      on(OkButton, wxEVT_BUTTON, [this] { OkButtonClick(); });
      on(CancelButton, wxEVT_BUTTON, [this] { CancelButtonClick(); });
      on(HelpButton, wxEVT_BUTTON, [this] { HelpButtonClick(); });
      PageControl->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent &event) {
         SetHelpContext(HelpButton, PageHelpContextBase + std::max(0, event.GetSelection()));
         event.Skip();
      });
      BindHelpKey(*this, [this] { HelpButtonClick(); });
      // Closed by the window manager or Escape: as Cancel.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
         if(IsModal())
            CancelButtonClick();
         else
            event.Skip();
      });
      Bind(wxEVT_PAINT, [this](wxPaintEvent &) { PaintToolBarGradient(*this); });
   }

   // ---- what the dialog edits

   Chart::Chart *TFFTSelectionForm::WindowChart() const
   {
      return ModelChart(FGraphModel);
   }

   bool TFFTSelectionForm::ChartIs3D() const
   {
      Chart::Chart *const chart = WindowChart();
      return chart != nullptr && chart->View3D.View3D;
   }

   std::vector<Chart::Axis *> TFFTSelectionForm::AxesOf(TAxisKind kind) const
   {
      std::vector<Chart::Axis *> axes;
      if(FViewSelection == nullptr)
         return axes;
      switch(kind)
      {
      case TAxisKind::Y:
         if(Chart::Axis *const axis = FViewSelection->GetAxis())
            axes.push_back(axis);
         break;
      case TAxisKind::Y2:
         if(Chart::Axis *const axis = FViewSelection->GetSecondaryAxis())
            axes.push_back(axis);
         break;
      case TAxisKind::X:
         for(Chart::Series *series: {FViewSelection->GetSeries(), FViewSelection->GetSecondarySeries()})
            if(series != nullptr && std::find(axes.begin(), axes.end(), &series->HorizAxis()) == axes.end())
               axes.push_back(&series->HorizAxis());
         break;
      }
      return axes;
   }

   Chart::Axis *TFFTSelectionForm::TitleAxisOf(TAxisKind kind) const
   {
      if(FViewSelection == nullptr)
         return nullptr;
      if(kind != TAxisKind::X)
      {
         std::vector<Chart::Axis *> const axes = AxesOf(kind);
         return axes.empty() ? nullptr : axes.front();
      }
      // The lower plot's bin axis carries the title when there are two.
      if(Chart::Series *const secondary = FViewSelection->GetSecondarySeries())
         return &secondary->HorizAxis();
      Chart::Series *const series = FViewSelection->GetSeries();
      return series != nullptr ? &series->HorizAxis() : nullptr;
   }

   TFFTSelectionForm::TAxisPage &TFFTSelectionForm::PageOf(TAxisKind kind)
   {
      return kind == TAxisKind::Y ? Y : kind == TAxisKind::Y2 ? Y2 : X;
   }

   std::vector<Chart::Series *> TFFTSelectionForm::MarkedSeries() const
   {
      std::vector<Chart::Series *> list;
      if(FViewSelection == nullptr)
         return list;
      for(Chart::Series *series: {FViewSelection->GetSeries(), FViewSelection->GetSecondarySeries()})
         if(series != nullptr)
            list.push_back(series);
      if(Chart::Chart *const chart = WindowChart())
         for(std::size_t i = 0; i < chart->SeriesCount(); ++i)
         {
            Chart::Series &series = chart->SeriesAt(i);
            if(series.Tag == static_cast<void *>(FViewSelection) && std::find(list.begin(), list.end(), &series) == list.end())
               list.push_back(&series);
         }
      return list;
   }

   // ---- opening, showing, storing

   void TFFTSelectionForm::SetViewSelection(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      FViewSelection = selection;
      StoreSettings();
      // Colouring each plot needs the 3-D view that draws several.
      if(selection->GetColorEachRow() && !ChartIs3D())
      {
         selection->SetColorEachRow(false);
         selection->SetColorEachPoint(true);
      }
      ReflectSettings();
      auto const *const fft = dynamic_cast<iFFTInfo const *>(selection->GetProcessInfo());
      if(fft != nullptr && fft->GetProcessType() == ptFFT)
      {
         std::uint8_t const option = fft->GetOption();
         int const second = PageControl->FindPage(YAxis2Page);
         if(option == FFTOption_FFT || option == FFTOption_AmplitudePhase)
         {
            bool const complex = option == FFTOption_FFT;
            PageControl->SetPageText(PageControl->FindPage(YAxisPage), complex ? "Real" : "Amplitude");
            if(second != wxNOT_FOUND)
               PageControl->SetPageText(second, complex ? "Imaginary" : "Phase");
         }
      }
   }

   void TFFTSelectionForm::StoreSettings()
   {
      iViewSelection &selection = *FViewSelection;
      TStoredSettings &s = FStoredSettings;
      s.Color = selection.GetSeriesColor();
      s.SelectionName = selection.GetName();
      s.ColorEachRow = selection.GetColorEachRow();
      s.ColorEachPoint = selection.GetColorEachPoint();
      s.ShowMarks = selection.GetShowMarks();
      s.MarksRoundFrame = selection.GetMarksRoundFrame();
      s.MarksTransparent = selection.GetMarksTransparent();
      s.MarksDrawEvery = selection.GetMarksDrawEvery();
      s.MarkColor = selection.GetMarkColor();
      s.MarksStyle = selection.GetMarksStyle();
      if(Chart::Series *const series = selection.GetSeries())
         s.SeriesMarks = TSeriesMarksSettings::Of(*series);
      if(Chart::Series *const secondary = selection.GetSecondarySeries())
         s.SecondaryMarks = TSeriesMarksSettings::Of(*secondary);
      s.TaggedMarks.clear();
      for(Chart::Series *series: MarkedSeries())
         if(series != selection.GetSeries() && series != selection.GetSecondarySeries())
            s.TaggedMarks.emplace_back(series, TSeriesMarksSettings::Of(*series));
      for(TAxisKind kind: {TAxisKind::Y, TAxisKind::Y2, TAxisKind::X})
      {
         std::vector<Chart::Axis *> const axes = AxesOf(kind);
         Chart::Axis *const title = TitleAxisOf(kind);
         if(axes.empty() || title == nullptr)
            continue;
         TAxisSettings const settings = AxisSettingsOf(*axes.front(), *title);
         (kind == TAxisKind::Y ? s.YAxis : kind == TAxisKind::Y2 ? s.YAxis2 : s.XAxis) = settings;
      }
   }

   void TFFTSelectionForm::RestoreSettings()
   {
      iViewSelection &selection = *FViewSelection;
      TStoredSettings const &s = FStoredSettings;
      selection.SetSeriesColor(s.Color);
      selection.SetName(s.SelectionName);
      selection.SetColorEachRow(s.ColorEachRow);
      selection.SetColorEachPoint(s.ColorEachPoint);
      // The selection's own flags first: they push onto its series, which
      // then get exactly what they showed.
      selection.SetShowMarks(s.ShowMarks);
      selection.SetMarksRoundFrame(s.MarksRoundFrame);
      selection.SetMarksTransparent(s.MarksTransparent);
      selection.SetMarksDrawEvery(s.MarksDrawEvery);
      selection.SetMarkColor(s.MarkColor);
      selection.SetMarksStyle(s.MarksStyle);
      if(Chart::Series *const series = selection.GetSeries())
      {
         series->Color = s.Color;
         s.SeriesMarks.PutOn(*series);
      }
      if(Chart::Series *const secondary = selection.GetSecondarySeries())
         s.SecondaryMarks.PutOn(*secondary);
      std::vector<Chart::Series *> const marked = MarkedSeries();
      for(auto const &[series, marks]: s.TaggedMarks)
         if(std::find(marked.begin(), marked.end(), series) != marked.end())
            marks.PutOn(*series);
      for(TAxisKind kind: {TAxisKind::Y, TAxisKind::Y2, TAxisKind::X})
      {
         if(kind == TAxisKind::Y2 && selection.GetSecondarySeries() == nullptr)
            continue;
         if(kind == TAxisKind::X && selection.GetSeries() == nullptr)
            continue;
         Chart::Axis *const title = TitleAxisOf(kind);
         if(title == nullptr)
            continue;
         for(Chart::Axis *axis: AxesOf(kind))
            PutAxisSettings(kind == TAxisKind::Y ? s.YAxis : kind == TAxisKind::Y2 ? s.YAxis2 : s.XAxis, *axis, *title);
      }
   }

   void TFFTSelectionForm::ReflectAxis(TAxisPage &page, Chart::Axis &axis, double offset, Chart::Axis &title)
   {
      // Boxes and buttons set here send nothing.
      page.LogarithmicCheckbox->SetValue(axis.Logarithmic);
      page.LogarithmicCheckbox->Enable(axis.Minimum() >= 0);
      page.AutomaticScalingRadioButton->SetValue(axis.Automatic);
      page.CustomScalingRadioButton->SetValue(!axis.Automatic);
      if(!std::isnan(axis.Minimum()))
         page.MinValueNumberEdit->setValue(axis.Minimum() + offset);
      if(!std::isnan(axis.Maximum()))
         page.MaxValueNumberEdit->setValue(axis.Maximum() + offset);
      page.MinValueNumberEdit->Enable(!axis.Automatic);
      page.MaxValueNumberEdit->Enable(!axis.Automatic);
      page.AxisTitleCheckBox->SetValue(title.Title.Visible);
      page.AxisTitleEdit->ChangeValue(Wx(title.Title.Text));
      if(page.ExponentialNotationCheckBox != nullptr)
         page.ExponentialNotationCheckBox->SetValue(axis.LabelsExponent);
   }

   void TFFTSelectionForm::ReflectSettings()
   {
      iViewSelection &selection = *FViewSelection;
      bool const second = selection.GetSecondaryAxis() != nullptr;
      int const at = PageControl->FindPage(YAxis2Page);
      if(!second && at != wxNOT_FOUND)
      {
         PageControl->RemovePage(static_cast<std::size_t>(at));
         YAxis2Page->Hide();
      }
      else if(second && at == wxNOT_FOUND)
         PageControl->InsertPage(static_cast<std::size_t>(PageControl->FindPage(YAxisPage) + 1), YAxis2Page, "Y Axis 2");
      RandomRowColorRadioButton->Enable(ChartIs3D());
      for(TAxisKind kind: {TAxisKind::Y2, TAxisKind::Y, TAxisKind::X})
      {
         std::vector<Chart::Axis *> const axes = AxesOf(kind);
         Chart::Axis *const title = TitleAxisOf(kind);
         if(!axes.empty() && title != nullptr)
            ReflectAxis(PageOf(kind), *axes.front(), kind == TAxisKind::X ? 1 : 0, *title);
      }
      Chart::Series *const series = selection.GetSeries();
      SelectionNameEdit->ChangeValue(Wx(series != nullptr ? series->Title.Get() : selection.GetName()));
      FDialogColor = selection.GetSeriesColor();
      ColorPanel->SetColor(FDialogColor);
      RandomColorRadioButton->SetValue(selection.GetColorEachPoint());
      RandomRowColorRadioButton->SetValue(selection.GetColorEachRow());
      UseSelectionColorRadioButton->SetValue(!selection.GetColorEachPoint() && !selection.GetColorEachRow());
      if(series == nullptr)
         return;
      // These run their handlers when they change, writing the same values back.
      ReflectMarks({cbShowMarks, cbRoundFrame, cbTransparent, cbMarkStyle, stMarkColor, MarkColorButton, seDrawEvery, nullptr},
         *series, MarkStyles,
         {[this] { ShowMarksClick(); }, [this] { RoundFrameClick(); }, [this] { TransparentClick(); },
            [this](int source) { DrawEveryChange(source); }});
   }

   void TFFTSelectionForm::EnableControls()
   {
      for(TAxisKind kind: {TAxisKind::Y, TAxisKind::Y2, TAxisKind::X})
      {
         std::vector<Chart::Axis *> const axes = AxesOf(kind);
         if(!axes.empty())
            PageOf(kind).LogarithmicCheckbox->Enable(axes.front()->Minimum() >= 0);
      }
   }

   // ---- axes

   void TFFTSelectionForm::ApplyClick(TAxisKind kind)
   {
      std::vector<Chart::Axis *> const axes = AxesOf(kind);
      if(axes.empty())
         return;
      TAxisPage &page = PageOf(kind);
      TAxisLimitsRules const &rules = kind == TAxisKind::X ? SpectrumXAxisLimits : SpectrumYAxisLimits;
      TAxisLimitsResult const result =
         ApplyAxisLimits(axes, page.MaxValueNumberEdit->Value(), page.MinValueNumberEdit->Value(), rules);
      if(result.Refused)
      {
         ShowPlainMessage(MaxLessThanMinMessage());
         ReflectSettings();
         return;
      }
      if(result.LogarithmicSwitchedOff)
         page.LogarithmicCheckbox->SetValue(false);
      if(result.MaxEditShows)
         page.MaxValueNumberEdit->setValue(*result.MaxEditShows);
      EnableControls();
   }

   void TFFTSelectionForm::CustomClick(TAxisKind kind)
   {
      std::vector<Chart::Axis *> const axes = AxesOf(kind);
      if(axes.empty())
         return;
      TAxisPage &page = PageOf(kind);
      for(Chart::Axis *axis: axes)
         SetAxisAutomatic(*axis, false);
      page.MaxValueNumberEdit->Enable(true);
      page.MinValueNumberEdit->Enable(true);
      TAxisLimitsRules const &rules = kind == TAxisKind::X ? SpectrumXAxisLimits : SpectrumYAxisLimits;
      TAxisLimitsResult const result =
         ApplyAxisLimitsUnchecked(axes, page.MaxValueNumberEdit->Value(), page.MinValueNumberEdit->Value(), rules);
      if(result.LogarithmicSwitchedOff)
         page.LogarithmicCheckbox->SetValue(false);
      if(result.MaxEditShows)
         page.MaxValueNumberEdit->setValue(*result.MaxEditShows);
      EnableControls();
   }

   bool TFFTSelectionForm::OutputHasNegative() const
   {
      iViewFile *const file = FViewSelection->GetViewFile();
      iProcessFieldInfo *const info = FViewSelection->GetProcessInfo();
      if(file == nullptr || info == nullptr)
         return false;
      std::int64_t bins = 0;
      if(auto const *fft = dynamic_cast<iFFTInfo const *>(info))
         bins = fft->GetNumberOfBins();
      else if(auto const *histogram = dynamic_cast<iHistogramInfo const *>(info))
         bins = histogram->GetNumberOfBins();
      std::uint32_t const start = FViewSelection->GetStartColumn();
      std::int32_t const row = FViewSelection->GetRowIndex();
      if(bins < 1 || row < 1 || !InFile(file, static_cast<std::uint32_t>(row)))
         return false;
      // No further than the columns the file has, whatever its header claims.
      std::uint32_t const columns = ColumnsShown(file, start, static_cast<std::uint32_t>(bins));
      for(std::uint32_t k = 0; k < columns; ++k)
         if(file->GetElementDouble(static_cast<std::uint32_t>(row), static_cast<std::int32_t>(start + k)) < 0)
            return true;
      return false;
   }

   void TFFTSelectionForm::AutomaticClick(TAxisKind kind)
   {
      std::vector<Chart::Axis *> const axes = AxesOf(kind);
      if(axes.empty())
         return;
      TAxisPage &page = PageOf(kind);
      for(Chart::Axis *axis: axes)
      {
         SetAxisAutomatic(*axis, page.AutomaticScalingRadioButton->GetValue());
         // The range the axis takes from its series, as the next drawing would.
         axis->AdjustMaxMin();
      }
      bool const custom = page.CustomScalingRadioButton->GetValue();
      page.MaxValueNumberEdit->Enable(custom);
      page.MinValueNumberEdit->Enable(custom);
      bool negative = false;
      if(kind == TAxisKind::Y)
         negative = OutputHasNegative();
      else if(kind == TAxisKind::Y2)
         if(Chart::Series *const secondary = FViewSelection->GetSecondarySeries())
         {
            // The second plot is tested on its own values.
            double low = 0, high = 0;
            negative = secondary->YRange(low, high) && low < 0;
         }
      if(negative)
      {
         for(Chart::Axis *axis: axes)
            axis->Logarithmic = false;
         page.LogarithmicCheckbox->SetValue(false);
         page.LogarithmicCheckbox->Enable(false);
      }
      EnableControls();
   }

   void TFFTSelectionForm::LogarithmicClick(TAxisKind kind)
   {
      for(Chart::Axis *axis: AxesOf(kind))
         axis->Logarithmic = PageOf(kind).LogarithmicCheckbox->GetValue();
   }

   void TFFTSelectionForm::TitleBoxClick(TAxisKind kind)
   {
      if(Chart::Axis *const axis = TitleAxisOf(kind))
         axis->Title.Visible = PageOf(kind).AxisTitleCheckBox->GetValue();
   }

   void TFFTSelectionForm::TitleEditChange(TAxisKind kind)
   {
      if(Chart::Axis *const axis = TitleAxisOf(kind))
         axis->Title.Text = PageOf(kind).AxisTitleEdit->GetValue().utf8_string();
   }

   void TFFTSelectionForm::FontClick(TAxisKind kind)
   {
      if(Chart::Axis *const axis = TitleAxisOf(kind))
         PickChartFont(this, axis->Title.TitleFont);
   }

   void TFFTSelectionForm::NotationClick(TAxisKind kind)
   {
      wxCheckBox *const box = PageOf(kind).ExponentialNotationCheckBox;
      for(Chart::Axis *axis: AxesOf(kind))
      {
         axis->LabelsExponent = box->GetValue();
         axis->ValueFormat = box->GetValue() ? ExponentFormat : PlainFormat;
      }
   }

   // ---- colours

   void TFFTSelectionForm::SelectionEdited()
   {
      if(FGraphModel != nullptr && FViewSelection != nullptr)
         FGraphModel->NotifySubscribers(nullptr, ViewMessage::SelectionEdited, InterfaceTag(FViewSelection));
   }

   void TFFTSelectionForm::BlackenValueAxes()
   {
      for(Chart::Series *series: {FViewSelection->GetSeries(), FViewSelection->GetSecondarySeries()})
         if(series != nullptr)
         {
            Chart::Axis &axis = series->VertAxis();
            axis.LabelsFont.Color = Chart::clBlack;
            axis.AxisPen.Color = Chart::clBlack;
            axis.Title.TitleFont.Color = Chart::clBlack;
         }
   }

   void TFFTSelectionForm::ColorDialogButtonClick()
   {
      if(FViewSelection == nullptr)
         return;
      std::optional<Chart::TColor> const picked = PickChartColor(this, FDialogColor);
      if(!picked)
         return;
      FDialogColor = *picked;
      ColorPanel->SetColor(*picked);
      FViewSelection->SetSeriesColor(*picked);
      if(Chart::Series *const series = FViewSelection->GetSeries())
         series->Color = FViewSelection->GetSeriesColor();
      BlackenValueAxes();
      SelectionEdited();
   }

   void TFFTSelectionForm::ColorEachBinClick()
   {
      if(FViewSelection == nullptr)
         return;
      FViewSelection->SetColorEachRow(false);
      FViewSelection->SetColorEachPoint(true);
      FViewSelection->SetSeriesColor(FDialogColor);
      if(Chart::Series *const series = FViewSelection->GetSeries())
         series->Color = FViewSelection->GetSeriesColor();
      BlackenValueAxes();
      if(FGraphModel != nullptr)
         FGraphModel->SelectionChanged(FGraphModel->GetSelectedSelection());
   }

   void TFFTSelectionForm::ColorEachPlotClick()
   {
      if(FViewSelection == nullptr || FGraphModel == nullptr)
         return;
      FViewSelection->SetColorEachRow(RandomRowColorRadioButton->GetValue());
      FGraphModel->SelectionChanged(FGraphModel->GetSelectedSelection());
   }

   void TFFTSelectionForm::UseSelectionColorClick()
   {
      if(FViewSelection == nullptr)
         return;
      FViewSelection->SetColorEachRow(false);
      FViewSelection->SetColorEachPoint(false);
      if(FGraphModel != nullptr)
         FGraphModel->SelectionChanged(FViewSelection);
   }

   // ---- marks

   void TFFTSelectionForm::ShowMarksClick()
   {
      if(FViewSelection == nullptr)
         return;
      bool const visible = cbShowMarks->GetValue();
      for(Chart::Series *series: MarkedSeries())
         series->Marks.Visible = visible;
      FViewSelection->SetShowMarks(visible);
      if(FViewSelection->GetSecondarySeries() != nullptr)
         MarkStyleChange();
   }

   void TFFTSelectionForm::RoundFrameClick()
   {
      if(FViewSelection == nullptr)
         return;
      Chart::MarksShape const shape = cbRoundFrame->GetValue() ? Chart::MarksShape::RoundRectangle : Chart::MarksShape::Rectangle;
      for(Chart::Series *series: MarkedSeries())
         series->Marks.Shape = shape;
      FViewSelection->SetMarksRoundFrame(cbRoundFrame->GetValue());
   }

   void TFFTSelectionForm::TransparentClick()
   {
      if(FViewSelection == nullptr)
         return;
      for(Chart::Series *series: MarkedSeries())
         series->Marks.Transparent = cbTransparent->GetValue();
      FViewSelection->SetMarksTransparent(cbTransparent->GetValue());
   }

   void TFFTSelectionForm::MarkStyleChange()
   {
      int const index = cbMarkStyle->GetSelection();
      if(FViewSelection == nullptr || index < 0 || static_cast<std::size_t>(index) >= MarkStyles.size())
         return;
      for(Chart::Series *series: MarkedSeries())
         series->Marks.Style = MarkStyles[static_cast<std::size_t>(index)];
      FViewSelection->SetMarksStyle(StoredMarkStyles[static_cast<std::size_t>(index)]);
   }

   void TFFTSelectionForm::MarkColorButtonClick()
   {
      if(FViewSelection == nullptr)
         return;
      // The selection's colour stays what the colour dialog holds.
      std::optional<Chart::TColor> const picked = PickChartColor(this, stMarkColor->Color());
      if(!picked)
         return;
      stMarkColor->SetColor(*picked);
      for(Chart::Series *series: MarkedSeries())
         series->Marks.Color = *picked;
      FViewSelection->SetMarkColor(*picked);
   }

   void TFFTSelectionForm::DrawEveryChange(int source)
   {
      if(FViewSelection == nullptr)
         return;
      std::optional<int> const every = SpinValue(*seDrawEvery, source);
      if(!every)
         return;
      for(Chart::Series *series: MarkedSeries())
         series->Marks.DrawEvery = *every;
      FViewSelection->SetMarksDrawEvery(*every);
      SelectionEdited();
   }

   // ---- closing

   void TFFTSelectionForm::OkButtonClick()
   {
      TQelOneShot::ExecuteAll();
      if(FViewSelection != nullptr)
      {
         std::string const name = SelectionNameEdit->GetValue().utf8_string();
         Chart::Series *const series = FViewSelection->GetSeries();
         if(series != nullptr)
            series->Title = name;
         FViewSelection->SetName(name);
         FViewSelection->SetSeriesColor(FDialogColor);
         BlackenValueAxes();
         if(series != nullptr)
            series->Color = FDialogColor;
         SelectionEdited();
      }
      EndModal(wxID_OK);
      if(FGraphModel != nullptr)
         FGraphModel->NotifySubscribers(nullptr, ViewMessage::Redraw, 0);
   }

   void TFFTSelectionForm::CancelButtonClick()
   {
      if(FViewSelection != nullptr)
      {
         RestoreSettings();
         if(Chart::Chart *const chart = WindowChart())
            chart->Changed();
      }
      EndModal(wxID_CANCEL);
   }

   std::int32_t TFFTSelectionForm::PageHelpContext() const
   {
      std::int32_t base = 0;
      switch(FGraphType)
      {
      case ptHistogram: base = 220; break;
      case ptRainflowHistogram: base = 420; break;
      case ptFFT: base = 620; break;
      default: return 0;
      }
      wxWindow *const page = PageControl->GetCurrentPage();
      if(page == YAxisPage || page == YAxis2Page)
         return base + 1;
      if(page == XAxisPage)
         return base + 2;
      return base;
   }

   void TFFTSelectionForm::HelpButtonClick()
   {
      if(std::int32_t const context = PageHelpContext(); context != 0)
         HelpShowContext(context);
   }
}
