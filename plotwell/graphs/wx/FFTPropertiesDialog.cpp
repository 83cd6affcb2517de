/*
 * Edits the title, back wall, gradient and margins of a model's chart while that chart stays
 * visible behind the dialog. SetGraphModel has to run before the dialog is shown: it stores the
 * chart's current settings, then fills the controls. Changes go to the chart at once, so OK only
 * closes, while Cancel or closing the window writes the stored settings back. Look supplies the
 * shared groups of controls, and its two callbacks keep the gradient box in step with the wall.
 */
#include "plotwell/graphs/wx/FFTPropertiesDialog.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/runtime/wx/QelHelp.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <cmath>

namespace Plotwell
{
   // Look is built in the initialiser list, after the base, because it is handed this dialog and
   // the body below uses its groups straight away.
   TFFTPropertiesDialog::TFFTPropertiesDialog()
      : TQelForm<wxDialog>(CurrentGraphWindow(), wxID_ANY, "Graphing Options", wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE, "FFTPropertiesDialog"),
        Look(this, TChartLookGroups::TNames{})
   {
      // These members are second names for controls Look has made; both names reach the same
      // window.
      cbShowGraphTitle = Look.cbShowGraphTitle;
      GraphTitleEdit = Look.GraphTitleEdit;
      Button1 = Look.TitleFontButton;
      stWallColor = Look.stWallColor;
      WallBrowseButton = Look.WallBrowseButton;
      GradientButton = Look.WallGradientButton;
      Look.TitleGroup->GetStaticBox()->SetLabel("Title");
      cbUseGradient = new wxCheckBox(Look.WallParent(), wxID_ANY, "Use Gradient", wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "cbUseGradient");
      Look.WallGroup->Add(cbUseGradient, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);

      OkButton = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "OkButton");
      OkButton->SetDefault();
      CancelButton = new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "CancelButton");
      HelpButton = new wxButton(this, wxID_HELP, "Help", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "HelpButton");
      // A starting value; a caller replaces it through the same method before showing the dialog.
      SetHelpContextNumber(DefaultHelpContext);

      auto *left = new wxBoxSizer(wxVERTICAL);
      left->Add(Look.TitleGroup, 0, wxEXPAND | wxBOTTOM, 6);
      left->Add(Look.WallGroup, 0, wxEXPAND);
      auto *groups = new wxBoxSizer(wxHORIZONTAL);
      groups->Add(left, 1, wxEXPAND | wxRIGHT, 8);
      groups->Add(Look.MarginGroup, 0, wxEXPAND);
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->AddStretchSpacer();
      buttons->Add(OkButton, 0, wxRIGHT, 6);
      buttons->Add(CancelButton, 0, wxRIGHT, 6);
      buttons->Add(HelpButton);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(groups, 1, wxEXPAND | wxALL, 8);
      all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
      SetSizerAndFit(all);
      SetMinClientSize(all->GetMinSize());
      Centre();

      // A colour change can alter the wall's gradient too, so the box is read again from the
      // chart.
      Look.AfterWallColor = [this] { ShowWallGradientState(); };
      Look.AfterWallGradient = [this] {
         // Must come first: the panel and the legend below take their state from the box, which
         // this brings up to date with the wall. A wall gradient just switched on checks the box
         // and so turns on the other two.
         ShowWallGradientState();
         if(Chart::Chart *const chart = TheChart())
         {
            Chart::Chart::UpdateScope const once(*chart);
            chart->PanelGradient.Visible = cbUseGradient->GetValue();
            chart->ChartLegend.LegendGradient.Visible = cbUseGradient->GetValue();
         }
      };
      cbUseGradient->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { UseGradientClick(); });
      // Nothing is written here, since the chart already has the changes.
      OkButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_OK); });
      CancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
         // The chart is put back before the modal loop ends, so the caller of ShowModal finds it
         // restored.
         RestoreSettings();
         EndModal(wxID_CANCEL);
      });
      HelpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { HelpShowContext(FHelpContext); });
      // Bound after the base form's key hook, so it is asked first.
      Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
         // Only a bare F1 is taken. Other keys, and F1 with a modifier, are skipped on to the base
         // form's hook.
         if(event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE)
            HelpShowContext(FHelpContext);
         else
            event.Skip();
      });
      // Closed by the window manager: as Cancel.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
         // EndModal is valid only while the dialog runs modally; otherwise the event is skipped to
         // the default handling and nothing is restored.
         if(!IsModal())
         {
            event.Skip();
            return;
         }
         RestoreSettings();
         EndModal(wxID_CANCEL);
      });
      Bind(wxEVT_PAINT, [this](wxPaintEvent &) { PaintToolBarGradient(*this); });
   }

   // Looked up through the model on each call rather than kept, and may be null; callers test the
   // result.
   Chart::Chart *TFFTPropertiesDialog::TheChart() const
   {
      return ModelChart(FGraphModel);
   }

   void TFFTPropertiesDialog::SetHelpContextNumber(std::int32_t context)
   {
      FHelpContext = context;
      SetHelpContext(HelpButton, context);
      SetHelpContext(this, context);
   }

   // Carries the box's state to the chart: one choice drives the gradients of back wall, panel and
   // legend alike.
   void TFFTPropertiesDialog::UseGradientClick()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      bool const on = cbUseGradient->GetValue();
      Chart::Chart::UpdateScope const once(*chart);
      chart->BackWall.WallGradient.Visible = on;
      chart->PanelGradient.Visible = on;
      chart->ChartLegend.LegendGradient.Visible = on;
   }

   // The opposite direction to UseGradientClick, from chart to box. SetValue sends no checkbox
   // event, so the two do not set each other off.
   void TFFTPropertiesDialog::ShowWallGradientState()
   {
      if(Chart::Chart *const chart = TheChart())
         cbUseGradient->SetValue(chart->BackWall.WallGradient.Visible);
   }

   void TFFTPropertiesDialog::SetGraphModel(iBaseGraphModel *model)
   {
      FGraphModel = model;
      Look.SetChart(TheChart());
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      // Must precede UseGradientClick below, which overwrites the panel's gradient. With the
      // wall's on and the panel's off, opening the dialog turns the panel's on; the stored false
      // lets Cancel turn it off again.
      StoreSettings();
      Look.ReflectWallColor();
      // As the box's handler would: the panel and legend follow the wall.
      cbUseGradient->SetValue(chart->BackWall.WallGradient.Visible);
      UseGradientClick();
      Look.ReflectMargins();
      Look.ReflectShowTitle();
      Look.ReflectTitleText();
   }

   void TFFTPropertiesDialog::StoreSettings()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      FStoredSettings.ShowGraphTitle = chart->Title.Visible;
      FStoredSettings.GraphTitle = chart->Title.Text;
      FStoredSettings.BackWallColor = chart->BackWall.Color;
      FStoredSettings.UseGradient = chart->BackWall.WallGradient.Visible;
      // A separate copy, so later edits to the wall's gradient do not reach it. Its presence also
      // tells RestoreSettings that there is something to restore.
      FStoredSettings.Gradient = std::make_unique<Chart::Gradient>();
      FStoredSettings.Gradient->Assign(chart->BackWall.WallGradient);
      // Margins go by index, 0 left, 1 top, 2 right and 3 bottom, and are kept as whole numbers;
      // lround takes halves away from zero, so 12.5 is stored as 13.
      FStoredSettings.TopMargin = static_cast<int>(std::lround(chart->Margin(1)));
      FStoredSettings.LeftMargin = static_cast<int>(std::lround(chart->Margin(0)));
      FStoredSettings.RightMargin = static_cast<int>(std::lround(chart->Margin(2)));
      FStoredSettings.BottomMargin = static_cast<int>(std::lround(chart->Margin(3)));
      FStoredSettings.PanelGradient = chart->PanelGradient.Visible;
   }

   void TFFTPropertiesDialog::RestoreSettings()
   {
      Chart::Chart *const chart = TheChart();
      // A null gradient means StoreSettings has not run with a chart, and the default values must
      // not be written over a real one.
      if(chart == nullptr || FStoredSettings.Gradient == nullptr)
         return;
      // Groups the whole restoration into one update of the chart.
      Chart::Chart::UpdateScope const once(*chart);
      chart->Title.Visible = FStoredSettings.ShowGraphTitle;
      chart->Title.Text = FStoredSettings.GraphTitle;
      chart->BackWall.Color = FStoredSettings.BackWallColor;
      chart->BackWall.WallGradient.Assign(*FStoredSettings.Gradient);
      chart->BackWall.WallGradient.Visible = FStoredSettings.UseGradient;
      chart->ChartLegend.LegendGradient.Visible = FStoredSettings.UseGradient;
      chart->PanelGradient.Visible = FStoredSettings.PanelGradient;
      // The same index order as in StoreSettings; the two lists have to be changed together.
      chart->SetMargin(1, FStoredSettings.TopMargin);
      chart->SetMargin(0, FStoredSettings.LeftMargin);
      chart->SetMargin(2, FStoredSettings.RightMargin);
      chart->SetMargin(3, FStoredSettings.BottomMargin);
   }
}
