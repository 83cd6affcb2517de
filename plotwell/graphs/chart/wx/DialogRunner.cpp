/*
 * Opens the desktop's dialogs, or takes their results from an installed answerer. Each
 * DialogRunner method first describes its dialog to answered(); an answer is turned into the
 * result the dialog would have given, and no answer lets the real dialog run. Text crosses to the
 * toolkit as UTF-8, while file names go through the file-name conversion and come back by
 * FileSystemName. Print is the exception to the pattern: even an accepted answer shows the dialog,
 * with a DialogPresser to operate it, and the outcome is put together from the toolkit's result,
 * the printout's state and the errors logged meanwhile.
 */
#include "plotwell/graphs/chart/wx/DialogRunner.h"

#include "plotwell/graphs/chart/wx/DesktopPrintout.h"
#include "plotwell/graphs/chart/wx/GtkPrintCalls.h"

#include <wx/colordlg.h>
#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <memory>

namespace Plotwell::Chart
{
   namespace
   {
      // Shared by all the dialogs and not owned: whoever installs an answerer keeps it alive until
      // another, or null, takes its place.
      iDialogAnswerer *answerer = nullptr;

      wxString wx_text(std::string const &text)
      {
         // The length is passed along, so the text need not end at its first zero byte.
         return wxString::FromUTF8(text.data(), text.size());
      }

      // A folder or file name as the toolkit takes it, whatever its bytes.
      wxString wx_name(std::string const &name)
      {
         return wxString(name.c_str(), *wxConvFileName);
      }

      // The answerer's answer, when there is one.
      std::optional<DialogAnswer> answered(DialogRequest const &request)
      {
         if(answerer == nullptr)
            return std::nullopt;
         DialogAnswer answer;
         // An answerer may decline a request by returning false; whatever it wrote into the answer
         // is then dropped and the real dialog shows.
         if(!answerer->Answer(request, answer))
            return std::nullopt;
         return answer;
      }
      std::optional<DialogAnswer> answered(DialogKind kind, std::string const &title, std::string const &text = {})
      {
         return answered(DialogRequest{kind, title, text});
      }
   }

   std::string FileSystemName(wxString const &name)
   {
      wxCharBuffer const bytes = name.fn_str();
      // The conversion failed if there are no bytes for a name that has characters. The name's
      // UTF-8 form is used then, rather than an empty path.
      if(bytes.data() == nullptr || (bytes.length() == 0 && !name.empty()))
         return name.utf8_string();
      return std::string(bytes.data(), bytes.length());
   }

   char const *DialogKindName(DialogKind kind) noexcept
   {
      // There is no default case, so a compiler can warn when a new kind has no name here; a value
      // outside the enumeration falls through to "dialog".
      switch(kind)
      {
      case DialogKind::Colour: return "colour";
      case DialogKind::Font: return "font";
      case DialogKind::OpenFile: return "open file";
      case DialogKind::SaveFile: return "save file";
      case DialogKind::Print: return "print";
      case DialogKind::PageSetup: return "page set-up";
      case DialogKind::Find: return "find";
      case DialogKind::Message: return "message";
      case DialogKind::Menu: return "pop-up menu";
      }
      return "dialog";
   }

   iDialogAnswerer *DialogRunner::SetAnswerer(iDialogAnswerer *next) noexcept
   {
      // Handing back the previous answerer lets a caller put it back when done, so that
      // installations can nest.
      iDialogAnswerer *const previous = answerer;
      answerer = next;
      return previous;
   }

   std::optional<wxColour> DialogRunner::PickColour(wxWindow *parent, wxColour const &initial, std::string const &title)
   {
      // The condition tests whether there was an answer at all, not whether it accepts. An answer
      // that cancels must return here too, or the real dialog would open after it.
      if(std::optional<DialogAnswer> const answer = answered(DialogKind::Colour, title))
         return answer->Accepted ? std::optional<wxColour>(answer->Colour) : std::nullopt;
      wxColourData data;
      data.SetColour(initial);
      wxColourDialog dialog(parent, &data);
      // An empty title leaves the toolkit's own title in place.
      if(!title.empty())
         dialog.SetTitle(wx_text(title));
      if(dialog.ShowModal() != wxID_OK)
         return std::nullopt;
      return dialog.GetColourData().GetColour();
   }

