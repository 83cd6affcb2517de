/*
 * Draws the canvas's small pictures in memory as square bitmaps. The public functions choose a
 * size, a ground colour and a motif and pass them to paint, which fills the square and runs a
 * drawing callback on it. Arrows take their corner points from arrow, and balls are masked so that
 * the ground around them turns transparent. Nothing is cached here: each call draws a new bitmap.
 */
#include "zarvelgraph/canvas/BuiltinPictures.h"

#include "zarvelgraph/canvas/logic/AnchorSet.h"

#include <wx/dcmemory.h>

#include <vector>

namespace Shapes
{
   namespace
   {
      wxColour const pad_blue(0, 64, 192);
      wxColour const toggle_grey(96, 96, 96);
      // ball must not draw in this colour, because the mask makes matching pixels transparent.
      wxColour const mask_colour(255, 0, 255);

      // A triangle pointing to side, inside a square of size pixels.
      std::vector<wxPoint> arrow(int side, int size)
      {
         // A quarter stays free at each edge: size 24 gives 6, 18 and 12, size 16 gives 4, 12 and
         // 8.
         int const lo = size / 4;
         int const hi = size - size / 4;
         int const mid = size / 2;
         switch(side)
         {
         case Side::up: return {{mid, lo}, {hi, hi}, {lo, hi}};
         case Side::down: return {{lo, lo}, {hi, lo}, {mid, hi}};
         case Side::left: return {{lo, mid}, {hi, lo}, {hi, hi}};
         case Side::up_left: return {{lo, lo}, {hi, lo}, {lo, hi}};
         case Side::down_right: return {{hi, lo}, {hi, hi}, {lo, hi}};
         // Side::right ends up here, as does a value that matches no case above.
         default: return {{lo, lo}, {hi, mid}, {lo, hi}};
         }
      }

      template <class Paint>
      wxBitmap paint(int size, wxColour const &ground, Paint &&paint_on, bool masked = false)
      {
         wxBitmap bitmap(size, size);
         {
            // The block ends the dc first, so that the bitmap is no longer selected into it when
            // the mask is built.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(ground));
            dc.Clear();
            paint_on(dc);
         }
         // The bitmap takes ownership of the mask, so it is not deleted here.
         if(masked)
            bitmap.SetMask(new wxMask(bitmap, ground));
         return bitmap;
      }

      wxBitmap arrow_square(int size, wxColour const &ground, int side)
      {
         return paint(size, ground, [&](wxDC &dc) {
            dc.SetPen(*wxWHITE_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            std::vector<wxPoint> const points = arrow(side, size);
            dc.DrawPolygon(int(points.size()), points.data());
         });
      }

      wxBitmap ball(wxColour const &colour)
      {
         return paint(BuiltinPictures::pad_size, mask_colour, [&](wxDC &dc) {
            // For ChangeLightness 100 means unchanged: 60 gives a darker rim, 160 below a lighter
            // highlight.
            dc.SetPen(wxPen(colour.ChangeLightness(60)));
            dc.SetBrush(wxBrush(colour));
            dc.DrawCircle(12, 12, 7);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(colour.ChangeLightness(160)));
            dc.DrawCircle(10, 10, 2);
         }, true);
      }
   }

   wxBitmap BuiltinPictures::pan_arrow(int side)
   { return arrow_square(pad_size, pad_blue, side); }

   wxBitmap BuiltinPictures::pan_centre()
   {
      return paint(pad_size, pad_blue, [](wxDC &dc) {
         dc.SetPen(*wxWHITE_PEN);
         dc.SetBrush(*wxTRANSPARENT_BRUSH);
         dc.DrawCircle(12, 12, 6);
         dc.SetBrush(*wxWHITE_BRUSH);
         dc.DrawCircle(12, 12, 2);
      });
   }

   wxBitmap BuiltinPictures::pad_shown()
   { return arrow_square(toggle_size, toggle_grey, Side::up_left); }

   wxBitmap BuiltinPictures::pad_hidden()
   { return arrow_square(toggle_size, toggle_grey, Side::down_right); }

   wxBitmap BuiltinPictures::overview_expand()
   { return arrow_square(toggle_size, toggle_grey, Side::up_left); }

   wxBitmap BuiltinPictures::overview_collapse()
   { return arrow_square(toggle_size, toggle_grey, Side::down_right); }

   wxBitmap BuiltinPictures::grey_ball()
   { return ball(wxColour(160, 160, 160)); }

   wxBitmap BuiltinPictures::blue_ball()
   { return ball(wxColour(0, 0, 224)); }
}
