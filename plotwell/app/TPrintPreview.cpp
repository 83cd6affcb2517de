/*
 * Draws a paged document on the canvas Target picks: the device set by SetDirectTarget, or the
 * newest recording in FPages. Pen, brush and font are also kept in members, so they can be set
 * before there is a page and ApplyState can put them on the next one. BeginDoc, NewPage and EndDoc
 * frame the drawing; outside a document Target is null and the drawing calls do nothing. Recorded
 * pages remain after EndDoc for ReplayPage, until Clear or the next BeginDoc.
 */
#include "plotwell/app/TPrintPreview.h"

#include <algorithm>
#include <stdexcept>

namespace Plotwell
{
   using namespace Chart;

   // A ppi of zero or less becomes 96, so the conversions get a positive resolution.
   TPrintPreview::TPrintPreview(TMode mode, Painter &measure, std::int32_t ppi):
      FMode(mode), FMeasure(measure), FPPI(ppi > 0 ? ppi : 96)
   {
   }

   std::int32_t TPrintPreview::ConvertX(std::int32_t pixels) const noexcept
   {
      return PixelsToHundredths(pixels, FPPI);
   }

   std::int32_t TPrintPreview::ConvertY(std::int32_t pixels) const noexcept
   {
      return PixelsToHundredths(pixels, FPPI);
   }

   void TPrintPreview::SetPageGeometry(TPageGeometry const &geometry) noexcept
   {
      FPaperWidth = geometry.PaperWidth;
      FPaperHeight = geometry.PaperLength;
      FOrientation = geometry.Orientation;
   }

   std::int32_t TPrintPreview::PageWidth() const noexcept
   {
      // The paper is stored upright and only swapped here: 850 x 1100 in landscape is a page 1100
      // wide and 850 high.
      return FOrientation == TPrinterOrientation::poLandscape ? FPaperHeight : FPaperWidth;
   }

   std::int32_t TPrintPreview::PageHeight() const noexcept
   {
      return FOrientation == TPrinterOrientation::poLandscape ? FPaperWidth : FPaperHeight;
   }

   iPageCanvas *TPrintPreview::Target() noexcept
   {
      if(!FPrinting)
         return nullptr;
      if(FMode == TMode::Direct)
         return FDirect;
      return FPages.empty() ? nullptr : FPages.back().get();
   }

   void TPrintPreview::ApplyState(iPageCanvas &canvas)
   {
      canvas.SetFont(FFont);
      canvas.SetPen(FPenColor, FPenWidth, PenStyle::Solid);
      if(FBrushClear)
         canvas.SetNoBrush();
      else
         canvas.SetBrush(FBrushColor);
   }

   void TPrintPreview::SetFont(FontSpec const &font)
   {
      FFont = font;
      if(iPageCanvas *const canvas = Target())
         canvas->SetFont(font);
   }

   void TPrintPreview::SetPen(TColor color, std::int32_t width)
   {
      FPenColor = color;
      // The width is raised to at least 1 before it is stored, so ApplyState later sets the same
      // pen.
      FPenWidth = std::max(1, width);
      if(iPageCanvas *const canvas = Target())
         canvas->SetPen(color, FPenWidth, PenStyle::Solid);
   }

   void TPrintPreview::SetBrushSolid(TColor color)
   {
      FBrushClear = false;
      FBrushColor = color;
      if(iPageCanvas *const canvas = Target())
         canvas->SetBrush(color);
   }

   void TPrintPreview::SetBrushClear()
   {
      FBrushClear = true;
      if(iPageCanvas *const canvas = Target())
         canvas->SetNoBrush();
   }

   void TPrintPreview::TextOut(std::int32_t x, std::int32_t y, std::string const &text)
   {
      if(iPageCanvas *const canvas = Target(); canvas != nullptr && !text.empty())
         canvas->Text(text, x, y, 0);
   }

   std::int32_t TPrintPreview::TextWidth(std::string const &text)
   {
      // The measuring painter is shared with its owner and may carry another font, so ours is set
      // before each measurement. No open page is needed.
      FMeasure.SetFont(FFont);
      return FMeasure.TextExtent(text).Width;
   }

