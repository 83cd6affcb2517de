/*
 * Builds the options dialog of the XY plot and applies most changes to the chart as soon as they
 * are made. The opener calls SetGraphModel, which stores the chart's settings, then SetSeries,
 * which fills the pages, and then shows the dialog modally; EndModal puts the stored settings back
 * for any result but OK. One set of methods serves both axis pages, with a flag that is true for Y
 * and false for X. Changes of scaling, limits and gradients go through FEdit, while titles and the
 * legend are written to the chart directly. FWriting marks the times when the dialog itself fills
 * its controls.
 */
#include "plotwell/graphs/wx/XYGraphPropertiesForm.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/graphs/XYSeriesSettings.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/wx/QelHelp.h"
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

      // Lets a handler without arguments serve any kind of control event; the tag's type is a
      // template parameter because it differs from event to event. The event is not skipped, so
      // handling ends with the handler.
      template <class Tag>
      void Bound(wxWindow *control, Tag const &type, std::function<void()> handler)
      {
         control->Bind(type, [handler = std::move(handler)](wxEvent &) { handler(); });
      }
   }

   // MakePages is called in the initialiser list because Look needs its page when it is
   // constructed. It assigns PageControl and VisualPage, so these have to be declared before Look,
   // or default initialisers of their own would overwrite them afterwards. Without a parent the
   // current graph window serves as one.
   TXYGraphPropertiesForm::TXYGraphPropertiesForm(wxWindow *parent):
      TQelForm<wxDialog>(parent != nullptr ? parent : CurrentGraphWindow(), wxID_ANY, FormText("Caption", "Graphing Options"),
         wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, FormContext),
      Look(MakePages(), TChartLookGroups::TNames{}),
      FEdit(*this)
   {
      BuildVisualPage();
      PointsPage = BuildPointsPage();
      YAxisPage = BuildAxisPage(Y, true);
      XAxisPage = BuildAxisPage(X, false);
      PageControl->AddPage(VisualPage, FormText("VisualDisplay", "Visual Display"), true);
      // The points page is made but not shown.
      PointsPage->Hide();
      // The order of adding gives the notebook's indexes: Visual Display is 0, Y Axis 1 and X Axis
      // 2. The points page is never added and so takes no index.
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
         // SetValue sends no checkbox event, so the handler has to be called by name.
         UseGradientClick();
      };
      Look.AfterWallGradient = [this] {
         Chart::Chart *const chart = FEdit.TheChart();
         if(chart == nullptr)
            return;
         // The wall leads here: its gradient has just been switched, and the box, the panel and
         // the legend take over its state.
         bool const visible = chart->BackWall.WallGradient.Visible;
         cbUseGradient->SetValue(visible);
         // Lives to the end of the lambda, so it spans both writes that follow.
         Chart::Chart::UpdateScope const once(*chart);
         chart->PanelGradient.Visible = visible;
         chart->ChartLegend.LegendGradient.Visible = visible;
      };
      ShowLegendCheckBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) {
         // The chart is asked for at each click rather than captured, since the controls are bound
         // before a model is set; without a chart the click does nothing.
         if(Chart::Chart *const chart = FEdit.TheChart())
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
      // Runs while Look is still unconstructed and must not use it. The page it returns becomes
      // the parent on which Look builds its groups.
      PageControl = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "PageControl");
      VisualPage = new wxPanel(PageControl, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "VisualDisplay");
      return VisualPage;
   }

   // The title, wall and margin groups come ready made from Look. This adds the gradient box to
   // the wall group and lays the groups out, titles above wall at the left and margins at the
   // right.
   void TXYGraphPropertiesForm::BuildVisualPage()
   {
      wxPanel *const page = VisualPage;
      Look.TitleGroup->GetStaticBox()->SetLabel(FormText("Titles", "Titles"));
      // Its parent has to be the one the wall group uses, because it is laid out by that group's
      // sizer.
      cbUseGradient = new wxCheckBox(Look.WallParent(), wxID_ANY, FormText("cbUseGradient", "Use Gradient"),
         wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "cbUseGradient");
      Look.WallGroup->Add(cbUseGradient, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
      // The legend group is there, hidden and disabled.
      ShowLegendCheckBox = new wxCheckBox(page, wxID_ANY, FormText("ShowLegendCheckBox", "Show Legend"),
         wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ShowLegendCheckBox");
      wxString const sides[] = {"Right", "Left", "Top", "Bottom"};
      LegendPositionComboBox = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, sides, 0,
         wxDefaultValidator, "LegendPositionComboBox");
      // Neither control is added to a sizer, so they take no room on the page. Disabling them as
      // well keeps them out of reach of the keyboard.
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

   // The page stays hidden, but its controls must exist all the same: BindPointsPage hands them to
   // FPointsLook, and SetSeries fills them.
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
      // The entries follow the order of OptionsSymbols, the same table FPointsLook is given, so a
      // position in the list stands for the same symbol in both. The name serves as lookup id and
      // as fallback text.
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

   // Fills the given record with the controls it creates, so the two axes differ only in their
   // window names and in the member that holds them.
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
      // The larger of the control's own best width and the measured digits wins: with 110 pixels
      // of text plus 12 of padding, a field whose best width is 80 gets 122. The height of -1
      // leaves that to the control.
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

   // The handlers capture the flag and look up page and axis when they run, because no series is
   // set yet when the constructor binds them. A missing axis makes the title handlers do nothing.
   void TXYGraphPropertiesForm::BindAxisPage(TAxisPage &page, bool y)
   {
      Bound(page.Automatic, wxEVT_RADIOBUTTON, [this, y] { AutomaticClick(y); });
      Bound(page.Custom, wxEVT_RADIOBUTTON, [this, y] { CustomClick(y); });
      Bound(page.Logarithmic, wxEVT_CHECKBOX, [this, y] { LogarithmicClick(y); });
      Bound(page.Apply, wxEVT_BUTTON, [this, y] { ApplyClick(y); });
      Bound(page.ShowTitle, wxEVT_CHECKBOX, [this, y] {
         if(Chart::Axis *const axis = FEdit.AxisOf(EditAxis(y)))
            axis->Title.Visible = PageOf(y).ShowTitle->GetValue();
      });
      Bound(page.TitleFont, wxEVT_BUTTON, [this, y] {
         if(Chart::Axis *const axis = FEdit.AxisOf(EditAxis(y)))
            PickChartFont(this, axis->Title.TitleFont);
      });
      Bound(page.TitleEdit, wxEVT_TEXT, [this, y] {
         // Text the dialog writes itself is no edit by the user; without this return it could tick
         // the title box and show a title that was switched off.
         if(FWriting)
            return;
         Chart::Axis *const axis = FEdit.AxisOf(EditAxis(y));
         if(axis == nullptr)
            return;
         TAxisPage &shown = PageOf(y);
         // Typing a title also shows it. A tick set by code sends no event, so the function passed
         // along copies the box's new state to the axis.
         SetCheckedFiring(shown.ShowTitle, true, [axis, &shown] { axis->Title.Visible = shown.ShowTitle->GetValue(); });
         axis->Title.Text = shown.TitleEdit->GetValue().utf8_string();
      });
   }

   void TXYGraphPropertiesForm::BindPointsPage()
   {
      FPointsLook = TXYSeriesLookControls{ColorPanel, ColorDialogButton, SymbolComboBox, XYSeries::OptionsSymbols,
         cbShowMarks, cbRoundFrame, cbTransparent, seDrawEvery, stMarkColor, MarkColorButton, cbMarkStyle};
      // The series is fetched through a function because this runs in the constructor, before
      // SetSeries; each use then sees the series set last.
      FPointsLook.Bind(this, [this] { return FSeries; }, {});
   }

   // ---- the chart

   void TXYGraphPropertiesForm::SetGraphModel(iBaseGraphModel *model)
   {
      // FEdit has to know the model before it is asked for the chart below.
      FEdit.SetGraphModel(model);
      if(model == nullptr)
         return;
      Look.SetChart(FEdit.TheChart());
      // Has to come before any control can change the chart, since this is the state a cancel
      // returns to. With a null model it is not reached and nothing is stored.
      StoreSettings();
      Chart::Chart *const chart = FEdit.TheChart();
      if(chart == nullptr)
         return;
      // Held until all controls are filled, so that filling them is not taken for edits and
      // written back to the chart.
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
      FEdit.SetSeries(series);
      // Look has no chart yet if the model gave none or was never set; the series may now lead to
      // one.
      if(Look.GetChart() == nullptr)
         Look.SetChart(FEdit.TheChart());
      // Comes before the axes are read, so that the pages show their state after the logarithmic
      // rule has been enforced.
      ReflectSettings();
      FWriting = true;
      // True is the Y page and false the X page. If an axis is missing, its page keeps what it
      // shows.
      for(bool const y: {true, false})
         if(Chart::Axis *const axis = FEdit.AxisOf(EditAxis(y)))
            ReflectAxis(PageOf(y), *axis);
      if(series != nullptr)
         FPointsLook.Reflect(*series);
      FWriting = false;
   }

   // The page must be this form's own Y or X member: its address decides which axis's limits are
   // enabled, and anything other than Y counts as X.
   void TXYGraphPropertiesForm::ReflectAxis(TAxisPage &page, Chart::Axis &axis)
   {
      page.Automatic->SetValue(axis.Automatic.Get());
      // Custom is always the opposite of Automatic, and the limits can be edited only under
      // Custom. An axis with Automatic false therefore shows Custom chosen and both fields
      // enabled.
      page.Custom->SetValue(!axis.Automatic.Get());
      EnableLimits(&page == &Y ? TEditAxis::Y : TEditAxis::X, !axis.Automatic.Get());
      page.Logarithmic->SetValue(axis.Logarithmic.Get());
      page.Max->setValue(axis.Maximum());
      page.Min->setValue(axis.Minimum());
      page.ShowTitle->SetValue(axis.Title.Visible.Get());
      // ChangeValue, unlike SetValue, sends no text event, so the title handler is not run.
      page.TitleEdit->ChangeValue(wxString::FromUTF8(axis.Title.Text.Get()));
   }

   void TXYGraphPropertiesForm::EnableLimits(TEditAxis axis, bool enabled)
   {
      PageOf(axis).Max->Enable(enabled);
      PageOf(axis).Min->Enable(enabled);
   }

   // Changes the box only. SetValue sends no event, so LogarithmicClick does not run and the value
   // does not travel back to FEdit.
   void TXYGraphPropertiesForm::ShowLogarithmic(TEditAxis axis, bool checked)
   {
      PageOf(axis).Logarithmic->SetValue(checked);
   }

   void TXYGraphPropertiesForm::EnableLogarithmic(TEditAxis axis, bool enabled)
   {
      PageOf(axis).Logarithmic->Enable(enabled);
   }

   void TXYGraphPropertiesForm::ShowMaximum(TEditAxis axis, double value)
   {
      PageOf(axis).Max->setValue(value);
   }

   void TXYGraphPropertiesForm::ReflectSettings()
   {
      FEdit.EnforceLogarithmic();
   }

   void TXYGraphPropertiesForm::StoreSettings()
   {
      FEdit.Store();
   }

   // Needed because changes reach the chart while the dialog is still open; leaving out this call
   // would make Cancel keep them.
   void TXYGraphPropertiesForm::RestoreSettings()
   {
      FEdit.Restore();
   }

   std::int32_t TXYGraphPropertiesForm::PageHelpContext() const
   {
      // Compares the pages themselves, not their indexes, so the answer does not depend on the
      // order of the tabs. The visual page has no case of its own and gets the form's general
      // topic.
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
      FEdit.UseGradient(cbUseGradient->GetValue());
   }

   void TXYGraphPropertiesForm::AutomaticClick(bool y)
   {
      FEdit.AutomaticScaling(EditAxis(y), PageOf(y).Automatic->GetValue());
   }

   void TXYGraphPropertiesForm::CustomClick(bool y)
   {
      TAxisPage &page = PageOf(y);
      // Switching to Custom passes the numbers now in the fields, so the axis starts from what the
      // page shows. The maximum comes before the minimum; both are plain numbers, so the compiler
      // would not notice a swap.
      FEdit.CustomScaling(EditAxis(y), page.Custom->GetValue(), page.Max->Value(), page.Min->Value());
   }

   void TXYGraphPropertiesForm::LogarithmicClick(bool y)
   {
      FEdit.SetLogarithmic(EditAxis(y), PageOf(y).Logarithmic->GetValue());
   }

   // BindAxisPage gives the two limit fields no handler, so a typed number waits for this button
   // or for a click on Custom.
   void TXYGraphPropertiesForm::ApplyClick(bool y)
   {
      TAxisPage &page = PageOf(y);
      FEdit.ApplyLimits(EditAxis(y), page.Max->Value(), page.Min->Value());
   }

   void TXYGraphPropertiesForm::OkButtonClick()
   {
      // The one-shots are executed first, while the dialog, its controls and its series are still
      // there for them to use.
      TQelOneShot::ExecuteAll();
      EndModal(wxID_OK);
   }

   // Every result but wxID_OK counts as a cancel, and the settings are restored before the modal
   // loop ends. wxWidgets allows its own EndModal only for a dialog shown modally, hence the test;
   // the restore happens either way.
   void TXYGraphPropertiesForm::EndModal(int retCode)
   {
      if(retCode != wxID_OK)
         RestoreSettings();
      if(IsModal())
         TQelForm<wxDialog>::EndModal(retCode);
   }
}
