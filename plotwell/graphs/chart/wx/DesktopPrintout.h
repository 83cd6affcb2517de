#ifndef PLOTWELL_GRAPHS_CHART_WX_DESKTOPPRINTOUT_H
#define PLOTWELL_GRAPHS_CHART_WX_DESKTOPPRINTOUT_H

#include <wx/print.h>

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

typedef struct _GtkPrintOperation GtkPrintOperation;

namespace Plotwell::Chart
{
   // What a print dialog proposes: pages From..To of Min..Max. ToTheEnd:
   // To is the document's last page once it is laid out for the paper
   // chosen. Without page numbers every page proposed prints, whatever
   // range is entered.
   struct PageProposal
   {
      int Min = 1;
      int Max = 1;
      int From = 1;
      int To = 1;
      bool ToTheEnd = false;
      bool PageNumbers = true;
   };

   // The pages the dialog gave: the ranges entered (from 1, inclusive), or
   // none, and then the pages proposed. From and To: the first and the last
   // page asked for (To 0: the document's last).
   struct PageChoice
   {
      std::vector<std::pair<int, int>> Entered;
      int From = 1;
      int To = 1;
   };

   // A job printed through the desktop's print dialog, which shows as the
   // job begins: the pages are laid out and drawn only once it is
   // accepted, for the printer, the paper and the pages chosen there (the
   // print-to-file printer included). A page that says stop ends the job,
   // and nothing of it is printed. GUI thread only.
   class DesktopPrintout: public wxPrintout
   {
   public:
      DesktopPrintout(std::string const &title, PageProposal const &proposal);

      PageProposal const &Proposal() const noexcept { return proposal; }
      // The data the desktop prints the job with, while it does (null: none).
      void SetRunningData(wxPrintData *data) noexcept { running = data; }

      // The dialog was accepted and the job laid out.
      bool Prepared() const noexcept { return prepared; }
      PageChoice const &Chosen() const noexcept { return chosen; }
      int PagesSent() const noexcept { return sent; }
      // The job ended itself: a page said stop, or there was nothing to print.
      bool Stopped() const noexcept { return stopped; }
      // The file printed to by the print-to-file printer, else empty.
      std::string const &OutputFile() const noexcept { return outputFile; }
      // What a page threw inside the toolkit's printing, thrown again.
      void Rethrow();

      void OnPreparePrinting() override;
      bool HasPage(int page) override;
      void GetPageInfo(int *minPage, int *maxPage, int *fromPage, int *toPage) override;
      bool OnPrintPage(int page) override;

   protected:
      // The dialog was accepted and the DC has the paper chosen: lay the
      // pages out; the document's page count (0: nothing to print).
      virtual int Paginate(PageChoice const &choice) = 0;
      // Draws page n of the document; false: the job stops.
      virtual bool PrintDocumentPage(int page) = 0;
      // The paper chosen as it lies, in tenths of a millimetre.
      wxSize PaperTenthsMm();

   private:
      void Stop();

      PageProposal proposal;
      wxPrintData *running = nullptr;
      GtkPrintOperation *operation = nullptr;
      PageChoice chosen;
      bool prepared = false;
      bool stopped = false;
      // The pages numbered for the toolkit, 1..count, are the document's
      // offset + 1 .. offset + count.
      int offset = 0;
      int count = 0;
      int sent = 0;
      std::string outputFile;
      std::exception_ptr failure;
   };

   // The message of a print that failed: what the desktop said of it, and
   // the file when one was printed to.
   std::string PrintFailedMessage(std::string const &detail, std::string const &file);
}

#endif
