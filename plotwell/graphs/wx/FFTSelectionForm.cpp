/*
 * Builds a modal dialog that edits one selection of a graph and keeps its controls in step with
 * the chart. The constructor creates all pages and binds their handlers; SetViewSelection then
 * starts FEdit on a selection and copies its state into the controls. After that, control events
 * go to FEdit, which holds the edited state, and FEdit answers through the iAxisEditView overrides
 * when an axis page has to change. The three axis pages share one layout and one set of handlers,
 * told apart by TEditAxis. OK hands the name to FEdit and notifies the model, and Cancel makes
 * FEdit restore what it stored.
 */
#include "plotwell/graphs/wx/FFTSelectionForm.h"

#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/wx/QelHelp.h"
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
      // Text from the chart and the selection is UTF-8, so it is decoded as such and not through
      // the current locale. The way back is utf8_string().
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      // The window name is the last constructor argument of a wxWidgets control, so the defaults
      // before it have to be spelled out.
      wxCheckBox *Check(wxWindow *parent, wxString const &caption, wxString const &name)
      {
         return new wxCheckBox(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
      }

      // Pass wxRB_GROUP as the style for the first button of a set. Buttons created after it under
      // the same parent join that set until another one starts.
      wxRadioButton *Radio(wxWindow *parent, wxString const &caption, wxString const &name, long style = 0)
      {
         return new wxRadioButton(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator,
            name);
      }
   }

   // FEdit is the last member declared, so the control pointers are already null when it takes
   // this dialog as its view. The pages do not exist at that point, so nothing may call the view
   // overrides before the body has run.
   TFFTSelectionForm::TFFTSelectionForm(wxWindow *owner)
      : TQelForm<wxDialog>(CurrentGraphWindow() != nullptr ? CurrentGraphWindow() : owner, wxID_ANY,
           "Selection Properties", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP, "FFTSelectionForm"),
        FEdit(*this)
   {
      PageControl = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "PageControl");
      PageControl->AddPage(BuildDisplayPage(), "Display", true);
      YAxisPage = BuildAxisPage(Y, "TabSheet2", true);
      PageControl->AddPage(YAxisPage, "Y Axis");
      // The second value page is built even for a selection with one value axis. ReflectSettings
      // takes it out of the notebook or puts it back once the selection is known.
      YAxis2Page = BuildAxisPage(Y2, "TabSheet3", true);
      PageControl->AddPage(YAxis2Page, "Y Axis 2");
      // The bin axis gets no notation box, so its ExponentialNotationCheckBox stays null. Code
      // that handles all three pages has to test for that.
      XAxisPage = BuildAxisPage(X, "TabSheet4", false);
      PageControl->AddPage(XAxisPage, "X Axis");

      TDialogButtons const buttons = PagesAndButtons(*this, *PageControl);
      OkButton = buttons.Ok;
      CancelButton = buttons.Cancel;
      HelpButton = buttons.Help;
      SetHelpContext(HelpButton, PageHelpContextBase);
      // The design size is in device-independent pixels. Where wxWidgets works in physical pixels,
      // a 150 percent display turns 376 x 326 into 564 x 489.
      FitClientSize(*this, *buttons.Sizer, FromDIP(DesignWidth), FromDIP(DesignHeight));
      Centre();
      // Comes last, because binding dereferences the controls of every page as well as the three
      // dialog buttons.
      BindHandlers();
   }

   // Fills the display members and returns the page for the notebook to add. Controls inside a
   // group are children of its static box, not of the panel, as wxWidgets expects for the items of
   // a wxStaticBoxSizer.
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
      // wxRB_GROUP opens the set that the next two buttons join, so choosing one of the three
      // clears the others.
      RandomColorRadioButton = Radio(sbox, "Color Each Bin", "RandomColorRadioButton", wxRB_GROUP);
      RandomRowColorRadioButton = Radio(sbox, "Color Each Plot", "RandomRowColorRadioButton");
      UseSelectionColorRadioButton = Radio(sbox, "Use Selection Color", "UseSelectionColorRadioButton");
      selection->Add(named.Sizer, 0, wxEXPAND | wxALL, 4);
      for(wxRadioButton *mode: {RandomColorRadioButton, RandomRowColorRadioButton, UseSelectionColorRadioButton})
         selection->Add(mode, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);

      auto *marks = new wxStaticBoxSizer(wxVERTICAL, DisplayPage, "Marks");
      wxWindow *const mbox = marks->GetStaticBox();
      mbox->SetName("GroupBox2");
      // The position in this list is the number later given to FEdit.SetMarkStyle: 0 for
      // "Y-Value", 2 for "X and Y Value". Reordering the captions changes what a choice does.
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

   // Fills the given TAxisPage and returns its panel without adding it to the notebook. The same
   // layout serves the three axes; notation decides whether the last check box exists.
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

   // The handlers hold page by reference. That works because Y, Y2 and X are members of the dialog
   // and so last as long as the controls that call them.
   void TFFTSelectionForm::BindAxisPage(TAxisPage &page, TEditAxis kind)
   {
      // Drops the event object for handlers that read their control instead. The event type is a
      // generic parameter, since buttons, check boxes and text fields use different event tags. No
      // handler calls Skip, so the event ends here.
      auto on = [](wxWindow *control, auto const &type, auto handler) {
         control->Bind(type, [handler](wxCommandEvent &) { handler(); });
      };
      // The limits go over together, maximum first, when the button is pressed. Typing in the
      // fields alone changes nothing on the chart.
      on(page.ApplyButton, wxEVT_BUTTON, [this, kind, &page] {
         FEdit.ApplyLimits(kind, page.MaxValueNumberEdit->Value(), page.MinValueNumberEdit->Value());
      });
      on(page.AutomaticScalingRadioButton, wxEVT_RADIOBUTTON,
         [this, kind, &page] { FEdit.AutomaticScaling(kind, page.AutomaticScalingRadioButton->GetValue()); });
      // Switching to custom scaling sends the numbers already in the two fields, so the axis takes
      // them without a press of the apply button.
      on(page.CustomScalingRadioButton, wxEVT_RADIOBUTTON, [this, kind, &page] {
         FEdit.CustomScaling(kind, page.MaxValueNumberEdit->Value(), page.MinValueNumberEdit->Value());
      });
      on(page.LogarithmicCheckbox, wxEVT_CHECKBOX,
         [this, kind, &page] { FEdit.SetLogarithmic(kind, page.LogarithmicCheckbox->GetValue()); });
      on(page.AxisTitleCheckBox, wxEVT_CHECKBOX,
         [this, kind, &page] { FEdit.SetTitleVisible(kind, page.AxisTitleCheckBox->GetValue()); });
      // The axis is looked up at the click and not while binding, because the constructor binds
      // before a selection is set. Without a title axis no font dialog opens.
      on(page.AxisFontButton, wxEVT_BUTTON, [this, kind] {
         if(Chart::Axis *const axis = FEdit.TitleAxisOf(kind))
            PickChartFont(this, axis->Title.TitleFont);
      });
      // wxEVT_TEXT comes with each edit of the field, so the axis title follows the typing.
      // ReflectAxis fills the field with ChangeValue, which does not send this event.
      on(page.AxisTitleEdit, wxEVT_TEXT,
         [this, kind, &page] { FEdit.SetTitleText(kind, page.AxisTitleEdit->GetValue().utf8_string()); });
      if(page.ExponentialNotationCheckBox != nullptr)
         on(page.ExponentialNotationCheckBox, wxEVT_CHECKBOX,
            [this, kind, &page] { FEdit.SetNotation(kind, page.ExponentialNotationCheckBox->GetValue()); });
   }

   // Connects the controls to FEdit, directly where one call is enough and through a method of the
   // dialog where a colour has to be picked or a selection checked first.
   void TFFTSelectionForm::BindHandlers()
   {
      auto on = [](wxWindow *control, auto const &type, auto handler) {
         control->Bind(type, [handler](wxCommandEvent &) { handler(); });
      };
      on(ColorDialogButton, wxEVT_BUTTON, [this] { ColorDialogButtonClick(); });
      on(RandomColorRadioButton, wxEVT_RADIOBUTTON, [this] { FEdit.ColorEachBin(); });
      on(RandomRowColorRadioButton, wxEVT_RADIOBUTTON, [this] { FEdit.ColorEachPlot(RandomRowColorRadioButton->GetValue()); });
      on(UseSelectionColorRadioButton, wxEVT_RADIOBUTTON, [this] { FEdit.UseSelectionColor(); });
      on(cbShowMarks, wxEVT_CHECKBOX, [this] { ShowMarksClick(); });
      on(cbRoundFrame, wxEVT_CHECKBOX, [this] { FEdit.SetRoundFrame(cbRoundFrame->GetValue()); });
      on(cbTransparent, wxEVT_CHECKBOX, [this] { FEdit.SetTransparent(cbTransparent->GetValue()); });
      on(cbMarkStyle, wxEVT_CHOICE, [this] { FEdit.SetMarkStyle(cbMarkStyle->GetSelection()); });
      on(MarkColorButton, wxEVT_BUTTON, [this] { MarkColorButtonClick(); });
      // The spin edit reports through a callback of its own, not a wxWidgets event, and its source
      // argument is needed later by SpinValue.
      seDrawEvery->OnChange = [this](wxObject *, int source) { DrawEveryChange(source); };
      BindAxisPage(Y, TEditAxis::Y);
      BindAxisPage(Y2, TEditAxis::Y2);
      BindAxisPage(X, TEditAxis::X);
      // The button's context is the base plus the page index: 510 for the first page, 511 for the
      // second. No selected page gives -1, which std::max turns into 0. Skip lets the notebook
      // carry on with its own handling of the change.
      PageControl->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent &event) {
         SetHelpContext(HelpButton, PageHelpContextBase + std::max(0, event.GetSelection()));
         event.Skip();
      });
      // Closed by the window manager or Escape: as Cancel.
      BindDialogEnds(*this, {OkButton, CancelButton, HelpButton, nullptr},
         {[this] { OkButtonClick(); }, [this] { CancelButtonClick(); }, [this] { HelpButtonClick(); },
            [this] { CancelButtonClick(); }});
      Bind(wxEVT_PAINT, [this](wxPaintEvent &) { PaintToolBarGradient(*this); });
   }

   // ---- opening, showing

   void TFFTSelectionForm::SetViewSelection(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      // Has to come before ReflectSettings, which dereferences FEdit.Selection() without a test.
      FEdit.Start(selection);
      ReflectSettings();
      // The cast gives null for process information of another kind, and the pages then keep their
      // plain axis names.
      auto const *const fft = dynamic_cast<iFFTInfo const *>(selection->GetProcessInfo());
      if(fft != nullptr && fft->GetProcessType() == ptFFT)
      {
         std::uint8_t const option = fft->GetOption();
         // Looked up after ReflectSettings, which may have taken the page out. The result is then
         // wxNOT_FOUND and the second caption is left alone.
         int const second = PageControl->FindPage(YAxis2Page);
         // A complex result is captioned Real and Imaginary, an amplitude and phase result
         // Amplitude and Phase. Other options plot something else and change no caption.
         if(option == FFTOption_FFT || option == FFTOption_AmplitudePhase)
         {
            bool const complex = option == FFTOption_FFT;
            PageControl->SetPageText(PageControl->FindPage(YAxisPage), complex ? "Real" : "Amplitude");
            if(second != wxNOT_FOUND)
               PageControl->SetPageText(second, complex ? "Imaginary" : "Phase");
         }
      }
   }

   // Any kind other than Y and Y2 ends up on the X page, so a further TEditAxis value would need a
   // case of its own here.
   TFFTSelectionForm::TAxisPage &TFFTSelectionForm::PageOf(TEditAxis kind)
   {
      return kind == TEditAxis::Y ? Y : kind == TEditAxis::Y2 ? Y2 : X;
   }

   // Copies one axis into its page. The title may sit on another axis than the one that is scaled,
   // so it comes separately. offset turns chart positions into displayed ones: with 1, an axis
   // from 0 to 511 shows as 1 to 512.
   void TFFTSelectionForm::ReflectAxis(TAxisPage &page, Chart::Axis &axis, double offset, Chart::Axis &title)
   {
      // Boxes and buttons set here send nothing.
      page.LogarithmicCheckbox->SetValue(axis.Logarithmic);
      // A logarithmic scale is offered for a minimum of zero or more. A NaN minimum fails the
      // comparison too, so it also disables the box.
      page.LogarithmicCheckbox->Enable(axis.Minimum() >= 0);
      page.AutomaticScalingRadioButton->SetValue(axis.Automatic);
      page.CustomScalingRadioButton->SetValue(!axis.Automatic);
      // A limit that is not a number leaves the field with what it held before.
      if(!std::isnan(axis.Minimum()))
         page.MinValueNumberEdit->setValue(axis.Minimum() + offset);
      if(!std::isnan(axis.Maximum()))
         page.MaxValueNumberEdit->setValue(axis.Maximum() + offset);
      // The limits can be typed in custom scaling only; with automatic scaling they just show what
      // the chart chose.
      page.MinValueNumberEdit->Enable(!axis.Automatic);
      page.MaxValueNumberEdit->Enable(!axis.Automatic);
      page.AxisTitleCheckBox->SetValue(title.Title.Visible);
      page.AxisTitleEdit->ChangeValue(Wx(title.Title.Text));
      if(page.ExponentialNotationCheckBox != nullptr)
         page.ExponentialNotationCheckBox->SetValue(axis.LabelsExponent);
   }

   // Brings all controls in line with the selection FEdit holds, which must not be null. It runs
   // when a selection is set and again whenever FEdit asks for it through ReflectAll, so each step
   // has to work on controls that are already filled.
   void TFFTSelectionForm::ReflectSettings()
   {
      iViewSelection &selection = *FEdit.Selection();
      bool const second = selection.GetSecondaryAxis() != nullptr;
      int const at = PageControl->FindPage(YAxis2Page);
      if(!second && at != wxNOT_FOUND)
      {
         // RemovePage detaches the page without deleting it, so YAxis2Page stays valid and can be
         // inserted again. It is still a child window of the notebook, hence the Hide that
         // follows.
         PageControl->RemovePage(static_cast<std::size_t>(at));
         YAxis2Page->Hide();
      }
      else if(second && at == wxNOT_FOUND)
         PageControl->InsertPage(static_cast<std::size_t>(PageControl->FindPage(YAxisPage) + 1), YAxis2Page, "Y Axis 2");
      // Colouring by plot is offered for a 3D chart only.
      RandomRowColorRadioButton->Enable(FEdit.ChartIs3D());
      for(TEditAxis kind: {TEditAxis::Y2, TEditAxis::Y, TEditAxis::X})
      {
         // Several chart axes can belong to one kind; the first stands for them all. A kind with
         // no axis, such as Y2 without a second plot, is skipped and its page left as it is.
         std::vector<Chart::Axis *> const axes = FEdit.AxesOf(kind);
         Chart::Axis *const title = FEdit.TitleAxisOf(kind);
         if(!axes.empty() && title != nullptr)
            ReflectAxis(PageOf(kind), *axes.front(), kind == TEditAxis::X ? 1 : 0, *title);
      }
      Chart::Series *const series = selection.GetSeries();
      // The series title is the name the user sees on the chart; the selection's own name stands
      // in when there is no series.
      SelectionNameEdit->ChangeValue(Wx(series != nullptr ? series->Title.Get() : selection.GetName()));
      ColorPanel->SetColor(FEdit.DialogColor());
      RandomColorRadioButton->SetValue(selection.GetColorEachPoint());
      RandomRowColorRadioButton->SetValue(selection.GetColorEachRow());
      // The third mode has no flag of its own: it holds when the bins are coloured neither by
      // point nor by row.
      UseSelectionColorRadioButton->SetValue(!selection.GetColorEachPoint() && !selection.GetColorEachRow());
      // Marks belong to the series, so without one their controls stay untouched.
      if(series == nullptr)
         return;
      // These run their handlers when they change, writing the same values back.
      ReflectMarks({cbShowMarks, cbRoundFrame, cbTransparent, cbMarkStyle, stMarkColor, MarkColorButton, seDrawEvery, nullptr},
         *series, FFTMarkStyles,
         {[this] { ShowMarksClick(); }, [this] { FEdit.SetRoundFrame(cbRoundFrame->GetValue()); },
            [this] { FEdit.SetTransparent(cbTransparent->GetValue()); }, [this](int source) { DrawEveryChange(source); }});
   }

   // ---- what the edit asks of the axis pages

   void TFFTSelectionForm::ReflectAll()
   {
      ReflectSettings();
   }

   void TFFTSelectionForm::ShowLogarithmic(TEditAxis axis, bool checked)
   {
      // Setting a check box from code sends no event, so this does not run the handler that would
      // call FEdit again.
      PageOf(axis).LogarithmicCheckbox->SetValue(checked);
   }

   void TFFTSelectionForm::EnableLogarithmic(TEditAxis axis, bool enabled)
   {
      PageOf(axis).LogarithmicCheckbox->Enable(enabled);
   }

   void TFFTSelectionForm::EnableLimits(TEditAxis axis, bool enabled)
   {
      PageOf(axis).MaxValueNumberEdit->Enable(enabled);
      PageOf(axis).MinValueNumberEdit->Enable(enabled);
   }

   void TFFTSelectionForm::ShowMaximum(TEditAxis axis, double value)
   {
      // Adds no offset, unlike ReflectAxis, so the value has to come in the numbering the page
      // shows.
      PageOf(axis).MaxValueNumberEdit->setValue(value);
   }

   // ---- the controls

   void TFFTSelectionForm::ColorDialogButtonClick()
   {
      if(FEdit.Selection() == nullptr)
         return;
      // An empty result means the colour dialog was cancelled, and both the swatch and the
      // selection keep their colour.
      std::optional<Chart::TColor> const picked = PickChartColor(this, FEdit.DialogColor());
      if(!picked)
         return;
      ColorPanel->SetColor(*picked);
      FEdit.PickColor(*picked);
   }

   // Also called by ReflectMarks, not just by the user. With a second series present the chosen
   // style is applied again after the marks are switched, so that order matters.
   void TFFTSelectionForm::ShowMarksClick()
   {
      FEdit.SetShowMarks(cbShowMarks->GetValue());
      if(FEdit.Selection() != nullptr && FEdit.Selection()->GetSecondarySeries() != nullptr)
         FEdit.SetMarkStyle(cbMarkStyle->GetSelection());
   }

   void TFFTSelectionForm::MarkColorButtonClick()
   {
      // The selection's colour stays what the colour dialog holds.
      if(FEdit.Selection() != nullptr)
         PickSwatchColor(this, *stMarkColor, [this](Chart::TColor color) { FEdit.SetMarkColor(color); });
   }

   void TFFTSelectionForm::DrawEveryChange(int source)
   {
      // With no selection, or when SpinValue yields no number, the chart keeps its present
      // interval.
      if(std::optional<int> const every = FEdit.Selection() != nullptr ? SpinValue(*seDrawEvery, source) : std::nullopt)
         FEdit.SetDrawEvery(*every);
   }

   // ---- closing

   void TFFTSelectionForm::OkButtonClick()
   {
      // Runs before Accept and EndModal, so whatever it executes still finds the dialog open and
      // the edit in place.
      TQelOneShot::ExecuteAll();
      FEdit.Accept(SelectionNameEdit->GetValue().utf8_string());
      EndModal(wxID_OK);
      // EndModal ends the modal loop but does not destroy the dialog, so the members can still be
      // used here. Subscribers redraw after the name has been accepted.
      if(FGraphModel != nullptr)
         FGraphModel->NotifySubscribers(nullptr, ViewMessage::Redraw, 0);
   }

   void TFFTSelectionForm::CancelButtonClick()
   {
      // The old settings go back before the modal call returns to the opener. Escape and the close
      // box come through here as well.
      FEdit.Restore();
      EndModal(wxID_CANCEL);
   }

   // Adds the page to a base chosen by graph type: an FFT on its X page gives 620 + 2 = 622. Pages
   // are compared as windows and not by index, so the result does not depend on whether the second
   // value page is in the notebook.
   std::int32_t TFFTSelectionForm::PageHelpContext() const
   {
      std::int32_t base = 0;
      switch(FGraphType)
      {
      case ptHistogram: base = 220; break;
      case ptRainflowHistogram: base = 420; break;
      case ptFFT: base = 620; break;
      // Zero stands for no help page, and HelpButtonClick then opens nothing.
      default: return 0;
      }
      wxWindow *const page = PageControl->GetCurrentPage();
      // Both value axes share one help page.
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
