/*
 * Prints tables, text and hex views through an installed print system. A Print method clears the
 * cancel flag, checks that there is something to print, lays the document out for the current
 * paper and passes a job to Run. The print system shows the dialog and calls the job back: Prepare
 * lays the document out again for the paper chosen there, then PrintPage draws one page at a time.
 * The layouts live in the printer, where the job replaces and reads them. Cancelling arrives as an
 * observed message that sets a flag, which the jobs read after drawing a page.
 */
#include "plotwell/app/TViewPrinter.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/TPrintPreview.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/iSubject.h"

#include <algorithm>
#include <limits>
#include <new>

namespace Plotwell
{
   namespace
   {
      TViewPrinter *TheViewPrinter = nullptr;

      // Layouts count pages in 64 bits, the dialog and the progress window in 32: -5 becomes 0 and
      // 3000000000 becomes 2147483647.
      std::int32_t PageLimit(std::int64_t pages) noexcept
      {
         return static_cast<std::int32_t>(std::clamp<std::int64_t>(pages, 0, std::numeric_limits<std::int32_t>::max()));
      }

      void TraceDebugLine(std::string const &line)
      {
         trace(line);
      }
   }

   TViewPrinter *ViewPrinter() noexcept
   {
      return TheViewPrinter;
   }

   // Stores the pointer without owning it; the printer's destructor clears it if it is still the
   // one set.
   void SetViewPrinter(TViewPrinter *printer) noexcept
   {
      TheViewPrinter = printer;
   }

   TPrintRange PagesToSend(TPrintDialogRequest const &request, std::optional<TPrintRange> const &entered, std::int64_t count) noexcept
   {
      // At least 1, so that the clamps below have valid bounds even for a count of 0; std::clamp
      // is undefined when its low bound exceeds its high one.
      std::int32_t const last = std::max(1, PageLimit(count));
      // With ToTheEnd the proposed last page gives way to this count's, because the layout may
      // have changed since the request was made: 1 to 12 becomes 1 to 15 if the chosen paper needs
      // 15 pages.
      TPrintRange range = entered.value_or(TPrintRange{request.FromPage, request.ToTheEnd ? last : request.ToPage});
      range.From = std::clamp(range.From, 1, last);
      // From is settled first since it is the lower bound here: of 10 pages, 8 to 3 gives 8 to 8,
      // and 12 to 20 gives 10 to 10.
      range.To = std::clamp(range.To, range.From, last);
      return range;
   }

   // What every job does with its pages: a new page of the component for
   // each page but the first sent.
   class TViewPrinter::TJobBase: public iDirectPrintJob
   {
   protected:
      TJobBase(TViewPrinter &printer, TPrintPreview &component, TPrintDialogRequest const &request):
         printer(printer), component(component), request(request)
      {
      }

      // The next page begins, told to the progress window before or after.
      void NextPage(bool progressFirst)
      {
         // The first page drawn uses the page the document starts with, so only later calls add
         // one.
         if(drawn++ == 0)
            return;
         // The flag decides whether TotalPages is read before or after NewPage, and so which count
         // the progress window is told.
         if(progressFirst)
            printer.FSystem->ProgressNewPage(component.TotalPages());
         component.NewPage();
         if(!progressFirst)
            printer.FSystem->ProgressNewPage(component.TotalPages());
      }

      TViewPrinter &printer;
      TPrintPreview &component;
      // A copy, unlike the two references above, whose objects must outlive the job.
      TPrintDialogRequest request;
      // Set by Prepare; until then it is the default 1 to 1.
      TPrintRange range;
      std::int32_t pageNumberWidth = 0;

   private:
      // Counts pages drawn, not page numbers: a job that starts at page 5 still begins with 0.
      std::int32_t drawn = 0;
   };

   // The table's pages from the dialog's range, row page by row page;
   // Cancel is seen after each row page.
   class TViewPrinter::TGridJob: public TJobBase
   {
   public:
      TGridJob(TViewPrinter &printer, TPrintPreview &component, TGridPrintSource const &grid, TPrintDialogRequest const &request):
         TJobBase(printer, component, request), grid(grid)
      {
      }

