/*
 * Builds a small modal dialog whose controls write to the chart as they are used. The control
 * groups in Look handle wall colour, margins and title, and call back here after a wall change so
 * that the gradient box can follow the chart. SetGraphModel connects a model and fills the
 * controls; later handlers ask that model for its chart each time and change nothing when there is
 * none.
 */
#include "plotwell/widgets/wx/GraphPropertiesDialog.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/wx/QelHelp.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

namespace Plotwell
{
   TGraphPropertiesDialog::TGraphPropertiesDialog(wxWindow *)
      : TQelForm<wxDialog>(nullptr, wxID_ANY, "Graphing Options", wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE, "GraphPropertiesDialog"),
        Look(this, TChartLookGroups::TNames{})
   {
      // These point at controls Look has already made, so Look has to be built first, in the
      // initialiser list.
      stWallColor = Look.stWallColor;
      WallBrowseButton = Look.WallBrowseButton;
      GradientButton = Look.WallGradientButton;
      GraphTitleEdit = Look.GraphTitleEdit;
      cbShowGraphTitle = Look.cbShowGraphTitle;
      Button1 = Look.TitleFontButton;
      // The box becomes a child of the wall group's own parent window, so that it can join that
      // group's sizer.
      cbUseGradient = new wxCheckBox(Look.WallParent(), wxID_ANY, "Use Gradient", wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "cbUseGradient");
      Look.WallGroup->Add(cbUseGradient, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);

      OK_Button = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "OK_Button");
      Help_Button = new wxButton(this, wxID_HELP, "Help", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "Help_Button");
      SetHelpContext(Help_Button, HelpContextNumber);
      SetHelpContext(this, HelpContextNumber);

      auto *left = new wxBoxSizer(wxVERTICAL);
      left->Add(Look.WallGroup, 0, wxEXPAND | wxBOTTOM, 6);
      left->Add(Look.TitleGroup, 0, wxEXPAND);
      auto *groups = new wxBoxSizer(wxHORIZONTAL);
      groups->Add(left, 1, wxEXPAND | wxRIGHT, 8);
      groups->Add(Look.MarginGroup, 0, wxEXPAND);
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->AddStretchSpacer();
      buttons->Add(OK_Button, 0, wxRIGHT, 6);
      buttons->Add(Help_Button);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(groups, 1, wxEXPAND | wxALL, 8);
      all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
      SetSizer(all);
      // The form's own size, or more where this desktop's controls need it.
      wxSize const best = all->GetMinSize();
      // Each dimension is decided alone: a best size of 420 by 200 gives 420 by 214.
      SetClientSize(wxSize(std::max(DesignWidth, best.GetWidth()), std::max(DesignHeight, best.GetHeight())));
      SetMinClientSize(best);
      Centre();

      // The callbacks write to cbUseGradient, so they are set only once it exists.
      Look.AfterWallColor = [this] { UseGradientFromWall(); };
      Look.AfterWallGradient = [this] {
         UseGradientFromWall();
         // The panel and legend follow the box; the wall keeps the editor's state.
         if(Chart::Chart *const chart = TheChart())
         {
            chart->PanelGradient.Visible = cbUseGradient->GetValue();
            chart->ChartLegend.LegendGradient.Visible = cbUseGradient->GetValue();
         }
      };
      // SetValue on a check box sends no event, so bringing the box in line from code does not run
      // this handler.
      cbUseGradient->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { ShowGradients(cbUseGradient->GetValue()); });
      OK_Button->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_OK); });
      Help_Button->Bind(wxEVT_BUTTON, [](wxCommandEvent &) { HelpShowContext(HelpContextNumber); });
   }

   Chart::Chart *TGraphPropertiesDialog::TheChart() const
   {
      return ModelChart(FGraphModel);
   }

   // Look gets the chart before ReflectSettings calls on it to fill its controls. With a null
   // model the controls are not refreshed and keep what they last showed.
   void TGraphPropertiesDialog::SetGraphModel(iBaseGraphModel *model)
   {
      FGraphModel = model;
      Look.SetChart(TheChart());
      if(FGraphModel != nullptr)
         ReflectSettings();
   }

   // Reads the wall's gradient alone, so the box shows the wall's state even where the panel or
   // legend differs.
   void TGraphPropertiesDialog::UseGradientFromWall()
   {
      if(Chart::Chart *const chart = TheChart())
         cbUseGradient->SetValue(chart->BackWall.WallGradient.Visible);
   }

   void TGraphPropertiesDialog::ShowGradients(bool visible)
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      // Lives to the end of the method, so all three writes fall inside one update.
      Chart::Chart::UpdateScope once(*chart);
      chart->BackWall.WallGradient.Visible = visible;
      chart->PanelGradient.Visible = visible;
      chart->ChartLegend.LegendGradient.Visible = visible;
   }

   void TGraphPropertiesDialog::ReflectSettings()
   {
      Look.ReflectWallColor();
      UseGradientFromWall();
      Look.ReflectMargins();
      Look.ReflectShowTitle();
      Look.ReflectTitleText();
   }
}
