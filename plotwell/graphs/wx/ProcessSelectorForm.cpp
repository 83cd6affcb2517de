/*
 * Builds the setup dialogs that pick an output and a record, and leaves the decisions to a logic
 * object the form owns. What the user does in the list or the spin edit goes to the logic with the
 * control's current values. The logic answers through Changed, which reads the named part back
 * from the logic and writes it into the controls. While that runs a flag is set, so events raised
 * by the writing do not return to the logic as user input. The three dialogs at the end differ in
 * kind and texts alone.
 */
#include "plotwell/graphs/wx/ProcessSelectorForm.h"

#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/ChartLookGroups.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/SelectionFormParts.h"
#include "plotwell/widgets/wx/ViewUpDown.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <limits>

namespace Plotwell
{
   namespace
   {
      wxString Wx(std::string const &text) { return wxString::FromUTF8(text); }

      // What the list holds before it is filled.
      char const *const DesignItem = "Make selection in files";

      // The last two numbers are the client width and height in DPI-independent pixels; the
      // constructor scales them with FromDIP.
      TSelectorFormTexts const FFTTexts{"FFTSelectorForm", "Fast Fourier Transform Setup",
         " Select the FFT and record number ", "FFT Select", "FFT Record/Timestamp", 364, 264};
      TSelectorFormTexts const HistogramTexts{"HistogramSelectorForm", "Histogram Setup",
         " Select the Histogram and record number ", "Histogram Select", "Histogram Record/Timestamp", 364, 264};
      TSelectorFormTexts const RainflowTexts{"RainflowSelectorForm", "Rainflow Setup",
         " Select the Rainflow and record number ", "Rainflow Select", "Rainflow Record/Timestamp", 356, 272};

      // The current graph window is preferred even when the caller names an owner; the caller's
      // counts only when there is no such window.
      wxWindow *OwnerOf(wxWindow *owner)
      {
         wxWindow *const graph = CurrentGraphWindow();
         return graph != nullptr ? graph : owner;
      }
   }

