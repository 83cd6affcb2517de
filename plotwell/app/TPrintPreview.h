#ifndef PLOTWELL_APP_TPRINTPREVIEW_H
#define PLOTWELL_APP_TPRINTPREVIEW_H

#include "plotwell/app/PageGeometry.h"
#include "plotwell/app/PageRecording.h"
#include "plotwell/graphs/chart/Painter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   // The page component: pages drawn in hundredths of an inch (its only
   // unit, mmLoEnglish) on a canvas with a pen, a brush and a font. Text is
   // measured in pixels of the screen (ConvertX and ConvertY turn pixels
   // into hundredths). Two modes:
   // - direct: each page is drawn straight onto the device the printing
   //   job hands it (SetDirectTarget) and kept nowhere;
   // - recorded: each page is kept as its recording, to be drawn again at
   //   any size or sent to the printer.
   // GUI thread only; the measuring painter must outlive it.
   class TPrintPreview
   {
   public:
      enum class TMode : std::uint8_t
      {
         Direct,
         Recorded
      };
      enum class TUnits : std::uint8_t
      {
         mmLoEnglish
      };

      // measure: a painter at the screen's resolution, ppi pixels to the inch.
      TPrintPreview(TMode mode, Chart::Painter &measure, std::int32_t ppi);
      TPrintPreview(TPrintPreview const &) = delete;
      TPrintPreview &operator=(TPrintPreview const &) = delete;

      TMode Mode() const noexcept { return FMode; }
      void SetUnits(TUnits units) noexcept { FUnits = units; }
      TUnits Units() const noexcept { return FUnits; }
      std::int32_t ScreenPPI() const noexcept { return FPPI; }
      // Screen pixels to hundredths of an inch, rounded.
      std::int32_t ConvertX(std::int32_t pixels) const noexcept;
      std::int32_t ConvertY(std::int32_t pixels) const noexcept;

      // The paper upright (width the short side), in hundredths of an inch.
      void SetPaperWidth(std::int32_t width) noexcept { FPaperWidth = width; }
      void SetPaperHeight(std::int32_t height) noexcept { FPaperHeight = height; }
      std::int32_t PaperWidth() const noexcept { return FPaperWidth; }
      std::int32_t PaperHeight() const noexcept { return FPaperHeight; }
      void SetOrientation(TPrinterOrientation orientation) noexcept { FOrientation = orientation; }
      TPrinterOrientation Orientation() const noexcept { return FOrientation; }
      // The paper and the orientation of the geometry.
      void SetPageGeometry(TPageGeometry const &geometry) noexcept;
      // The page as it lies in the orientation.
      std::int32_t PageWidth() const noexcept;
      std::int32_t PageHeight() const noexcept;

      // The canvas. The pen's width is in hundredths of an inch.
      void SetFont(Chart::FontSpec const &font);
      Chart::FontSpec const &Font() const noexcept { return FFont; }
      void SetPen(Chart::TColor color, std::int32_t width = 1);
      void SetBrushSolid(Chart::TColor color);
      void SetBrushClear();
      void TextOut(std::int32_t x, std::int32_t y, std::string const &text);
      // In screen pixels, in the canvas's font.
      std::int32_t TextWidth(std::string const &text);
      std::int32_t TextHeight(std::string const &text);
      void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
      void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
      // The picture in the box: proportional, shrinkOnly and centre as
      // PlaceGraphic takes them.
      void PaintGraphicEx(Chart::RectI box, std::shared_ptr<TPageGraphic const> const &graphic, bool proportional,
         bool shrinkOnly, bool centre);

      // The document: BeginDoc opens page 1, NewPage each next one.
      void BeginDoc();
      void NewPage();
      void EndDoc();
      // Drops every page.
      void Clear();
      // Marks the document aborted; a recorded one is printed no more.
      void Abort() noexcept { FAborted = true; }
      bool Aborted() const noexcept { return FAborted; }
      bool Printing() const noexcept { return FPrinting; }
      // The pages begun so far.
      std::int32_t TotalPages() const noexcept { return FTotalPages; }
      std::int32_t CurrentPage() const noexcept { return FCurrentPage; }
      // Kept within the pages there are.
      void SetCurrentPage(std::int32_t page) noexcept;

      // Direct: where the pages go from now on, in hundredths of an inch
      // (null: nowhere); the canvas's pen, brush and font are set on it.
      void SetDirectTarget(iPageCanvas *target);

      // Recorded: page n, from 1.
      TPageRecording const &Page(std::int32_t page) const;
      // Draws recorded page n on a device at scale device pixels a
      // hundredth, fonts times fontScale.
      void ReplayPage(std::int32_t page, Chart::Painter &device, double scale, double fontScale) const;

      // The component's events: a document begun, a page begun (after
      // page 1), the document ended, a page sent to the printer while
      // recorded pages print (its number).
      std::function<void()> OnBeginDoc;
      std::function<void()> OnNewPage;
      std::function<void()> OnEndDoc;
      std::function<void(std::int32_t page)> OnProgress;

   private:
      iPageCanvas *Target() noexcept;
      void StartPage();
      void ApplyState(iPageCanvas &canvas);

      TMode FMode;
      TUnits FUnits = TUnits::mmLoEnglish;
      Chart::Painter &FMeasure;
      std::int32_t FPPI;
      std::int32_t FPaperWidth = 850;
      std::int32_t FPaperHeight = 1100;
      TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
      Chart::FontSpec FFont;
      Chart::TColor FPenColor = Chart::clBlack;
      std::int32_t FPenWidth = 1;
      bool FBrushClear = false;
      Chart::TColor FBrushColor = Chart::clWhite;
      bool FPrinting = false;
      bool FAborted = false;
      std::int32_t FTotalPages = 0;
      std::int32_t FCurrentPage = 0;
      iPageCanvas *FDirect = nullptr;
      std::vector<std::unique_ptr<TPageRecording>> FPages;
   };
}

#endif
