/*
 * Builds and runs the modal options form of a line graph. Controls write to the chart or the model
 * as they are used, and Cancel puts back a snapshot. SetGraphModel has to come before ShowModal,
 * because the snapshot is taken from the model and its chart as the modal run starts.
 * ReflectSettings carries state the other way, into the controls, and handlers whose choice
 * affects other controls call it again. Changes of axis type are tracked by a flag, so Cancel
 * resets them only when they were made through this form.
 */
#include "plotwell/widgets/wx/GraphPropertiesForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/GradientEditor.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace Plotwell
{
   namespace
   {
      // Sets only the entries in which this form differs; the rest keep the defaults of TNames.
      TChartLookGroups::TNames LineGraphNames()
      {
         TChartLookGroups::TNames names;
         names.WallGroup = "Chart Color ";
         names.WallLabel = "";
         names.BoldBrowseButton = false;
         names.GradientButton = "WallGradientButton";
         names.TitleFontButton = "GraphTitleBrowseButton";
         return names;
      }

      // The first button of a pair passes wxRB_GROUP to start a new group, and the second passes
      // nothing and so joins it. Choosing one then clears only its partner.
      wxRadioButton *Radio(wxWindow *parent, wxString const &caption, wxString const &name, long style = 0)
      {
         return new wxRadioButton(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style,
            wxDefaultValidator, name);
      }

      wxCheckBox *Box(wxWindow *parent, wxString const &caption, wxString const &name)
      {
         return new wxCheckBox(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
      }

      // A pair of radio buttons set from a state, sending nothing.
      void SetPair(wxRadioButton *off, wxRadioButton *on, bool state)
      {
         on->SetValue(state);
         off->SetValue(!state);
      }
   }

   // The current graph window, where there is one, becomes the parent in preference to owner.
   TGraphPropertiesForm::TGraphPropertiesForm(wxWindow *owner)
      : TQelForm<wxDialog>(CurrentGraphWindow() != nullptr ? CurrentGraphWindow() : owner, wxID_ANY,
           "Graphing Options", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSTAY_ON_TOP, "GraphPropertiesForm"),
        Look(this, LineGraphNames())
   {
      // Second pointers to controls that Look made while it was constructed, under the names this
      // form uses.
      stWallColor = Look.stWallColor;
      WallBrowseButton = Look.WallBrowseButton;
      WallGradientButton = Look.WallGradientButton;
      GraphTitleEdit = Look.GraphTitleEdit;
      cbShowGraphTitle = Look.cbShowGraphTitle;
      GraphTitleBrowseButton = Look.TitleFontButton;

      // Each Build method creates its controls and returns a sizer that is not yet placed. All
      // five have to run before the Bind calls below, which use the controls they create. The
      // order of creation also sets the order in which Tab visits them.
      wxSizer *const wall = BuildBackWall();
      wxSizer *const panel = BuildPanel();
      wxSizer *const legend = BuildLegend();
      wxSizer *const points = BuildPoints();
      wxSizer *const xaxis = BuildXAxis();

      OKButton = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "OKButton");
      // The style has no close box. Because this button carries wxID_CANCEL, Escape acts as a
      // click on it and so also restores the snapshot.
      CancelButton = new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "CancelButton");
      HelpButton = new wxButton(this, wxID_HELP, "Help", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "HelpButton");
      SetHelpContext(HelpButton, HelpContextNumber);
      SetHelpContext(this, HelpContextNumber);

      auto *left = new wxBoxSizer(wxVERTICAL);
      left->Add(wall, 0, wxEXPAND | wxBOTTOM, 6);
      left->Add(panel, 0, wxEXPAND | wxBOTTOM, 6);
      // Proportion 1 gives the margin group the spare height of the left column, so that both
      // columns end level.
      left->Add(Look.MarginGroup, 1, wxEXPAND);
      auto *right = new wxBoxSizer(wxVERTICAL);
      right->Add(Look.TitleGroup, 0, wxEXPAND | wxBOTTOM, 6);
      right->Add(legend, 0, wxEXPAND | wxBOTTOM, 6);
      right->Add(points, 0, wxEXPAND | wxBOTTOM, 6);
      right->Add(xaxis, 0, wxEXPAND);
      auto *columns = new wxBoxSizer(wxHORIZONTAL);
      columns->Add(left, 0, wxEXPAND | wxRIGHT, 8);
      columns->Add(right, 1, wxEXPAND);
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->AddStretchSpacer();
      buttons->Add(OKButton, 0, wxRIGHT, 6);
      buttons->Add(CancelButton, 0, wxRIGHT, 6);
      buttons->Add(HelpButton);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(columns, 1, wxEXPAND | wxALL, 8);
      all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
      SetSizerAndFit(all);
      SetMinClientSize(all->GetMinSize());
      Centre();

      Look.AfterWallColor = [this] { WallRadiosFromGradient(); };
      // The radios first take the state the gradient editor left on the wall, and the legend's
      // gradient then takes theirs, so wall and legend agree afterwards.
      Look.AfterWallGradient = [this] {
         WallRadiosFromGradient();
         Chart::Chart *const chart = TheChart();
         chart->BackWall.WallGradient.Visible = BWGradientRadioButton->GetValue();
         chart->ChartLegend.LegendGradient.Visible = BWGradientRadioButton->GetValue();
      };
      // Serves both buttons of the pair, since it reads the state of the Gradient button and not
      // the sender. The panel's pair writes the legend's gradient too, so the pair used last
      // decides it: wall on Gradient and then panel on Solid leaves the legend plain.
      auto wall_radio = [this](wxCommandEvent &) {
         if(Chart::Chart *const chart = TheChart())
         {
            chart->BackWall.WallGradient.Visible = BWGradientRadioButton->GetValue();
            chart->ChartLegend.LegendGradient.Visible = BWGradientRadioButton->GetValue();
         }
      };
      BWSolidRadioButton->Bind(wxEVT_RADIOBUTTON, wall_radio);
      BWGradientRadioButton->Bind(wxEVT_RADIOBUTTON, wall_radio);
      auto panel_radio = [this](wxCommandEvent &) {
         if(Chart::Chart *const chart = TheChart())
         {
            chart->PanelGradient.Visible = GradientRadioButton->GetValue();
            chart->ChartLegend.LegendGradient.Visible = GradientRadioButton->GetValue();
         }
      };
      SolidRadioButton->Bind(wxEVT_RADIOBUTTON, panel_radio);
      GradientRadioButton->Bind(wxEVT_RADIOBUTTON, panel_radio);
      ColorButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { PanelColorClick(); });
      GradientButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { PanelGradientClick(); });
      ShowLegendCheckBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { ShowLegendClick(); });
      LegendPositionComboBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) {
         Chart::Chart *const chart = TheChart();
         int const item = LegendPositionComboBox->GetSelection();
         // Item 0 is Right and item 1 is Top, in the order BuildLegend appends them. No selection
         // (-1) changes nothing.
         if(chart != nullptr && (item == 0 || item == 1))
            chart->ChartLegend.Alignment = item == 0 ? Chart::LegendAlignment::Right : Chart::LegendAlignment::Top;
      });
      DrawAllPointsCheckbox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) {
         if(FGraphModel == nullptr)
            return;
         FGraphModel->SetDrawAllPoints(DrawAllPointsCheckbox->GetValue());
         // Reads the value back from the model, so the box ends up showing what the model holds.
         ReflectSettings();
      });
      IgnoreNullsCheckBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) {
         // The box means the opposite of the model's setting: checked asks for a gap at such
         // values, so they must not be ignored.
         if(FGraphModel != nullptr)
            FGraphModel->SetIgnoreNulls(!IgnoreNullsCheckBox->GetValue());
      });
      PlottingOptionsRadioGroup->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent &) { PlottingOptionsClick(); });
      UseRecordAxisCheckBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { UseRecordAxisClick(); });
      OKButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_OK); });
      CancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
         // Restoring comes before EndModal, so the chart and model are back in their old state by
         // the time ShowModal returns to its caller.
         RestoreCachedSettings();
         EndModal(wxID_CANCEL);
      });
      HelpButton->Bind(wxEVT_BUTTON, [](wxCommandEvent &) { HelpShowContext(HelpContextNumber); });
      Bind(wxEVT_PAINT, [this](wxPaintEvent &) { PaintToolBarGradient(*this); });
   }

   wxSizer *TGraphPropertiesForm::BuildBackWall()
   {
      // Look made this box, so the radios are added to its existing group and no new sizer is
      // created.
      wxWindow *const box = Look.WallParent();
      BWSolidRadioButton = Radio(box, "Solid", "BWSolidRadioButton", wxRB_GROUP);
      BWGradientRadioButton = Radio(box, "Gradient", "BWGradientRadioButton");
      // A starting state only; ReflectSettings replaces it once a model with a chart is set.
      BWSolidRadioButton->SetValue(true);
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      row->Add(BWSolidRadioButton, 0, wxRIGHT, 12);
      row->Add(BWGradientRadioButton);
      Look.WallGroup->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
      return Look.WallGroup;
   }

   wxSizer *TGraphPropertiesForm::BuildPanel()
   {
      auto *group = new wxStaticBoxSizer(wxVERTICAL, this, "Chart Background Color ");
      wxWindow *const box = group->GetStaticBox();
      box->SetName("GroupBox4");
      ColorPanel = new TColorSwatch(box, Chart::clWhite, "ColorPanel");
      ColorButton = new wxButton(box, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
         wxDefaultValidator, "ColorButton");
      GradientButton = new wxButton(box, wxID_ANY, "Edit Gradient ...", wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "GradientButton");
      SolidRadioButton = Radio(box, "Solid", "SolidRadioButton", wxRB_GROUP);
      GradientRadioButton = Radio(box, "Gradient", "GradientRadioButton");
      SolidRadioButton->SetValue(true);
      auto *swatch = new wxBoxSizer(wxHORIZONTAL);
      swatch->Add(ColorPanel, 1, wxEXPAND | wxRIGHT, 4);
      swatch->Add(ColorButton);
      auto *radios = new wxBoxSizer(wxHORIZONTAL);
      radios->Add(SolidRadioButton, 0, wxRIGHT, 12);
      radios->Add(GradientRadioButton);
      group->Add(swatch, 0, wxEXPAND | wxALL, 4);
      group->Add(GradientButton, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
      group->Add(radios, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
      return group;
   }

   wxSizer *TGraphPropertiesForm::BuildLegend()
   {
      auto *group = new wxStaticBoxSizer(wxHORIZONTAL, this, "Legend");
      wxWindow *const box = group->GetStaticBox();
      box->SetName("GroupBox5");
      ShowLegendCheckBox = Box(box, "Show Legend", "ShowLegendCheckBox");
      LegendPositionComboBox = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
         wxDefaultValidator, "LegendPositionComboBox");
      // The positions carry meaning: the choice handler and ReflectSettings both treat 0 as Right
      // and 1 as Top, so a new entry needs changes in both.
      LegendPositionComboBox->Append("Right");
      LegendPositionComboBox->Append("Top");
      LegendPositionComboBox->SetSelection(0);
      group->Add(ShowLegendCheckBox, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
      group->Add(new wxStaticText(box, wxID_ANY, "Position:", wxDefaultPosition, wxDefaultSize, 0, "Label1"), 0,
         wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
      group->Add(LegendPositionComboBox, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, 4);
      return group;
   }

   wxSizer *TGraphPropertiesForm::BuildPoints()
   {
      auto *group = new wxStaticBoxSizer(wxVERTICAL, this, "Points");
      wxWindow *const box = group->GetStaticBox();
      box->SetName("GroupBox6");
      DrawAllPointsCheckbox = Box(box, "Draw All Points ", "DrawAllPointsCheckbox");
      // The plus-minus sign is not ASCII, so the caption goes through FromUTF8 and does not depend
      // on the locale's conversion.
      IgnoreNullsCheckBox = Box(box, wxString::FromUTF8("Represent \u00B1NAN, \u00B1INF with a discontinuity"),
         "IgnoreNullsCheckBox");
      // The order is fixed by the switches in ReflectSettings and PlottingOptionsClick, which use
      // 0, 1 and 2 for these three.
      wxString const options[] = {"Line Only", "Points and Line", "Points Only"};
      PlottingOptionsRadioGroup = new wxRadioBox(box, wxID_ANY, "Plotting Options", wxDefaultPosition, wxDefaultSize,
         3, options, 1, wxRA_SPECIFY_COLS, wxDefaultValidator, "PlottingOptionsRadioGroup");
      group->Add(DrawAllPointsCheckbox, 0, wxALL, 4);
      group->Add(IgnoreNullsCheckBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
      group->Add(PlottingOptionsRadioGroup, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
      return group;
   }

   wxSizer *TGraphPropertiesForm::BuildXAxis()
   {
      auto *group = new wxStaticBoxSizer(wxVERTICAL, this, "X Axis ");
      wxWindow *const box = group->GetStaticBox();
      box->SetName("GroupBox7");
      UseRecordAxisCheckBox = Box(box, "Use record number on X Axis", "UseRecordAxisCheckBox");
      group->Add(UseRecordAxisCheckBox, 0, wxALL, 4);
      return group;
   }

   // Asks the model on each call, so the form itself keeps no chart pointer that could go stale
   // when the graph is rebuilt.
   Chart::Chart *TGraphPropertiesForm::TheChart() const
   {
      return ModelChart(FGraphModel);
   }

   // The chart goes to Look first because ReflectSettings fills Look's controls as well. A null
   // model leaves the controls as they were.
   void TGraphPropertiesForm::SetGraphModel(iGraphModel *model)
   {
      FGraphModel = model;
      Look.SetChart(TheChart());
      if(FGraphModel != nullptr)
         ReflectSettings();
   }

   int TGraphPropertiesForm::ShowModal()
   {
      // Taken here and not in SetGraphModel, so Cancel returns to the state at the moment the form
      // opens.
      CacheSettings();
      return TQelForm<wxDialog>::ShowModal();
   }

   // Only shows the chart's state. Setting radio buttons from code sends no event, so nothing is
   // written back.
   void TGraphPropertiesForm::WallRadiosFromGradient()
   {
      if(Chart::Chart *const chart = TheChart())
         SetPair(BWSolidRadioButton, BWGradientRadioButton, chart->BackWall.WallGradient.Visible);
   }

   void TGraphPropertiesForm::PanelRadiosFromGradient()
   {
      if(Chart::Chart *const chart = TheChart())
         SetPair(SolidRadioButton, GradientRadioButton, chart->PanelGradient.Visible);
   }

   void TGraphPropertiesForm::ReflectSettings()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr || FGraphModel == nullptr)
         return;
      Look.ReflectTitleText();
      Look.ReflectWallColor();
      ColorPanel->SetColor(chart->Color);
      WallRadiosFromGradient();
      PanelRadiosFromGradient();
      // This box and the record axis box are handed their click handlers, unlike the plain
      // SetValue calls nearby. Filling them in can therefore write to the chart or the model, and
      // UseRecordAxisClick also sets FRecordAxisUsed.
      SetCheckedFiring(ShowLegendCheckBox, chart->ChartLegend.Visible, [this] { ShowLegendClick(); });
      if(iAxisModel *const axis = FGraphModel->GetAxis(0))
         SetCheckedFiring(UseRecordAxisCheckBox, axis->GetAxisType() == atRecordNumberAxis,
            [this] { UseRecordAxisClick(); });
      IgnoreNullsCheckBox->SetValue(!FGraphModel->GetIgnoreNulls());
      // The line option decides which boxes can be used. Drawing all points is a choice only for
      // Line Only, and the gap for NAN and INF needs a line, so Points Only disables both. Another
      // value leaves the selection and the enabled states alone.
      switch(FGraphModel->GetLineOption())
      {
      case soLineOnly:
         PlottingOptionsRadioGroup->SetSelection(0);
         DrawAllPointsCheckbox->Enable(true);
         IgnoreNullsCheckBox->Enable(true);
         break;
      case soPointAndLine:
         PlottingOptionsRadioGroup->SetSelection(1);
         DrawAllPointsCheckbox->Enable(false);
         IgnoreNullsCheckBox->Enable(true);
         break;
      case soPointOnly:
         PlottingOptionsRadioGroup->SetSelection(2);
         DrawAllPointsCheckbox->Enable(false);
         IgnoreNullsCheckBox->Enable(false);
         break;
      }
      // Set even while the box is disabled, so with points shown it reads as checked and greyed
      // once PlottingOptionsClick has turned the setting on.
      DrawAllPointsCheckbox->SetValue(FGraphModel->GetDrawAllPoints());
      Look.ReflectShowTitle();
      Look.ReflectMargins();
      // Other alignments have no entry in the list, and the selection then stays as it was.
      if(chart->ChartLegend.Alignment == Chart::LegendAlignment::Right)
         LegendPositionComboBox->SetSelection(0);
      else if(chart->ChartLegend.Alignment == Chart::LegendAlignment::Top)
         LegendPositionComboBox->SetSelection(1);
   }

   // Copies into FCachedSettings what RestoreCachedSettings later writes back. Both start with the
   // same test, so without a chart or model neither does anything. A setting added to the form
   // needs a line in each to be undone by Cancel.
   void TGraphPropertiesForm::CacheSettings()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr || FGraphModel == nullptr)
         return;
      CachedSettingsRecord &c = FCachedSettings;
      c.Color = chart->Color;
      c.UseGradient = chart->PanelGradient.Visible;
      c.BWColor = chart->BackWall.Color;
      c.BWUseGradient = chart->BackWall.WallGradient.Visible;
      c.ShowLegend = chart->ChartLegend.Visible;
      // The selection, its series and its axis can each be missing; the fields read from them then
      // keep the value they had.
      iViewSelection *const selected = FGraphModel->GetSelectedSelection();
      if(selected != nullptr && selected->GetSeries() != nullptr)
         c.ConnectPoints = selected->GetSeries()->DrawBetweenPoints;
      // Stored as the box shows it, the inverse of the model's flag. RestoreCachedSettings inverts
      // it again, so ignoring nulls is true in the model, false here and true once restored.
      c.ReplaceNAN = !FGraphModel->GetIgnoreNulls();
      c.LineOption = FGraphModel->GetLineOption();
      c.DrawAllPoints = FGraphModel->GetDrawAllPoints();
      // Rounds to the nearest whole number, with halves away from zero: 12.4 is kept as 12 and
      // 12.5 as 13.
      auto const margin = [chart](int side) { return static_cast<int>(std::lround(chart->Margin(side))); };
      c.MarginPositions = {margin(0), margin(1), margin(2), margin(3)};
      c.Alignment = chart->ChartLegend.Alignment;
      c.TitleText = chart->Title.Text;
      c.ShowGraphTitle = chart->Title.Visible;
      if(selected != nullptr && selected->GetAxisModel() != nullptr)
         c.UseRecordAxis = selected->GetAxisModel()->GetAxisType() == atRecordNumberAxis;
   }

   // Writes straight to the chart and the model and leaves the controls alone, since the Cancel
   // handler closes the form right after.
   void TGraphPropertiesForm::RestoreCachedSettings()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr || FGraphModel == nullptr)
         return;
      CachedSettingsRecord const &c = FCachedSettings;
      chart->BackWall.Color = c.BWColor;
      chart->BackWall.WallGradient.Visible = c.BWUseGradient;
      chart->Color = c.Color;
      chart->PanelGradient.Visible = c.UseGradient;
      chart->ChartLegend.Visible = c.ShowLegend;
      for(IntfPtr<iViewSelection> const &selection: FGraphModel->GetSelections())
      {
         TSelectionType const type = selection->GetSelectionType();
         // Only column and column segment selections that have a series are touched.
         if((type == stColumn || type == stColumnSegment) && selection->GetSeries() != nullptr)
            selection->GetSeries()->DrawBetweenPoints = c.ConnectPoints;
      }
      FGraphModel->SetIgnoreNulls(!c.ReplaceNAN);
      FGraphModel->SetLineOption(c.LineOption);
      FGraphModel->SetDrawAllPoints(c.DrawAllPoints);
      chart->SetMargins(c.MarginPositions.Left, c.MarginPositions.Top, c.MarginPositions.Right, c.MarginPositions.Bottom);
      chart->ChartLegend.Alignment = c.Alignment;
      chart->Title.Text = c.TitleText;
      chart->Title.Visible = c.ShowGraphTitle;
      TSelectionList &selections = FGraphModel->GetSelections();
      // The snapshot knows only whether the axis counted records, so the alternative is a date and
      // time axis. The flag keeps an axis that was never switched here from being changed to that
      // type, and spares the graph window a rebuild.
      if(!selections.empty() && selections.back()->GetAxisModel() != nullptr && FRecordAxisUsed)
      {
         if(c.UseRecordAxis)
            SetAxisTypes(atRecordNumberAxis, false);
         else
            SetAxisTypes(atDateTimeAxis, true);
      }
   }

   // Takes its value from the box and not from an event, so ReflectSettings can call it as well.
   void TGraphPropertiesForm::ShowLegendClick()
   {
      if(Chart::Chart *const chart = TheChart())
         chart->ChartLegend.Visible = ShowLegendCheckBox->GetValue();
   }

   void TGraphPropertiesForm::PanelColorClick()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      // An empty result means no colour was picked, and the chart stays untouched.
      std::optional<Chart::TColor> const picked = PickChartColor(this, ColorPanel->Color());
      if(!picked)
         return;
      chart->Color = *picked;
      // A flat colour and the gradient exclude each other in the radio pair, so picking a colour
      // turns the gradient off. The radios are set from the chart after that.
      chart->PanelGradient.Visible = false;
      PanelRadiosFromGradient();
      ColorPanel->SetColor(*picked);
   }

   void TGraphPropertiesForm::PanelGradientClick()
   {
      Chart::Chart *const chart = TheChart();
      if(chart == nullptr)
         return;
      // The gradient is passed from the chart itself, so there is no result to copy back. The
      // radios are then read from it, and through them the legend's gradient takes the same
      // visibility as the panel's.
      EditTeeGradient(this, chart->PanelGradient);
      PanelRadiosFromGradient();
      chart->PanelGradient.Visible = GradientRadioButton->GetValue();
      chart->ChartLegend.LegendGradient.Visible = GradientRadioButton->GetValue();
   }

   void TGraphPropertiesForm::PlottingOptionsClick()
   {
      if(FGraphModel == nullptr)
         return;
      switch(PlottingOptionsRadioGroup->GetSelection())
      {
      case 0:
         FGraphModel->SetLineOption(soLineOnly);
         break;
      case 1:
         FGraphModel->SetLineOption(soPointAndLine);
         // Both options with points switch on drawing all points, because ReflectSettings disables
         // that box for them and the user could not do it. Going from Line Only with the box clear
         // to Points Only gives a checked, greyed box. Going back to Line Only leaves the setting
         // on.
         FGraphModel->SetDrawAllPoints(true);
         break;
      case 2:
         FGraphModel->SetLineOption(soPointOnly);
         FGraphModel->SetDrawAllPoints(true);
         break;
      default:
         // With no known option selected, the method leaves before the flag is set or the controls
         // are refreshed.
         return;
      }
      FPlottingOptionsChanged = true;
      // Needed for the enabled states of the two boxes, which depend on the line option just set.
      ReflectSettings();
   }

   // Brings the model and all its axes to one type. FGraphModel must not be null; both callers
   // test it first.
   void TGraphPropertiesForm::SetAxisTypes(TViewAxisType type, bool timeScrolling)
   {
      FGraphModel->SetTimeScrolling(timeScrolling);
      if(FGraphModel->GetAxisType() != type)
         FGraphModel->SetAxisType(type);
      // The count and the axis are asked for afresh on each pass, since the notification below
      // makes the graph window rebuild while the loop is running.
      for(std::int32_t i = 0; i < FGraphModel->GetAxisCount(); ++i)
      {
         iAxisModel *const axis = FGraphModel->GetAxis(i);
         // Axes already of this type send no notification: with three axes, one of them already
         // right, subscribers are told twice. Calling again with the same type tells them nothing.
         if(axis == nullptr || axis->GetAxisType() == type)
            continue;
         // The type is set before the notification, so a subscriber that rebuilds at once reads
         // the new one.
         axis->SetAxisType(type);
         // The line graph window builds its graph anew.
         FGraphModel->NotifySubscribers(nullptr, ViewMessage::PlottingChanged, 0);
      }
   }

   void TGraphPropertiesForm::UseRecordAxisClick()
   {
      if(FGraphModel == nullptr)
         return;
      // Tells RestoreCachedSettings that the axis types may have changed. Nothing in the form
      // clears it again.
      FRecordAxisUsed = true;
      bool const record = UseRecordAxisCheckBox->GetValue();
      // Time scrolling is the opposite of the box: checked gives record numbers without it, clear
      // gives a date and time axis with it.
      SetAxisTypes(record ? atRecordNumberAxis : atDateTimeAxis, !record);
   }
}
