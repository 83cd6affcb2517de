/*
 * Edits a chart gradient in place through a modal dialog and supplies the buttons that show a
 * gradient or one of its colours. A handler writes the user's change to the model, which works on
 * the caller's own gradient, then reads the gradient back into the controls and the preview. The
 * dialog has to be built in full before it is filled, and ShowModal fills it again at each
 * showing. SettingProps marks the time when code, not the user, sets a control. OK just closes, as
 * the gradient already holds the changes, while Cancel has the model undo them first.
 */
#include "plotwell/widgets/wx/GradientEditor.h"

#include "plotwell/graphs/chart/ChartDrawer.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/widgets/GradientPresets.h"
#include "plotwell/widgets/wx/UserListSelection.h"

#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>

namespace Plotwell
{
   using Chart::TColor;

   namespace
   {
      // Texts such as the direction names come as UTF-8 in std::string; converting them explicitly
      // keeps the result independent of the user's locale.
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      constexpr int symbol_width = 32;
      constexpr int symbol_height = 14;

      // The symbol of a colour or gradient button: the fill inside an outline.
      wxBitmap symbol(std::function<void(wxDC &dc, wxRect inner)> const &fill, wxColour const &outline)
      {
         // Depth 24 gives the bitmap no alpha channel, so the whole symbol is opaque and the white
         // clearing below shows wherever fill draws nothing.
         wxBitmap bitmap(symbol_width, symbol_height, 24);
         {
            // The inner scope ends the memory DC before the bitmap is returned. A bitmap still
            // selected into a DC must not be used elsewhere, for example as a button's picture.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            // The fill gets the area less one pixel on each side: 32 by 14 leaves a 30 by 12
            // rectangle at (1, 1). The outline is drawn afterwards with a transparent brush, so it
            // frames the fill without covering it.
            fill(dc, wxRect(1, 1, symbol_width - 2, symbol_height - 2));
            dc.SetPen(wxPen(outline));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(0, 0, symbol_width, symbol_height);
         }
         return bitmap;
      }

      // A symbol area with nothing drawn. The face keeps a picture: taking
      // a button's picture away again makes the toolkit remove a widget
      // that is not the button's own child.
      wxBitmap blank_symbol()
      {
         wxImage image(symbol_width, symbol_height);
         image.InitAlpha();
         // The alpha plane has one byte for each pixel, 32 * 14 = 448 in all, and each is set to
         // fully transparent. The picture so keeps its place on the face, at the same size as a
         // drawn symbol, and lets the button's own background through.
         std::fill_n(image.GetAlpha(), symbol_width * symbol_height, wxIMAGE_ALPHA_TRANSPARENT);
         return wxBitmap(image);
      }

      // Draws with the chart's own gradient code, so a button face looks like the gradient in a
      // chart.
      void paint_gradient(wxDC &dc, wxRect r, Chart::Gradient const &g)
      {
         // wxRect::GetRight and GetBottom name the last pixel inside, so one is added to get the
         // edge just past it. The symbol's inner rectangle, at (1, 1) and 30 by 12, has right 30
         // and bottom 12 and becomes {1, 1, 31, 13}.
         Chart::RectI const rect{r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1};
         Chart::WxPainter painter(dc, false);
         painter.FillGradient(rect, Chart::LayOutGradient(g, rect));
      }

      // A small chart of the direction gallery: its back wall shows the
      // gradient in one direction, nothing else.
      void make_direction_chart(Chart::ChartWindow &window, int index)
      {
         // The gradient goes on the back wall here and not on the panel, because the panel colour
         // around the wall is what select_direction_chart changes to mark the selection.
         Chart::Chart &c = window.GetChart();
         Chart::Chart::UpdateScope scope(c);
         c.Title.Visible = false;
         c.View3D.View3D = false;
         c.LeftAxis().Visible = false;
         c.BottomAxis().Visible = false;
         c.RightAxis().Visible = false;
         c.ChartLegend.Visible = false;
         c.Zoom.Allow = false;
         c.Panning = Chart::PanningMode::None;
         c.BackWall.Transparent = false;
         c.BackWall.WallGradient.Visible = true;
         // The chart's place in the gallery is its direction index. update_preview later changes
         // the wall's colours but leaves this direction alone.
         c.BackWall.WallGradient.SetDirectionIndex(index);
         c.SetMargins(16, 22, 16, 22);
      }

