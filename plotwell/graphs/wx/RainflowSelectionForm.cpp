/*
 * Shows one rainflow selection in a two-page dialog and passes the user's changes on to FEdit,
 * which does the editing itself. The constructor builds the pages, then binds the controls.
 * SetViewSelection comes next and must run before the dialog is shown: it starts FEdit on the
 * selection and fills the controls from the series and axes FEdit finds. After that, control
 * events go into FEdit, while the iAxisEditView overrides let FEdit write the limit fields in
 * return. OK ends in FEdit.Accept and two notifications, Cancel in FEdit.Restore.
 */
#include "plotwell/graphs/wx/RainflowSelectionForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/SelectionFormParts.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <tuple>

namespace Plotwell
{
   namespace
   {
      // The strings of the model and the chart are held as UTF-8. FromUTF8 gives an empty string
      // for bytes that are not valid UTF-8.
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }
   }

   // FEdit receives the dialog as its view while the control pointers are still null, so it must
   // not call the view from its own constructor: ShowMaximum, for one, would write through a null
   // field.
   TRainflowSelectionForm::TRainflowSelectionForm(wxWindow *owner)
      : TQelForm<wxDialog>(CurrentGraphWindow() != nullptr ? CurrentGraphWindow() : owner, wxID_ANY,
           "Selection Properties", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP, "RainflowSelectionForm"),
        FEdit(*this)
   {
      PageControl1 = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "PageControl1");
      PageControl1->AddPage(BuildDisplayPage(), "Display", true);
      PageControl1->AddPage(BuildAxesPage(), "Axes");
      TDialogButtons const buttons = PagesAndButtons(*this, *PageControl1);
      OkButton = buttons.Ok;
      CancelButton = buttons.Cancel;
      HelpButton = buttons.Help;
      // The design size counts in device-independent pixels: at 150 % scaling, 372 by 336 becomes
      // 558 by 504.
      FitClientSize(*this, *buttons.Sizer, FromDIP(DesignWidth), FromDIP(DesignHeight));
      Centre();
      // Binding comes last because it goes through the control pointers that the two page builders
      // and PagesAndButtons have filled.
      BindHandlers();
   }

   wxPanel *TRainflowSelectionForm::BuildDisplayPage()
   {
      DisplayPage = new wxPanel(PageControl1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabSheet1");
      auto *selection = new wxStaticBoxSizer(wxVERTICAL, DisplayPage, "Selection");
      wxWindow *const sbox = selection->GetStaticBox();
      TNameColorControls const named = NameColorRows(sbox, "Label1", "Label2");
      SelectionNameEdit = named.Name;
      ColorPanel = named.Color;
      ColorDialogButton = named.Browse;
      selection->Add(named.Sizer, 0, wxEXPAND | wxALL, 4);

      auto *marks = new wxStaticBoxSizer(wxVERTICAL, DisplayPage, "Marks");
      wxWindow *const mbox = marks->GetStaticBox();
      // The index in the style choice goes unchanged to FEdit.SetMarkStyle, so the order of these
      // three captions carries meaning: picking "Y-Value" sends 1.
      TMarksControls const controls = MarksControls(mbox, {"Z-Value", "Y-Value", "Y and Z Value"}, MaxDrawEvery, 4);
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

   wxPanel *TRainflowSelectionForm::BuildAxesPage()
   {
      AxesPage = new wxPanel(PageControl1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TabSheet2");
      TLimitsControls const limits = LimitsGroup(AxesPage, "Z Axis Custom Limits", "", LimitRange);
      MaxValueNumberEdit = limits.Max;
      MinValueNumberEdit = limits.Min;
      ApplyButton = limits.Apply;
      TScalingControls const scaling = ScalingGroup(AxesPage, "Z Axis Scaling Option", "");
      AutomaticScalingRadioButton = scaling.Automatic;
      CustomScalingRadioButton = scaling.Custom;
      LogarithmicCheckbox = scaling.Logarithmic;
      TTitleControls const z = TitleGroup(AxesPage, "Z Axis", "Show Title", {});
      cbShowAxisTitle = z.Show;
      AxisTitleBrowseButton = z.Font;
      AxisTitleEdit = z.Edit;
      // The controls of the Y axis carry X names, as members and as window names alike.
      // BindHandlers keeps to this and pairs them with TEditAxis::X, while the Z axis goes under
      // TEditAxis::Y.
      TTitleControls const y = TitleGroup(AxesPage, "Y Axis", "Show Title", {"cbShowXAxis", "XAxisFontButton", "XAxisTitleEdit"});
      cbShowXAxis = y.Show;
      XAxisFontButton = y.Font;
      XAxisTitleEdit = y.Edit;

      auto *top = new wxBoxSizer(wxHORIZONTAL);
      top->Add(limits.Sizer, 1, wxEXPAND | wxRIGHT, 6);
      top->Add(scaling.Sizer, 1, wxEXPAND);
      auto *titles = new wxBoxSizer(wxHORIZONTAL);
      titles->Add(z.Sizer, 1, wxEXPAND | wxRIGHT, 6);
      titles->Add(y.Sizer, 1, wxEXPAND);
      auto *page = new wxBoxSizer(wxVERTICAL);
      page->Add(top, 0, wxEXPAND | wxALL, 6);
      page->Add(titles, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
      AxesPage->SetSizer(page);
      return AxesPage;
   }

   void TRainflowSelectionForm::BindHandlers()
   {
      // The handler is copied into the bound closure because the binding outlives this function.
      // The event object is dropped, so a handler has to read the new state from the control.
      auto on = [](wxWindow *control, auto const &type, auto handler) {
         control->Bind(type, [handler](wxCommandEvent &) { handler(); });
      };
      on(ColorDialogButton, wxEVT_BUTTON, [this] { ColorDialogButtonClick(); });
      on(cbShowMarks, wxEVT_CHECKBOX, [this] { FEdit.SetShowMarks(cbShowMarks->GetValue()); });
      on(cbRoundFrame, wxEVT_CHECKBOX, [this] { FEdit.SetRoundFrame(cbRoundFrame->GetValue()); });
      on(cbTransparent, wxEVT_CHECKBOX, [this] { FEdit.SetTransparent(cbTransparent->GetValue()); });
      on(cbMarkStyle, wxEVT_CHOICE, [this] { FEdit.SetMarkStyle(cbMarkStyle->GetSelection()); });
      on(MarkColorButton, wxEVT_BUTTON, [this] { MarkColorButtonClick(); });
      // The spin edit reports through its own OnChange callback and hands over a source number,
      // which DrawEveryChange needs to get the value from SpinValue.
      seDrawEvery->OnChange = [this](wxObject *, int source) { DrawEveryChange(source); };
      on(ApplyButton, wxEVT_BUTTON, [this] { ApplyButtonClick(); });
      on(AutomaticScalingRadioButton, wxEVT_RADIOBUTTON,
         [this] { FEdit.AutomaticScaling(AutomaticScalingRadioButton->GetValue()); });
      // Both radio buttons answer the same question, whether scaling is automatic, so this one
      // passes its state inverted: Custom switched on sends false.
      on(CustomScalingRadioButton, wxEVT_RADIOBUTTON, [this] { FEdit.AutomaticScaling(!CustomScalingRadioButton->GetValue()); });
      on(LogarithmicCheckbox, wxEVT_CHECKBOX, [this] { FEdit.SetLogarithmic(LogarithmicCheckbox->GetValue()); });
      // The titles: Z is the cycle-count axis, Y the towers' amplitude bins.
      for(auto [box, font, edit, which]: {std::tuple{cbShowAxisTitle, AxisTitleBrowseButton, AxisTitleEdit, TEditAxis::Y},
             std::tuple{cbShowXAxis, XAxisFontButton, XAxisTitleEdit, TEditAxis::X}})
      {
         // The captures copy the pointers out of the structured binding, which lasts for one turn
         // of the loop only, while the handlers stay bound as long as the controls.
         on(box, wxEVT_CHECKBOX, [this, box = box, which = which] { FEdit.SetTitleVisible(which, box->GetValue()); });
         on(edit, wxEVT_TEXT,
            [this, edit = edit, which = which] { FEdit.SetTitleText(which, edit->GetValue().utf8_string()); });
         // The axis is looked up at the click, not here, because no selection has been set yet
         // when the handlers are bound. Without an axis the button does nothing.
         on(font, wxEVT_BUTTON, [this, which = which] {
            if(Chart::Axis *const shown = FEdit.TitleAxisOf(which))
               PickChartFont(this, shown->Title.TitleFont);
         });
      }
      // Closed by the window manager or Escape: as Cancel.
      BindDialogEnds(*this, {OkButton, CancelButton, HelpButton, nullptr},
         {[this] { OkButtonClick(); }, [this] { CancelButtonClick(); }, [this] { HelpButtonClick(); },
            [this] { CancelButtonClick(); }});
      // The wxPaintDC has to be made inside the paint handler: on Windows it marks the area as
      // painted, and without it the paint event would keep coming back.
      Bind(wxEVT_PAINT, [this](wxPaintEvent &) {
         wxPaintDC dc(this);
         PaintFormGradient(dc, wxRect(GetClientSize()));
      });
   }

   // Start has to come first, since Towers, ZAxis and YAxis are asked of FEdit afterwards. Any of
   // the three may be null, and then the controls belonging to it keep the state they had.
   void TRainflowSelectionForm::SetViewSelection(iViewSelection *selection)
   {
      // A null selection leaves FEdit untouched. An opener can tell from GetViewSelection whether
      // there is anything to show.
      if(selection == nullptr)
         return;
      FEdit.Start(selection);
      Chart::Series *const series = FEdit.Towers();
      // The title of the towers takes precedence over the selection's own name, which is used only
      // when there is no series.
      SelectionNameEdit->ChangeValue(Wx(series != nullptr ? series->Title.Get() : selection->GetName()));
      ColorPanel->SetColor(selection->GetSeriesColor());
      // Boxes and buttons set here send nothing.
      if(Chart::Axis *const z = FEdit.ZAxis())
      {
         LogarithmicCheckbox->SetValue(z->Logarithmic);
         AutomaticScalingRadioButton->SetValue(z->Automatic);
         CustomScalingRadioButton->SetValue(!z->Automatic);
         ShowLimits();
         cbShowAxisTitle->SetValue(z->Title.Visible);
         // The title fields have wxEVT_TEXT bound to FEdit.SetTitleText. ChangeValue sends no such
         // event, where SetValue would write the text straight back as if the user had typed it.
         AxisTitleEdit->ChangeValue(Wx(z->Title.Text));
      }
      if(Chart::Axis *const y = FEdit.YAxis())
      {
         cbShowXAxis->SetValue(y->Title.Visible);
         XAxisTitleEdit->ChangeValue(Wx(y->Title.Text));
      }
      // The marks belong to the series, so without one there is nothing to reflect. The name,
      // colour and axis controls are filled by now.
      if(series == nullptr)
         return;
      // These run their handlers, writing the same values back.
      ReflectMarks({cbShowMarks, cbRoundFrame, cbTransparent, cbMarkStyle, stMarkColor, MarkColorButton, seDrawEvery, nullptr},
         *series, RainflowMarkStyles,
         {[this] { FEdit.SetShowMarks(cbShowMarks->GetValue()); }, [this] { FEdit.SetRoundFrame(cbRoundFrame->GetValue()); },
            [this] { FEdit.SetTransparent(cbTransparent->GetValue()); }, [this](int source) { DrawEveryChange(source); }});
   }

   // A limit that is NaN has no value to show, so its field keeps its former number. With a
   // minimum of 0 and a maximum of NaN, only the minimum field is written.
   void TRainflowSelectionForm::ShowLimits()
   {
      if(Chart::Axis *const z = FEdit.ZAxis())
      {
         if(!std::isnan(z->Minimum()))
            MinValueNumberEdit->setValue(z->Minimum());
         if(!std::isnan(z->Maximum()))
            MaxValueNumberEdit->setValue(z->Maximum());
      }
   }

   // The colour is the selection's, so a selection is enough here. The mark colour below needs the
   // towers, because the marks are theirs.
   void TRainflowSelectionForm::ColorDialogButtonClick()
   {
      if(FEdit.Selection() != nullptr)
         PickSwatchColor(this, *ColorPanel, [this](Chart::TColor color) { FEdit.PickColor(color); });
   }

   void TRainflowSelectionForm::MarkColorButtonClick()
   {
      if(FEdit.Towers() != nullptr)
         PickSwatchColor(this, *stMarkColor, [this](Chart::TColor color) { FEdit.SetMarkColor(color); });
   }

   // Nothing is set when there are no towers yet, or when SpinValue yields no number for this
   // change.
   void TRainflowSelectionForm::DrawEveryChange(int source)
   {
      if(std::optional<int> const every = FEdit.Towers() != nullptr ? SpinValue(*seDrawEvery, source) : std::nullopt)
         FEdit.SetDrawEvery(*every);
   }

   // Typing in the two limit fields sends nothing to FEdit; this button is what hands the numbers
   // over. The maximum goes first.
   void TRainflowSelectionForm::ApplyButtonClick()
   {
      FEdit.ApplyLimits(MaxValueNumberEdit->Value(), MinValueNumberEdit->Value());
   }

   // Only the limit fields are refreshed here. The scaling buttons, the logarithmic box and the
   // titles stay as they are.
   void TRainflowSelectionForm::ReflectAll()
   {
      ShowLimits();
   }

   // The axis argument is ignored because the dialog has a single pair of limit fields.
   void TRainflowSelectionForm::ShowMaximum(TEditAxis, double value)
   {
      MaxValueNumberEdit->setValue(value);
   }

   // The name is handed over only now, as its field has no change handler. EndModal ends the modal
   // loop but returns here, and the dialog lives on until its opener lets it go, so FEdit can
   // still be asked for the selection.
   void TRainflowSelectionForm::OkButtonClick()
   {
      FEdit.Accept(SelectionNameEdit->GetValue().utf8_string());
      EndModal(wxID_OK);
      iViewSelection *const selection = FEdit.Selection();
      if(iViewController *const controller = ViewControl())
      {
         controller->NotifySubscribers(dynamic_cast<TObject *>(controller), ViewMessage::Redraw, 0);
         // The model is told after the controller's redraw, and only if there is a selection,
         // whose identity travels as the tag so that subscribers can tell which one was edited.
         if(iBaseGraphModel *const model = controller->GetGraphModel(); model != nullptr && selection != nullptr)
            model->NotifySubscribers(dynamic_cast<TObject *>(model), ViewMessage::SelectionEdited, InterfaceTag(selection));
      }
   }

   // Closing the window or pressing Escape arrives here too, so those ways out also put the
   // settings back.
   void TRainflowSelectionForm::CancelButtonClick()
   {
      FEdit.Restore();
      EndModal(wxID_CANCEL);
   }

   void TRainflowSelectionForm::HelpButtonClick()
   {
      // Help follows the open page: context 421 with Axes in front, otherwise 420.
      HelpShowContext(PageControl1->GetCurrentPage() == AxesPage ? AxesHelpContext : DisplayHelpContext);
   }
}
