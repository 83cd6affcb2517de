// The main window's printing commands: Print, Print Preview, Print Setup
// and the frame's own print of a hex view.
#include "plotwell/app/wx/MainForm.h"

#include "plotwell/app/TPrintPreview.h"
#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/ViewPagination.h"
#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/app/wx/MDIHexForm.h"
#include "plotwell/app/wx/MDITextForm.h"
#include "plotwell/app/wx/PreviewForm.h"
#include "plotwell/app/wx/PrintPreviewForm.h"
#include "plotwell/app/wx/TextForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include <memory>

namespace Plotwell
{
   namespace
   {
      TWxPrintSystem *PrintSystemOf(TViewPrinter *printer)
      {
         // Null stands both for no printer and for a print system of another kind, so callers need
         // a single test before they use the wx dialog data.
         return printer != nullptr ? dynamic_cast<TWxPrintSystem *>(printer->PrintSystem()) : nullptr;
      }

      bool PrintersInstalled()
      {
         TViewPrinter *const printer = ViewPrinter();
         // A missing printer object counts as no printers installed.
         return printer != nullptr && printer->AnyPrintersInstalled();
      }
   }

   void TMainForm::NewPrintPreview()
   {
      // The form is looked up before the floating windows are set aside, and the lambda works on
      // that same form even if the activation changes meanwhile.
      TViewForm *const form = ActiveViewForm();
      if(form != nullptr && PrintersInstalled())
         WithFloatingWindowsAside([this, form] {
            if(auto *const table = dynamic_cast<TMDIChild *>(form))
            {
               // A table window without a grid ends here with no preview; the hex and text
               // branches are not tried for it.
               if(table->QelViewGrid != nullptr)
                  PrintPreviewExecute(this, *table->QelViewGrid);
            }
            else if(auto *const hex = dynamic_cast<TMDIHexForm *>(form))
               PrintPreviewHexExecute(this, *hex);
            else if(auto *const text = dynamic_cast<TMDITextForm *>(form))
               PrintPreviewTextExecute(this, *text);
         });
      // Reached on every normal path, including when there was no form or no printer to preview
      // with.
      Enable(idPrintPreview, true);
   }

   void TMainForm::PrintPreview1Click()
   {
      // The command is off while the preview runs, so it can't be chosen a second time from inside
      // it. NewPrintPreview turns it on again, and the last line here does so when no printer is
      // installed and that call is skipped.
      Enable(idPrintPreview, false);
      // The preview sets the floating windows aside itself.
      if(PrintersInstalled())
         NewPrintPreview();
      Enable(idPrintPreview, true);
   }

   void TMainForm::PrintButtonClick()
   {
      TViewPrinter *const printer = ViewPrinter();
      TViewForm *const form = ActiveViewForm();
      // All three conditions are settled before any floating window is touched, so a print that
      // can't start changes nothing on screen.
      if(printer == nullptr || form == nullptr || !printer->AnyPrintersInstalled())
         return;
      WithFloatingWindowsAside([this, printer, form] {
         if(auto *const table = dynamic_cast<TMDIChild *>(form))
         {
            // Tables and text views are handed to the view printer as print sources. A hex view
            // goes to this class's own PrintText instead, which paginates and draws the lines
            // itself.
            if(table->QelViewGrid != nullptr)
               printer->PrintGrid(GridPrintSource(*table->QelViewGrid), 1, 1);
         }
         else if(auto *const hex = dynamic_cast<TMDIHexForm *>(form))
            PrintText(*hex);
         else if(auto *const text = dynamic_cast<TMDITextForm *>(form))
            printer->PrintText(TextPrintSource(*text), 1, 0);
      });
   }

   void TMainForm::PrintSetupClick()
   {
      TWxPrintSystem *const system = PrintSystemOf(ViewPrinter());
      if(system == nullptr || !system->AnyPrintersInstalled())
         return;
      WithFloatingWindowsAside([this, system] {
         // The dialog edits its own copy of the print data. The copy is written back when the
         // dialog is accepted, so cancelling leaves the current setup as it was.
         wxPageSetupDialogData setup(system->DialogData().GetPrintData());
         if(Chart::DialogRunner::PageSetup(this, setup))
            system->DialogData().SetPrintData(setup.GetPrintData());
      });
   }

   void TMainForm::PrintText(iTextForm &TextForm)
   {
      TTextPrintSource const hex = TextPrintSource(TextForm);
      TWxPrintSystem *const system = PrintSystemOf(ViewPrinter());
      // An empty view or an unsuitable print system ends the job before a preview window is
      // created.
      if(hex.TotalLines == 0 || system == nullptr)
         return;
      TPreviewForm *const preview = PreviewForm != nullptr ? PreviewForm : new TPreviewForm(this, *system);
      // The window goes when the job is done, unless pagination was
      // cancelled: then it stays for the next job.
      std::unique_ptr<TPreviewForm> owned(preview);
      TPrintPreview &component = preview->Component();
      // A reused window may still hold the pages of an earlier job, and both cancel flags may
      // still be set from it. They are reset before the recorder below, which reads them, can run.
      component.Clear();
      FPrintingCancelled = false;
      FPaginationCancelled = false;
      preview->SetShowProgressForm(true);

      component.SetUnits(TPrintPreview::TUnits::mmLoEnglish);
      component.SetFont(hex.Font);
      // The dialog's page count, on the printer's paper as it stands.
      THexPagination const proposed =
         PaginateHex(LetterPageGeometry(system->PrinterPaper().Orientation), hex, component.ScreenPPI());
      if(!proposed.Printable())
      {
         // On this return, as on the next one, the unique_ptr destroys the preview window, even
         // one that existed before the call.
         system->ShowError(TViewPrinter::TooFewRowsText);
         return;
      }
      if(!system->AnyPrintersInstalled())
         return;
      TRecordedPrint print;
      // The count is limited before it is narrowed to int: 40,000 proposed pages become 32,767. It
      // serves as the page range given to PrintRecordedPages; the recorder paginates again for the
      // paper it receives, so its own count can differ.
      print.Pages = static_cast<int>(std::min<std::int64_t>(proposed.NumberOfPages, 32767));
      print.PageNumbers = false;
      // Once the dialog is accepted: the pages on the paper chosen, which
      // print unless printing is cancelled meanwhile.
      print.Record = [&](TPrinterPaper const &paper) {
         // The lambda holds references to locals of this method, so it must not be called after
         // the method returns. A change from portrait to landscape in the dialog alters the
         // geometry, which is why the proposed pagination is not reused here.
         TPageGeometry const geometry = LetterPageGeometry(paper.Orientation);
         component.SetPageGeometry(geometry);
         THexPagination const pages = PaginateHex(geometry, hex, component.ScreenPPI());
         component.BeginDoc();
         DrawHexLines(component, pages, hex);
         // The flags are read after drawing, since a cancel can arrive during it. When both are
         // set, cancelled printing wins and PaginationCancelled is not called. EndDoc follows in
         // all three cases.
         if(FPrintingCancelled)
            preview->Abort();
         else if(FPaginationCancelled)
            preview->PaginationCancelled();
         // The progress window goes with the document.
         component.EndDoc();
      };
      PrintRecordedPages(this, component, 1, print.Pages, system->DialogData(), print);
      // After a cancelled pagination the window stays for the next job.
      if(FPaginationCancelled && !FPrintingCancelled)
         owned.release();
   }
}
