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

      std::int32_t PageLimit(std::int64_t pages) noexcept
      {
         return static_cast<std::int32_t>(std::clamp<std::int64_t>(pages, 0, std::numeric_limits<std::int32_t>::max()));
      }

      // The dialog's range within the pages there are.
      TPrintRange Within(TPrintRange range, std::int64_t pages) noexcept
      {
         std::int32_t const last = PageLimit(pages);
         range.From = std::clamp(range.From, 1, std::max(1, last));
         range.To = std::clamp(range.To, range.From, std::max(range.From, last));
         return range;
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

   void SetViewPrinter(TViewPrinter *printer) noexcept
   {
      TheViewPrinter = printer;
   }

   // The table's pages from the dialog's range, row page by row page;
   // Cancel is seen after each row page.
   class TViewPrinter::TGridJob: public iDirectPrintJob
   {
   public:
      TGridJob(TViewPrinter &printer, TPrintPreview &component, TGridPrintSource const &grid, TPrintRange range):
         printer(printer), component(component), grid(grid), range(range)
      {
      }

      std::int32_t Prepare(TPrinterPaper const &paper) override
      {
         printer.FTablePages = PaginateTable(PageGeometry(paper), grid, component.ScreenPPI());
         TTablePagination const &pages = printer.FTablePages;
         if(!pages.Printable() || pages.NumberOfPages <= 0)
            return 0;
         component.SetOrientation(paper.Orientation);
         range = Within(range, pages.NumberOfPages);
         component.BeginDoc();
         printer.FSystem->ShowProgress(range.To, range.From);
         pageNumberWidth = component.ConvertX(component.TextWidth(PageNumberSample));
         return range.To - range.From + 1;
      }

      bool PrintPage(std::int32_t index) override
      {
         TTablePagination const &pages = printer.FTablePages;
         std::int64_t const page = static_cast<std::int64_t>(range.From) + index - 1;
         if(index > 1)
         {
            printer.FSystem->ProgressNewPage(component.TotalPages());
            component.NewPage();
         }
         DrawTablePage(component, pages, grid, page, pageNumberWidth);
         bool const rowPageDone =
            TablePageOf(page, pages.ColumnPages()).ColumnPage == pages.ColumnPages() - 1 || page >= range.To;
         return !(rowPageDone && printer.FPrintingCancelled);
      }

   private:
      TViewPrinter &printer;
      TPrintPreview &component;
      TGridPrintSource const &grid;
      TPrintRange range;
      std::int32_t pageNumberWidth = 0;
   };

   class TViewPrinter::TTextJob: public iDirectPrintJob
   {
   public:
      TTextJob(TViewPrinter &printer, TPrintPreview &component, TTextPrintSource const &text, TPrintRange range):
         printer(printer), component(component), text(text), range(range)
      {
      }

      std::int32_t Prepare(TPrinterPaper const &paper) override
      {
         component.SetOrientation(paper.Orientation);
         printer.FTextPages = PaginateText(PageGeometry(paper), text, component.ScreenPPI(), TraceDebugLine);
         TTextPagination const &pages = printer.FTextPages;
         if(!pages.Printable() || pages.NumberOfPages <= 0)
            return 0;
         range = Within(range, pages.NumberOfPages);
         printer.FSystem->ShowProgress(PageLimit(pages.NumberOfPages), 1);
         component.BeginDoc();
         pageNumberWidth = component.ConvertX(text.PageNumberWidth);
         return range.To - range.From + 1;
      }

      bool PrintPage(std::int32_t index) override
      {
         if(index > 1)
         {
            component.NewPage();
            printer.FSystem->ProgressNewPage(component.TotalPages());
         }
         DrawTextPage(component, printer.FTextPages, text, range.From + index - 1, pageNumberWidth);
         return !printer.FPrintingCancelled;
      }

   private:
      TViewPrinter &printer;
      TPrintPreview &component;
      TTextPrintSource const &text;
      TPrintRange range;
      std::int32_t pageNumberWidth = 0;
   };

   class TViewPrinter::THexJob: public iDirectPrintJob
   {
   public:
      THexJob(TViewPrinter &printer, TPrintPreview &component, TTextPrintSource const &hex, TPrintRange range):
         printer(printer), component(component), hex(hex), range(range)
      {
      }

      std::int32_t Prepare(TPrinterPaper const &paper) override
      {
         component.SetOrientation(paper.Orientation);
         printer.FHexPages = PaginateHex(PageGeometry(paper), hex, component.ScreenPPI());
         THexPagination const &pages = printer.FHexPages;
         if(!pages.Printable() || pages.NumberOfPages <= 0)
            return 0;
         range = Within(range, pages.NumberOfPages);
         printer.FSystem->ShowProgress(range.To, range.From);
         component.BeginDoc();
         pageNumberWidth = component.ConvertX(component.TextWidth(PageNumberSample));
         return range.To - range.From + 1;
      }

      bool PrintPage(std::int32_t index) override
      {
         if(index > 1)
         {
            printer.FSystem->ProgressNewPage(component.TotalPages());
            component.NewPage();
         }
         DrawHexPage(component, printer.FHexPages, hex, range.From + index - 1, pageNumberWidth);
         return !printer.FPrintingCancelled;
      }

   private:
      TViewPrinter &printer;
      TPrintPreview &component;
      TTextPrintSource const &hex;
      TPrintRange range;
      std::int32_t pageNumberWidth = 0;
   };

   TViewPrinter::TViewPrinter() = default;

   TViewPrinter::~TViewPrinter()
   {
      SubscribeTo(nullptr);
      if(TheViewPrinter == this)
         TheViewPrinter = nullptr;
   }

   void TViewPrinter::SubscribeTo(iSubject *subject)
   {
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
      if(ObsMessage == ShellMessage::PrintingCancelled)
         FPrintingCancelled = true;
   }

   TMessageSet TViewPrinter::GetSubscribedMessages()
   {
      return {ShellMessage::PrintingCancelled};
   }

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
      if(std::optional<TPaperDimensions> const listed = PaperTableDimensions(PaperSize))
      {
         PaperLength = listed->Length;
         PaperWidth = listed->Width;
      }
   }

   TPageGeometry TViewPrinter::CurrentPageGeometry()
   {
      GetPageDimensions();
      GetPaperDimensions(FPaperSize, FPaperLength, FPaperWidth);
      return PageGeometry(TPaperDimensions{FPaperWidth, FPaperLength}, FPaperSize, FOrientation);
   }

   void TViewPrinter::Run(TPrintPreview &component, iDirectPrintJob &job, std::string const &title)
   {
      try
      {
         FSystem->PrintDirect(component, job, title);
      }
      catch(std::bad_alloc const &)
      {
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
   }

   void TViewPrinter::PrintGrid(TGridPrintSource const &ViewGrid, std::int32_t FromPage, std::int32_t)
   {
      FPrintingCancelled = false;
      if(ViewGrid.File == nullptr || ViewGrid.File->GetTotalLines() == 0 || !AnyPrintersInstalled())
         return;
      TPrintPreview component(TPrintPreview::TMode::Direct, FSystem->Measure(), FSystem->ScreenPPI());
      component.SetFont(ViewGrid.Font);
      FTablePages = PaginateTable(CurrentPageGeometry(), ViewGrid, component.ScreenPPI());
      if(!FTablePages.Printable())
      {
         FSystem->ShowError(TooFewRowsText);
         return;
      }
      std::int32_t const last = PageLimit(FTablePages.NumberOfPages);
      std::optional<TPrintRange> const range = FSystem->PrintDialog({FromPage, last, FromPage, last, true});
      if(!range)
         return;
      TGridJob job(*this, component, ViewGrid, *range);
      Run(component, job, "Table");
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
      std::optional<TPrintRange> const range =
         FSystem->PrintDialog({FromPage, ToPage == 0 ? last : ToPage, FromPage, last, true});
      if(!range)
         return;
      TTextJob job(*this, component, TextForm, *range);
      Run(component, job, "Text");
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
      std::optional<TPrintRange> const range =
         FSystem->PrintDialog({FromPage, ToPage == 0 ? last : ToPage, FromPage, last, true});
      if(!range)
         return;
      THexJob job(*this, component, TextForm, *range);
      Run(component, job, "Hex");
   }
}
