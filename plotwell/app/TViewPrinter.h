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

   // What the print dialog is to propose. ToTheEnd: the pages go to the
   // document's last, as laid out for the paper chosen.
   struct TPrintDialogRequest
   {
      std::int32_t FromPage = 1;
      std::int32_t ToPage = 1;
      std::int32_t MinPage = 1;
      std::int32_t MaxPage = 1;
      // The page range can be entered.
      bool PageNumbers = true;
      bool ToTheEnd = false;
   };
   struct TPrintRange
   {
      std::int32_t From = 1;
      std::int32_t To = 1;
   };
   // The pages a job sends of a document of count pages: the range entered
   // in the dialog, else the one proposed, within the pages there are.
   TPrintRange PagesToSend(TPrintDialogRequest const &request, std::optional<TPrintRange> const &entered, std::int64_t count) noexcept;

   // How a print job ended. Stopped: it ended itself (cancelled while it
   // printed, or nothing to print); Failed: Error says why.
   enum class TPrintOutcome : std::uint8_t
   {
      Printed,
      Cancelled,
      Stopped,
      Failed
   };
   struct TPrintResult
   {
      TPrintOutcome Outcome = TPrintOutcome::Cancelled;
      std::string Error;
   };

   // A job whose pages go straight to the printer as it asks for them.
   class iDirectPrintJob
   {
   public:
      // The dialog was accepted with its printer and page set-up: paginate
      // for them, show the progress of the pages to send (entered: the
      // range the user entered, if any) and begin the document; the
      // document's page count (0: nothing to print).
      virtual std::int64_t Prepare(TPrinterPaper const &paper, std::optional<TPrintRange> const &entered) = 0;
      // Draws page n of the document on the component's target; false:
      // the job stops there.
      virtual bool PrintPage(std::int64_t page) = 0;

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
      // Shows the print dialog with the request and runs the job on the
      // printer chosen there: the job is prepared once the dialog is
      // accepted, and its pages are asked for one by one.
      virtual TPrintResult Print(TPrintPreview &component, iDirectPrintJob &job, TPrintDialogRequest const &request,
         std::string const &title) = 0;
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
      static constexpr char const *PrintFailedText = "Printing failed.";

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
      class TJobBase;
      class TGridJob;
      class TTextJob;
      class THexJob;
      // Runs the job to its end, closes the document and the progress
      // window in every case and says when printing failed.
      void Run(TPrintPreview &component, iDirectPrintJob &job, TPrintDialogRequest const &request, std::string const &title);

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