      std::int64_t Prepare(TPrinterPaper const &paper, std::optional<TPrintRange> const &entered) override
      {
         // Replaces the layout PrintGrid made, because the dialog may have changed the paper.
         // PrintPage draws from the same field, so nothing may lay out another table while the job
         // runs.
         printer.FTablePages = PaginateTable(PageGeometry(paper), grid, component.ScreenPPI());
         TTablePagination const &pages = printer.FTablePages;
         // Leaving here means that no document has been begun and no progress window shown.
         if(!pages.Printable() || pages.NumberOfPages <= 0)
            return 0;
         component.SetOrientation(paper.Orientation);
         range = PagesToSend(request, entered, pages.NumberOfPages);
         component.BeginDoc();
         printer.FSystem->ShowProgress(range.To, range.From);
         pageNumberWidth = component.ConvertX(component.TextWidth(PageNumberSample));
         return pages.NumberOfPages;
      }

      bool PrintPage(std::int64_t page) override
      {
         TTablePagination const &pages = printer.FTablePages;
         NextPage(true);
         DrawTablePage(component, pages, grid, page, pageNumberWidth);
         // A wide table spreads its rows over several column pages. With 3 of them, a cancel
         // during the first is acted on after the third (ColumnPage 2), or earlier if the range
         // ends, so the printed rows are complete across.
         bool const rowPageDone =
            TablePageOf(page, pages.ColumnPages()).ColumnPage == pages.ColumnPages() - 1 || page >= range.To;
         return !(rowPageDone && printer.FPrintingCancelled);
      }

   private:
      TGridPrintSource const &grid;
   };

   class TViewPrinter::TTextJob: public TJobBase
   {
   public:
      TTextJob(TViewPrinter &printer, TPrintPreview &component, TTextPrintSource const &text, TPrintDialogRequest const &request):
         TJobBase(printer, component, request), text(text)
      {
      }

      std::int64_t Prepare(TPrinterPaper const &paper, std::optional<TPrintRange> const &entered) override
      {
         component.SetOrientation(paper.Orientation);
         printer.FTextPages = PaginateText(PageGeometry(paper), text, component.ScreenPPI(), TraceDebugLine);
         TTextPagination const &pages = printer.FTextPages;
         if(!pages.Printable() || pages.NumberOfPages <= 0)
            return 0;
         range = PagesToSend(request, entered, pages.NumberOfPages);
         printer.FSystem->ShowProgress(PageLimit(pages.NumberOfPages), 1);
         component.BeginDoc();
         // The text source brings its own page number width; the grid and hex jobs measure
         // PageNumberSample instead.
         pageNumberWidth = component.ConvertX(text.PageNumberWidth);
         return pages.NumberOfPages;
      }

      bool PrintPage(std::int64_t page) override
      {
         NextPage(false);
         DrawTextPage(component, printer.FTextPages, text, page, pageNumberWidth);
         // A text page has no column pages to complete, so a cancel takes effect right after the
         // page just drawn.
         return !printer.FPrintingCancelled;
      }

   private:
      TTextPrintSource const &text;
   };

   class TViewPrinter::THexJob: public TJobBase
   {
   public:
      THexJob(TViewPrinter &printer, TPrintPreview &component, TTextPrintSource const &hex, TPrintDialogRequest const &request):
         TJobBase(printer, component, request), hex(hex)
      {
      }

      std::int64_t Prepare(TPrinterPaper const &paper, std::optional<TPrintRange> const &entered) override
      {
         component.SetOrientation(paper.Orientation);
         // Has to precede the first PrintPage, which draws from this layout.
         printer.FHexPages = PaginateHex(PageGeometry(paper), hex, component.ScreenPPI());
         THexPagination const &pages = printer.FHexPages;
         if(!pages.Printable() || pages.NumberOfPages <= 0)
            return 0;
         range = PagesToSend(request, entered, pages.NumberOfPages);
         printer.FSystem->ShowProgress(range.To, range.From);
         component.BeginDoc();
         pageNumberWidth = component.ConvertX(component.TextWidth(PageNumberSample));
         return pages.NumberOfPages;
      }

