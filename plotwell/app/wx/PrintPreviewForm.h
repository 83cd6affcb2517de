#ifndef PLOTWELL_APP_WX_PRINTPREVIEWFORM_H
#define PLOTWELL_APP_WX_PRINTPREVIEWFORM_H

#include "plotwell/app/PageGeometry.h"
#include "plotwell/app/TPrintPreview.h"
#include "plotwell/app/ViewPagination.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/scrolwin.h>

#include <cstdint>
#include <functional>

class wxButton;
class wxStatusBar;

namespace Plotwell
{
   class iPrintSystem;
   class iTextForm;
   class TQelViewGrid;
   class TQelNumberEdit;
   class TQelUpDown;

   // Shows a recorded page of the page component at a zoom, in percent of
   // its size at the screen's resolution.
   class TRecordedPageCanvas: public wxScrolledCanvas
   {
   public:
      TRecordedPageCanvas(wxWindow *parent, TPrintPreview &component);

      // The component's page 1 drawn again.
      void PageChanged();
      void SetZoom(int percent);
      int Zoom() const noexcept { return FZoom; }
      // Zooms so that the page's width, or the whole page, fits.
      void ZoomToWidth();
      void ZoomToPage();
      // The picture shown (empty before a page is drawn).
      wxBitmap const &Picture() const noexcept { return FPicture; }

      std::function<void(bool shift)> OnLeftClick;

   private:
      void Redraw();
      void OnPaint(wxPaintEvent &event);

      TPrintPreview &FComponent;
      int FZoom = 100;
      wxBitmap FPicture;
   };

   // The preview window of a table, text or hex view: one page at a time,
   // each drawn again from the view, with the page range that Print takes.
   // One is kept for the program (PrintPreviewForm). GUI thread only.
   class TPrintPreviewForm: public wxDialog
   {
   public:
      enum class TViewMode : std::uint8_t
      {
         vmGrid,
         vmText,
         vmHex
      };
      static constexpr int ZoomStep = 10;

      TPrintPreviewForm(wxWindow *owner, iPrintSystem &system);

      // What is previewed; the source is asked again at every page drawn.
      void SetGridSource(std::function<TGridPrintSource()> source);
      void SetTextSource(std::function<TTextPrintSource()> source, TViewMode mode);

      // Page 1, then the limits (also on every showing).
      void FormShow();
      void SetCurrentPage(std::int32_t PreviewPageNumber);
      void UpdatePageLimits();
      TPrinterPaper GetPageDimensions();

      void FirstPage();
      void PreviousPage();
      void NextPage();
      void LastPage();
      void Print();
      void PrintPage();
      void PageWidth();
      void FullPage();
      void SetPrintOrientation(TPrinterOrientation orientation);

      TViewMode ViewMode() const noexcept { return FViewMode; }
      std::int32_t NumberOfPages() const noexcept { return FNumberOfPages; }
      std::int32_t CurrentPage() const noexcept { return FCurrentPage; }
      std::int32_t FromPageNumber() const noexcept { return FFromPageNumber; }
      std::int32_t ToPageNumber() const noexcept { return FToPageNumber; }
      TPrinterOrientation Orientation() const noexcept { return FOrientation; }
      TPrintPreview &Component() noexcept { return PPreview1; }
      // The page last drawn: the page asked for, kept within the pages.
      std::int64_t PageShown() const noexcept { return FPageShown; }

      wxButton *FirstPageButton = nullptr;
      wxButton *PreviousPageButton = nullptr;
      wxButton *NextPageButton = nullptr;
      wxButton *LastPageButton = nullptr;
      wxButton *PrintButton = nullptr;
      wxButton *PrintPageButton = nullptr;
      wxButton *PageWidthButton = nullptr;
      wxButton *FullPageButton = nullptr;
      wxButton *PortraitButton = nullptr;
      wxButton *LandscapeButton = nullptr;
      wxButton *HelpPageButton = nullptr;
      wxButton *CloseButton = nullptr;
      TQelNumberEdit *FromPageNumberEdit = nullptr;
      TQelUpDown *FromPageUpDown = nullptr;
      TQelNumberEdit *ToPageNumberEdit = nullptr;
      TQelUpDown *ToPageUpDown = nullptr;
      wxStatusBar *StatusBar1 = nullptr;
      TRecordedPageCanvas *PageCanvas = nullptr;

   private:
      void Render(std::int32_t page);
      bool RenderGrid(std::int64_t page);
      bool RenderText(std::int64_t page);
      bool RenderHex(std::int64_t page);
      void ShowStatus();
      void FromChanged();
      void ToChanged();

      iPrintSystem &FSystem;
      TPrintPreview PPreview1;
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
