#ifndef PLOTWELL_GRAPHS_CHART_WX_WXPAINTER_H
#define PLOTWELL_GRAPHS_CHART_WX_WXPAINTER_H

#include "plotwell/graphs/chart/Painter.h"

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>

class wxGCDC;
class wxGraphicsContext;

namespace Plotwell::Chart
{
   wxColour WxColour(TColor rgb);
   // The chart's font names on this desktop: "Tahoma" and "MS Sans Serif"
   // are the system GUI font at their size, "Courier New" a monospace face;
   // any other name is asked for as it is.
   wxFont WxFont(FontSpec const &font);

   // The pixels an inch of a bitmap, which charts and pages are measured on.
   int BitmapPPI();
   // The factor a font's points are to grow by on the DC, as it is scaled
   // now, for its text to be as large as on a bitmap when unitsPerInch of
   // the DC's own units make an inch: each kind of DC (printer, bitmap,
   // graphics context over either) takes points at a resolution of its own.
   double FontScaleOnDevice(wxDC &dc, double unitsPerInch);

   // The painter on a toolkit DC. On a wxGCDC (window, bitmap, printer) it
   // draws through the DC's graphics context, anti-aliased and at fractions
   // of a pixel; on any other DC (SVG file, PostScript) through the DC's own
   // calls at whole pixels, gradients by the DC's gradient fills. GUI thread
   // only; the DC must outlive the painter.
   class WxPainter: public Painter
   {
   public:
      explicit WxPainter(wxGCDC &dc);
      // decimates false: a vector file, which gets every point.
      WxPainter(wxDC &dc, bool decimates);
      ~WxPainter() override;

      void SetPen(TColor color, int width, PenStyle style) override;
      void SetNoPen() override;
      void SetBrush(TColor color) override;
      void SetNoBrush() override;
      void SetFont(FontSpec const &font) override;
      void SetAntialias(bool on) override;
      void Line(PointF from, PointF to) override;
      void Polyline(PointF const *points, std::size_t count) override;
      void Polygon(PointF const *points, std::size_t count) override;
      void Rectangle(RectI rect) override;
      void RoundRectangle(RectI rect, int radius) override;
      void Ellipse(RectI rect) override;
      void Text(std::string const &text, double x, double y, double angle) override;
      SizeI TextExtent(std::string const &text) override;
      void FillGradient(RectI rect, GradientFill const &fill) override;
      void SetClip(RectI rect) override;
      void ResetClip() override;
      bool Decimates() const override { return decimates; }
      // Off: nothing is anti-aliased, whatever the chart asks (tests that
      // compare pixels).
      void SetAntialiasAllowed(bool allowed);
      // A printed page: pens widened and fonts grown by these factors so that
      // they come out as large as on the screen.
      void SetScales(double pen_scale, double font_scale);
      // The DC drawn on, for what only a DC draws (bitmaps).
      wxDC &GetDC() const noexcept { return dc; }

   private:
      void fill_gradient_plain(RectI rect, GradientFill const &fill);
      void fill_rectangles(RectI rect, GradientFill const &fill);
      void apply_pen();
      void apply_brush();

      wxDC &dc;
      wxGraphicsContext *gc = nullptr;
      bool decimates = true;
      bool has_pen = true;
      bool has_brush = true;
      wxPen pen;
      wxBrush brush;
      wxColour text_colour;
      wxFont font;
      bool clipped = false;
      bool antialias_allowed = true;
      double pen_scale = 1;
      double font_scale = 1;
   };
}

#endif
