/*
 * Edits one selected series and its axis, mostly by writing each change at once to the selection,
 * series or axis. SetViewSelection gives the dialog its subject: Store takes a snapshot, then
 * Reflect loads the controls. The name waits for OK and typed limits wait for Apply. Cancel writes
 * the snapshot back through Restore, while OK keeps the state and notifies the subscribers of the
 * controller and the graph model. Handlers look up the axis and series anew on each call and do
 * without them when they are null.
 */
#include "plotwell/widgets/wx/SelectionForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iAxisModel.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/ChartStyles.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/PlainMessage.h"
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
#include <utility>

namespace Plotwell
{
   namespace
   {
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      struct TSymbolEntry
      {
         char const *Text;
         TSeriesPointerStyle Style;
      };
      // SymbolComboBox is filled from this table, so a list index is also a table index: choosing
      // entry 4 gives psDownTriangle. Reflect searches it the other way, by style.
      constexpr std::array<TSymbolEntry, 12> Symbols{{
         {"Rectangle", psRectangle},
         {"Circle", psCircle},
         {"Triangle", psTriangle},
         {"Right Triangle", psRightTriangle},
         {"Down Triangle", psDownTriangle},
         {"Left Triangle", psLeftTriangle},
         {"Cross", psCross},
         {"Diagonal Cross", psDiagCross},
         {"Star", psStar},
         {"Diamond", psDiamond},
         {"SmallDot", psSmallDot},
         {"Nothing", psNothing},
      }};

      // The marks list: its entries and the styles they stand for.
      constexpr std::array<Chart::MarksStyle, 3> MarkStyles{Chart::MarksStyle::Value, Chart::MarksStyle::XValue,
         Chart::MarksStyle::XY};
      // Runs parallel to MarkStyles, as one list index reads both: index 1 gives XValue for the
      // series and smsXValue for the selection. An entry added or moved in one must be added or
      // moved in the other.
      constexpr std::array<TSeriesMarksStyle, 3> StoredMarkStyles{smsValue, smsXValue, smsXY};

      // Has to equal the number of entries put into cbLineStyle. LineStyleChange and Reflect use
      // it as the upper bound when they cast between list index and pen style.
      constexpr int LineStyleCount = 5;

   }

   TSelectionForm::TSelectionForm(wxWindow *owner)
      : TQelForm<wxDialog>(CurrentGraphWindow() != nullptr ? CurrentGraphWindow() : owner, wxID_ANY,
           "Selection Properties", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP, "SelectionForm")
   {
      PageControl1 = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "PageControl1");
      // The order of the pages counts for help too: the page index is added to the help context,
      // so the axis page gets the base plus 1 and the marks page the base plus 2.
      PageControl1->AddPage(BuildDisplayPage(), "Display", true);
      PageControl1->AddPage(BuildAxisPage(), "Y Axis");
      PageControl1->AddPage(BuildMarksPage(), "Marks");

      TDialogButtons const buttons = PagesAndButtons(*this, *PageControl1);
      OkButton = buttons.Ok;
      CancelButton = buttons.Cancel;
      HelpButton = buttons.Help;
      // The first page is showing, so its context is the plain base; the page-changed handler
      // moves it from then on.
      SetHelpContext(HelpButton, PageHelpContextBase);
      Fit();
      SetMinClientSize(buttons.Sizer->GetMinSize());
      Centre();

