/*
 * Previews a table, text or hex view one page at a time by paginating the view afresh and drawing
 * a single page into the preview component. The source and view mode, set before the window is
 * shown, choose the renderer, and page commands reach it through SetCurrentPage and Render. A
 * render also finds the page count, so it has to run before UpdatePageLimits. Print goes back to
 * the view for its range, while PrintPage sends the page already recorded. The Execute functions
 * share one window and lend it a source for one modal run.
 */
#include "plotwell/app/wx/PrintPreviewForm.h"

#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/wx/TextForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include <wx/app.h>

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   TPrintPreviewForm *PrintPreviewForm = nullptr;

   TPrintPreviewForm::TPrintPreviewForm(wxWindow *owner, iPrintSystem &system):
      TPreviewWindow(owner, wxSize(855, 660), wxFont(wxFontInfo(8).FaceName("Tahoma")), system, "1"), FSystem(system)
   {
      FPrintingCancelled = false;
      // UpdatePageLimits sets both limits of From but only the maximum of To, so To's minimum is
      // fixed once here.
      ToPageNumberEdit->setMinValue(1);
      FFromPageNumber = static_cast<std::int32_t>(std::lround(FromPageNumberEdit->Value()));
      FToPageNumber = static_cast<std::int32_t>(std::lround(ToPageNumberEdit->Value()));
   }

   void TPrintPreviewForm::SetGridSource(std::function<TGridPrintSource()> source)
   {
      // One source is kept at a time, so setting one lets go of the other. An empty function is
      // allowed: the renderers then return false and Print sends nothing.
      FGrid = std::move(source);
      FText = nullptr;
      FViewMode = TViewMode::vmGrid;
   }

   void TPrintPreviewForm::SetTextSource(std::function<TTextPrintSource()> source, TViewMode mode)
   {
      FText = std::move(source);
      FGrid = nullptr;
      // Any mode but vmHex becomes vmText, so a text source is never paired with the grid
      // renderer.
      FViewMode = mode == TViewMode::vmHex ? TViewMode::vmHex : TViewMode::vmText;
   }

   void TPrintPreviewForm::FormShow()
   {
      // The printer's present orientation replaces the one left from an earlier showing, and has
      // to be read before the first render uses it.
      FOrientation = FSystem.PrinterPaper().Orientation;
      SetCurrentPage(1);
      UpdatePageLimits();
   }

   TPrinterPaper TPrintPreviewForm::GetPageDimensions()
   {
      return FSystem.PrinterPaper();
   }

   void TPrintPreviewForm::SetCurrentPage(std::int32_t PreviewPageNumber)
   {
      FCurrentPage = PreviewPageNumber;
      // Render comes before the status because it may change FNumberOfPages.
      Render(FCurrentPage);
      ShowStatus();
   }

   void TPrintPreviewForm::ShowStatus()
   {
      ShowPageStatus(FCurrentPage, FNumberOfPages);
   }

   void TPrintPreviewForm::UpdatePageLimits()
   {
      FCurrentPage = 1;
      FromPageNumberEdit->setMinValue(1);
      // With no page counted yet the maximum is still 1, so it does not fall below the minimum of
      // 1.
      FromPageNumberEdit->setMaxValue(std::max(1, FNumberOfPages));
      ToPageNumberEdit->setMaxValue(std::max(1, FNumberOfPages));
      ToPageNumberEdit->setValue(std::max(1, FNumberOfPages));
      // Read back from the edits, not taken from the count, so that the fields match what the
      // edits hold under the new limits.
      FFromPageNumber = static_cast<std::int32_t>(std::lround(FromPageNumberEdit->Value()));
      FToPageNumber = static_cast<std::int32_t>(std::lround(ToPageNumberEdit->Value()));
   }

   void TPrintPreviewForm::FromChanged()
   {
      FFromPageNumber = static_cast<std::int32_t>(std::lround(FromPageNumberEdit->Value()));
      // The page shown follows the range: on page 2, raising From to 5 shows page 5.
      if(FCurrentPage < FFromPageNumber)
         SetCurrentPage(FFromPageNumber);
   }

   void TPrintPreviewForm::ToChanged()
   {
      FToPageNumber = static_cast<std::int32_t>(std::lround(ToPageNumberEdit->Value()));
      // To is also the upper limit of From, which keeps the range from being entered backwards.
      FromPageNumberEdit->setMaxValue(FToPageNumber);
      // On page 7, lowering To to 4 shows page 4.
      if(FToPageNumber < FCurrentPage)
         SetCurrentPage(FToPageNumber);
   }

   // First and Last go by the whole document; only the single steps are held by the From and To
   // edits.
   void TPrintPreviewForm::FirstPage()
   {
      SetCurrentPage(1);
   }

   void TPrintPreviewForm::PreviousPage()
   {
      // Never below page 1, whatever the From edit holds.
      SetCurrentPage(std::max({FCurrentPage - 1, FFromPageNumber, 1}));
   }

   void TPrintPreviewForm::NextPage()
   {
      // On page 4 with To at 4, min(5, 4) draws page 4 again.
      SetCurrentPage(std::min(FCurrentPage + 1, FToPageNumber));
   }

   void TPrintPreviewForm::LastPage()
   {
      SetCurrentPage(FNumberOfPages);
   }

   void TPrintPreviewForm::Print()
   {
      // The view is paginated for the printer from a fresh call of the source; the preview's own
      // drawing is not used.
      TViewPrinter *const printer = ViewPrinter();
      if(printer == nullptr)
         return;
      switch(FViewMode)
      {
      case TViewMode::vmGrid:
         if(FGrid)
            printer->PrintGrid(FGrid(), FFromPageNumber, FToPageNumber);
         break;
      case TViewMode::vmText:
         if(FText)
            printer->PrintText(FText(), FFromPageNumber, FToPageNumber);
         break;
      case TViewMode::vmHex:
         if(FText)
            printer->PrintHex(FText(), FFromPageNumber, FToPageNumber);
         break;
      }
   }

   void TPrintPreviewForm::PrintPage()
   {
      auto *const system = dynamic_cast<TWxPrintSystem *>(&FSystem);
      if(system == nullptr || FComponent.TotalPages() < 1 || !FSystem.AnyPrintersInstalled())
         return;
      // BeginPage clears the component before each page, so the page shown is page 1 of the
      // recording, whatever its number in the view.
      PrintRecordedPages(this, FComponent, 1, 1, system->DialogData());
   }

   void TPrintPreviewForm::SetPrintOrientation(TPrinterOrientation orientation)
   {
      FOrientation = orientation;
      // PrintPage passes this same dialog data on, so the orientation has to be stored there as
      // well as in FOrientation.
      if(auto *const system = dynamic_cast<TWxPrintSystem *>(&FSystem))
      {
         wxPrintData &data = system->DialogData().GetPrintData();
         data.SetOrientation(orientation == TPrinterOrientation::poLandscape ? wxLANDSCAPE : wxPORTRAIT);
      }
      // Turning the paper can change the number of pages, so the page is drawn again before the
      // limits are taken from the count.
      Render(FCurrentPage);
      UpdatePageLimits();
      // The count the page limits now hold, with the page still shown.
      ShowPageStatus(FPageShown, FNumberOfPages);
   }

   void TPrintPreviewForm::Render(std::int32_t page)
   {
      bool drawn = false;
      switch(FViewMode)
      {
      case TViewMode::vmGrid: drawn = RenderGrid(page); break;
      case TViewMode::vmText: drawn = RenderText(page); break;
      case TViewMode::vmHex: drawn = RenderHex(page); break;
      }
      // A renderer that returns false has not begun a page, so the canvas keeps its former
      // picture.
      if(drawn)
         PageCanvas->PageChanged();
   }

   namespace
   {
      // The page asked for within the pages there are (0 is page 1).
      std::int64_t Within(std::int64_t page, std::int64_t count) noexcept
      {
         // Of 4 pages, 9 gives 4 and 0 gives 1. The upper bound is raised to at least 1 because
         // std::clamp needs its bounds in order.
         return std::clamp<std::int64_t>(page, 1, std::max<std::int64_t>(1, count));
      }

      std::int32_t Count(std::int64_t pages) noexcept
      {
         // A count of 40000 becomes 32767, which also bounds the edits; BeginPage clamps the page
         // against the full count.
         return static_cast<std::int32_t>(std::min<std::int64_t>(pages, 32767));
      }
   }

   void TPrintPreviewForm::BeginPage(TPageGeometry const &geometry, std::int64_t count, std::int64_t page)
   {
      FNumberOfPages = Count(count);
      FPageShown = Within(page, count);
      // The former page is dropped before the new document begins. The renderer that called must
      // draw the page and then call EndDoc.
      FComponent.Clear();
      FComponent.SetPageGeometry(geometry);
      FComponent.BeginDoc();
   }

   bool TPrintPreviewForm::RenderGrid(std::int64_t page)
   {
      if(!FGrid)
         return false;
      TGridPrintSource const grid = FGrid();
      TPrinterPaper const paper = GetPageDimensions();
      // The printer's own sides: no paper table here.
      TPageGeometry const geometry = PageGeometry(
         TPaperDimensions{TenthsMmToHundredths(paper.WidthTenthsMm), TenthsMmToHundredths(paper.LengthTenthsMm)},
         paper.PaperSize, FOrientation);
      // The font has to be set before TextWidth measures the page number sample below.
      FComponent.SetFont(grid.Font);
      TTablePagination const pages = PaginateTable(geometry, grid, FComponent.ScreenPPI());
      // An empty table ends without a message; a layout that is not printable shows one.
      if(pages.TotalRows == 0)
         return false;
      if(!pages.Printable())
      {
         FSystem.ShowError(TViewPrinter::TooFewRowsText);
         return false;
      }
      BeginPage(geometry, pages.NumberOfPages, page);
      // The document is already begun, so an allocation failure must not skip EndDoc. What was
      // drawn up to then is still shown, since true is returned.
      try
      {
         DrawTablePage(FComponent, pages, grid, FPageShown, FComponent.ConvertX(FComponent.TextWidth(PageNumberSample)));
      }
      catch(std::bad_alloc const &)
      {
         // Out of memory ends the drawing quietly.
      }
      FComponent.EndDoc();
      return true;
   }

   bool TPrintPreviewForm::RenderText(std::int64_t page)
   {
      if(!FText)
         return false;
      TTextPrintSource const text = FText();
      if(text.TotalLines == 0)
         return false;
      // Text is laid out on letter paper in the chosen orientation, not on the printer's own paper
      // as the grid is.
      TPageGeometry const geometry = LetterPageGeometry(FOrientation);
      FComponent.SetFont(text.Font);
      TTextPagination const pages = PaginateText(geometry, text, FComponent.ScreenPPI());
      if(!pages.Printable() || pages.NumberOfPages <= 0)
      {
         FSystem.ShowError(TViewPrinter::TooFewRowsText);
         return false;
      }
      BeginPage(geometry, pages.NumberOfPages, page);
      DrawTextPage(FComponent, pages, text, FPageShown, FComponent.ConvertX(text.PageNumberWidth));
      FComponent.EndDoc();
      return true;
   }

   bool TPrintPreviewForm::RenderHex(std::int64_t page)
   {
      if(!FText)
         return false;
      // Hex shares the text source's type; only the view mode sends it to this paginator and
      // drawer.
      TTextPrintSource const hex = FText();
      if(hex.TotalLines == 0)
         return false;
      TPageGeometry const geometry = LetterPageGeometry(FOrientation);
      FComponent.SetFont(hex.Font);
      THexPagination const pages = PaginateHex(geometry, hex, FComponent.ScreenPPI());
      if(!pages.Printable())
      {
         FSystem.ShowError(TViewPrinter::TooFewRowsText);
         return false;
      }
      BeginPage(geometry, pages.NumberOfPages, page);
      DrawHexPage(FComponent, pages, hex, FPageShown, FComponent.ConvertX(hex.PageNumberWidth));
      FComponent.EndDoc();
      return true;
   }

   TPrintPreviewForm *MakePrintPreviewForm(wxWindow *owner)
   {
      // An existing window is handed out as it is, and the owner given is then ignored.
      if(PrintPreviewForm != nullptr)
         return PrintPreviewForm;
      TViewPrinter *const printer = ViewPrinter();
      if(printer == nullptr || printer->PrintSystem() == nullptr)
         return nullptr;
      // The form keeps a reference to the print system, which therefore has to outlive it.
      PrintPreviewForm = new TPrintPreviewForm(owner != nullptr ? owner : wxTheApp->GetTopWindow(), *printer->PrintSystem());
      // Destroy events travel up from child windows too, so the sender is compared before the
      // pointer is cleared. Once it is null, the next call makes a new window.
      PrintPreviewForm->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent &event) {
         event.Skip();
         if(event.GetEventObject() == PrintPreviewForm)
            PrintPreviewForm = nullptr;
      });
      return PrintPreviewForm;
   }

   int PrintPreviewExecute(wxWindow *owner, TQelViewGrid &grid)
   {
      TPrintPreviewForm *const form = MakePrintPreviewForm(owner);
      if(form == nullptr)
         return wxID_CANCEL;
      form->SetGridSource([&grid] { return GridPrintSource(grid); });
      int const result = form->ShowModal();
      // The source refers to the caller's grid while the window lives on after this call, so it is
      // emptied as soon as the modal run ends.
      form->SetGridSource(nullptr);
      return result;
   }

   int PrintPreviewTextExecute(wxWindow *owner, iTextForm &text)
   {
      TPrintPreviewForm *const form = MakePrintPreviewForm(owner);
      if(form == nullptr)
         return wxID_CANCEL;
      form->SetTextSource([&text] { return TextPrintSource(text); }, TPrintPreviewForm::TViewMode::vmText);
      int const result = form->ShowModal();
      // As with the grid, the reference to the caller's text must not stay in the kept window.
      form->SetTextSource(nullptr, TPrintPreviewForm::TViewMode::vmText);
      return result;
   }

   int PrintPreviewHexExecute(wxWindow *owner, iTextForm &hex)
   {
      TPrintPreviewForm *const form = MakePrintPreviewForm(owner);
      if(form == nullptr)
         return wxID_CANCEL;
      form->SetTextSource([&hex] { return TextPrintSource(hex); }, TPrintPreviewForm::TViewMode::vmHex);
      int const result = form->ShowModal();
      form->SetTextSource(nullptr, TPrintPreviewForm::TViewMode::vmHex);
      return result;
   }
}
