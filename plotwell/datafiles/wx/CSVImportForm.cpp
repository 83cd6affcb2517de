/*
 * Runs a dialog that previews a CSV file and collects how to read it: header lines, delimiter, the
 * row with the column names and the date/time format. State holds the settings and the preview,
 * and the controls mirror it. The handlers for the header count, the delimiter and the date/time
 * box change State and then call ShowState, which redraws the form with FShowing set so that its
 * own updates are not taken for edits. The radio buttons beside the grid, one per header line, are
 * placed by hand outside the sizers and follow the grid's size. ExecuteCSVImportDialog wraps it
 * all: it gets a file, shows the dialog and copies the result out.
 */
#include "plotwell/datafiles/wx/CSVImportForm.h"

#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/QelUpDown.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>

namespace Plotwell
{
   namespace
   {
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }

      wxStaticText *caption(wxWindow *parent, wxString const &text, wxString const &name)
      {
         return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name);
      }

      // Darker by steps of a 240-step luminance scale.
      wxColour darker(wxColour const &colour, int steps)
      {
         // 100 leaves a colour as it is and 0 makes it black. The integer division rounds down: 25
         // steps give 100 - 10, so 90.
         return colour.ChangeLightness(100 - steps * 100 / 240);
      }

      constexpr int PreviewRowHeight = 16;
      constexpr char const *CSVFilter = "Comma Separated (*.csv)|*.csv|Text Files (*.txt)|*.txt|All files (*.*)|*.*";
   }

   TCSVImportForm::TCSVImportForm()
      : TQelForm<wxDialog>(nullptr, wxID_ANY, "Import CSV", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxMAXIMIZE_BOX, "CSVImportForm")
   {
      // The buffered paint context in FormPaint requires this style. The system then no longer
      // clears the background, so FormPaint has to cover the whole client area.
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      FileButton = new wxButton(this, wxID_ANY, "File...", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "FileButton");
      FilenameLabel = caption(this, "", "FilenameLabel");
      auto *names = caption(this, "Names", "Label5");
      PreviewGrid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(480, 14 * 17), wxWANTS_CHARS, "PreviewGrid");
      // The rows are fixed here, while the single column is a start that ShowState adjusts to the
      // file.
      PreviewGrid->CreateGrid(CSVPreviewRows, 1);
      PreviewGrid->SetRowLabelSize(0);
      PreviewGrid->SetColLabelSize(0);
      PreviewGrid->EnableEditing(false);
      // Taller than 16 where the font needs it; the last argument applies the height to the rows
      // that exist already. PlaceRadioButtons counts on rows of one height, so dragging them is
      // turned off below.
      PreviewGrid->SetDefaultRowSize(std::max(PreviewRowHeight, PreviewGrid->GetCharHeight() + 2), true);
      PreviewGrid->DisableDragRowSize();

      auto *details = new wxStaticBoxSizer(wxHORIZONTAL, this, "File Details");
      wxWindow *dbox = details->GetStaticBox();
      dbox->SetName("GroupBox1");
      QelNumberEdit1 = new TQelNumberEdit(dbox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "QelNumberEdit1");
      QelNumberEdit1->setMaxValue(14);
      QelNumberEdit1->setMinValue(0);
      // Set before the change handlers are attached, so this starting value does not reach State.
      QelNumberEdit1->setValue(1);
      QelNumberEdit1->SetMinSize(wxSize(QelNumberEdit1->GetSizeFromTextSize(QelNumberEdit1->GetTextExtent("000")).GetWidth(), -1));
      QelUpDown1 = new TQelUpDown(dbox);
      QelUpDown1->SetName("QelUpDown1");
      QelUpDown1->SetMin(0);
      QelUpDown1->SetMax(13);
      QelUpDown1->SetWrap(false);
      QelUpDown1->SetAssociate(QelNumberEdit1);
      // The order has to match the characters in the choice handler below and the index that
      // State.DelimiterIndex returns.
      wxString const delimiters[] = {"Comma", "Space", "Tab"};
      ComboBox1 = new wxChoice(dbox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, delimiters, 0, wxDefaultValidator, "ComboBox1");
      ComboBox1->SetSelection(0);
      details->Add(caption(dbox, "Header Line Count", "Label1"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
      details->Add(QelNumberEdit1, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 4);
      details->Add(QelUpDown1, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
      details->Add(caption(dbox, "File Delimiter", "Label2"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
      details->Add(ComboBox1, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);

      auto *dates = new wxStaticBoxSizer(wxVERTICAL, this, "Date/Time Format Options");
      wxWindow *tbox = dates->GetStaticBox();
      tbox->SetName("GroupBox2");
      HasDateTimeCheckBox = new wxCheckBox(tbox, wxID_ANY, "Has Date/Time Column", wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "HasDateTimeCheckBox");
      FormatCodeEdit = new wxTextCtrl(tbox, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "FormatCodeEdit");
      FormatCodeEdit->SetMinSize(
         wxSize(FormatCodeEdit->GetSizeFromTextSize(FormatCodeEdit->GetTextExtent("yyyy-mm-dd hh:nn:ss.zzz")).GetWidth(), -1));
      dates->Add(HasDateTimeCheckBox, 0, wxALL, 4);
      auto *code = new wxBoxSizer(wxHORIZONTAL);
      code->Add(caption(tbox, "Derived Date/Time Format", "Label4"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
      code->Add(FormatCodeEdit, 1);
      dates->Add(code, 0, wxEXPAND | wxALL, 4);

      // The three buttons carry standard ids, and their clicks travel up to the handlers bound on
      // the form at the end of the constructor.
      Button1 = new wxButton(this, wxID_OK, "Import", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "Button1");
      Button2 = new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "Button2");
      HelpButton = new wxButton(this, wxID_HELP, "Help", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "HelpButton");

      auto *top = new wxBoxSizer(wxHORIZONTAL);
      top->Add(FileButton, 0, wxRIGHT, 8);
      top->Add(FilenameLabel, 1, wxALIGN_CENTER_VERTICAL);
      auto *preview = new wxBoxSizer(wxHORIZONTAL);
      // Room on the left for the header-row radio buttons.
      preview->AddSpacer(30);
      preview->Add(PreviewGrid, 1, wxEXPAND);
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->AddStretchSpacer();
      buttons->Add(Button1, 0, wxRIGHT, 6);
      buttons->Add(Button2, 0, wxRIGHT, 6);
      buttons->Add(HelpButton);
      auto *all = new wxBoxSizer(wxVERTICAL);
      all->Add(top, 0, wxEXPAND | wxALL, 8);
      all->Add(names, 0, wxLEFT, 4);
      all->Add(preview, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
      all->Add(details, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
      all->Add(dates, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
      all->Add(buttons, 0, wxEXPAND | wxALL, 8);
      SetSizer(all);
      wxSize const best = all->GetMinSize();
      // Opens at 545 x 424 or larger if the controls need more, and cannot be made smaller than
      // they need.
      SetClientSize(wxSize(std::max(545, best.GetWidth()), std::max(424, best.GetHeight())));
      SetMinClientSize(best);
      Layout();
      // The header-row buttons stay beside the rows wherever the grid goes.
      PreviewGrid->Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
         // Lets the grid handle its own resizing as well; without this its scroll bars and cells
         // would not follow.
         event.Skip();
         PlaceRadioButtons();
      });

      SetHelpContext(this, CSVImportHelpContext);
      SetHelpContext(HelpButton, CSVImportHelpContext);

      Bind(wxEVT_PAINT, [this](wxPaintEvent &) { FormPaint(); });
      Bind(wxEVT_SHOW, [this](wxShowEvent &event) {
         event.Skip();
         // The same event also arrives when the form is hidden.
         if(event.IsShown())
            FormShow();
      });
      FileButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { FileButtonClick(); });
      // ShowState sets this edit too, and the FShowing test keeps that from coming back as a
      // user's change.
      QelNumberEdit1->OnValueChange = [this](wxObject *, double value) {
         if(FShowing)
            return;
         State.SetHeaderLineCount(value);
         ShowState();
      };
      // Typed, or stepped by the up-down: the edit's own change.
      QelNumberEdit1->OnChange = [this](wxObject *) {
         double const value = QelNumberEdit1->Value();
         // Compared with State first, so a count that has already been taken over, by the handler
         // above for instance, does not redraw the preview a second time.
         if(FShowing || value == State.NumberOfHeaderLines())
            return;
         State.SetHeaderLineCount(value);
         ShowState();
      };
      ComboBox1->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) {
         static char const chosen[] = {',', ' ', '\t'};
         int const i = ComboBox1->GetSelection();
         // With nothing selected the index is -1, and the comma is used.
         State.SetDelimiter(chosen[i >= 0 && i < 3 ? i : 0]);
         ShowState();
      });
      HasDateTimeCheckBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) {
         State.SetHasDateTime(HasDateTimeCheckBox->GetValue());
         ShowState();
      });
      // Neither handler skips the event, so the dialog's default handling of these ids does not
      // run. Button1Click can thus fill Result before the dialog ends. Escape and the close box
      // arrive as wxID_CANCEL and end it the same way as the button.
      Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Button1Click(); }, wxID_OK);
      Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
      Bind(wxEVT_BUTTON, [](wxCommandEvent &) { HelpShowContext(CSVImportHelpContext); }, wxID_HELP);
   }

   // Besides the buttons this cancels the delayed refresh, which would otherwise call a method of
   // a form that no longer exists.
   TCSVImportForm::~TCSVImportForm()
   {
      RemoveRadioButtons();
   }

   // Loads a file without asking the user. On failure it returns false and leaves the label and
   // the grid as they were.
   bool TCSVImportForm::LoadFile(std::string const &path)
   {
      if(!State.Load(path))
         return false;
      FilenameLabel->SetLabel(Wx(path));
      ShowState();
      return true;
   }

   // Used by the button and also by ExecuteCSVImportDialog before the form is shown. Cancelled is
   // what tells that caller that no file was taken; set while the dialog is open, it does not
   // close it.
   void TCSVImportForm::FileButtonClick()
   {
      std::optional<std::string> const chosen = Chart::DialogRunner::OpenFile(this, "", "", CSVFilter);
      if(!chosen || !State.Choose(*chosen))
      {
         Cancelled = true;
         return;
      }
      FilenameLabel->SetLabel(Wx(*chosen));
      ShowState();
   }

   // Show events can come more than once, but State.FirstShow runs for the first one alone.
   void TCSVImportForm::FormShow()
   {
      if(!FFirstShow)
         return;
      FFirstShow = false;
      State.FirstShow();
      ShowState();
   }

   // Brings each control in line with State. It can be called again at will, since a count or size
   // that already fits is left alone.
   void TCSVImportForm::ShowState()
   {
      FShowing = true;
      TCSVPreview const &p = State.Preview();
      // The grid needs the preview's exact column count before cells are written. Going from 5
      // columns to 3 deletes 2, starting at index 3.
      if(PreviewGrid->GetNumberCols() < p.ColCount())
         PreviewGrid->AppendCols(p.ColCount() - PreviewGrid->GetNumberCols());
      else if(PreviewGrid->GetNumberCols() > p.ColCount())
         PreviewGrid->DeleteCols(p.ColCount(), PreviewGrid->GetNumberCols() - p.ColCount());
      wxColour const fixed = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
      wxColour const plain = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
      for(int row = 0; row < p.RowCount(); ++row)
      {
         // The header rows show as the fixed rows of the grid.
         wxGridCellAttr *attr = new wxGridCellAttr;
         // With two header lines, rows 0 and 1 get the button colour and the rest the window
         // colour.
         attr->SetBackgroundColour(row < State.NumberOfHeaderLines() ? fixed : plain);
         // The grid takes over the attribute, so each row gets a new one and nothing is deleted
         // here.
         PreviewGrid->SetRowAttr(row, attr);
         for(int column = 0; column < p.ColCount(); ++column)
            PreviewGrid->SetCellValue(row, column, Wx(CSVPreviewText(p.Cell(column, row))));
      }
      // False keeps the fitted widths from becoming minimum widths. This has to come before
      // FitPreview, which adds the widths up.
      PreviewGrid->AutoSizeColumns(false);
      FitPreview();
      ComboBox1->SetSelection(State.DelimiterIndex());
      // Leaves the edit alone when it already shows this count, so text being typed is not
      // replaced under the user.
      if(static_cast<std::int32_t>(QelNumberEdit1->Value()) != State.NumberOfHeaderLines())
         QelNumberEdit1->setValue(State.NumberOfHeaderLines());
      HasDateTimeCheckBox->SetValue(State.HasDateTime());
      FormatCodeEdit->Enable(State.HasDateTime());
      FormatCodeEdit->ChangeValue(Wx(State.DateTimeFormatString()));
      // Making the buttons anew destroys the old ones, so it happens only when their number no
      // longer fits the header count.
      if(FRadioButtons.size() != static_cast<std::size_t>(State.NumberOfHeaderLines()))
         RebuildRadioButtons();
      PreviewGrid->ForceRefresh();
      FShowing = false;
   }

   void TCSVImportForm::FitPreview()
   {
      // Every row and column of the preview whole, within the screen: the
      // grid asks for that room and the form grows to it, never shrinks.
      int width = 0;
      // Adds up the real column widths, which AutoSizeColumns has just set.
      for(int column = 0; column < PreviewGrid->GetNumberCols(); ++column)
         width += PreviewGrid->GetColSize(column);
      int const bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, PreviewGrid);
      // Adds room for a horizontal scroll bar, taking the vertical bar's width as its height.
      int const height = PreviewGrid->GetDefaultRowSize() * PreviewGrid->GetNumberRows() + bar;
      wxRect const screen = wxDisplay(this).GetClientArea();
      // What the form takes up around the grid, window borders included; the screen has to hold
      // this as well.
      wxSize const outside = GetSize() - PreviewGrid->GetSize();
      // With columns 700 wide and a bar of 16 the grid asks for 718. On a screen 1920 wide with
      // 100 outside the grid, columns of 3000 are cut to 1820 and the grid scrolls. The width does
      // not go below 480, even on a narrow screen.
      wxSize const wanted(std::min(std::max(480, width + bar + 2), std::max(480, screen.GetWidth() - outside.GetWidth())),
         std::min(height + 2, std::max(14 * PreviewRowHeight, screen.GetHeight() - outside.GetHeight())));
      // The usual case after a small change: the room is the same, so the form is not laid out
      // again.
      if(PreviewGrid->GetMinSize() == wanted)
         return;
      // Has to come before the sizer is asked for its minimum, which includes the grid's.
      PreviewGrid->SetMinSize(wanted);
      wxSize const best = GetSizer()->GetMinSize();
      SetMinClientSize(best);
      wxSize const client = GetClientSize();
      if(client.GetWidth() < best.GetWidth() || client.GetHeight() < best.GetHeight())
         SetClientSize(wxSize(std::max(client.GetWidth(), best.GetWidth()), std::max(client.GetHeight(), best.GetHeight())));
      Layout();
   }

   void TCSVImportForm::PlaceRadioButtons()
   {
      // Beside the grid's rows, wherever the sizers put the grid.
      int const step = PreviewGrid->GetDefaultRowSize();
      int const top = PreviewGrid->GetPosition().y;
      for(std::size_t i = 0; i < FRadioButtons.size(); ++i)
      {
         // 17 x 17, or what GTK's indicator needs.
         wxSize const best = FRadioButtons[i]->GetBestSize();
         int const height = std::max(17, best.GetHeight());
         // Centres each button on its row. With the grid at 40, rows of 20 and a height of 17, the
         // third button lands at 40 + 40 + 1, so 81. The grid has no column headings, so its first
         // row begins at its top edge.
         FRadioButtons[i]->SetSize(8, top + static_cast<int>(i) * step + (step - height) / 2, std::max(17, best.GetWidth()),
            height);
      }
   }

   // Replaces the buttons with one for each of State's tags. RefreshRadioButtons takes position
   // plus one as the row, so the tags have to run upwards from 1.
   void TCSVImportForm::RebuildRadioButtons()
   {
      RemoveRadioButtons();
      for(std::int32_t tag: State.RadioTags())
      {
         // The button with tag 1 opens a group and the later ones join it, so one header row is
         // chosen at a time.
         auto *button = new wxRadioButton(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, tag == 1 ? wxRB_GROUP : 0,
            wxDefaultValidator, wxString::Format("RadioButton%d", tag));
         // The tag is captured by value and is the row number handed to State.
         button->Bind(wxEVT_RADIOBUTTON, [this, tag](wxCommandEvent &) { State.SelectHeaderRow(tag); });
         FRadioButtons.push_back(button);
      }
      PlaceRadioButtons();
      RefreshRadioButtons();
      // GTK checks a group's first button as it is made; this puts the
      // chosen row back once the buttons are on the screen.
      TQelOneShot::start(TQelOneShotMethod(this, &TCSVImportForm::RefreshRadioButtons), 50);
   }

   // Checks the button of the row State holds; the first button is row 1. SetValue sends no event,
   // so State is not changed by this. A row without a button leaves the buttons as they are.
   void TCSVImportForm::RefreshRadioButtons()
   {
      for(std::size_t i = 0; i < FRadioButtons.size(); ++i)
         if(static_cast<std::int32_t>(i + 1) == State.ColumnHeaderRow())
            FRadioButtons[i]->SetValue(true);
   }

   void TCSVImportForm::RemoveRadioButtons()
   {
      // Cancelled first, so that no refresh is pending for buttons about to go.
      // RebuildRadioButtons starts a new one afterwards.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TCSVImportForm::RefreshRadioButtons));
      for(wxRadioButton *button: FRadioButtons)
         button->Destroy();
      // The pointers are dead after Destroy, and PlaceRadioButtons would use them at the next
      // resize if they stayed in the list.
      FRadioButtons.clear();
   }

   // Paints a gradient from the highlight colour at the top to a slightly darker button colour at
   // the bottom, over the whole client area.
   void TCSVImportForm::FormPaint()
   {
      wxAutoBufferedPaintDC dc(this);
      wxColour const face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
      dc.GradientFillLinear(GetClientRect(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT), darker(face, 25), wxSOUTH);
   }

   void TCSVImportForm::Button1Click()
   {
      // Filled before EndModal, because ExecuteCSVImportDialog reads it as soon as ShowModal
      // returns.
      Result = State.Import();
      // Import may have changed whether there is a date/time column, so the box is set again from
      // State.
      HasDateTimeCheckBox->SetValue(State.HasDateTime());
      EndModal(wxID_OK);
   }

   // Returns true when the user imports. On false, through a cancelled file choice or a cancelled
   // dialog, the output arguments keep the values they came with.
   bool ExecuteCSVImportDialog(std::string const &name, char &delimiter, std::int32_t &headerLines,
      std::string &filename, std::int32_t &headerRow, std::string &dateTimeFormat)
   {
      auto form = std::make_unique<TCSVImportForm>();
      // An empty name, or a file that does not load, leads to the file dialog before the form
      // appears.
      if(name.empty() || !form->LoadFile(name))
      {
         form->FileButtonClick();
         if(form->Cancelled)
            return false;
      }
      if(form->ShowModal() != wxID_OK)
         return false;
      // Copied out while the form still exists; it is destroyed when the function returns.
      filename = form->Result.Filename;
      delimiter = form->Result.Delimiter;
      headerLines = form->Result.NumberOfHeaderLines;
      dateTimeFormat = form->Result.DateTimeFormat;
      headerRow = form->Result.ColumnHeaderRow;
      return true;
   }
}