      // Bound once all three pages exist, because handlers reach across them: a click on automatic
      // scaling runs Reflect, which fills controls on every page.
      Bind_handlers();
   }

   wxPanel *TSelectionForm::BuildDisplayPage()
   {
      TabSheet1 = new wxPanel(PageControl1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabSheet1");
      auto *selection = new wxStaticBoxSizer(wxVERTICAL, TabSheet1, "Selection");
      wxWindow *const sbox = selection->GetStaticBox();
      sbox->SetName("GroupBox1");
      TNameColorControls const named = NameColorRows(sbox, "ame", "Label20");
      SelectionNameEdit = named.Name;
      ColorPanel = named.Color;
      ColorDialogButton = named.Browse;
      wxFlexGridSizer *const grid = named.Sizer;
      selection->Add(grid, 0, wxEXPAND | wxALL, 4);

      auto *trace = new wxStaticBoxSizer(wxVERTICAL, TabSheet1, "Trace");
      wxWindow *const tbox = trace->GetStaticBox();
      tbox->SetName("GroupBox3");
      seLineWidth = CountSpinEdit(tbox, "seLineWidth", MaxLineWidth);
      cbLineStyle = new wxChoice(tbox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
         "cbLineStyle");
      // The order has to follow Chart::PenStyle, because the list index is cast straight to that
      // type and back.
      for(char const *style: {"Solid Line", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"})
         cbLineStyle->Append(style);
      cbLineStyle->SetSelection(0);
      SymbolComboBox = new wxChoice(tbox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
         wxDefaultValidator, "SymbolComboBox");
      for(TSymbolEntry const &entry: Symbols)
         SymbolComboBox->Append(entry.Text);
      auto *rows = new wxFlexGridSizer(2, 6, 8);
      rows->AddGrowableCol(1);
      rows->Add(Caption(tbox, "Line Width:", "Label12"), 0, wxALIGN_CENTER_VERTICAL);
      rows->Add(seLineWidth, 0);
      rows->Add(Caption(tbox, "Line Style:", "Label9"), 0, wxALIGN_CENTER_VERTICAL);
      rows->Add(cbLineStyle, 1, wxEXPAND);
      rows->Add(Caption(tbox, "Symbol Style:", "Label1"), 0, wxALIGN_CENTER_VERTICAL);
      rows->Add(SymbolComboBox, 1, wxEXPAND);
      trace->Add(rows, 0, wxEXPAND | wxALL, 4);

      auto *page = new wxBoxSizer(wxVERTICAL);
      page->Add(selection, 0, wxEXPAND | wxALL, 6);
      page->Add(trace, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
      TabSheet1->SetSizer(page);
      return TabSheet1;
   }

   wxPanel *TSelectionForm::BuildAxisPage()
   {
      TabSheet2 = new wxPanel(PageControl1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabSheet2");
      TLimitsControls const limits = LimitsGroup(TabSheet2, "Custom Limits", "LimitGroupbox", LimitRange);
      MaxValueNumberEdit = limits.Max;
      MinValueNumberEdit = limits.Min;
      ApplyButton = limits.Apply;
      TScalingControls const scaling = ScalingGroup(TabSheet2, "Scaling Option", "ScalingOptionGroupBox");
      AutomaticScalingRadioButton = scaling.Automatic;
      CustomScalingRadioButton = scaling.Custom;
      LogarithmicCheckbox = scaling.Logarithmic;
      TTitleControls const title = TitleGroup(TabSheet2, "", "Axis Title",
         {"cbShowAxisTitle", "AxisTitleBrowseButton", "AxisTitleEdit", "GroupBox2"});
      cbShowAxisTitle = title.Show;
      AxisTitleBrowseButton = title.Font;
      AxisTitleEdit = title.Edit;

      auto *top = new wxBoxSizer(wxHORIZONTAL);
      top->Add(limits.Sizer, 1, wxEXPAND | wxRIGHT, 6);
      top->Add(scaling.Sizer, 1, wxEXPAND);
      auto *page = new wxBoxSizer(wxVERTICAL);
      page->Add(top, 0, wxEXPAND | wxALL, 6);
      page->Add(title.Sizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
      TabSheet2->SetSizer(page);
      return TabSheet2;
   }

   wxPanel *TSelectionForm::BuildMarksPage()
   {
      TabSheet3 = new wxPanel(PageControl1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabSheet3");
      // The captions have to stand in the order of MarkStyles and StoredMarkStyles, which are read
      // by the index chosen here.
      TMarksControls const marks = MarksControls(TabSheet3, {"Y-Value", "X-Value", "X and Y Value"}, MaxDrawEvery, 10);
      cbShowMarks = marks.ShowMarks;
      cbRoundFrame = marks.RoundFrame;
      cbTransparent = marks.Transparent;
      cbMarkStyle = marks.Style;
      stMarkColor = marks.Color;
      MarkColorButton = marks.ColorButton;
      seDrawEvery = marks.DrawEvery;
      wxSizer *const page = marks.Sizer;
      TabSheet3->SetSizer(page);
      return TabSheet3;
   }

   void TSelectionForm::Bind_handlers()
   {
      // Lets a handler without parameters serve a command event. The event is not skipped, so it
      // stops here and does not travel on to parent windows.
      auto on = [](wxWindow *control, auto const &type, auto handler) {
         control->Bind(type, [handler](wxCommandEvent &) { handler(); });
      };
      on(ColorDialogButton, wxEVT_BUTTON, [this] { ColorDialogButtonClick(); });
      // The spin edits report through their own callback, and the source it passes is handed on to
      // SpinValue, which decides whether there is a number to use.
      seLineWidth->OnChange = [this](wxObject *, int source) { LineWidthChange(source); };
      on(cbLineStyle, wxEVT_CHOICE, [this] { LineStyleChange(); });
      on(SymbolComboBox, wxEVT_CHOICE, [this] { SymbolComboBoxChange(); });
      on(AutomaticScalingRadioButton, wxEVT_RADIOBUTTON, [this] { AutomaticScalingClick(); });
      on(CustomScalingRadioButton, wxEVT_RADIOBUTTON, [this] { CustomScalingClick(); });
      on(LogarithmicCheckbox, wxEVT_CHECKBOX, [this] { LogarithmicClick(); });
      on(cbShowAxisTitle, wxEVT_CHECKBOX, [this] { ShowAxisTitleClick(); });
      on(AxisTitleBrowseButton, wxEVT_BUTTON, [this] { AxisTitleBrowseClick(); });
      on(AxisTitleEdit, wxEVT_TEXT, [this] { AxisTitleEditChange(); });
      on(ApplyButton, wxEVT_BUTTON, [this] { ApplyButtonClick(); });
      on(cbShowMarks, wxEVT_CHECKBOX, [this] { ShowMarksClick(); });
      on(cbRoundFrame, wxEVT_CHECKBOX, [this] { RoundFrameClick(); });
      on(cbTransparent, wxEVT_CHECKBOX, [this] { TransparentClick(); });
      on(cbMarkStyle, wxEVT_CHOICE, [this] { MarkStyleChange(); });
      on(MarkColorButton, wxEVT_BUTTON, [this] { MarkColorButtonClick(); });
      seDrawEvery->OnChange = [this](wxObject *, int source) { DrawEveryChange(source); };
      PageControl1->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent &event) {
         // GetSelection is -1 when no page is chosen; the lower bound of 0 then keeps the first
         // page's context.
         SetHelpContext(HelpButton, PageHelpContextBase + std::max(0, event.GetSelection()));
         event.Skip();
      });
      // Closed by other means than its buttons: the changes stay, nobody is told.
      BindDialogEnds(*this, {OkButton, CancelButton, HelpButton, nullptr},
         {[this] { OkButtonClick(); }, [this] { CancelButtonClick(); }, [this] { HelpButtonClick(); },
            [this] { EndModal(wxID_CANCEL); }});
      Bind(wxEVT_PAINT, [this](wxPaintEvent &) { PaintToolBarGradient(*this); });
   }

   // A null selection is ignored and the earlier one stays. The snapshot has to come before
   // Reflect, because filling the controls can run handlers that write to the selection, and
   // Cancel must return to the state before that.
   void TSelectionForm::SetViewSelection(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      FViewSelection = selection;
      Store();
      Reflect();
      EnableLogarithmic();
   }

   // Fills two records, because the selection keeps its own copies of settings that the series
   // also holds, and the two may differ: FStoredSettings takes what axis and series show,
   // FStoredSelection what the selection itself says. The fields of a missing axis or series are
   // left alone. FViewSelection must be set.
   void TSelectionForm::Store()
   {
      iViewSelection &selection = *FViewSelection;
      TStoredSettings &s = FStoredSettings;
      s.Color = selection.GetSeriesColor();
      if(Chart::Axis *const axis = selection.GetAxis())
      {
         s.Logarithmic = axis->Logarithmic;
         s.Automatic = axis->Automatic;
         s.AxisMaximum = axis->Maximum();
         s.AxisMinimum = axis->Minimum();
         s.ShowAxisTitle = axis->Title.Visible;
         s.AxisTitleText = axis->Title.Text;
      }
      s.SelectionName = selection.GetName();
      if(Chart::Series *const series = selection.GetSeries())
      {
         s.SeriesMarksVisible = series->Marks.Visible;
         s.SeriesMarksDrawEvery = series->Marks.DrawEvery;
         s.SeriesMarksShapeStyle = series->Marks.Shape;
         s.SeriesMarksTransparent = series->Marks.Transparent;
         s.SeriesMarksColor = series->Marks.Color;
         s.SeriesMarksStyle = series->Marks.Style;
         s.PenWidth = series->LinePen.Width;
         s.PenStyle = series->LinePen.Style;
      }
      s.SymbolStyle = selection.GetSymbolStyle();

      TStoredSelectionSettings &own = FStoredSelection;
      own.Automatic = selection.GetAutomatic();
      own.ShowMarks = selection.GetShowMarks();
      own.MarksDrawEvery = selection.GetMarksDrawEvery();
      own.MarksRoundFrame = selection.GetMarksRoundFrame();
      own.MarksTransparent = selection.GetMarksTransparent();
      own.MarkColor = selection.GetMarkColor();
      own.MarksStyle = selection.GetMarksStyle();
      own.LineWidth = selection.GetLineWidth();
      own.PenStyle = selection.GetPenStyle();
   }

   void TSelectionForm::EnableLimitEdits()
   {
      // Typed limits have a meaning only under custom scaling, so the edits follow that radio
      // button.
      bool const custom = CustomScalingRadioButton->GetValue();
      MaxValueNumberEdit->Enable(custom);
      MinValueNumberEdit->Enable(custom);
   }

   void TSelectionForm::EnableLogarithmic()
   {
      // A minimum of 0 still allows the logarithmic box, one below 0 disables it. NaN fails the
      // comparison and disables it as well. Without an axis the box keeps its state.
      if(Chart::Axis *const axis = FViewSelection != nullptr ? FViewSelection->GetAxis() : nullptr)
         LogarithmicCheckbox->Enable(axis->Minimum() >= 0);
   }

   // Loads the controls from the selection, and reloads them after automatic scaling or refused
   // limits. Without an axis nothing is filled in; without a series only the colour and the axis
   // page are.
   void TSelectionForm::Reflect()
   {
      iViewSelection &selection = *FViewSelection;
      Chart::Axis *const axis = selection.GetAxis();
      if(axis == nullptr)
         return;
      EnableLogarithmic();
      ColorPanel->SetColor(selection.GetSeriesColor());
      // Radio buttons and check boxes set here send nothing.
      LogarithmicCheckbox->SetValue(axis->Logarithmic);
      AutomaticScalingRadioButton->SetValue(axis->Automatic);
      CustomScalingRadioButton->SetValue(!axis->Automatic);
      // An axis end can be NaN; the edit then keeps the number it has.
      if(!std::isnan(axis->Minimum()))
         MinValueNumberEdit->setValue(axis->Minimum());
      if(!std::isnan(axis->Maximum()))
         MaxValueNumberEdit->setValue(axis->Maximum());
      EnableLimitEdits();
      cbShowAxisTitle->SetValue(axis->Title.Visible);
      // SetValue on a text control sends wxEVT_TEXT, so AxisTitleEditChange runs and writes the
      // same text back to the axis.
      AxisTitleEdit->SetValue(Wx(axis->Title.Text));

      Chart::Series *const series = selection.GetSeries();
      if(series == nullptr)
         return;
      SelectionNameEdit->SetValue(Wx(selection.GetName()));
      // These run their handlers when they change, writing the same values back.
      ReflectMarks({cbShowMarks, cbRoundFrame, cbTransparent, cbMarkStyle, stMarkColor, MarkColorButton, seDrawEvery, nullptr},
         *series, MarkStyles,
         {[this] { ShowMarksClick(); }, [this] { RoundFrameClick(); }, [this] { TransparentClick(); },
            [this](int source) { DrawEveryChange(source); }});
      // A style that is not in the table leaves the list as it stands.
      for(std::size_t i = 0; i < Symbols.size(); ++i)
         if(selection.GetSymbolStyle() == Symbols[i].Style)
            SymbolComboBox->SetSelection(static_cast<int>(i));
      // The handler is called by hand so that the selection also takes over the width the series
      // shows. With 1 in the edit and a series pen of 3, the edit goes to 3 and LineWidthChange
      // passes that on; equal values need nothing.
      if(seLineWidth->GetValue() != series->LinePen.Width)
      {
         seLineWidth->SetValue(series->LinePen.Width);
         LineWidthChange(0);
      }
      // The pen style is used as the list index, so 2 selects "Dot". A style past the last entry
      // leaves the list unchanged.
      auto const pen = static_cast<int>(series->LinePen.Style.Get());
      if(pen < LineStyleCount)
         cbLineStyle->SetSelection(pen);
   }

   // Undoes the edits from both records, under the same null checks as Store. FViewSelection must
   // be set, which CancelButtonClick checks first.
   void TSelectionForm::Restore()
   {
      iViewSelection &selection = *FViewSelection;
      TStoredSettings const &s = FStoredSettings;
      TStoredSelectionSettings const &own = FStoredSelection;
      Chart::Series *const series = selection.GetSeries();
      selection.SetSeriesColor(s.Color);
      if(series != nullptr)
         series->Color = s.Color;
      if(Chart::Axis *const axis = selection.GetAxis())
      {
         axis->Logarithmic = s.Logarithmic;
         // Stored ends that no longer fit each other: the axis keeps its own.
         axis->SetLimits(s.AxisMinimum, s.AxisMaximum);
         // Written after the limits, so the stored scaling mode has the last word.
         axis->Automatic = s.Automatic;
         axis->Title.Visible = s.ShowAxisTitle;
         axis->Title.Text = s.AxisTitleText;
      }
      // The series title needs no such step, as only OkButtonClick writes it.
      selection.SetName(s.SelectionName);
      // The selection's own copies first: they push onto the series, which
      // then gets exactly what it showed.
      selection.SetAutomatic(own.Automatic);
      selection.SetShowMarks(own.ShowMarks);
      selection.SetMarksDrawEvery(own.MarksDrawEvery);
      selection.SetMarksRoundFrame(own.MarksRoundFrame);
      selection.SetMarksTransparent(own.MarksTransparent);
      selection.SetMarkColor(own.MarkColor);
      selection.SetMarksStyle(own.MarksStyle);
      selection.SetLineWidth(own.LineWidth);
      selection.SetPenStyle(own.PenStyle);
      if(series != nullptr)
      {
         series->Marks.Visible = s.SeriesMarksVisible;
         series->Marks.DrawEvery = s.SeriesMarksDrawEvery;
         series->Marks.Shape = s.SeriesMarksShapeStyle;
         series->Marks.Transparent = s.SeriesMarksTransparent;
         series->Marks.Color = s.SeriesMarksColor;
         series->Marks.Style = s.SeriesMarksStyle;
         // If the selection's own width was 1 while the series showed 3, SetLineWidth above pushes
         // 1 and this line brings back the 3. Moving this block before the setters would lose that
         // difference.
         series->LinePen.Width = s.PenWidth;
         series->LinePen.Style = s.PenStyle;
      }
      selection.SetSymbolStyle(s.SymbolStyle);
      iAxisModel *const axisModel = selection.GetAxisModel();
      // The same rule as in SymbolComboBoxChange: the selection keeps the style as stored, and the
      // pointer gets the chart's form of it, only when the series is drawn as a line.
      if(series != nullptr && axisModel != nullptr && axisModel->GetSeriesType() == stLine)
         series->Pointer.Style = ChartPointerStyle(s.SymbolStyle);
   }

   void TSelectionForm::ColorDialogButtonClick()
   {
      if(FViewSelection == nullptr)
         return;
      std::optional<Chart::TColor> const picked = PickChartColor(this, ColorPanel->Color());
      // Nothing picked means the chooser was left without a choice, and no colour has changed yet.
      if(!picked)
         return;
      if(Chart::Series *const series = FViewSelection->GetSeries())
         series->Color = *picked;
      // The stored axis, when there is one, takes the colour for its title and its line, so that
      // it matches the series.
      if(Chart::Axis *const own = FViewSelection->GetStoredAxis())
      {
         own->Title.TitleFont.Color = *picked;
         own->AxisPen.Color = *picked;
      }
      FViewSelection->SetSeriesColor(*picked);
      // More than display: OkButtonClick reads the colour back from this swatch, so a stale one
      // would undo the pick.
      ColorPanel->SetColor(*picked);
   }

   void TSelectionForm::LineWidthChange(int source)
   {
      if(FViewSelection == nullptr)
         return;
      // When SpinValue gives no number, the selection keeps its last width.
      if(std::optional<int> const width = SpinValue(*seLineWidth, source))
         FViewSelection->SetLineWidth(*width);
   }

   void TSelectionForm::LineStyleChange()
   {
      int const index = cbLineStyle->GetSelection();
      // The index is -1 while nothing is chosen.
      if(FViewSelection == nullptr || index < 0 || index >= LineStyleCount)
         return;
      auto const style = static_cast<Chart::PenStyle>(index);
      Chart::Series *const series = FViewSelection->GetSeries();
      if(series != nullptr)
         series->LinePen.Style = style;
      // Reads the style back from the series, so the selection records what the series holds;
      // without a series it takes the choice itself. The cast relies on TPenStyle and
      // Chart::PenStyle numbering their styles alike.
      FViewSelection->SetPenStyle(static_cast<TPenStyle>(series != nullptr ? series->LinePen.Style.Get() : style));
   }

   void TSelectionForm::SymbolComboBoxChange()
   {
      int const index = SymbolComboBox->GetSelection();
      if(FViewSelection == nullptr || index < 0 || static_cast<std::size_t>(index) >= Symbols.size())
         return;
      TSeriesPointerStyle const style = Symbols[static_cast<std::size_t>(index)].Style;
      FViewSelection->SetSymbolStyle(style);
      // Only a line series draws point symbols; for bars the choice is kept
      // for when the graph draws lines again. The selection keeps the style
      // chosen: the chart draws the sideways triangles as the upward one.
      iAxisModel *const axisModel = FViewSelection->GetAxisModel();
      Chart::Series *const series = FViewSelection->GetSeries();
      if(axisModel != nullptr && series != nullptr && axisModel->GetSeriesType() == stLine)
      {
         series->Pointer.Style = ChartPointerStyle(style);
         series->Pointer.InflateMargins = true;
      }
   }

   void TSelectionForm::AutomaticScalingClick()
   {
      Chart::Axis *const axis = FViewSelection != nullptr ? FViewSelection->GetAxis() : nullptr;
      if(axis == nullptr)
         return;
      axis->Automatic = AutomaticScalingRadioButton->GetValue();
      EnableLimitEdits();
      // The range the axis takes from its series, as the next drawing would.
      axis->AdjustMaxMin();
      // Brings the range just worked out into the limit edits, and sets the logarithmic box by the
      // new minimum.
      Reflect();
   }

   void TSelectionForm::CustomScalingClick()
   {
      Chart::Axis *const axis = FViewSelection != nullptr ? FViewSelection->GetAxis() : nullptr;
      if(axis == nullptr)
         return;
      // No limits are written here: the click leaves automatic scaling and opens the edits, and
      // their numbers reach the axis only with Apply.
      axis->Automatic = !CustomScalingRadioButton->GetValue();
      FViewSelection->SetAutomatic(axis->Automatic);
      EnableLimitEdits();
   }

   void TSelectionForm::LogarithmicClick()
   {
      if(Chart::Axis *const axis = FViewSelection != nullptr ? FViewSelection->GetAxis() : nullptr)
         axis->Logarithmic = LogarithmicCheckbox->GetValue();
   }

   void TSelectionForm::ShowAxisTitleClick()
   {
      if(Chart::Axis *const axis = FViewSelection != nullptr ? FViewSelection->GetAxis() : nullptr)
         axis->Title.Visible = cbShowAxisTitle->GetValue();
   }

   void TSelectionForm::AxisTitleBrowseClick()
   {
      if(Chart::Axis *const axis = FViewSelection != nullptr ? FViewSelection->GetAxis() : nullptr)
         PickChartFont(this, axis->Title.TitleFont);
   }

   void TSelectionForm::AxisTitleEditChange()
   {
      if(Chart::Axis *const axis = FViewSelection != nullptr ? FViewSelection->GetAxis() : nullptr)
         axis->Title.Text = AxisTitleEdit->GetValue().utf8_string();
   }

   void TSelectionForm::ApplyButtonClick()
   {
      Chart::Axis *const axis = FViewSelection != nullptr ? FViewSelection->GetAxis() : nullptr;
      if(axis == nullptr)
         return;
      // ApplyAxisLimits judges the two numbers and works on the axis; the rest of this method only
      // brings the controls in line with its result.
      TAxisLimitsResult const result =
         ApplyAxisLimits(*axis, MaxValueNumberEdit->Value(), MinValueNumberEdit->Value(), SelectionAxisLimits);
      if(result.Refused)
      {
         ShowPlainMessage(MaxLessThanMinMessage());
         // Puts the axis's own limits back into the edits in place of the refused numbers.
         Reflect();
         return;
      }
      // Changes the box alone: SetValue on a check box sends no event, so LogarithmicClick does
      // not run.
      if(result.LogarithmicSwitchedOff)
         LogarithmicCheckbox->SetValue(false);
      // Holds a number only when the maximum edit has to show something other than it does;
      // otherwise the edit is left alone.
      if(result.MaxEditShows)
         MaxValueNumberEdit->setValue(*result.MaxEditShows);
      LogarithmicCheckbox->Enable(result.LogarithmicEnabled);
   }

   void TSelectionForm::ShowMarksClick()
   {
      // Written to the selection only, which pushes it onto the series. Reflect also calls this
      // handler directly, as it does those for the frame, the transparency and the draw interval.
      if(FViewSelection != nullptr)
         FViewSelection->SetShowMarks(cbShowMarks->GetValue());
   }

   void TSelectionForm::RoundFrameClick()
   {
      if(FViewSelection != nullptr)
         FViewSelection->SetMarksRoundFrame(cbRoundFrame->GetValue());
   }

   void TSelectionForm::TransparentClick()
   {
      if(FViewSelection != nullptr)
         FViewSelection->SetMarksTransparent(cbTransparent->GetValue());
   }

   void TSelectionForm::MarkStyleChange()
   {
      int const index = cbMarkStyle->GetSelection();
      if(FViewSelection == nullptr || index < 0 || static_cast<std::size_t>(index) >= MarkStyles.size())
         return;
      // One index serves both sides: entry 2 sets XY on the series and smsXY on the selection.
      if(Chart::Series *const series = FViewSelection->GetSeries())
         series->Marks.Style = MarkStyles[static_cast<std::size_t>(index)];
      FViewSelection->SetMarksStyle(StoredMarkStyles[static_cast<std::size_t>(index)]);
   }

   void TSelectionForm::MarkColorButtonClick()
   {
      if(FViewSelection == nullptr)
         return;
      std::optional<Chart::TColor> const picked = PickChartColor(this, stMarkColor->Color());
      if(!picked)
         return;
      // The swatch also holds the colour that the next pick starts from.
      stMarkColor->SetColor(*picked);
      FViewSelection->SetMarkColor(*picked);
   }

   void TSelectionForm::DrawEveryChange(int source)
   {
      if(FViewSelection == nullptr)
         return;
      if(std::optional<int> const every = SpinValue(*seDrawEvery, source))
         FViewSelection->SetMarksDrawEvery(*every);
   }

   void TSelectionForm::OkButtonClick()
   {
      if(FViewSelection == nullptr)
      {
         EndModal(wxID_OK);
         return;
      }
      iViewSelection &selection = *FViewSelection;
      std::string const name = SelectionNameEdit->GetValue().utf8_string();
      Chart::Series *const series = selection.GetSeries();
      // The name goes to the series title as well as to the selection, and not before OK, so
      // typing alone changes neither.
      if(series != nullptr)
         series->Title = name;
      selection.SetName(name);
      selection.SetSeriesColor(ColorPanel->Color());
      // Read back from the selection, so the series gets the colour that the selection actually
      // holds.
      if(series != nullptr)
         series->Color = selection.GetSeriesColor();
      // EndModal only asks the modal loop to finish and then returns, so the notifications below
      // still run before ShowModal gives control back to the caller.
      EndModal(wxID_OK);
      if(iViewController *const controller = ViewControl())
      {
         // Two audiences: the controller's subscribers are told to redraw, and the graph model's
         // subscribers learn which selection was edited from the tag.
         controller->NotifySubscribers(dynamic_cast<TObject *>(controller), ViewMessage::Redraw, 0);
         if(iBaseGraphModel *const model = controller->GetGraphModel())
            model->NotifySubscribers(dynamic_cast<TObject *>(model), ViewMessage::SelectionEdited, InterfaceTag(&selection));
      }
      // Comes after SetName, so the titles are brought up to date with the new name in place.
      if(iAxisModel *const axisModel = selection.GetAxisModel())
         axisModel->UpdateSeriesTitles();
   }

   void TSelectionForm::CancelButtonClick()
   {
      // Restore dereferences the selection, so a dialog that never got one skips it. Unlike OK,
      // this path notifies no subscribers itself.
      if(FViewSelection != nullptr)
         Restore();
      EndModal(wxID_CANCEL);
   }

   void TSelectionForm::HelpButtonClick()
   {
      // Page 0 gives the base context and the axis page the base plus 1; a selection of -1 counts
      // as page 0.
      HelpShowContext(DisplayHelpContext + std::max(0, PageControl1->GetSelection()));
   }
}
