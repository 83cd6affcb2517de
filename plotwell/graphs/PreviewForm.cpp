/*
 * Prints a recorded picture as one page: the orientation picks the paper and margins, the picture
 * is made for the printer pixels between the margins, and it is painted there between BeginDoc and
 * EndDoc.
 */
#include "plotwell/graphs/PreviewForm.h"

#include <algorithm>

namespace Plotwell
{
   TPrintPage PrintPageOf(TPreviewOrientation orientation) noexcept
   {
      TPrintPage page;
      if(orientation == poLandscape)
      {
         page.Width = 1100;
         page.Height = 850;
         page.LeftMargin = 100;
         page.TopMargin = 50;
      }
      return page;
   }

   void PrintPicture(iPreviewPage &preview, Chart::FontSpec const &font,
      std::function<std::unique_ptr<TRecordedPicture>(unsigned, unsigned)> const &picture)
   {
      preview.SetCanvasFont(font);
      preview.SetUnits(mmHiInch);
      TPrintPage const page = PrintPageOf(preview.GetOrientation());
      preview.SetPageSize(page.Width, page.Height);
      preview.BeginDoc();
      // In landscape this is 1100 - 200 = 900 units wide and 850 - 100 = 750 high; a negative
      // converted size becomes 0 before the unsigned cast.
      int const width = preview.ConvertX(page.Width - 2 * page.LeftMargin);
      int const height = preview.ConvertY(page.Height - 2 * page.TopMargin);
      std::shared_ptr<TRecordedPicture const> const graphic =
         picture(static_cast<unsigned>(std::max(width, 0)), static_cast<unsigned>(std::max(height, 0)));
      preview.PaintGraphicEx({page.LeftMargin, page.TopMargin, page.Width - page.LeftMargin, page.Height - page.TopMargin},
         graphic, true, false, false);
      preview.EndDoc();
   }
}