      bool PrintPage(std::int64_t page) override
      {
         NextPage(true);
         DrawHexPage(component, printer.FHexPages, hex, page, pageNumberWidth);
         return !printer.FPrintingCancelled;
      }

   private:
      TTextPrintSource const &hex;
   };

   TViewPrinter::TViewPrinter() = default;

   TViewPrinter::~TViewPrinter()
   {
      // The subject holds a pointer to this observer, so it must be released before the object
      // goes. A subject that dies earlier has to be dropped first with SubscribeTo(nullptr).
      SubscribeTo(nullptr);
      // Another printer may have been set since; its pointer is left alone.
      if(TheViewPrinter == this)
         TheViewPrinter = nullptr;
   }

   void TViewPrinter::SubscribeTo(iSubject *subject)
   {
      // Naming the current subject again changes nothing, so it is not subscribed to twice.
      if(FSubject == subject)
         return;
      if(FSubject != nullptr)
         FSubject->UnSubscribe(this);
      FSubject = subject;
      if(FSubject != nullptr)
         FSubject->Subscribe(this);
   }

   void TViewPrinter::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag)
   {
      // Only the flag is set; the page in hand is finished, and the job stops when its PrintPage
      // next returns false.
      if(ObsMessage == ShellMessage::PrintingCancelled)
         FPrintingCancelled = true;
   }

   TMessageSet TViewPrinter::GetSubscribedMessages()
   {
      return {ShellMessage::PrintingCancelled};
   }

   // True also proves that FSystem is set, which the Print methods rely on when they use it
   // unchecked afterwards.
   bool TViewPrinter::AnyPrintersInstalled()
   {
      return FSystem != nullptr && FSystem->AnyPrintersInstalled();
   }

   void TViewPrinter::GetPageDimensions()
   {
      TPrinterPaper const paper = FSystem != nullptr ? FSystem->PrinterPaper() : TPrinterPaper{};
      FPaperLength = TenthsMmToHundredths(paper.LengthTenthsMm);
      FPaperWidth = TenthsMmToHundredths(paper.WidthTenthsMm);
      FPaperSize = paper.PaperSize;
      FOrientation = paper.Orientation;
   }

   void TViewPrinter::GetPaperDimensions(std::int16_t &PaperSize, std::int16_t &PaperLength, std::int16_t &PaperWidth)
   {
      PaperSize = FSystem != nullptr ? FSystem->PrinterPaper().PaperSize : 0;
      // A code outside the paper table leaves both sides as the caller passed them, so they must
      // hold usable values beforehand.
      if(std::optional<TPaperDimensions> const listed = PaperTableDimensions(PaperSize))
      {
         PaperLength = listed->Length;
         PaperWidth = listed->Width;
      }
   }

   TPageGeometry TViewPrinter::CurrentPageGeometry()
   {
      // Must come first: it fills the sides from the printer's own measurements, and the next call
      // replaces them only for a listed paper code. It also sets FOrientation.
      GetPageDimensions();
      GetPaperDimensions(FPaperSize, FPaperLength, FPaperWidth);
      return PageGeometry(TPaperDimensions{FPaperWidth, FPaperLength}, FPaperSize, FOrientation);
   }

   void TViewPrinter::Run(TPrintPreview &component, iDirectPrintJob &job, TPrintDialogRequest const &request, std::string const &title)
   {
      TPrintResult result;
      try
      {
         result = FSystem->Print(component, job, request, title);
      }
      catch(std::bad_alloc const &)
      {
         // Running out of memory ends here with a message; any other exception is passed on to the
         // caller after the same clean-up.
         component.EndDoc();
         FSystem->HideProgress();
         FSystem->ShowError(NoMemoryText);
         return;
      }
      catch(...)
      {
         component.EndDoc();
         FSystem->HideProgress();
         throw;
      }
      component.EndDoc();
      FSystem->HideProgress();
      // Cancelled and Stopped end quietly. A failure without a reason gets the general text.
      if(result.Outcome == TPrintOutcome::Failed)
         FSystem->ShowError(result.Error.empty() ? PrintFailedText : result.Error);
   }

   void TViewPrinter::PrintGrid(TGridPrintSource const &ViewGrid, std::int32_t FromPage, std::int32_t)
   {
      // Cleared before the early returns, so a cancel from an earlier job does not stop this one.
      FPrintingCancelled = false;
      if(ViewGrid.File == nullptr || ViewGrid.File->GetTotalLines() == 0 || !AnyPrintersInstalled())
         return;
      TPrintPreview component(TPrintPreview::TMode::Direct, FSystem->Measure(), FSystem->ScreenPPI());
      component.SetFont(ViewGrid.Font);
      // This first layout gives the dialog its page range and turns down a font that is too large
      // before any dialog appears. The pages drawn come from the layout made in Prepare.
      FTablePages = PaginateTable(CurrentPageGeometry(), ViewGrid, component.ScreenPPI());
      if(!FTablePages.Printable())
      {
         FSystem->ShowError(TooFewRowsText);
         return;
      }
      std::int32_t const last = PageLimit(FTablePages.NumberOfPages);
      TPrintDialogRequest const request{FromPage, last, FromPage, last, true, true};
      TGridJob job(*this, component, ViewGrid, request);
      Run(component, job, request, "Table");
   }

   void TViewPrinter::PrintText(TTextPrintSource const &TextForm, std::int32_t FromPage, std::int32_t ToPage)
   {
      FPrintingCancelled = false;
      if(TextForm.TotalLines <= 1 || !AnyPrintersInstalled())
         return;
      TPrintPreview component(TPrintPreview::TMode::Direct, FSystem->Measure(), FSystem->ScreenPPI());
      component.SetFont(TextForm.Font);
      FTextPages = PaginateText(CurrentPageGeometry(), TextForm, component.ScreenPPI(), TraceDebugLine);
      if(!FTextPages.Printable())
      {
         FSystem->ShowError(TooFewRowsText);
         return;
      }
      std::int32_t const last = PageLimit(FTextPages.NumberOfPages);
      // With 12 pages, a ToPage of 0 proposes 12 and follows the count if the paper changes. A
      // ToPage of 5 stays 5 unless the new layout has fewer pages.
      TPrintDialogRequest const request{FromPage, ToPage == 0 ? last : ToPage, FromPage, last, true, ToPage == 0};
      TTextJob job(*this, component, TextForm, request);
      Run(component, job, request, "Text");
   }

   void TViewPrinter::PrintHex(TTextPrintSource const &TextForm, std::int32_t FromPage, std::int32_t ToPage)
   {
      FPrintingCancelled = false;
      if(TextForm.TotalLines == 0 || !AnyPrintersInstalled())
         return;
      TPrintPreview component(TPrintPreview::TMode::Direct, FSystem->Measure(), FSystem->ScreenPPI());
      component.SetFont(TextForm.Font);
      FHexPages = PaginateHex(CurrentPageGeometry(), TextForm, component.ScreenPPI());
      if(!FHexPages.Printable())
      {
         FSystem->ShowError(TooFewRowsText);
         return;
      }
      std::int32_t const last = PageLimit(FHexPages.NumberOfPages);
      // MaxPage is the document's last page even when a shorter range is proposed, so the dialog
      // can be offered the full span.
      TPrintDialogRequest const request{FromPage, ToPage == 0 ? last : ToPage, FromPage, last, true, ToPage == 0};
      THexJob job(*this, component, TextForm, request);
      Run(component, job, request, "Hex");
   }
}
