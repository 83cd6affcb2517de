/*
 * Prints the canvas as a single page by way of a bitmap. OnPrintPage() moves the canvas itself to
 * 100 % and to the corner of its bounds, lets it draw its shapes into memory, then places that
 * picture on the page at the scale PagePlacement finds. The canvas view is borrowed meanwhile and
 * restored on return.
 */
#include "zarvelgraph/canvas/Printout.h"

#include "zarvelgraph/canvas/CanvasBase.h"
#include "zarvelgraph/canvas/logic/PagePlacement.h"

#include <wx/dcmemory.h>

namespace Shapes
{
   namespace
   {
      // Gives the canvas back its view however the page ends.
      class ViewKeeper
      {
      public:
         explicit ViewKeeper(CanvasBase *canvas_):
            canvas(canvas_), origin(canvas_->get_origin()), scale(canvas_->get_scale())
         { }
         ~ViewKeeper()
         {
            canvas->set_origin(origin);
            canvas->set_scale(scale);
         }
         ViewKeeper(ViewKeeper const &) = delete;
         ViewKeeper &operator=(ViewKeeper const &) = delete;

      private:
         CanvasBase *canvas;
         WorldPoint origin;
         double scale;
      };
   }

   Printout::Printout(CanvasBase *canvas_):
      wxPrintout(""),
      canvas(canvas_)
   { }

   bool Printout::HasPage(int page)
   { return page == 1; }

   void Printout::GetPageInfo(int *min_page, int *max_page, int *from_page, int *to_page)
   { *min_page = *max_page = *from_page = *to_page = 1; }

   bool Printout::OnPrintPage(int)
   {
      wxDC *page = GetDC();
      if(page == nullptr)
         return false;
      // Must come before the first change of scale, as it saves the view when made and restores it
      // when the function returns.
      ViewKeeper const keeper(canvas);
      // at 100 %, where a shape may be drawn larger than zoomed out
      canvas->set_scale(1.0);
      WorldRect const bounds = canvas->get_bounds();
      // Puts the top left corner of the bounds at pixel (0, 0) of the bitmap.
      canvas->set_origin({bounds.x, bounds.y});

      ScreenRect const size = PagePlacement::picture_of(bounds);
      wxBitmap picture;
      if(size.width > 0 && size.height > 0)
      {
         picture.Create(size.width, size.height, wxBITMAP_SCREEN_DEPTH);
         wxMemoryDC dc(picture);
         dc.SetBackground(wxBrush(canvas->GetBackgroundColour()));
         dc.Clear();
         if(canvas->background_image().IsOk())
         {
            // World (0, 0), where the picture lies, as the shapes see it.
            wxPoint const corner = canvas->world_to_screen({0, 0});
            // Goes down before the shapes so that they lie on top. With bounds starting at (-50,
            // 20) the corner is at (50, -20).
            dc.DrawBitmap(wxBitmap(canvas->background_image()), corner, true);
         }
         canvas->draw_shapes(dc);
         // A bitmap must be out of the memory DC before it is drawn on another.
         dc.SelectObject(wxNullBitmap);
      }

      int width = 0;
      int height = 0;
      page->GetSize(&width, &height);
      // Empty bounds made no bitmap; returning false tells wxWidgets to cancel the job.
      if(!picture.IsOk())
         return false;
      PagePlacement const placement = PagePlacement::fit(width, height, bounds, picture.GetWidth(), picture.GetHeight());
      page->SetDeviceOrigin(placement.origin_x, placement.origin_y);
      page->SetUserScale(placement.scale, placement.scale);
      page->DrawBitmap(picture, 0, 0, false);
      return true;
   }
}
