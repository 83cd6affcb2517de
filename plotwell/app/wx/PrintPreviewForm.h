#ifndef PLOTWELL_APP_WX_PRINTPREVIEWFORM_H
#define PLOTWELL_APP_WX_PRINTPREVIEWFORM_H

#include "plotwell/app/ViewPagination.h"
#include "plotwell/app/wx/PreviewWindow.h"

#include <cstdint>
#include <functional>

namespace Plotwell
{
   class iPrintSystem;
   class iTextForm;
   class TQelViewGrid;

   // The preview window of a table, text or hex view: one page at a time,
   // each drawn again from the view, with the page range that Print takes.
   // One is kept for the program (PrintPreviewForm). GUI thread only.
   class TPrintPreviewForm: public TPreviewWindow
   {
   public:
      enum class TViewMode : std::uint8_t
      {
         vmGrid,
         vmText,
         vmHex
      };

      TPrintPreviewForm(wxWindow *owner, iPrintSystem &system);

      // What is previewed; the source is asked again at every page drawn.
      void SetGridSource(std::function<TGridPrintSource()> source);
      void SetTextSource(std::function<TTextPrintSource()> source, TViewMode mode);

      // Page 1, then the limits (also on every showing).
      void FormShow();
      void SetCurrentPage(std::int32_t PreviewPageNumber);
      void UpdatePageLimits();
      TPrinterPaper GetPageDimensions();

      void FirstPage() override;
      void PreviousPage() override;
      void NextPage() override;
      void LastPage() override;
      void Print() override;
      void PrintPage() override;
      void SetPrintOrientation(TPrinterOrientation orientation) override;

      TViewMode ViewMode() const noexcept { return FViewMode; }
      std::int32_t NumberOfPages() const noexcept { return FNumberOfPages; }
      std::int32_t CurrentPage() const noexcept { return FCurrentPage; }
      std::int32_t FromPageNumber() const noexcept { return FFromPageNumber; }
      std::int32_t ToPageNumber() const noexcept { return FToPageNumber; }
      TPrinterOrientation Orientation() const noexcept { return FOrientation; }
      // The page last drawn: the page asked for, kept within the pages.
      std::int64_t PageShown() const noexcept { return FPageShown; }

   protected:
      void FromChanged() override;
      void ToChanged() override;
      void Shown() override { FormShow(); }

   private:
      void Render(std::int32_t page);
      // The page asked for, of the count, begun on the component.
      void BeginPage(TPageGeometry const &geometry, std::int64_t count, std::int64_t page);
      bool RenderGrid(std::int64_t page);
      bool RenderText(std::int64_t page);
      bool RenderHex(std::int64_t page);
      void ShowStatus();

      iPrintSystem &FSystem;
      std::function<TGridPrintSource()> FGrid;
      std::function<TTextPrintSource()> FText;
      TViewMode FViewMode = TViewMode::vmGrid;
      std::int32_t FNumberOfPages = 0;
      std::int32_t FCurrentPage = 0;
      std::int32_t FFromPageNumber = 0;
      std::int32_t FToPageNumber = 1;
      std::int64_t FPageShown = 0;
      bool FPrintingCancelled = false;
      TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
   };

   // The one preview window of views (null until made).
   extern TPrintPreviewForm *PrintPreviewForm;
   // Makes it when there is none (owner: the main window); needs the view
   // printer's print system.
   TPrintPreviewForm *MakePrintPreviewForm(wxWindow *owner);
   // Show the window modally for the view.
   int PrintPreviewExecute(wxWindow *owner, TQelViewGrid &grid);
   int PrintPreviewTextExecute(wxWindow *owner, iTextForm &text);
   int PrintPreviewHexExecute(wxWindow *owner, iTextForm &hex);
}

#endif
