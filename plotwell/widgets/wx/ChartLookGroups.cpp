/*
 * Builds the title, back-wall and margin groups of the graphing options dialogs, along with the
 * colour, font, gradient and check-box helpers around them. Data runs two ways: a control's
 * handler writes straight into the chart held in FChart, and the Reflect methods copy the chart
 * back into the controls. FChart starts null, and the handlers and Reflect methods do nothing
 * until SetChart supplies a chart. After SetChart the caller has to run the Reflect methods
 * itself, since SetChart only stores the pointer. The wall handlers also call optional hooks, so
 * that the dialog can update controls of its own.
 */
#include "plotwell/widgets/wx/ChartLookGroups.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/SystemColours.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/widgets/wx/GradientEditor.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/QelUpDown.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/gbsizer.h>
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
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }
   }

   TColorSwatch::TColorSwatch(wxWindow *parent, Chart::TColor color, wxString const &name)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN, name), FColor(color)
   {
      // The patch scales with the font: a character height of 16 gives a side of 22 and a minimum
      // size of 44 by 22.
      int const side = GetCharHeight() + 6;
      SetMinSize(wxSize(2 * side, side));
      SetBackgroundColour(Chart::WxColour(Chart::ColorToRGB(color)));
   }

   void TColorSwatch::SetColor(Chart::TColor color)
   {
      FColor = color;
      SetBackgroundColour(Chart::WxColour(Chart::ColorToRGB(color)));
      // Setting the background colour does not by itself promise a repaint, so the old colour
      // could stay on screen without this.
      Refresh();
   }

   Chart::Chart *ModelChart(iBaseGraphModel *model)
   {
      iGraphForm *const form = model != nullptr ? model->GetGraphForm() : nullptr;
      return form != nullptr ? form->GetChart() : nullptr;
   }

   wxWindow *CurrentGraphWindow()
   {
      // Each link from controller to window may be absent, so each is tested before the next is
      // followed.
      iViewController *const controller = ViewControl();
      if(controller == nullptr)
         return nullptr;
      iBaseGraphModel *const model = controller->GetGraphModel();
      iGraphForm *const form = model != nullptr ? model->GetGraphForm() : nullptr;
      return form != nullptr ? form->GetWHandle() : nullptr;
   }

   std::optional<Chart::TColor> PickChartColor(wxWindow *parent, Chart::TColor start)
   {
      std::optional<wxColour> const picked =
         Chart::DialogRunner::PickColour(parent, Chart::WxColour(Chart::ColorToRGB(start)));
      if(!picked)
         return std::nullopt;
      // The result is built from red, green and blue alone; an alpha value in the picked colour is
      // dropped.
      return Chart::RGBColor(picked->Red(), picked->Green(), picked->Blue());
   }

   void PickSwatchColor(wxWindow *parent, TColorSwatch &swatch, std::function<void(Chart::TColor)> const &put)
   {
      if(std::optional<Chart::TColor> const picked = PickChartColor(parent, swatch.Color()))
      {
         // The swatch changes before put runs, so a put that reads the swatch finds the new
         // colour.
         swatch.SetColor(*picked);
         put(*picked);
      }
   }

   bool PickChartFont(wxWindow *parent, Chart::Font &font)
   {
      // The dialog works on a copy. The chart's font is written only after the result has been
      // checked, so Cancel or an unusable font leaves it as it was.
      Chart::FontSpec const spec{font.Name, font.Size, font.Color, font.Bold, font.Italic};
      std::optional<wxFont> const picked = Chart::DialogRunner::PickFont(parent, Chart::WxFont(spec));
      if(!picked || !picked->IsOk())
         return false;
      font.Name = picked->GetFaceName().utf8_string();
      font.Size = picked->GetPointSize();
      // wxWidgets weights are numeric with bold at 700, so an extra-bold 800 counts as bold and a
      // semi-bold 600 does not. A wxFont carries no colour, so font.Color keeps its value.
      font.Bold = picked->GetWeight() >= wxFONTWEIGHT_BOLD;
      // Slanted faces count as italic too, because the chart font has a single flag for both.
      font.Italic = picked->GetStyle() != wxFONTSTYLE_NORMAL;
      return true;
   }

   void PaintToolBarGradient(wxWindow &window)
   {
      // A wxPaintDC may only be made while a paint event is being handled, so call this from the
      // window's wxEVT_PAINT handler.
      wxPaintDC dc(&window);
      Chart::ActiveStyleColours const style = Chart::ActiveStyle();
      dc.GradientFillLinear(window.GetClientRect(), Chart::WxColour(style.ToolBarGradientBase),
         Chart::WxColour(style.ToolBarGradientEnd), wxSOUTH);
   }

   void SetCheckedFiring(wxCheckBox *box, bool value, std::function<void()> const &handler)
   {
      if(box->GetValue() == value)
         return;
      // wxCheckBox::SetValue sends no wxEVT_CHECKBOX, which is why the handler is called by hand.
      // It runs after the change and so reads the new state.
      box->SetValue(value);
      if(handler)
         handler();
   }

   TChartLookGroups::TChartLookGroups(wxWindow *parent, TNames const &names)
   {
      // Creation order gives the default tab order: titles, then wall, then margins. The handlers
      // bound here capture this, so the object must stay at its address for as long as the
      // controls can send events.
      BuildTitles(parent, names);
      BuildWall(parent, names);
      BuildMargins(parent);
   }

   wxWindow *TChartLookGroups::WallParent() const
   {
      // Valid once BuildWall has run. Controls added to a static box sizer belong under its box,
      // not under the dialog.
      return WallGroup->GetStaticBox();
   }

   void TChartLookGroups::BuildTitles(wxWindow *parent, TNames const &names)
   {
      TitleGroup = new wxStaticBoxSizer(wxVERTICAL, parent, "Titles");
      wxWindow *const box = TitleGroup->GetStaticBox();
      box->SetName("GroupBox3");
      GraphTitleEdit = new wxTextCtrl(box, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "GraphTitleEdit");
      // The sample text only sets a minimum width; -1 leaves the height to the control.
      GraphTitleEdit->SetMinSize(wxSize(GraphTitleEdit->GetSizeFromTextSize(GraphTitleEdit->GetTextExtent("Graph title of some length")).GetWidth(), -1));
      cbShowGraphTitle = new wxCheckBox(box, wxID_ANY, "Show Graph Title", wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "cbShowGraphTitle");
      TitleFontButton = new wxButton(box, wxID_ANY, "Font...", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         names.TitleFontButton);
      TitleGroup->Add(GraphTitleEdit, 0, wxEXPAND | wxALL, 4);
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      row->Add(cbShowGraphTitle, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
      row->Add(TitleFontButton, 0);
      TitleGroup->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);

      cbShowGraphTitle->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) {
         if(FChart != nullptr)
            FChart->Title.Visible = cbShowGraphTitle->GetValue();
      });
      // wxEVT_TEXT comes from typing and from SetValue, but not from ChangeValue. Code that fills
      // this edit without meaning to show the title must use ChangeValue, as ReflectTitleText
      // does.
      GraphTitleEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent &) {
         if(FChart == nullptr)
            return;
         // Typing a title means showing it.
         cbShowGraphTitle->SetValue(true);
         // Ticking the box in code sends no event, so its handler does not run and the chart's
         // flag has to be set here as well.
         FChart->Title.Visible = true;
         FChart->Title.Text = GraphTitleEdit->GetValue().utf8_string();
      });
      // The font is edited in place, so the result of PickChartFont needs no handling: on Cancel
      // nothing was written.
      TitleFontButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
         if(FChart != nullptr)
            PickChartFont(wxGetTopLevelParent(TitleFontButton), FChart->Title.TitleFont);
      });
   }

   void TChartLookGroups::BuildWall(wxWindow *parent, TNames const &names)
   {
      WallGroup = new wxStaticBoxSizer(wxVERTICAL, parent, names.WallGroup);
      wxWindow *const box = WallGroup->GetStaticBox();
      box->SetName("GroupBox1");
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      // With an empty caption WallLabel stays null, so users of that member must test it.
      if(!names.WallLabel.empty())
      {
         WallLabel = new wxStaticText(box, wxID_ANY, names.WallLabel, wxDefaultPosition, wxDefaultSize, 0, "Label11");
         row->Add(WallLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
      }
      stWallColor = new TColorSwatch(box, Chart::clWhite, "stWallColor");
      WallBrowseButton = new wxButton(box, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
         wxDefaultValidator, "WallBrowseButton");
      if(names.BoldBrowseButton)
         WallBrowseButton->SetFont(WallBrowseButton->GetFont().Bold());
      row->Add(stWallColor, 1, wxEXPAND | wxRIGHT, 4);
      row->Add(WallBrowseButton, 0);
      WallGroup->Add(row, 0, wxEXPAND | wxALL, 4);
      WallGradientButton = new wxButton(box, wxID_ANY, names.GradientCaption, wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, names.GradientButton);
      WallGroup->Add(WallGradientButton, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);

      WallBrowseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
         if(FChart == nullptr)
            return;
         // The dialog starts from the swatch's colour, not the chart's, so ReflectWallColor should
         // have run since the chart was set.
         std::optional<Chart::TColor> const picked = PickChartColor(wxGetTopLevelParent(WallBrowseButton), stWallColor->Color());
         if(!picked)
            return;
         FChart->BackWall.Color = *picked;
         // The gradient goes off before the hook runs, so a hook that copies Visible into the
         // dialog's controls finds it false.
         FChart->BackWall.WallGradient.Visible = false;
         // The hooks are optional, and calling an empty std::function would throw.
         if(AfterWallColor)
            AfterWallColor();
         // While AfterWallColor runs, the swatch still holds the old colour unless the hook itself
         // calls ReflectWallColor.
         stWallColor->SetColor(*picked);
      });
      WallGradientButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
         if(FChart == nullptr)
            return;
         EditTeeGradient(wxGetTopLevelParent(WallGradientButton), FChart->BackWall.WallGradient);
         if(AfterWallGradient)
            AfterWallGradient();
      });
   }

   void TChartLookGroups::BuildMargins(wxWindow *parent)
   {
      MarginGroup = new wxStaticBoxSizer(wxVERTICAL, parent, "Margins (%)");
      wxWindow *const box = MarginGroup->GetStaticBox();
      box->SetName("GroupBox2");
      // The index into these tables is also the side passed to the chart's Margin and SetMargin,
      // so the order left, top, right, bottom must be kept in all four.
      static char const *const edits[] = {"LeftMarginNumberEdit", "TopMarginNumberEdit", "RightMarginNumberEdit",
         "BottomMarginNumberEdit"};
      static char const *const updowns[] = {"LeftMarginUpDown", "TopMarginUpDown", "RightMarginUpDown",
         "BottomMarginUpDown"};
      // Each side's edit stands on its side of the group.
      static int const row_of[] = {1, 0, 1, 2};
      // Read together with row_of this makes a cross: side 0 (left) lands at row 1, column 0, and
      // side 3 (bottom) at row 2, column 1.
      static int const column_of[] = {0, 1, 2, 1};
      auto *grid = new wxGridBagSizer(4, 4);
      for(int side = 0; side < 4; ++side)
      {
         auto *edit = new TQelNumberEdit(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, edits[side]);
         edit->setAllowFloat(false);
         // Edit and up-down share the limit of 50, so two opposite margins add up to 100 percent
         // at most.
         edit->setMaxValue(MaxMargin);
         edit->setBeepOnError(true);
         edit->setText("0");
         edit->SetMinSize(wxSize(edit->GetSizeFromTextSize(edit->GetTextExtent("000")).GetWidth(), -1));
         auto *updown = new TQelUpDown(box, wxID_ANY);
         updown->SetName(updowns[side]);
         updown->SetMin(0);
         updown->SetMax(MaxMargin);
         updown->SetWrap(false);
         updown->SetAssociate(edit);
         updown->SetPosition(std::int16_t{0});
         MarginEdits[static_cast<std::size_t>(side)] = edit;
         MarginUpDowns[static_cast<std::size_t>(side)] = updown;
         auto *pair = new wxBoxSizer(wxHORIZONTAL);
         pair->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
         pair->Add(updown, 0, wxEXPAND);
         grid->Add(pair, wxGBPosition(row_of[side], column_of[side]), wxDefaultSpan, wxALIGN_CENTER);
         // Bound after the up-down wrote its first position.
         edit->OnChange = [this, side, edit](wxObject *) {
            // The handler outlives the loop, so side and edit are captured by value; a reference
            // would dangle once the loop ends.
            if(FChart != nullptr)
               FChart->SetMargin(side, std::round(edit->Value()));
         };
      }
      MarginGroup->Add(grid, 0, wxALIGN_CENTER | wxALL, 4);
   }

   void TChartLookGroups::ReflectTitleText()
   {
      // ChangeValue sends no wxEVT_TEXT. With SetValue the edit's handler would run and switch a
      // hidden title on.
      if(FChart != nullptr)
         GraphTitleEdit->ChangeValue(Wx(FChart->Title.Text));
   }

   void TChartLookGroups::ReflectShowTitle()
   {
      if(FChart != nullptr)
         cbShowGraphTitle->SetValue(FChart->Title.Visible);
   }

   void TChartLookGroups::ReflectWallColor()
   {
      if(FChart != nullptr)
         stWallColor->SetColor(FChart->BackWall.Color);
   }

   void TChartLookGroups::ReflectMargins()
   {
      if(FChart == nullptr)
         return;
      for(int side = 0; side < 4; ++side)
      {
         // Rounding comes first, then the limits: 12.6 shows as 13, 62.4 as 50 and -3 as 0. The
         // result therefore fits the 16-bit position.
         double const margin = std::clamp(std::round(FChart->Margin(side)), 0.0, double(MaxMargin));
         MarginUpDowns[static_cast<std::size_t>(side)]->SetPosition(static_cast<std::int16_t>(margin));
      }
   }
}
