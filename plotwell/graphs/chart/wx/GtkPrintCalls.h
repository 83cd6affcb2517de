#ifndef PLOTWELL_GRAPHS_CHART_WX_GTKPRINTCALLS_H
#define PLOTWELL_GRAPHS_CHART_WX_GTKPRINTCALLS_H

// What of the desktop's printing the toolkit does not reach: the running
// print operation's chosen pages, its cancelling, and the print dialog
// itself for answers given in place of the user. The desktop's library is
// in the process already (the toolkit stands on it); its functions are
// found there, so no header of it is needed. GUI thread only.

#include <string>
#include <utility>
#include <vector>

class wxPrintData;
typedef struct _GtkPrintOperation GtkPrintOperation;

namespace Plotwell::Chart::GtkPrint
{
   // The running operation of a job printed with this data; null when
   // none runs or the toolkit prints without the desktop's printing.
   GtkPrintOperation *RunningOperation(wxPrintData &data);

   // The pages the operation's dialog gave: none when every page was asked
   // for, else the ranges entered (from 1, inclusive).
   std::vector<std::pair<int, int>> EnteredRanges(GtkPrintOperation *operation);
   // The operation's settings say every page again: the toolkit then counts
   // the document's pages for the operation, which itself keeps to the
   // ranges entered in its dialog.
   void AskForEveryPage(GtkPrintOperation *operation);
   // The file the operation prints to, when its printer is the desktop's
   // print-to-file printer; else empty.
   std::string OutputFile(GtkPrintOperation *operation);
   // Ends the operation: nothing of it is printed.
   void Cancel(GtkPrintOperation *operation);

   // The desktop's name of its print-to-file printer, in the user's language.
   std::string FilePrinterName();
   // The data names the print-to-file printer writing this file (PostScript
   // for ".ps", SVG for ".svg", else PDF), as the dialog leaves it when the
   // user chooses them.
   void ChooseFile(wxPrintData &data, std::string const &path);

   // Answers the desktop's print dialog once it shows, as a user would:
   // enters the page range when one is given (from > 0), then presses
   // Print as soon as the dialog lets it (when toFile, once the
   // print-to-file printer is chosen). It gives up, cancelling the dialog,
   // when the dialog is not ready after some half a minute.
   class DialogPresser
   {
   public:
      DialogPresser(bool toFile, int from, int to);
      ~DialogPresser();
      DialogPresser(DialogPresser const &) = delete;
      DialogPresser &operator=(DialogPresser const &) = delete;

      bool Pressed() const noexcept;

   private:
      class Timer;
      Timer *timer;
   };
}

#endif
