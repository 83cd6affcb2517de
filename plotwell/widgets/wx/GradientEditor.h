#ifndef PLOTWELL_WIDGETS_WX_GRADIENTEDITOR_H
#define PLOTWELL_WIDGETS_WX_GRADIENTEDITOR_H

#include "plotwell/graphs/chart/Gradient.h"
#include "plotwell/graphs/chart/wx/ChartWindow.h"
#include "plotwell/runtime/wx/QelForm.h"
#include "plotwell/widgets/GradientEditorModel.h"

#include <wx/button.h>
#include <wx/dialog.h>

#include <array>
#include <functional>

class wxCheckBox;
class wxChoice;
class wxListBox;
class wxNotebook;
class wxPanel;
class wxScrollBar;
class wxSlider;
class wxSpinCtrl;
class wxStaticText;

namespace Plotwell
{
   // Paints its own gradient and nothing else.
   class TPreviewGradient: public Chart::ChartWindow
   {
   public:
      TPreviewGradient(wxWindow *parent, wxWindowID id = wxID_ANY);
      Chart::Gradient &Gradient() noexcept { return GetChart().PanelGradient; }
   };

   // A button that opens a colour dialog for one colour of a gradient and
   // shows that colour on its face.
   class TGradientColourButton: public wxButton
   {
   public:
      TGradientColourButton(wxWindow *parent, wxString const &caption, wxString const &name);
      // The colour shown; clNone shows an empty face.
      void SetColour(Chart::TColor colour);
      Chart::TColor Colour() const noexcept { return colour; }
      // Called with the colour the user picked.
      std::function<void(Chart::TColor)> OnPicked;

   private:
      void paint_face();
      Chart::TColor colour = Chart::clNone;
   };

   class TGradientEditor;

   // A button linked to a gradient: it shows the gradient on its face and a
   // click edits it in the gradient editor. OnClick follows an OK.
   class TButtonGradient: public wxButton
   {
   public:
      TButtonGradient(wxWindow *parent, wxWindowID id, wxString const &caption);

      void LinkGradient(Chart::Gradient *g);
      Chart::Gradient *GetGradient() const noexcept { return gradient; }
      bool OnlyStart = false;
      // The editor while it is open, else null.
      TGradientEditor *Editor() const noexcept { return editor; }
      std::function<void(TButtonGradient &)> OnClick;

      // Runs what a click runs.
      void Click();
      // The symbol again, from the gradient.
      void Repaint();
      // A disabled button shows no symbol.
      bool Enable(bool enable = true) override;

   private:
      Chart::Gradient *gradient = nullptr;
      TGradientEditor *editor = nullptr;
      Chart::ChangeSignal::Connection changes;
   };

   // The dialog that edits a gradient in place: presets, colours, balance,
   // radial offsets, angle and direction. Cancel gives a modified gradient
   // its backup back.
   class TGradientEditor: public TQelForm<wxDialog>
   {
   public:
      TGradientEditor(wxWindow *owner, Chart::Gradient &gradient, bool onlyStart, bool hideVisible);
      ~TGradientEditor() override;

      int ShowModal() override;

      Chart::Gradient &TheGradient() noexcept { return model.TheGradient(); }
      Chart::Gradient const &Backup() const noexcept { return model.Backup(); }
      bool IModified() const noexcept { return model.Modified(); }
      bool IOnlyStart() const noexcept { return model.OnlyStart(); }
      bool SettingProps = false;
      TGradientEditorModel &Model() noexcept { return model; }

      TPreviewGradient *Preview = nullptr;
      wxNotebook *PageControl = nullptr;
      wxListBox *Gallery = nullptr;
      TGradientColourButton *BStart = nullptr;
      TGradientColourButton *BEnd = nullptr;
      TGradientColourButton *BMid = nullptr;
      wxCheckBox *CBMid = nullptr;
      wxButton *BSwap = nullptr;
      wxSlider *SBBalance = nullptr;
      wxStaticText *LabelBalance = nullptr;
      wxSlider *TrackBar1 = nullptr;
      wxSlider *TrackBar2 = nullptr;
      wxStaticText *LRadialX = nullptr;
      wxStaticText *LRadialY = nullptr;
      wxStaticText *LabelHoriz = nullptr;
      wxStaticText *LabelVert = nullptr;
      wxSpinCtrl *EAngle = nullptr;
      std::array<Chart::ChartWindow *, Chart::GradientDirectionCount> Directions{};
      wxPanel *TabSubGradient = nullptr;
      wxCheckBox *CBVisible = nullptr;
      wxChoice *CBDirection = nullptr;
      wxButton *BOk = nullptr;
      wxButton *BCancel = nullptr;

      // The direction chart that is selected, -1 for none.
      int SelectedDirection() const noexcept { return selected_direction; }
      // The user's picks, as a click or a selection makes them.
      void PickPreset(int galleryIndex);
      void PickDirection(int index);

   private:
      void build(bool hideVisible);
      wxPanel *build_default_page();
      wxPanel *build_colors_page();
      wxPanel *build_options_page();
      wxPanel *build_directions_page();
      wxPanel *build_sub_gradient_page();
      void fill_from_gradient();
      void visibility_checks();
      void direction_checks();
      void update_preview();
      void select_direction_chart(int index);
      void show_balance();

      TGradientEditorModel model;
      int selected_direction = -1;
   };

   // The editor for g, not yet shown; owner may be null.
   TGradientEditor *CreateGradientEditor(wxWindow *owner, Chart::Gradient &gradient, bool onlyStart, bool hideVisible);
   // Edits g modally; true when closed with OK. Cancel restores it.
   bool EditTeeGradient(wxWindow *owner, Chart::Gradient &gradient, bool onlyStart = false, bool hideVisible = false);
}

#endif
