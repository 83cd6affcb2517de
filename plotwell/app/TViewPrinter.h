#ifndef PLOTWELL_APP_TVIEWPRINTER_H
#define PLOTWELL_APP_TVIEWPRINTER_H

#include "plotwell/app/PageGeometry.h"
#include "plotwell/app/ViewPagination.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iObserver.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Plotwell
{
   class TPrintPreview;
   class iSubject;
   namespace Chart
   {
      class Painter;
   }

   // What the print dialog is to propose, and what it gave.
   struct TPrintDialogRequest
   {
      std::int32_t FromPage = 1;
      std::int32_t ToPage = 1;
      std::int32_t MinPage = 1;
      std::int32_t MaxPage = 1;
      // The page range can be entered.
      bool PageNumbers = true;
   };
   struct TPrintRange
   {
      std::int32_t From = 1;
      std::int32_t To = 1;
   };

   // A job whose pages go straight to the printer as it asks for them.
   class iDirectPrintJob
   {
   public:
      // The printer and its page set-up are chosen: paginate for them and
      // begin the document; the pages to send (0: none).
      virtual std::int32_t Prepare(TPrinterPaper const &paper) = 0;
      // Draws the index-th page sent (from 1) on the component's target;
      // false: no page after it.
      virtual bool PrintPage(std::int32_t index) = 0;

   protected:
      ~iDirectPrintJob() = default;
   };

   // The printing the toolkit offers, installed by the program (tests
   // install their own). GUI thread only.
   class iPrintSystem
   {
   public:
      virtual bool AnyPrintersInstalled() = 0;
      // The current printer's paper and orientation.
      virtual TPrinterPaper PrinterPaper() = 0;
      // Measures text at the screen's resolution, ScreenPPI pixels an inch.
      virtual Chart::Painter &Measure() = 0;
      virtual std::int32_t ScreenPPI() = 0;
      // None: cancelled.
      virtual std::optional<TPrintRange> PrintDialog(TPrintDialogRequest const &request) = 0;
      // Runs the job on the chosen printer; false when printing failed.
      virtual bool PrintDirect(TPrintPreview &component, iDirectPrintJob &job, std::string const &title) = 0;
      // The progress window: shown with its last page and its first,
      // told each new page with the component's page count so far.
      virtual void ShowProgress(std::int32_t totalPages, std::int32_t fromPage) = 0;
      virtual void ProgressNewPage(std::int32_t componentPages) = 0;
      virtual void HideProgress() = 0;
      virtual void ShowError(std::string const &text) = 0;

   protected:
      ~iPrintSystem() = default;
   };

   // Prints tables, text views and hex views page by page straight to the
   // printer, stopping when told that printing was cancelled (message 202,
   // either tag). One for the program, made without the toolkit; it prints
   // once a print system is installed. GUI thread only.
   class TViewPrinter: public TStaticInterfacedObject, public iObserver
   {
   public:
      static constexpr char const *TooFewRowsText = "The font is too large to print: too few lines fit on a page.";
      static constexpr char const *NoMemoryText = "Printing stopped: not enough memory.";

      TViewPrinter();
      ~TViewPrinter();
      TViewPrinter(TViewPrinter const &) = delete;
      TViewPrinter &operator=(TViewPrinter const &) = delete;

      // Hears the subject's 202 until unsubscribed (null: none).
      void SubscribeTo(iSubject *subject);
      void SetPrintSystem(iPrintSystem *system) noexcept { FSystem = system; }
      iPrintSystem *PrintSystem() const noexcept { return FSystem; }

      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

      bool AnyPrintersInstalled();
      // The printer's paper (tenths of a millimetre, rounded to hundredths
      // of an inch) and its code.
      void GetPageDimensions();
      // The code, and for a code of the paper table its sides.
      void GetPaperDimensions(std::int16_t &PaperSize, std::int16_t &PaperLength, std::int16_t &PaperWidth);
      // Both, then the margins in the printer's orientation.
      TPageGeometry CurrentPageGeometry();

      void PrintGrid(TGridPrintSource const &ViewGrid, std::int32_t FromPage, std::int32_t ToPage);
      // ToPage 0: the last page.
      void PrintText(TTextPrintSource const &TextForm, std::int32_t FromPage, std::int32_t ToPage);
      void PrintHex(TTextPrintSource const &TextForm, std::int32_t FromPage, std::int32_t ToPage);

      bool PrintingCancelled() const noexcept { return FPrintingCancelled; }
      std::int16_t PaperLength() const noexcept { return FPaperLength; }
      std::int16_t PaperWidth() const noexcept { return FPaperWidth; }
      std::int16_t PaperSize() const noexcept { return FPaperSize; }
      // The last paginations, kept until the next.
      TTablePagination const &TablePages() const noexcept { return FTablePages; }
      TTextPagination const &TextPages() const noexcept { return FTextPages; }
      THexPagination const &HexPages() const noexcept { return FHexPages; }

   private:
      class TGridJob;
      class TTextJob;
      class THexJob;
      // Runs the job to its end and closes the document and the progress
      // window in every case.
      void Run(TPrintPreview &component, iDirectPrintJob &job, std::string const &title);

      bool FPrintingCancelled = false;
      iSubject *FSubject = nullptr;
      iPrintSystem *FSystem = nullptr;
      std::int16_t FPaperLength = 0;
      std::int16_t FPaperWidth = 0;
      std::int16_t FPaperSize = 0;
      TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
      TTablePagination FTablePages;
      TTextPagination FTextPages;
      THexPagination FHexPages;
   };

   // The program's one view printer (null until main makes it).
   TViewPrinter *ViewPrinter() noexcept;
   void SetViewPrinter(TViewPrinter *printer) noexcept;
}

#endif