   std::optional<wxFont> DialogRunner::PickFont(wxWindow *parent, wxFont const &initial, std::string const &title)
   {
      // As for colours, an empty result means cancelled, both for an answer and for the dialog
      // itself.
      if(std::optional<DialogAnswer> const answer = answered(DialogKind::Font, title))
         return answer->Accepted ? std::optional<wxFont>(answer->Font) : std::nullopt;
      wxFontData data;
      data.SetInitialFont(initial);
      wxFontDialog dialog(parent, data);
      if(!title.empty())
         dialog.SetTitle(wx_text(title));
      if(dialog.ShowModal() != wxID_OK)
         return std::nullopt;
      return dialog.GetFontData().GetChosenFont();
   }

   std::optional<std::string> DialogRunner::OpenFile(wxWindow *parent, std::string const &title, std::string const &folder,
      std::string const &wildcard, int filter_index)
   {
      // The full request is built here because the shorter form of answered() has no place for the
      // filter index. The folder travels as the request's text.
      if(std::optional<DialogAnswer> const answer =
            answered(DialogRequest{DialogKind::OpenFile, title, folder, filter_index}))
         return answer->Accepted ? std::optional<std::string>(answer->Path) : std::nullopt;
      wxFileDialog dialog(parent, wx_text(title), wx_name(folder), wxString(), wx_text(wildcard),
         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
      dialog.SetFilterIndex(filter_index);
      if(dialog.ShowModal() != wxID_OK)
         return std::nullopt;
      // The path goes back as file-system bytes, not as UTF-8, so that a name in another encoding
      // still opens the file picked.
      return FileSystemName(dialog.GetPath());
   }

   std::optional<std::string> DialogRunner::SaveFile(wxWindow *parent, std::string const &title, std::string const &folder,
      std::string const &name, std::string const &wildcard)
   {
      // This form returns the path just as it was given; only the overload with a filter index
      // completes a missing extension.
      if(std::optional<DialogAnswer> const answer = answered(DialogKind::SaveFile, title, folder))
         return answer->Accepted ? std::optional<std::string>(answer->Path) : std::nullopt;
      wxFileDialog dialog(parent, wx_text(title), wx_name(folder), wx_name(name), wx_text(wildcard),
         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
      if(dialog.ShowModal() != wxID_OK)
         return std::nullopt;
      return FileSystemName(dialog.GetPath());
   }

   namespace
   {
      // The extension of the wildcard's entry: "xls" of "Excel|*.xls|...".
      std::string EntryExtension(std::string const &wildcard, int index)
      {
         std::size_t at = 0;
         // The wildcard alternates descriptions and patterns, so entry index has its pattern after
         // 2 * index + 1 bars. For entry 1 of "Excel|*.xls|Text|*.csv" three bars are skipped,
         // which leaves at on "*.csv". Too few bars mean there is no such entry, and no extension.
         for(int field = 0; field < 2 * index + 1; ++field)
         {
            at = wildcard.find('|', at);
            if(at == std::string::npos)
               return {};
            ++at;
         }
         // For the last entry no bar follows; the count is then larger than what is left, and
         // substr stops at the end of the string.
         std::string const pattern = wildcard.substr(at, wildcard.find('|', at) - at);
         // Only a pattern for one plain extension will do: "*.*", "*.xls;*.xlsx" and a bare "*."
         // name none that could be appended.
         if(pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 || pattern.find_first_of("*?;", 2) != std::string::npos)
            return {};
         return pattern.substr(2);
      }

      std::string WithExtension(std::string path, std::string const &wildcard, int index)
      {
         std::size_t const name = path.find_last_of('/');
         // The dot is looked for after the last slash, so that a folder's dot does not count:
         // "/a.b/plot" becomes "/a.b/plot.xls", while "plot.v2" stays as it is. A leading dot, as
         // in ".plot", counts as well.
         bool const has = path.find('.', name == std::string::npos ? 0 : name + 1) != std::string::npos;
         std::string const extension = EntryExtension(wildcard, index);
         if(!has && !extension.empty())
            path += "." + extension;
         return path;
      }
   }

   std::optional<std::string> DialogRunner::SaveFile(wxWindow *parent, std::string const &title, std::string const &folder,
      std::string const &name, std::string const &wildcard, int &filterIndex)
   {
      if(std::optional<DialogAnswer> const answer = answered(DialogKind::SaveFile, title, folder))
      {
         // A cancelled dialog leaves the caller's filterIndex alone, here and below.
         if(!answer->Accepted)
            return std::nullopt;
         // A negative index in the answer keeps the entry the caller offered, and the extension is
         // then taken from that one.
         if(answer->FilterIndex >= 0)
            filterIndex = answer->FilterIndex;
         return WithExtension(answer->Path, wildcard, filterIndex);
      }
      wxFileDialog dialog(parent, wx_text(title), wx_name(folder), wx_name(name), wx_text(wildcard),
         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
      dialog.SetFilterIndex(filterIndex);
      if(dialog.ShowModal() != wxID_OK)
         return std::nullopt;
      // Updated before the extension is worked out, as that has to come from the entry chosen, not
      // from the one offered.
      filterIndex = dialog.GetFilterIndex();
      return WithExtension(FileSystemName(dialog.GetPath()), wildcard, filterIndex);
   }

   int DialogRunner::Message(wxWindow *parent, std::string const &text, std::string const &caption, long style)
   {
      // The caption is the request's title. Button is returned whatever Accepted says, so an
      // answer for a message box has to set Button.
      if(std::optional<DialogAnswer> const answer = answered(DialogKind::Message, caption, text))
         return answer->Button;
      return wxMessageBox(wx_text(text), wx_text(caption), style, parent);
   }

   namespace
   {
      // The toolkit's error messages while a job prints, kept to be said
      // once; every other message goes on to the log it replaces.
      class PrintErrorLog: public wxLog
      {
      public:
         // Becomes the active log target for as long as it lives and puts the former one back at
         // the end. It must therefore stay a scoped object, and a copy would restore the target
         // twice.
         PrintErrorLog(): previous(wxLog::SetActiveTarget(this)) {}
         ~PrintErrorLog() override { wxLog::SetActiveTarget(previous); }
         PrintErrorLog(PrintErrorLog const &) = delete;
         PrintErrorLog &operator=(PrintErrorLog const &) = delete;

         std::string Text() const { return text; }

      protected:
         void DoLogRecord(wxLogLevel level, wxString const &message, wxLogRecordInfo const &info) override
         {
            // Lower levels are graver, so this takes in fatal errors as well as errors.
            if(level <= wxLOG_Error)
            {
               // The toolkit's own words before the desktop's.
               std::string said = message.utf8_string();
               // The prefix is looked up in the current translation, as the toolkit's message was,
               // and removed only from the very start.
               if(std::string const prefix = wxString(_("Error while printing: ")).utf8_string(); said.rfind(prefix, 0) == 0)
                  said.erase(0, prefix.size());
               said.erase(0, said.find_first_not_of(" \t\n"));
               // "Error while printing: Disk full.\n" ends up as "Disk full". For a message of
               // nothing but blanks both searches find nothing and the text becomes empty, so it
               // is not kept.
               said.erase(said.find_last_not_of(" \t\n.:") + 1);
               if(!said.empty())
                  text += (text.empty() ? "" : "; ") + said;
            }
            else if(previous != nullptr)
               previous->LogRecord(level, message, info);
         }

      private:
         wxLog *previous;
         std::string text;
      };
   }

   PrintOutcome DialogRunner::Print(wxWindow *parent, wxPrintDialogData &data, DesktopPrintout &printout)
   {
      // A refusal returns the default outcome, which is Cancelled, before any dialog shows or data
      // changes.
      std::optional<DialogAnswer> const answer = answered(DialogKind::Print, printout.GetTitle().utf8_string());
      if(answer && !answer->Accepted)
         return {};
      // Declared out here so that it lives through the whole of Print: its timer has to run while
      // the dialog is blocking this function.
      std::unique_ptr<GtkPrint::DialogPresser> presser;
      if(answer)
      {
         if(!answer->Path.empty())
            GtkPrint::ChooseFile(data.GetPrintData(), answer->Path);
         presser = std::make_unique<GtkPrint::DialogPresser>(!answer->Path.empty(), answer->FromPage, answer->ToPage);
      }
      // The dialog proposes every page, or the range, that the job does.
      PageProposal const &proposal = printout.Proposal();
      data.SetMinPage(proposal.Min);
      data.SetMaxPage(proposal.Max);
      data.SetFromPage(proposal.From);
      data.SetToPage(proposal.To);
      // With pages 1 to 10 on offer, a proposal of 1 to 10 selects all pages and one of 3 to 5
      // selects the range.
      data.SetAllPages(proposal.From <= proposal.Min && proposal.To >= proposal.Max);
      PrintOutcome outcome;
      {
         // The inner block ends the error log before Rethrow, so that a page's exception is
         // handled with the usual log target back in place.
         PrintErrorLog errors;
         // The printer's copy of the data shares its desktop settings, where
         // the running job is found.
         printout.SetRunningData(&data.GetPrintData());
         wxPrinter printer(&data);
         bool const printed = printer.Print(parent, &printout, true);
         wxPrinterError const error = wxPrinter::GetLastError();
         // The printout may outlive data, so it must not keep the pointer past the job.
         printout.SetRunningData(nullptr);
         data = printer.GetPrintDialogData();
         // The order matters. Stop cancels the desktop's job, which could pass for the user's
         // cancelling, so Stopped is asked first. A cancelled job that also logged an error counts
         // as failed, to let the error be told.
         if(printed)
            outcome.Result = PrintResult::Printed;
         else if(printout.Stopped())
            outcome.Result = PrintResult::Stopped;
         else if(error == wxPRINTER_CANCELLED && errors.Text().empty())
            outcome.Result = PrintResult::Cancelled;
         else
         {
            outcome.Result = PrintResult::Failed;
            outcome.Error = errors.Text();
            outcome.File = printout.OutputFile();
         }
      }
      // What a page threw goes on to the caller.
      printout.Rethrow();
      return outcome;
   }

   bool DialogRunner::PageSetup(wxWindow *parent, wxPageSetupDialogData &data)
   {
      // An answer carries no page settings, so accepting it leaves data as it was.
      if(std::optional<DialogAnswer> const answer = answered(DialogKind::PageSetup, {}))
         return answer->Accepted;
      wxPageSetupDialog dialog(parent, &data);
      if(dialog.ShowModal() != wxID_OK)
         return false;
      data = dialog.GetPageSetupDialogData();
      return true;
   }

   wxFindReplaceDialog *DialogRunner::Find(wxWindow *parent, wxFindReplaceData &data, std::string const &title)
   {
      if(std::optional<DialogAnswer> const answer = answered(DialogKind::Find, title))
      {
         if(answer->Accepted)
         {
            data.SetFindString(wx_text(answer->FindText));
            data.SetFlags(answer->FindFlags);
            // The answer stands for one press of Find: data is filled as the dialog would fill it,
            // and parent handles the event before this method returns.
            wxFindDialogEvent event(wxEVT_FIND, wxID_ANY);
            event.SetFindString(data.GetFindString());
            event.SetFlags(data.GetFlags());
            if(parent != nullptr)
               parent->GetEventHandler()->ProcessEvent(event);
         }
         return nullptr;
      }
      // Shown without blocking. The dialog goes on using data through the pointer, so data has to
      // outlive it.
      auto *dialog = new wxFindReplaceDialog(parent, &data, wx_text(title));
      dialog->Show();
      return dialog;
   }

   void DialogRunner::PopupMenu(wxWindow *window, wxMenu &menu, wxPoint const &at)
   {
      std::string items;
      // Collects the labels without mnemonics or accelerators, one a line, leaving out separators,
      // for the answerer to choose from.
      for(wxMenuItem const *item: menu.GetMenuItems())
         if(!item->IsSeparator())
            items += item->GetItemLabelText().utf8_string() + "\n";
      if(std::optional<DialogAnswer> const answer = answered(DialogKind::Menu, menu.GetTitle().utf8_string(), items))
      {
         // An id that the menu does not hold is taken as closing it without a choice, so no event
         // is sent.
         if(answer->Button != wxID_NONE && menu.FindItem(answer->Button) != nullptr)
         {
            wxCommandEvent event(wxEVT_MENU, answer->Button);
            event.SetEventObject(&menu);
            window->GetEventHandler()->ProcessEvent(event);
         }
         return;
      }
      window->PopupMenu(&menu, at);
   }
}
