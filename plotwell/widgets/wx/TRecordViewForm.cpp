/*
 * Shows one record of a view file in its own frame, a grid row per field, with the name as row
 * label and the value in the single column. ExecuteRecordView builds the form, hands it the file
 * and shows it; closing the frame destroys it. SetViewFile subscribes to the file and fills the
 * grid, and LetGo ends the subscription and clears FViewFile together. When the file announces its
 * destruction, ObserverNotify drops it and closes the frame.
 */
#include "plotwell/widgets/wx/TRecordViewForm.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/widgets/ViewGridModel.h"

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so such a text would
      // show as blank.
      wxString Shown(std::string const &bytes) { return wxString::FromUTF8(ViewGridModel::DisplayText(bytes)); }

      // The first width of the names and of the values; a label's text
      // margins.
      constexpr int LabelWidth = 164, LabelMargin = 12;
   }

   TRecordViewForm::TRecordViewForm(wxWindow *parent, std::uint32_t row)
      : wxFrame(parent, wxID_ANY, "Record View"), FRowNumber(row)
   {
      SetSubscribedMessages({ViewFileMessage::Destroying});
      RecordViewGrid = new wxGrid(this, wxID_ANY);
      RecordViewGrid->CreateGrid(0, 1);
      RecordViewGrid->HideColLabels();
      RecordViewGrid->SetRowLabelSize(LabelWidth);
      RecordViewGrid->SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
      RecordViewGrid->SetDefaultColSize(164);
      RecordViewGrid->EnableEditing(false);
      // A value wider than its column ends in an ellipsis.
      RecordViewGrid->SetDefaultCellFitMode(wxGridFitMode::Ellipsize());
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(RecordViewGrid, 1, wxEXPAND);
      SetSizer(sizer);
      SetClientSize(FromDIP(wxSize(401, 487)));
      Bind(wxEVT_CLOSE_WINDOW, &TRecordViewForm::FormClose, this);
      Bind(wxEVT_SIZE, &TRecordViewForm::FormResize, this);
   }

   TRecordViewForm::~TRecordViewForm() { LetGo(); }

   void TRecordViewForm::LetGo()
   {
      // The null test makes repeated calls harmless: closing comes here from FormClose and again
      // from the destructor.
      if(FViewFile != nullptr)
         FViewFile->UnSubscribe(this);
      FViewFile = nullptr;
   }

   void TRecordViewForm::SetViewFile(iViewFile *file)
   {
      LetGo();
      FViewFile = file;
      if(file == nullptr)
         return;
      file->Subscribe(this);
      // The fixed first column of the list is the grid's row label.
      std::uint32_t const n = file->GetMaxColumns();
      if(RecordViewGrid->GetNumberRows() > 0)
         RecordViewGrid->DeleteRows(0, RecordViewGrid->GetNumberRows());
      // Rows run from 0 to n, so n = 5 gives six; the cap holds the grid to 100001 rows.
      RecordViewGrid->AppendRows(static_cast<int>(std::min<std::uint32_t>(n, 100000)) + 1);
      // The names stand whole: their column is as wide as the widest.
      wxFont const label_font = RecordViewGrid->GetLabelFont();
      int names = LabelWidth;
      for(int i = 0; i < RecordViewGrid->GetNumberRows(); ++i)
      {
         RecordViewGrid->SetCellValue(i, 0, Shown(ViewGridModel::ShownCell(*file, FRowNumber, i)));
         wxString const name = Shown(file->GetFieldName(i));
         RecordViewGrid->SetRowLabelValue(i, name);
         int width = 0, height = 0;
         RecordViewGrid->GetTextExtent(name, &width, &height, nullptr, nullptr, &label_font);
         names = std::max(names, width + LabelMargin);
      }
      RecordViewGrid->SetRowLabelSize(names);
      // Room for a value column of its first width beside the names.
      int const wanted = names + LabelWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
      // With names 300 wide and a scrollbar of 17, wanted is 300 + 164 + 17 = 481; a wider frame
      // is left as it is.
      if(GetClientSize().GetWidth() < wanted)
         SetClientSize(wanted, GetClientSize().GetHeight());
      // The label width can change without the frame changing size, so the value column is fitted
      // by a direct call.
      wxSizeEvent resized(GetSize());
      FormResize(resized);
   }

   void TRecordViewForm::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      if(ObsMessage != ViewFileMessage::Destroying || dynamic_cast<iViewFile *>(Sender) == nullptr || tag == 0)
         return;
      // The tag carries the address of the file going away; if it is not the one shown, the frame
      // stays open.
      auto *const file = reinterpret_cast<iViewFile *>(tag);
      file->UnSubscribe(this);
      if(file == FViewFile)
      {
         // Cleared before Close, so that LetGo, reached through FormClose, does not call the dying
         // file again.
         FViewFile = nullptr;
         Close(true);
      }
   }

   void TRecordViewForm::FormClose(wxCloseEvent &)
   {
      LetGo();
      Destroy();
   }

   void TRecordViewForm::FormResize(wxSizeEvent &event)
   {
      event.Skip();
      // A frame 420 wide with names of 164 leaves 420 - 164 - 8 = 248; the floor of 16 keeps the
      // width positive when the names fill the frame.
      int const value = GetSize().GetWidth() - RecordViewGrid->GetRowLabelSize() - 8;
      if(RecordViewGrid->GetNumberCols() > 0)
         RecordViewGrid->SetColSize(0, std::max(value, 16));
   }

   // The form destroys itself on closing, so the caller must not delete it or use the pointer
   // after that.
   TRecordViewForm *ExecuteRecordView(iViewFile *file, std::uint32_t row, wxWindow *owner)
   {
      if(owner == nullptr && wxTheApp != nullptr)
         owner = wxTheApp->GetTopWindow();
      auto *const form = new TRecordViewForm(owner, row);
      form->SetViewFile(file);
      form->Show();
      return form;
   }
}
