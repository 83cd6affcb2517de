#ifndef PLOTWELL_APP_WX_VIEWPRINTSYSTEM_H
#define PLOTWELL_APP_WX_VIEWPRINTSYSTEM_H

#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/ViewPagination.h"
#include "plotwell/graphs/chart/wx/DesktopPrintout.h"

#include <wx/bitmap.h>
#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/print.h>

#include <functional>
#include <memory>
#include <optional>

namespace Plotwell
{
   class TPrintPreview;
   class TRecordedPicture;
   struct TPageGraphic;
   class TQelViewGrid;
   class iTextForm;
   namespace Chart
   {
      class WxPainter;
   }

   // The printer's standard paper codes and the toolkit's paper ids
   // (letter 1, legal 5, A3 8, A4 9, A5 11, ...); 0 and wxPAPER_NONE where
   // one has no counterpart.
   std::int16_t PaperCodeOf(wxPaperSize id) noexcept;
   wxPaperSize PaperIdOf(std::int16_t code) noexcept;

   Chart::FontSpec FontSpecOf(wxFont const &font);
   // What printing takes of a table window's grid and of a text or hex view.
   TGridPrintSource GridPrintSource(TQelViewGrid &grid);
   TTextPrintSource TextPrintSource(iTextForm &form);

   // Draws the pages of a direct job as the printer asks for them: the
   // job paginates once the dialog has chosen the printer and its page
   // set-up.
   class TDirectPrintout: public Chart::DesktopPrintout
   {
   public:
      TDirectPrintout(TPrintPreview &component, iDirectPrintJob &job, TPrintDialogRequest const &request, std::string const &title);

   protected:
      int Paginate(Chart::PageChoice const &choice) override;
      bool PrintDocumentPage(int page) override;

   private:
      TPrintPreview &component;
      iDirectPrintJob &job;
   };

   // How recorded pages print. Record, when given, draws them once the
   // dialog is accepted, for the paper chosen; Pages then is their count
   // for the dialog. Without page numbers every page proposed prints.
   struct TRecordedPrint
   {
      std::function<void(TPrinterPaper const &paper)> Record;
      int Pages = 0;
      bool PageNumbers = true;
   };

   // Sends recorded pages from..to (within the pages there are) through the
   // print dialog to the printer chosen there, telling the component's
   // OnProgress each page and stopping when it is aborted; says so when
   // printing failed.
   TPrintOutcome PrintRecordedPages(wxWindow *parent, TPrintPreview &component, int from, int to, wxPrintDialogData &data,
      TRecordedPrint const &print = {});
   // A recorded page on white at ppi pixels an inch.
   wxBitmap RenderRecordedPage(TPrintPreview const &component, int page, int ppi);
   // A picture drawn at ppi pixels an inch as a graphic of a page: it
   // keeps the proportions it was drawn in, and its text the size it has
   // beside its lines on any device.
   std::shared_ptr<TPageGraphic const> PageGraphicOf(std::shared_ptr<TRecordedPicture const> picture, int ppi);

   // The toolkit's printing for the view printer: the desktop's print
   // dialog through DialogRunner, one job with the printing on the printer
   // chosen there. Its printer settings live as long as it does. GUI
   // thread only.
   class TWxPrintSystem: public iPrintSystem
   {
   public:
      explicit TWxPrintSystem(wxWindow *owner = nullptr);
      ~TWxPrintSystem();

      // Replaces the answer of AnyPrintersInstalled (tests); none: ask.
      static void SetPrintersInstalledAnswer(std::optional<bool> answer) noexcept;

      wxPrintDialogData &DialogData() noexcept { return dialogData; }
      void SetOwner(wxWindow *window) noexcept { owner = window; }

      bool AnyPrintersInstalled() override;
      TPrinterPaper PrinterPaper() override;
      Chart::Painter &Measure() override;
      std::int32_t ScreenPPI() override;
      TPrintResult Print(TPrintPreview &component, iDirectPrintJob &job, TPrintDialogRequest const &request,
         std::string const &title) override;
      void ShowProgress(std::int32_t totalPages, std::int32_t fromPage) override;
      void ProgressNewPage(std::int32_t componentPages) override;
      void HideProgress() override;
      void ShowError(std::string const &text) override;

   private:
      wxWindow *owner;
      wxPrintDialogData dialogData;
      wxBitmap measureBitmap;
      wxMemoryDC measureDC;
      std::unique_ptr<Chart::WxPainter> measure;
   };
}

#endif
