/*
 * Stands between the controller's files and the user for CSV import, array definitions and the
 * controller's questions. BindArrayPrompts registers the frame for prompts and progress, after
 * which AskYesNo, ChooseFileToOpen and ChooseArrays run modal dialogs over the frame and hand back
 * plain values. Both CSV commands meet in ImportCSV, which opens the chosen file through
 * CreateMDIChild, while the array definitions work on the file of the active table and then resize
 * its grid.
 */
#include "plotwell/app/wx/MainForm.h"

#include "plotwell/app/TViewController.h"
#include "plotwell/app/TableWindowRules.h"
#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/app/wx/ViewForm.h"
#include "plotwell/datafiles/iArrayTimeOptions.h"
#include "plotwell/datafiles/iCDFFile.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/datafiles/wx/ArrayDefinitionForm.h"
#include "plotwell/datafiles/wx/CSVImportForm.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/wx/QelMessageForm.h"
#include "plotwell/widgets/ProgramFileFilter.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include <wx/choicdlg.h>

#include <exception>
#include <filesystem>
#include <memory>

namespace Plotwell
{
   namespace
   {
      // The error_code overload does not throw when the lookup fails; it returns false, so a name
      // that cannot be looked up counts as missing.
      bool Exists(std::string const &name)
      {
         std::error_code error;
         return std::filesystem::exists(std::filesystem::path(name), error);
      }
   }

   // The hook captures this frame and the prompts get its pointer, so UnbindArrayPrompts has to
   // run before the frame is gone.
   void TMainForm::BindArrayPrompts()
   {
      if(FZOrderSource != nullptr)
      {
         FZOrderSource->SetShellPrompts(this);
         FZOrderSource->SetProgressHook([this](std::string const &text) { ShowProgress(text); });
      }
   }

   void TMainForm::UnbindArrayPrompts() noexcept
   {
      if(FZOrderSource == nullptr)
         return;
      FZOrderSource->SetShellPrompts(nullptr);
      FZOrderSource->SetProgressHook({});
   }

   void TMainForm::OpenCSV1Click()
   {
      ImportCSV(std::string());
   }

   void TMainForm::ReOpenCSV(std::string const &Name)
   {
      ImportCSV(Name);
   }

   // A cancelled dialog or an empty file name opens nothing, yet the commands are updated in
   // either case.
   void TMainForm::ImportCSV(std::string const &Name)
   {
      char delimiter = ',';
      std::int32_t header_lines = 1;
      std::string filename;
      std::int32_t header_row = 1;
      std::string time_format;
      if(ExecuteCSVImportDialog(Name, delimiter, header_lines, filename, header_row, time_format) && !filename.empty())
      {
         // Only an existing file closes what is open. With a missing one the windows stay, and
         // CreateMDIChild still runs so that it can report the name.
         if(Exists(filename))
            CloseAllIfOpen();
         // A negative count is raised to 0 before the cast, since -1 would turn into 4294967295
         // header lines.
         CreateMDIChild(filename, vmGrid, ftCSV, delimiter, static_cast<std::uint32_t>(std::max(header_lines, 0)),
            time_format, header_row);
      }
      UpdateCommands();
   }

   void TMainForm::ArrayDefinitionsMenuItemClick()
   {
      TViewForm *const form = ActiveViewForm();
      if(form == nullptr || form->Kind() != TWindowKind::Table)
         return;
      iViewFile *const file = form->GetViewFile();
      // An array file type alone is not enough: the file must also offer the time options
      // interface, otherwise the command does nothing.
      if(file == nullptr || !IsArrayFileType(file->GetFileType()) || dynamic_cast<iArrayTimeOptions *>(file) == nullptr)
         return;
      TArrayDefinitionForm dialog(this);
      dialog.SetViewFile(file);
      if(dialog.ShowModal() != wxID_OK)
         return;
      if(auto *const arrays = dynamic_cast<iCDFFile *>(file))
         arrays->ArrayTimeOptionsChange();
      UpdateCommands();
      if(auto *const table = dynamic_cast<TMDIChild *>(form); table != nullptr && table->QelViewGrid != nullptr)
         table->QelViewGrid->ColumnAutoSize();
   }

   bool TMainForm::AskYesNo(std::string const &Text)
   {
      // The form is a toolkit window, so the deleter calls Destroy instead of delete. A result
      // other than that of Yes counts as no.
      std::unique_ptr<TQelMessageForm, void (*)(TQelMessageForm *)> question(
         CreateQelMessageDialog(Text, TQelMsgDlgType::mt_Confirmation, {TQelMsgDlgBtn::mb_Yes, TQelMsgDlgBtn::mb_No},
            {}, false, this),
         [](TQelMessageForm *form) { form->Destroy(); });
      question->SetWindowStyleFlag(question->GetWindowStyleFlag() | wxSTAY_ON_TOP);
      return question->ShowModal() == ButtonInfo(TQelMsgDlgBtn::mb_Yes).ModalResult;
   }

   std::optional<std::string> TMainForm::ChooseFileToOpen(std::string const &Filter)
   {
      return Chart::DialogRunner::OpenFile(this, "Open", FOpenFolder, ToolkitFileFilter(Filter), 0);
   }

   std::vector<std::int32_t> TMainForm::ChooseArrays(std::string const &Filename, std::vector<std::int32_t> const &Ids)
   {
      wxArrayString choices;
      for(std::int32_t const id: Ids)
         choices.Add(wxString::Format("%d", id));
      std::string const text = Format(getStr("mf_FurtherArrays", "MainUnit", "%s holds further arrays. Open which?"),
         {std::filesystem::path(Filename).filename().string()});
      wxMultiChoiceDialog dialog(this, wxString::FromUTF8(text),
         wxString::FromUTF8(getStr("mf_FurtherArraysCaption", "MainUnit", "Open Arrays")), choices);
      std::vector<std::int32_t> chosen;
      if(dialog.ShowModal() != wxID_OK)
         return chosen;
      // The dialog returns positions, not ids: with Ids 4, 7, 9 and the first and last ticked,
      // positions 0 and 2 give 4 and 9.
      for(int const index: dialog.GetSelections())
         if(index >= 0 && static_cast<std::size_t>(index) < Ids.size())
            chosen.push_back(Ids[static_cast<std::size_t>(index)]);
      return chosen;
   }
}