   std::int32_t TPrintPreview::TextHeight(std::string const &text)
   {
      FMeasure.SetFont(FFont);
      return FMeasure.TextExtent(text).Height;
   }

   void TPrintPreview::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
   {
      if(iPageCanvas *const canvas = Target())
         canvas->Line({static_cast<double>(x1), static_cast<double>(y1)}, {static_cast<double>(x2), static_cast<double>(y2)});
   }

   void TPrintPreview::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
   {
      if(iPageCanvas *const canvas = Target())
         canvas->Rectangle({left, top, right, bottom});
   }

   void TPrintPreview::PaintGraphicEx(RectI box, std::shared_ptr<TPageGraphic const> const &graphic, bool proportional,
      bool shrinkOnly, bool centre)
   {
      iPageCanvas *const canvas = Target();
      if(canvas == nullptr || graphic == nullptr)
         return;
      RectI const place = PlaceGraphic(box, graphic->Natural, proportional, shrinkOnly, centre);
      // A placement without width or height draws nothing.
      if(place.Width() > 0 && place.Height() > 0)
         canvas->Graphic(graphic, place);
   }

   void TPrintPreview::StartPage()
   {
      ++FTotalPages;
      // The recording is added before Target is asked, as Target returns the last one. In direct
      // mode only the count goes up, and the state goes to the device if there is one.
      if(FMode == TMode::Recorded)
         FPages.push_back(std::make_unique<TPageRecording>());
      if(iPageCanvas *const canvas = Target())
         ApplyState(*canvas);
   }

   void TPrintPreview::BeginDoc()
   {
      if(FPrinting)
         return;
      Clear();
      FAborted = false;
      // Set before the event and StartPage, since Target is null without it. OnBeginDoc runs
      // before page 1 exists: in recorded mode a font or pen set there is remembered, but a line
      // drawn there is lost.
      FPrinting = true;
      if(OnBeginDoc)
         OnBeginDoc();
      StartPage();
      FCurrentPage = 1;
   }

   void TPrintPreview::NewPage()
   {
      if(!FPrinting)
         return;
      // The page is opened first, so what the handler draws lands on the new page. FCurrentPage
      // stays where it was.
      StartPage();
      if(OnNewPage)
         OnNewPage();
   }

   void TPrintPreview::EndDoc()
   {
      if(!FPrinting)
         return;
      // Cleared before the event, so drawing from the handler has no effect.
      FPrinting = false;
      if(OnEndDoc)
         OnEndDoc();
   }

   void TPrintPreview::Clear()
   {
      FPages.clear();
      FTotalPages = 0;
      FCurrentPage = 0;
   }

   void TPrintPreview::SetCurrentPage(std::int32_t page) noexcept
   {
      // Without pages the range would be 1 to 0, which std::clamp does not allow. With 4 pages, 9
      // becomes 4 and 0 becomes 1.
      if(FTotalPages == 0)
         return;
      FCurrentPage = std::clamp(page, 1, FTotalPages);
   }

   void TPrintPreview::SetDirectTarget(iPageCanvas *target)
   {
      FDirect = target;
      // The state is set at once, even outside a document, because a new device knows nothing of
      // the earlier pen, brush and font calls.
      if(FDirect != nullptr)
         ApplyState(*FDirect);
   }

   TPageRecording const &TPrintPreview::Page(std::int32_t page) const
   {
      // Checked against the recordings and not FTotalPages, which also counts direct pages that
      // are kept nowhere.
      if(page < 1 || page > static_cast<std::int32_t>(FPages.size()))
         throw std::out_of_range("no such page");
      return *FPages[static_cast<std::size_t>(page - 1)];
   }

   void TPrintPreview::ReplayPage(std::int32_t page, Painter &device, double scale, double fontScale) const
   {
      // At scale 0.96 a page 850 wide covers 816 device pixels.
      TScaledPainter scaled(device, scale, fontScale);
      Page(page).Replay(scaled);
   }
}