   // The logic receives the form as its view before any control exists, so it must not report a
   // change until the constructor has made them: Changed uses the control pointers without a test.
   TProcessSelectorForm::TProcessSelectorForm(wxWindow *owner, TSelectorKind kind, TSelectorFormTexts const &texts)
      : TQelForm<wxDialog>(OwnerOf(owner), wxID_ANY, texts.Caption, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSTAY_ON_TOP, texts.Name),
        FLogic(std::make_unique<TProcessSelectorLogic>(kind, static_cast<iProcessSelectorView &>(*this)))
   {
      auto *group = new wxStaticBoxSizer(wxVERTICAL, this, texts.Group);
      // wxWidgets wants the controls inside a static box sizer to be children of its box, so the
      // box, not the dialog, is the parent below.
      GroupBox1 = group->GetStaticBox();
      GroupBox1->SetName("GroupBox1");
      Label2 = new wxStaticText(GroupBox1, wxID_ANY, texts.ListLabel, wxDefaultPosition, wxDefaultSize, 0, "Label2");
      ComboBox = new wxChoice(GroupBox1, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
         kind == TSelectorKind::FFT ? "FFTComboBox"
            : kind == TSelectorKind::Histogram ? "HistogramComboBox"
                                               : "RainflowComboBox");
      ComboBox->Append(DesignItem);
      Label1 = new wxStaticText(GroupBox1, wxID_ANY, texts.RecordLabel, wxDefaultPosition, wxDefaultSize, 0, "Label1");
      RecordNumberEdit1 = new TWinSpinEdit(GroupBox1, wxID_ANY);
      RecordNumberEdit1->SetName("RecordNumberEdit1");
      RecordNumberEdit1->SetIncrement(1);
      // The edit's value is a row, while the text shown for it comes from the logic. The two can
      // differ, which is why OnChange below passes on both.
      RecordNumberEdit1->OnGetValueText = [this](std::int64_t row) { return FLogic->RecordValueText(row); };
      RecordNumberEdit1->SetText("0");
      DateTimeEdit = new wxTextCtrl(GroupBox1, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
         wxDefaultValidator, "DateTimeEdit");
      // Wide enough for a full time stamp with milliseconds, borders included; -1 leaves the
      // height to the control.
      DateTimeEdit->SetMinSize(
         wxSize(DateTimeEdit->GetSizeFromTextSize(DateTimeEdit->GetTextExtent("0000-00-00 00:00:00.000")).GetWidth(), -1));
      // The number edit and its up-down are kept out of sight: the logic
      // holds what they hold.
      RecordNumberEdit = new TQelNumberEdit(GroupBox1, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "RecordNumberEdit");
      RecordNumberEdit->setAllowFloat(false);
      RecordNumberEdit->setBeepOnError(true);
      // The largest signed 32 bit number, also the upper bound to which Changed clamps the
      // up-down's position.
      RecordNumberEdit->setMaxValue(2147483647);
      RecordNumberUpDown = new TViewUpDown(GroupBox1, wxID_ANY);
      RecordNumberUpDown->SetName("RecordNumberUpDown");
      RecordNumberUpDown->SetMax(2147483647);
      RecordNumberUpDown->SetThousands(false);
      RecordNumberUpDown->SetWrap(false);
      RecordNumberEdit->Hide();
      RecordNumberUpDown->Hide();

      InfoMemo = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
         wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxTE_DONTWRAP, wxDefaultValidator, "InfoMemo");
      // A few lines of the description at least, and its longest lines.
      wxSize const line = InfoMemo->GetTextExtent("  FFT Number of time series points: 2147483647");
      InfoMemo->SetMinSize(InfoMemo->GetSizeFromTextSize(line.GetWidth(), 7 * line.GetHeight()));
      OkButton = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "OkButton");
      HelpButton = new wxButton(this, wxID_HELP, "Help", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "HelpButton");
      SetHelpContext(this, FLogic->HelpContext());
      SetHelpContext(HelpButton, FLogic->HelpContext());

      auto *record = new wxBoxSizer(wxHORIZONTAL);
      record->Add(RecordNumberEdit1, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
      record->Add(DateTimeEdit, 1, wxALIGN_CENTER_VERTICAL);
      group->Add(Label2, 0, wxLEFT | wxRIGHT | wxTOP, 6);
      group->Add(ComboBox, 0, wxEXPAND | wxALL, 6);
      group->Add(Label1, 0, wxLEFT | wxRIGHT, 6);
      group->Add(record, 0, wxEXPAND | wxALL, 6);
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->AddStretchSpacer();
      buttons->Add(OkButton, 0, wxRIGHT, 6);
      buttons->Add(HelpButton);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(group, 0, wxEXPAND | wxALL, 8);
      all->Add(InfoMemo, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
      all->Add(buttons, 0, wxEXPAND | wxALL, 8);
      SetSizer(all);
      for(std::string const &line: FLogic->InfoLines())
         InfoMemo->AppendText(Wx(line));
      FitClientSize(*this, *all, FromDIP(texts.Width), FromDIP(texts.Height));
      Centre();

      // The handlers come after the first fill, so nothing written above can reach the logic as a
      // user's choice.
      ComboBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) {
         if(!FWriting)
            FLogic->ItemChosen(ComboBox->GetSelection());
      });
      RecordNumberEdit1->OnChange = [this](wxObject *, int source) {
         if(!FWriting)
            FLogic->RecordChanged(source, RecordNumberEdit1->GetValue(), RecordNumberEdit1->GetText());
      };
      // The event is not skipped, so wxDialog's own handling of wxID_OK does not end the dialog.
      // It ends when the logic reports TSelectorPart::Close.
      OkButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OkButtonClick(); });
      HelpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { HelpButtonClick(); });
      // There is no Cancel: every change is in the model already.
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &event) {
         // In a modal run the close box takes the same way as Ok, and the event is kept from
         // wxDialog, which would treat it as a cancel. Shown without a modal loop, the default
         // handling applies.
         if(IsModal())
            OkButtonClick();
         else
            event.Skip();
      });
      Bind(wxEVT_PAINT, [this](wxPaintEvent &) {
         // A paint handler has to create a wxPaintDC even if it draws little; on Windows the area
         // otherwise stays invalid and paint events keep coming.
         wxPaintDC dc(this);
         PaintFormGradient(dc, wxRect(GetClientSize()));
      });
      Bind(wxEVT_SHOW, [this](wxShowEvent &event) {
         event.Skip();
         // The event also comes when the dialog is hidden, and the logic is told of the showing
         // alone.
         if(event.IsShown())
            FLogic->FormShow();
      });
   }

   // As a member, the logic is freed before the base class deletes the controls, which are child
   // windows.
   TProcessSelectorForm::~TProcessSelectorForm() = default;

   void TProcessSelectorForm::SetGraphModel(iBaseGraphModel *model)
   {
      FLogic->SetGraphModel(model);
   }

   // A close reported while no modal loop runs has no effect in Changed, so the request is looked
   // up here before a loop is started.
   int TProcessSelectorForm::ShowModal()
   {
      // Closed before it was shown: there is nothing to choose from.
      if(FLogic->CloseAsked())
         return wxID_CANCEL;
      return TQelForm<wxDialog>::ShowModal();
   }

   void TProcessSelectorForm::OkButtonClick()
   {
      FLogic->OkButtonClick();
   }

   void TProcessSelectorForm::HelpButtonClick()
   {
      HelpShowContext(FLogic->HelpContext());
   }

   // Rebuilds the whole list from the logic. An index outside it selects nothing: with three
   // items, -1 and 3 both leave the choice empty. The sign is tested first, as the cast would turn
   // -1 into a huge number.
   void TProcessSelectorForm::ShowItems()
   {
      ComboBox->Clear();
      for(std::size_t i = 0; i < FLogic->ItemCount(); ++i)
         ComboBox->Append(Wx(FLogic->ItemText(i)));
      int const index = FLogic->ItemIndex();
      if(index >= 0 && static_cast<unsigned>(index) < ComboBox->GetCount())
         ComboBox->SetSelection(index);
      Refit();
   }

   // Grows each side on its own and never shrinks the dialog: a client area of 364 by 264 with a
   // need of 400 by 250 becomes 400 by 264. The minimum does follow the need, here 400 by 250, so
   // the user may make the dialog smaller again down to that.
   void TProcessSelectorForm::Refit()
   {
      // A long name or a time stamp shown: the dialog grows to hold it.
      wxSizer *const sizer = GetSizer();
      sizer->Layout();
      wxSize const best = sizer->GetMinSize();
      wxSize const client = GetClientSize();
      if(best.GetWidth() > client.GetWidth() || best.GetHeight() > client.GetHeight())
         SetClientSize(wxSize(std::max(best.GetWidth(), client.GetWidth()), std::max(best.GetHeight(), client.GetHeight())));
      SetMinClientSize(best);
      Layout();
   }

   // Cases leave by break, not return: a return would keep FWriting set, and the user's later
   // changes would be ignored.
   void TProcessSelectorForm::Changed(TSelectorPart part)
   {
      FWriting = true;
      switch(part)
      {
      case TSelectorPart::Items:
         ShowItems();
         break;
      case TSelectorPart::Record:
         // The bounds go in before the value, so that the new row meets the new output's range and
         // not the previous one.
         RecordNumberEdit1->SetMin(FLogic->RecordMin());
         RecordNumberEdit1->SetMax(FLogic->RecordMax());
         RecordNumberEdit1->SetValue(FLogic->RecordValue());
         break;
      case TSelectorPart::TypedRecord:
         RecordNumberEdit1->BacksetValue(FLogic->RecordValue());
         break;
      case TSelectorPart::TimeStamp:
         // Showing or hiding the field changes what the sizer needs, so the refit is done on that
         // change and not for each new time stamp.
         if(DateTimeEdit->IsShown() != FLogic->TimeStampVisible())
         {
            DateTimeEdit->Show(FLogic->TimeStampVisible());
            Refit();
         }
         // ChangeValue, unlike SetValue, sends no text event.
         DateTimeEdit->ChangeValue(Wx(FLogic->TimeStampText()));
         break;
      case TSelectorPart::Info:
      {
         wxString text;
         for(std::string const &line: FLogic->InfoLines())
         {
            // Line breaks go between lines, so the text does not end in an empty one.
            if(!text.empty())
               text += "\n";
            text += Wx(line);
         }
         InfoMemo->ChangeValue(text);
         break;
      }
      case TSelectorPart::HiddenRecord:
         RecordNumberEdit->setMinValue(FLogic->NumberEditMin());
         RecordNumberEdit->setMaxValue(FLogic->NumberEditMax());
         RecordNumberEdit->setValue(FLogic->NumberEditValue());
         // The logic's position has 64 bits and the control's 32, so it is clamped before the
         // cast: -1 becomes 0 and 3000000000 becomes 2147483647.
         RecordNumberUpDown->BacksetPosition(static_cast<std::int32_t>(std::clamp<std::int64_t>(
            FLogic->UpDownPosition(), 0, std::numeric_limits<std::int32_t>::max())));
         break;
      case TSelectorPart::Close:
         // EndModal is allowed only while the modal loop runs.
         if(IsModal())
            EndModal(wxID_OK);
         break;
      }
      FWriting = false;
   }

   // The kind goes to the logic and names the list control, while the texts only label and size
   // the dialog, so each constructor has to pass a matching pair.
   TFFTSelectorForm::TFFTSelectorForm(wxWindow *owner): TProcessSelectorForm(owner, TSelectorKind::FFT, FFTTexts) {}

   THistogramSelectorForm::THistogramSelectorForm(wxWindow *owner)
      : TProcessSelectorForm(owner, TSelectorKind::Histogram, HistogramTexts)
   {
   }

   TRainflowSelectorForm::TRainflowSelectorForm(wxWindow *owner)
      : TProcessSelectorForm(owner, TSelectorKind::Rainflow, RainflowTexts)
   {
   }
}
