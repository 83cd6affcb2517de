#ifndef PLOTWELL_GRAPHS_CHART_WX_DIALOGRUNNER_H
#define PLOTWELL_GRAPHS_CHART_WX_DIALOGRUNNER_H

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>

class wxFindReplaceDialog;
class wxPrintout;
class wxFindReplaceData;
class wxMenu;
class wxPageSetupDialogData;
class wxPrintDialogData;
class wxWindow;

namespace Plotwell::Chart
{
   class DesktopPrintout;

   enum class DialogKind : std::uint8_t
   {
      Colour,
      Font,
      OpenFile,
      SaveFile,
      Print,
      PageSetup,
      Find,
      Message,
      Menu
   };
   char const *DialogKindName(DialogKind kind) noexcept;

   // What a dialog was asked to show.
   struct DialogRequest
   {
      DialogKind Kind = DialogKind::Message;
      std::string Title;
      std::string Text;   // a message box's text, a file dialog's folder, a menu's items a line each
      int FilterIndex = 0;   // the file type an open dialog starts with
   };

   // How a dialog was closed. Accepted: OK, Open, Save, Print or Find;
   // else it was cancelled. A message box answers with Button (wxYES,
   // wxNO, wxOK or wxCANCEL), a pop-up menu with Button the item chosen
   // (wxID_NONE: closed without a choice).
   struct DialogAnswer
   {
      bool Accepted = false;
      int Button = 0;
      wxColour Colour;
      wxFont Font;
      std::string Path;
      // The entry of a save dialog's file types chosen, 0 for the first; -1
      // keeps the one offered.
      int FilterIndex = -1;
      std::string FindText;
      int FindFlags = 0;
      // A print dialog's page range entered (0: none); its Path, when
      // given, the file printed to.
      int FromPage = 0;
      int ToPage = 0;
   };

   // How a job printed through the desktop's print dialog ended. Stopped:
   // the job ended itself (cancelled while it printed, or nothing to
   // print). Failed: Error holds what the desktop said, File the file
   // printed to, if any.
   enum class PrintResult : std::uint8_t
   {
      Printed,
      Cancelled,
      Stopped,
      Failed
   };
   struct PrintOutcome
   {
      PrintResult Result = PrintResult::Cancelled;
      std::string Error;
      std::string File;
   };

   // Answers dialogs in place of the user (tests); true when it answered,
   // and the dialog is then never shown, but for the print dialog: it
   // shows, and is answered as a user would (the print-to-file printer
   // writing the answer's Path, with its page range, when given).
   class iDialogAnswerer
   {
   public:
      virtual ~iDialogAnswerer() = default;
      virtual bool Answer(DialogRequest const &request, DialogAnswer &answer) = 0;
   };

   // The bytes the system knows a file by, of a name the toolkit hands over
   // (a dialog's, a drop's): the toolkit shows bytes that are not UTF-8 in
   // its own way, which its file-name conversion undoes.
   std::string FileSystemName(wxString const &name);

   // The one way the viewer opens the desktop's own dialogs, so that a test
   // can answer each of them. GUI thread only.
   class DialogRunner
   {
   public:
      // Installs the answerer (none: the dialogs show) and returns the one
      // before.
      static iDialogAnswerer *SetAnswerer(iDialogAnswerer *answerer) noexcept;

      static std::optional<wxColour> PickColour(wxWindow *parent, wxColour const &initial, std::string const &title = {});
      static std::optional<wxFont> PickFont(wxWindow *parent, wxFont const &initial, std::string const &title = {});
      // filter_index: the wildcard's entry the dialog starts with, from 0.
      static std::optional<std::string> OpenFile(wxWindow *parent, std::string const &title, std::string const &folder,
         std::string const &wildcard, int filter_index = 0);
      static std::optional<std::string> SaveFile(wxWindow *parent, std::string const &title, std::string const &folder,
         std::string const &name, std::string const &wildcard);
      // With the entry of the file types offered and chosen, 0 for the
      // first; a name given without an extension takes the chosen entry's
      // ("*.xls" gives ".xls").
      static std::optional<std::string> SaveFile(wxWindow *parent, std::string const &title, std::string const &folder,
         std::string const &name, std::string const &wildcard, int &filterIndex);
      // style: the toolkit's message box style (wxYES_NO, wxICON_ERROR, ...);
      // returns wxYES, wxNO, wxOK or wxCANCEL.
      static int Message(wxWindow *parent, std::string const &text, std::string const &caption, long style);
      // Shows the desktop's print dialog, which proposes the printout's
      // pages, and prints the job on the printer chosen there: the dialog
      // and the printing are one job of the desktop, which alone reaches
      // each of its printers (print-to-file included). data: the printer
      // settings the dialog starts with, and the ones chosen after it. What
      // a page of the job threw is thrown again once the job has ended.
      static PrintOutcome Print(wxWindow *parent, wxPrintDialogData &data, DesktopPrintout &printout);
      // The page set-up dialog changes data only when accepted.
      static bool PageSetup(wxWindow *parent, wxPageSetupDialogData &data);
      // The find dialog stays open and reports to parent by wxEVT_FIND
      // events; it is returned (null when answered: the answer's event has
      // then been sent already).
      static wxFindReplaceDialog *Find(wxWindow *parent, wxFindReplaceData &data, std::string const &title);
      // Pops the menu up at the window's point; the item chosen reaches the
      // window as its menu event.
      static void PopupMenu(wxWindow *window, wxMenu &menu, wxPoint const &at);
   };
}

#endif