      // The name is the window's name, by which code can look the control up; the caption is what
      // the user sees, with & before the mnemonic letter.
      wxStaticText *label(wxWindow *parent, wxString const &caption, wxString const &name)
      {
         return new wxStaticText(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 0, name);
      }
   }

   // Here the back wall is hidden as well, unlike in the direction charts, so nothing covers the
   // panel gradient that Gradient() hands out.
   TPreviewGradient::TPreviewGradient(wxWindow *parent, wxWindowID id): ChartWindow(parent, id)
   {
      Chart::Chart &c = GetChart();
      Chart::Chart::UpdateScope scope(c);
      c.Title.Visible = false;
      c.BackWall.Visible = false;
      c.ChartLegend.Visible = false;
      c.LeftAxis().Visible = false;
      c.BottomAxis().Visible = false;
      c.RightAxis().Visible = false;
      c.Zoom.Allow = false;
      c.Panning = Chart::PanningMode::None;
   }

   // A pick is reported through OnPicked and does not change the button's own colour. The owner is
   // expected to store the colour and then call SetColour, as the editor's Colors page does.
   TGradientColourButton::TGradientColourButton(wxWindow *parent, wxString const &caption, wxString const &name)
      : wxButton(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name)
   {
      // Gives the face its picture at once. SetColour returns early for an unchanged colour, so a
      // button left at clNone would otherwise stay without one.
      paint_face();
      Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
         // clNone is not a colour the dialog can start from, so white stands in for it, which is
         // also how the empty face looks.
         TColor const shown = colour == Chart::clNone ? Chart::clWhite : Chart::ColorToRGB(colour);
         // Cancelling the colour dialog gives an empty optional: OnPicked is not called and the
         // gradient stays as it was.
         if(std::optional<wxColour> const picked = Chart::DialogRunner::PickColour(this, Chart::WxColour(shown)))
            if(OnPicked)
               OnPicked(Chart::RGBColor(picked->Red(), picked->Green(), picked->Blue()));
      });
   }

   // Does not call OnPicked, so the editor can set the colours from the gradient without causing
   // another write to it.
   void TGradientColourButton::SetColour(TColor c)
   {
      if(c == colour)
         return;
      colour = c;
      paint_face();
   }

   void TGradientColourButton::paint_face()
   {
      TColor const c = colour;
      SetBitmap(symbol(
         [c](wxDC &dc, wxRect inner) {
            // Leaving without drawing keeps the white that symbol() cleared to, so clNone shows as
            // an outlined empty box.
            if(c == Chart::clNone)
               return;
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(Chart::WxColour(Chart::ColorToRGB(c))));
            dc.DrawRectangle(inner);
         },
         wxColour(0x80, 0x80, 0x80)));
      SetBitmapPosition(wxRIGHT);
   }

   // Starts with no gradient linked, so the first Repaint puts the blank picture on the face.
   TButtonGradient::TButtonGradient(wxWindow *parent, wxWindowID id, wxString const &caption)
      : wxButton(parent, id, caption)
   {
      Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Click(); });
      Repaint();
   }

   // Keeps a plain pointer and does not own the gradient. The gradient must outlive the link; pass
   // null to end the link before destroying it. Null also empties the face and makes Click do
   // nothing.
   void TButtonGradient::LinkGradient(Chart::Gradient *g)
   {
      gradient = g;
      // Assigning to changes replaces the connection held for the gradient linked before. From
      // here on a change made anywhere to the new gradient redraws the face, including those the
      // editor makes while it is open.
      changes = g != nullptr ? g->OnChange([this] { Repaint(); }) : Chart::ChangeSignal::Connection();
      Repaint();
   }

   // Must run again after whatever the face depends on has changed: the link, the gradient's
   // contents or the enabled state. The last two reach it through the change signal and Enable.
   void TButtonGradient::Repaint()
   {
      if(gradient == nullptr || !IsEnabled())
      {
         SetBitmap(blank_symbol());
         SetBitmapPosition(wxRIGHT);
         return;
      }
      Chart::Gradient const &g = *gradient;
      // Grey while the gradient is off, so the face tells it apart.
      wxColour const outline = g.Visible ? *wxBLACK : wxColour(0x80, 0x80, 0x80);
      // Capturing g by reference is enough, because symbol() calls the fill before it returns and
      // does not keep it.
      SetBitmap(symbol([&g](wxDC &dc, wxRect inner) { paint_gradient(dc, inner, g); }, outline));
      SetBitmapPosition(wxRIGHT);
   }

   bool TButtonGradient::Enable(bool enable)
   {
      // The base call comes first, since Repaint asks IsEnabled() and would otherwise draw the
      // face for the old state. The result is the toolkit's: whether the state changed.
      bool const changed = wxButton::Enable(enable);
      Repaint();
      return changed;
   }

   // Runs the editor on the linked gradient itself, so nothing has to be copied back on OK.
   // OnClick is called after OK and not after Cancel.
   void TButtonGradient::Click()
   {
      // The editor pointer doubles as a guard: a second call while the dialog is open returns here
      // and does not open another editor on the same gradient.
      if(gradient == nullptr || editor != nullptr)
         return;
      std::unique_ptr<TGradientEditor> dialog(CreateGradientEditor(this, *gradient, OnlyStart, false));
      editor = dialog.get();
      bool const ok = dialog->ShowModal() == wxID_OK;
      // Cleared before the dialog is destroyed, so Editor() does not give out a dead pointer. Both
      // are done before OnClick runs, so its handler may call Click again or link another
      // gradient.
      editor = nullptr;
      dialog.reset();
      if(!ok)
         return;
      Repaint();
      if(OnClick)
         OnClick(*this);
   }

   // The model is initialised before the body runs, and build needs that, because the Colors page
   // asks it for OnlyStart. The controls show no gradient values until ShowModal.
   TGradientEditor::TGradientEditor(wxWindow *owner, Chart::Gradient &gradient, bool onlyStart, bool hideVisible)
      : TQelForm<wxDialog>(owner, wxID_ANY, "Gradient Editor", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "GradientEditor"),
        model(gradient, onlyStart)
   {
      build(hideVisible);
   }

   TGradientEditor::~TGradientEditor() = default;

   // Makes all controls before any of them is filled. The filling code uses controls from several
   // pages without testing for null, so a page left out here would have to be left out there too.
   // The controls belong to their parent windows, which delete them.
   void TGradientEditor::build(bool hideVisible)
   {
      auto *top = new wxBoxSizer(wxHORIZONTAL);
      CBVisible = new wxCheckBox(this, wxID_ANY, "&Visible", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "CBVisible");
      CBVisible->Show(!hideVisible);
      top->Add(CBVisible, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
      top->Add(label(this, "&Direction:", "Label1"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
      CBDirection = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, "CBDirection");
      // The names go in by direction index, so a position in the list is a direction number. The
      // handler below and fill_from_gradient both convert between the two without a table.
      for(int i = 0; i < Chart::GradientDirectionCount; ++i)
         CBDirection->Append(Wx(GradientDirectionName(i)));
      top->Add(CBDirection, 0, wxALIGN_CENTER_VERTICAL);

      PageControl = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "PageControl1");
      PageControl->AddPage(build_default_page(), "Default");
      // The true makes Colors the page that is open first, though it stands second.
      PageControl->AddPage(build_colors_page(), "Colors", true);
      PageControl->AddPage(build_options_page(), "Options");
      PageControl->AddPage(build_directions_page(), "Directions");
      // The sub-gradient's page is made but never shown.
      TabSubGradient = build_sub_gradient_page();
      TabSubGradient->Hide();

      auto *bottom = new wxBoxSizer(wxHORIZONTAL);
      BOk = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "BOk");
      BCancel = new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "BCancel");
      BOk->SetDefault();
      bottom->AddStretchSpacer();
      bottom->Add(BOk, 0, wxRIGHT, 8);
      bottom->Add(BCancel);

      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(top, 0, wxEXPAND | wxALL, 8);
      all->Add(PageControl, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
      all->Add(bottom, 0, wxEXPAND | wxALL, 8);
      // Comes after the pages are filled, because the fit takes the dialog's smallest size from
      // its contents. Centring in turn needs the final size.
      SetSizerAndFit(all);
      CentreOnScreen();

      CBVisible->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) {
         if(SettingProps)
            return;
         model.SetVisible(CBVisible->GetValue());
         // direction_checks has to follow visibility_checks. Both set CBMid and BMid, and the
         // later call wins, so the order lets MiddleEnabled have the last word on the middle
         // colour.
         visibility_checks();
         direction_checks();
         update_preview();
      });
      CBDirection->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) {
         if(SettingProps)
            return;
         int const index = CBDirection->GetSelection();
         model.SetDirection(index);
         direction_checks();
         // Once the user chooses a direction that is not rectangular, no preset stays marked in
         // the gallery. The test reads the direction back from the gradient, after the model has
         // set it.
         if(!IsRectangularDirection(TheGradient().Direction))
            Gallery->SetSelection(wxNOT_FOUND);
         update_preview();
         select_direction_chart(index);
      });
      Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_OK); }, wxID_OK);
      Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
         // Restores before the modal loop ends, so the caller sees the old gradient as soon as
         // ShowModal returns.
         model.Cancel();
         EndModal(wxID_CANCEL);
      }, wxID_CANCEL);
   }

   wxPanel *TGradientEditor::build_default_page()
   {
      auto *page = new wxPanel(PageControl, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabDefault");
      Gallery = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE, wxDefaultValidator, "Gallery");
      // PickPreset finds a preset by its position in this list, so the names must be added in the
      // order of SortedGradientPresets, with none skipped or put in between.
      for(TGradientPreset const *p: SortedGradientPresets())
         Gallery->Append(p->Name);
      // Made empty, it has the size of no names: the page it stands on is
      // laid out only when shown, and the toolkit allots the list no room
      // for its scroll bars until then.
      Gallery->SetInitialSize(wxSize(Gallery->GetBestSize().GetWidth() + 8, 120));
      Preview = new TPreviewGradient(page);
      Preview->SetName("Preview");
      Preview->SetMinSize(wxSize(160, 120));
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      row->Add(Gallery, 0, wxEXPAND | wxALL, 6);
      row->Add(Preview, 1, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 6);
      page->SetSizer(row);
      BindUserSelection(Gallery, [this](int index) { PickPreset(index); });
      return page;
   }

   wxPanel *TGradientEditor::build_colors_page()
   {
      auto *page = new wxPanel(PageControl, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabColors");
      BStart = new TGradientColourButton(page, "&Start...", "BStart");
      BMid = new TGradientColourButton(page, "&Middle...", "BMid");
      BEnd = new TGradientColourButton(page, "&End...", "BEnd");
      CBMid = new wxCheckBox(page, wxID_ANY, "&No Middle", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "CBMid");
      BSwap = new wxButton(page, wxID_ANY, "S&wap", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "BSwap");
      auto *grid = new wxFlexGridSizer(2, 8, 16);
      grid->Add(BStart, 0, wxEXPAND);
      // The zero spacer fills the second cell of the Start row. Without it BMid would move up
      // beside BStart and each later pair would shift by one cell.
      grid->AddSpacer(0);
      grid->Add(BMid, 0, wxEXPAND);
      grid->Add(CBMid, 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(BEnd, 0, wxEXPAND);
      grid->Add(BSwap, 0, wxALIGN_CENTER_VERTICAL);
      auto *outer = new wxBoxSizer(wxVERTICAL);
      outer->Add(grid, 0, wxALL, 12);
      page->SetSizer(outer);
      if(model.OnlyStart())
      {
         // With only the start colour to edit, the two buttons are hidden but still made, since
         // the filling and enabling code uses them in either case.
         BEnd->Hide();
         BSwap->Hide();
      }

      BStart->OnPicked = [this](TColor c) {
         model.SetStartColor(c);
         BStart->SetColour(c);
         update_preview();
      };
      BEnd->OnPicked = [this](TColor c) {
         model.SetEndColor(c);
         BEnd->SetColour(c);
         update_preview();
      };
      BMid->OnPicked = [this](TColor c) {
         model.SetMidColor(c);
         BMid->SetColour(c);
         // A picked middle colour can end the "No Middle" state, so the check box is read back
         // from the gradient. SettingProps keeps its handler from taking this for a user's click
         // and calling SetNoMiddle.
         SettingProps = true;
         CBMid->SetValue(!TheGradient().HasMidColor());
         SettingProps = false;
         update_preview();
      };
      CBMid->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) {
         if(SettingProps)
            return;
         // The box is worded in the negative: checked means no middle colour. The model decides
         // which colour that leaves, so the button takes it back from the gradient.
         model.SetNoMiddle(CBMid->GetValue());
         BMid->SetColour(TheGradient().MidColor);
         update_preview();
      });
      BSwap->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
         model.Swap();
         // Both buttons are read from the gradient after the swap, so they show what it now holds
         // and need no temporary copy here.
         BStart->SetColour(TheGradient().StartColor);
         BEnd->SetColour(TheGradient().EndColor);
         update_preview();
      });
      return page;
   }

   wxPanel *TGradientEditor::build_options_page()
   {
      auto *page = new wxPanel(PageControl, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabOptions");
      // A slider: GTK's scroll bar complains on a page not yet shown.
      SBBalance = new wxSlider(page, wxID_ANY, 50, 0, 100, wxDefaultPosition, wxSize(160, -1), wxSL_HORIZONTAL, wxDefaultValidator, "SBBalance");
      LabelBalance = label(page, "100 %", "LabelBalance");
      // The label is made with its longest text, "100 %", and keeps that width as its minimum. A
      // shorter value then does not narrow the column. The two radial labels do the same with
      // "-300".
      LabelBalance->SetMinSize(LabelBalance->GetBestSize());
      TrackBar1 = new wxSlider(page, wxID_ANY, 0, -300, 300, wxDefaultPosition, wxSize(160, -1), wxSL_HORIZONTAL, wxDefaultValidator, "TrackBar1");
      TrackBar2 = new wxSlider(page, wxID_ANY, 0, -300, 300, wxDefaultPosition, wxSize(160, -1), wxSL_HORIZONTAL, wxDefaultValidator, "TrackBar2");
      LRadialX = label(page, "-300", "LRadialX");
      LRadialY = label(page, "-300", "LRadialY");
      LRadialX->SetMinSize(LRadialX->GetBestSize());
      LRadialY->SetMinSize(LRadialY->GetBestSize());
      LabelHoriz = label(page, "&Horiz:", "Label3");
      LabelVert = label(page, "&Vert:", "Label4");
      EAngle = new wxSpinCtrl(page, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 360, 0, "EAngle");

      auto *grid = new wxFlexGridSizer(3, 6, 8);
      grid->Add(label(page, "&Balance:", "Label2"), 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(SBBalance, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
      grid->Add(LabelBalance, 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(label(page, "Radial offset:", "Label5"), 0, wxALIGN_CENTER_VERTICAL);
      // Two spacers complete this row of three columns, since "Radial offset:" is a heading for
      // the two rows below it and has no control of its own.
      grid->AddSpacer(0);
      grid->AddSpacer(0);
      grid->Add(LabelHoriz, 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(TrackBar1, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
      grid->Add(LRadialX, 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(LabelVert, 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(TrackBar2, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
      grid->Add(LRadialY, 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(label(page, "&Angle:", "Label6"), 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(EAngle, 0, wxALIGN_CENTER_VERTICAL);
      auto *outer = new wxBoxSizer(wxVERTICAL);
      outer->Add(grid, 0, wxALL, 12);
      page->SetSizer(outer);

      SBBalance->Bind(wxEVT_SLIDER, [this](wxCommandEvent &) {
         // While the code is filling the controls the value is not written back, but the label and
         // the preview still follow the slider.
         if(!SettingProps)
            model.SetBalance(SBBalance->GetValue());
         show_balance();
         update_preview();
      });
      TrackBar1->Bind(wxEVT_SLIDER, [this](wxCommandEvent &) {
         model.SetRadialX(TrackBar1->GetValue());
         LRadialX->SetLabel(wxString::Format("%d", TrackBar1->GetValue()));
         update_preview();
      });
      TrackBar2->Bind(wxEVT_SLIDER, [this](wxCommandEvent &) {
         model.SetRadialY(TrackBar2->GetValue());
         LRadialY->SetLabel(wxString::Format("%d", TrackBar2->GetValue()));
         update_preview();
      });
      EAngle->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent &) {
         // A value that arrives before the dialog is on screen is not taken for the user's and
         // leaves the gradient alone.
         if(IsShown())
            model.SetAngle(EAngle->GetValue());
      });
      return page;
   }

   wxPanel *TGradientEditor::build_directions_page()
   {
      auto *page = new wxPanel(PageControl, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabDirections");
      auto *grid = new wxGridSizer(2, 5, 4, 4);
      // One chart for each direction, put in a grid five wide. The index i serves as array
      // position, direction number and, plus one, as the window name: direction 0 is "Chart1".
      for(int i = 0; i < Chart::GradientDirectionCount; ++i)
      {
         auto *chart = new Chart::ChartWindow(page, wxID_ANY, wxDefaultPosition, wxSize(72, 60));
         chart->SetName(wxString::Format("Chart%d", i + 1));
         chart->SetMinSize(wxSize(72, 60));
         make_direction_chart(*chart, i);
         chart->SetToolTip(Wx(GradientDirectionName(i)));
         // The index is captured by value because the handler outlives the loop. Buttons other
         // than the left one select nothing.
         chart->OnMouseDown = [this, i](Chart::ChartMouse const &mouse) {
            if(mouse.Pressed == Chart::ChartMouse::Button::Left)
               PickDirection(i);
         };
         Directions[static_cast<std::size_t>(i)] = chart;
         grid->Add(chart, 1, wxEXPAND | wxALL, 3);
      }
      auto *outer = new wxBoxSizer(wxVERTICAL);
      outer->Add(grid, 1, wxEXPAND | wxALL, 6);
      page->SetSizer(outer);
      return page;
   }

   wxPanel *TGradientEditor::build_sub_gradient_page()
   {
      auto *page = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(200, 100), wxTAB_TRAVERSAL, "TabSubGradient");
      page->Hide();
      // The three controls need no pointers kept here: the page is their parent and deletes them.
      new wxScrollBar(page, wxID_ANY, wxDefaultPosition, wxSize(120, -1), wxSB_HORIZONTAL, wxDefaultValidator, "SBTransp");
      new wxButton(page, wxID_ANY, "&Edit...", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "BSubEdit");
      new wxCheckBox(page, wxID_ANY, "&Visible", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "CBSubVisible");
      return page;
   }

   // Begin must come before the filling and before any change by the user, because the state it
   // starts from is what Cancel gives back. Showing the same dialog again starts a new edit with a
   // new backup.
   int TGradientEditor::ShowModal()
   {
      model.Begin();
      fill_from_gradient();
      return TQelForm<wxDialog>::ShowModal();
   }

   // Brings all controls in line with the gradient. Used at showing and after a preset, which may
   // change several properties at once.
   void TGradientEditor::fill_from_gradient()
   {
      Chart::Gradient const &g = TheGradient();
      // From here to the reset below, handlers that test the flag do not write to the model.
      // Otherwise a half-filled dialog could write old control values over the gradient being
      // read.
      SettingProps = true;
      SBBalance->SetValue(g.Balance);
      // Reads the slider, so it has to come after the slider is set.
      show_balance();
      CBVisible->SetValue(g.Visible);
      CBDirection->SetSelection(static_cast<int>(g.Direction.Get()));
      CBMid->SetValue(!g.HasMidColor());
      TrackBar1->SetValue(g.RadialX);
      TrackBar2->SetValue(g.RadialY);
      LRadialX->SetLabel(wxString::Format("%d", g.RadialX.Get()));
      LRadialY->SetLabel(wxString::Format("%d", g.RadialY.Get()));
      EAngle->SetValue(g.Angle);
      SettingProps = false;
      // The colour buttons can be set outside the guarded part, since SetColour raises no event
      // and calls no handler.
      BStart->SetColour(g.StartColor);
      BMid->SetColour(g.MidColor);
      BEnd->SetColour(g.EndColor);
      // Visibility first and direction second, for the reason given at the Visible check box: the
      // second call corrects the state of the middle controls.
      visibility_checks();
      direction_checks();
      update_preview();
      select_direction_chart(static_cast<int>(g.Direction.Get()));
   }

   void TGradientEditor::show_balance()
   {
      LabelBalance->SetLabel(Wx(FormatFloat("##0.## %", SBBalance->GetValue())));
   }

   // Switches the colour controls, the direction list and the gallery together. It also touches
   // the middle controls, so a caller has to run direction_checks after it.
   void TGradientEditor::visibility_checks()
   {
      bool const on = model.ColoursEnabled();
      for(wxWindow *w: std::initializer_list<wxWindow *>{CBDirection, BStart, CBMid, BMid, BEnd, BSwap, Gallery})
         w->Enable(on);
   }

   // Sets the controls whose use depends on the direction. The radial labels go with their
   // sliders, so a greyed slider does not keep a live caption.
   void TGradientEditor::direction_checks()
   {
      bool const middle = model.MiddleEnabled();
      CBMid->Enable(middle);
      BMid->Enable(middle);
      bool const radial = model.RadialEnabled();
      for(wxWindow *w: std::initializer_list<wxWindow *>{LRadialX, LRadialY, LabelHoriz, LabelVert, TrackBar1, TrackBar2})
         w->Enable(radial);
   }

   void TGradientEditor::update_preview()
   {
      Chart::Gradient const &g = TheGradient();
      // The preview takes the whole gradient. The direction charts below take just the three
      // colours, so each keeps its own direction and stays visible even when the edited gradient
      // is switched off.
      Preview->Gradient().Assign(g);
      for(Chart::ChartWindow *chart: Directions)
      {
         Chart::Gradient &wall = chart->GetChart().BackWall.WallGradient;
         wall.StartColor = g.StartColor.Get();
         wall.MidColor = g.MidColor.Get();
         wall.EndColor = g.EndColor.Get();
      }
   }

   // Marks the chart and does not change the gradient. An index that matches no chart, such as -1,
   // leaves all of them in the plain frame colour.
   void TGradientEditor::select_direction_chart(int index)
   {
      selected_direction = index;
      for(int i = 0; i < Chart::GradientDirectionCount; ++i)
      {
         Chart::Chart &c = Directions[static_cast<std::size_t>(i)]->GetChart();
         // The selected one stands out by its frame colour.
         c.Color = i == index ? Chart::clHighlight : Chart::clBtnFace;
      }
   }

   void TGradientEditor::PickPreset(int galleryIndex)
   {
      std::vector<TGradientPreset const *> const sorted = SortedGradientPresets();
      // A list box reports no selection as -1, and the test for it comes before the cast, which
      // would turn it into a huge unsigned number.
      if(galleryIndex < 0 || static_cast<std::size_t>(galleryIndex) >= sorted.size())
         return;
      // The backup stays the one taken at showing: Cancel after a preset
      // and further changes gives back what the call started with.
      model.ApplyPreset(*sorted[static_cast<std::size_t>(galleryIndex)]);
      fill_from_gradient();
   }

   // The counterpart of the direction list's handler for a click on a chart. It sets the list
   // itself, under SettingProps, so that the change is not handled twice.
   void TGradientEditor::PickDirection(int index)
   {
      model.SetDirection(index);
      SettingProps = true;
      CBDirection->SetSelection(index);
      SettingProps = false;
      direction_checks();
      update_preview();
      select_direction_chart(index);
   }

   // The caller owns the result and must delete it. Click and EditTeeGradient both hold it in a
   // unique_ptr.
   TGradientEditor *CreateGradientEditor(wxWindow *owner, Chart::Gradient &gradient, bool onlyStart, bool hideVisible)
   {
      return new TGradientEditor(owner, gradient, onlyStart, hideVisible);
   }

   // The gradient is edited directly, so it already has its final state on return and the result
   // just tells whether the user confirmed. The dialog is destroyed on leaving, after its modal
   // loop has ended.
   bool EditTeeGradient(wxWindow *owner, Chart::Gradient &gradient, bool onlyStart, bool hideVisible)
   {
      std::unique_ptr<TGradientEditor> editor(CreateGradientEditor(owner, gradient, onlyStart, hideVisible));
      return editor->ShowModal() == wxID_OK;
   }
}
