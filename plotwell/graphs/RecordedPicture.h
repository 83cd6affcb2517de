#ifndef PLOTWELL_GRAPHS_RECORDEDPICTURE_H
#define PLOTWELL_GRAPHS_RECORDEDPICTURE_H

#include "plotwell/graphs/chart/Painter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Plotwell
{
   // A picture kept as the drawing calls that made it, to be played again
   // at any size onto another painter: the desktop has no metafiles, and a
   // printed page or an SVG file wants lines, not pixels. Text is measured
   // by the painter given to it (the one it will most likely be played on);
   // raster parts (a gradient's pixels) are kept as RGB rows. GUI thread
   // only.
   class TRecordedPicture: public Chart::Painter
   {
   public:
      // An RGB raster placed into a rectangle of the drawing.
      struct Raster
      {
         Chart::RectI Place;
         int Width = 0, Height = 0;
         std::vector<std::uint8_t> Pixels;
      };

      // width x height: the picture's own size (its frame); drawing_width x
      // drawing_height: the size its calls were drawn at.
      TRecordedPicture(int width, int height, int drawing_width, int drawing_height, Chart::Painter *measure = nullptr);

      int Width() const noexcept { return FWidth; }
      int Height() const noexcept { return FHeight; }
      int DrawingWidth() const noexcept { return FDrawingWidth; }
      int DrawingHeight() const noexcept { return FDrawingHeight; }
      std::size_t CallCount() const noexcept { return FCalls.size(); }

      void AddRaster(Raster raster);
      // The painter that measures text from now on (none: a rough estimate);
      // the recorder drops it before the measure goes.
      void SetMeasure(Chart::Painter *measure) noexcept { FMeasure = measure; }

      // Plays the picture stretched onto the target rectangle. Rasters go to
      // raster (none: they are left out).
      void Play(Chart::Painter &painter, Chart::RectI target,
         std::function<void(Raster const &, Chart::RectI place)> const &raster = {}) const;

      // Painter
      void SetPen(Chart::TColor color, int width, Chart::PenStyle style) override;
      void SetNoPen() override;
      void SetBrush(Chart::TColor color) override;
      void SetNoBrush() override;
      void SetFont(Chart::FontSpec const &font) override;
      void SetAntialias(bool on) override;
      void Line(Chart::PointF from, Chart::PointF to) override;
      void Polyline(Chart::PointF const *points, std::size_t count) override;
      void Polygon(Chart::PointF const *points, std::size_t count) override;
      void Rectangle(Chart::RectI rect) override;
      void RoundRectangle(Chart::RectI rect, int radius) override;
      void Ellipse(Chart::RectI rect) override;
      void Text(std::string const &text, double x, double y, double angle) override;
      Chart::SizeI TextExtent(std::string const &text) override;
      void FillGradient(Chart::RectI rect, Chart::GradientFill const &fill) override;
      void SetClip(Chart::RectI rect) override;
      void ResetClip() override;
      bool Decimates() const override { return false; }

   private:
      enum class Kind : std::uint8_t
      {
         Pen,
         NoPen,
         Brush,
         NoBrush,
         Font,
         Antialias,
         Line,
         Polyline,
         Polygon,
         Rectangle,
         RoundRectangle,
         Ellipse,
         Text,
         Gradient,
         Clip,
         NoClip,
         Raster
      };
      struct Call
      {
         Kind What = Kind::NoPen;
         Chart::TColor Color = 0;
         int Number = 0;
         Chart::PenStyle Style = Chart::PenStyle::Solid;
         std::vector<Chart::PointF> Points;
         Chart::RectI Rect;
         std::string Text;
         double Angle = 0;
         std::size_t Index = 0;   // into the fonts, gradients or rasters
      };

      Call &add(Kind what);

      int FWidth, FHeight, FDrawingWidth, FDrawingHeight;
      Chart::Painter *FMeasure;
      Chart::FontSpec FFont;
      std::vector<Call> FCalls;
      std::vector<Chart::FontSpec> FFonts;
      std::vector<Chart::GradientFill> FGradients;
      std::vector<Raster> FRasters;
   };
}

#endif
