#ifndef PLOTWELL_WIDGETS_WX_CHARTLOOKGROUPS_H
#define PLOTWELL_WIDGETS_WX_CHARTLOOKGROUPS_H

#include "plotwell/graphs/chart/Colors.h"

#include <wx/panel.h>

#include <array>
#include <functional>
#include <optional>

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

namespace Plotwell
{
   namespace Chart
   {
      class Chart;
      class Font;
   }
   class TQelNumberEdit;
   class TQelUpDown;

   // A sunken patch that shows one colour.
   class TColorSwatch: public wxPanel
   {
   public:
      TColorSwatch(wxWindow *parent, Chart::TColor color, wxString const &name);
      Chart::TColor Color() const noexcept { return FColor; }
      void SetColor(Chart::TColor color);

   private:
      Chart::TColor FColor;
   };

   class iBaseGraphModel;

   // The chart of the model's window; none without a model, window or chart.
   Chart::Chart *ModelChart(iBaseGraphModel *model);

   // The window of the controller's current graph model, which the graph
   // dialogs stand over; none without one.
   wxWindow *CurrentGraphWindow();

   // The colour dialog started from a colour; the colour chosen, none on Cancel.
   std::optional<Chart::TColor> PickChartColor(wxWindow *parent, Chart::TColor start);
   // The colour dialog from the swatch's colour; what it chose shows on
   // the swatch and goes to put. Cancelled: nothing changes.
   void PickSwatchColor(wxWindow *parent, TColorSwatch &swatch, std::function<void(Chart::TColor)> const &put);
   // The font dialog started from a chart font; on OK the font takes the choice.
   bool PickChartFont(wxWindow *parent, Chart::Font &font);

   // The graph dialogs' background: the active style's tool-bar gradient,
   // top to bottom.
   void PaintToolBarGradient(wxWindow &window);

   // Sets a box as a handler would see the user set it: when the state
   // changes, the handler runs (VCL's check boxes click when set).
   void SetCheckedFiring(wxCheckBox *box, bool value, std::function<void()> const &handler);

   // The chart's title, back-wall colour and margins as the graphing options
   // dialogs edit them: each control writes into the chart at once. The
   // dialog places the three groups and adds its own gradient controls to
   // the back-wall group (WallParent). GUI thread only.
   class TChartLookGroups
   {
   public:
      // Names and captions that differ from one dialog to the next.
      struct TNames
      {
         wxString WallGroup = "Chart Colors";
         wxString WallLabel = "Back Wall Color:";   // empty: none
         bool BoldBrowseButton = true;
         wxString GradientButton = "GradientButton";
         wxString GradientCaption = "Edit Gradient ...";
         wxString TitleFontButton = "Button1";
      };

      TChartLookGroups(wxWindow *parent, TNames const &names);

      // The chart edited; none leaves every control without effect.
      void SetChart(Chart::Chart *chart) noexcept { FChart = chart; }
      Chart::Chart *GetChart() const noexcept { return FChart; }

      // Without firing a handler.
      void ReflectTitleText();
      void ReflectShowTitle();
      void ReflectWallColor();
      // The up-downs take the margins; their edits follow and write the
      // same margins back.
      void ReflectMargins();

      // After a colour chosen for the back wall has switched its gradient
      // off, and after the gradient editor closed, whatever its result: the
      // dialog shows the gradient's state in its own controls.
      std::function<void()> AfterWallColor;
      std::function<void()> AfterWallGradient;

      wxStaticBoxSizer *TitleGroup = nullptr;
      wxStaticBoxSizer *WallGroup = nullptr;
      wxStaticBoxSizer *MarginGroup = nullptr;
      wxWindow *WallParent() const;

      wxTextCtrl *GraphTitleEdit = nullptr;
      wxCheckBox *cbShowGraphTitle = nullptr;
      wxButton *TitleFontButton = nullptr;
      wxStaticText *WallLabel = nullptr;
      TColorSwatch *stWallColor = nullptr;
      wxButton *WallBrowseButton = nullptr;
      wxButton *WallGradientButton = nullptr;
      // Left, top, right, bottom: the chart's margin indices.
      std::array<TQelNumberEdit *, 4> MarginEdits{};
      std::array<TQelUpDown *, 4> MarginUpDowns{};

      static constexpr int MaxMargin = 50;

   private:
      void BuildTitles(wxWindow *parent, TNames const &names);
      void BuildWall(wxWindow *parent, TNames const &names);
      void BuildMargins(wxWindow *parent);

      Chart::Chart *FChart = nullptr;
   };
}

#endif
