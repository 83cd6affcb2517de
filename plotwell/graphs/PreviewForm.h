#ifndef PLOTWELL_GRAPHS_PREVIEWFORM_H
#define PLOTWELL_GRAPHS_PREVIEWFORM_H

#include "plotwell/graphs/RecordedPicture.h"
#include "plotwell/graphs/chart/Painter.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Plotwell
{
   enum TPreviewOrientation : std::uint8_t
   {
      poPortrait = 0,
      poLandscape = 1
   };

   // The page component's units: device pixels, or hundredths of an inch.
   enum TPreviewUnits : std::uint8_t
   {
      mmPixel = 0,
      mmHiInch = 1
   };

   // What a graph window draws its pages on through the print preview (the
   // shell's page component stands behind it): pages are drawn between
   // BeginDoc and EndDoc in its units. GUI thread only.
   class iPreviewPage
   {
   public:
      virtual ~iPreviewPage() = default;

      // The printer's orientation of the moment.
      virtual TPreviewOrientation GetOrientation() = 0;
      virtual void SetUnits(TPreviewUnits units) = 0;
      virtual void SetCanvasFont(Chart::FontSpec const &font) = 0;
      // The page's size in the units, as the caller lays it out.
      virtual void SetPageSize(int width, int height) = 0;
      virtual void BeginDoc() = 0;
      virtual void EndDoc() = 0;
      // Drops every page drawn.
      virtual void Clear() = 0;
      // Units to the printer's pixels.
      virtual int ConvertX(int value) = 0;
      virtual int ConvertY(int value) = 0;
      // The picture into the rectangle (units) of the current page: in its
      // own proportions when proportional, never enlarged when shrink-only,
      // centred in the rectangle when centre.
      virtual void PaintGraphicEx(Chart::RectI rect, std::shared_ptr<TRecordedPicture const> graphic, bool proportional,
         bool shrink_only, bool centre) = 0;
   };

   // The print-preview window of the shell: made on demand with an owner,
   // freed after use. GUI thread only.
   class iPreviewForm
   {
   public:
      virtual ~iPreviewForm() = default;

      virtual iPreviewPage &PPreview1() = 0;
      // The user chose another orientation: the owner draws its pages again.
      std::function<void(TPreviewOrientation)> OnOrientationChange;
      virtual void SetProgressTotalNumberOfPages(int pages) = 0;
      virtual bool IsShowing() = 0;
      // Shows the preview until the user closes it.
      virtual int ShowModal() = 0;
   };

   // Pages of 8.5 by 11 inches in hundredths of an inch, with their margins.
   struct TPrintPage
   {
      int Width = 850, Height = 1100;
      int LeftMargin = 50, TopMargin = 100;
   };
   TPrintPage PrintPageOf(TPreviewOrientation orientation) noexcept;

   // One page of a picture made for its size in printer pixels (the page
   // less twice its margins), painted proportionally, not only shrinking,
   // not centred, into the page less its margins.
   void PrintPicture(iPreviewPage &preview, Chart::FontSpec const &font,
      std::function<std::unique_ptr<TRecordedPicture>(unsigned width, unsigned height)> const &picture);
}

#endif
