#ifndef PLOTWELL_GRAPHS_CHART_PAINTER_H
#define PLOTWELL_GRAPHS_CHART_PAINTER_H

#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/graphs/chart/Pen.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Plotwell::Chart
{
   struct PointF
   {
      double X = 0, Y = 0;
      friend bool operator==(PointF const &, PointF const &) = default;
   };

   // A rectangle of whole pixels; Right and Bottom lie just outside it.
   struct RectI
   {
      int Left = 0, Top = 0, Right = 0, Bottom = 0;
      int Width() const noexcept { return Right - Left; }
      int Height() const noexcept { return Bottom - Top; }
      bool Contains(int x, int y) const noexcept { return x >= Left && x < Right && y >= Top && y < Bottom; }
      friend bool operator==(RectI const &, RectI const &) = default;
   };

   struct SizeI
   {
      int Width = 0, Height = 0;
   };

   // A font as the painter is asked for it: the toolkit layer maps the name
   // to a face it has.
   struct FontSpec
   {
      std::string Name = "Tahoma";
      int Size = 8;   // points
      TColor Color = clBlack;
      bool Bold = false;
      bool Italic = false;
   };

   // A gradient laid out on its rectangle: the colours run from offset 0 at
   // From (the centre, for the round and rectangular shapes) to offset 1 at
   // To (the rim, at Radius from the centre).
   struct GradientFill
   {
      enum class Shape : std::uint8_t
      {
         Linear,       // along From -> To, constant across
         Rectangles,   // concentric rectangles from the rim in to the centre
         Radial        // circles around From
      };
      struct Stop
      {
         double Offset = 0;
         TColor Color = clBlack;   // plain RGB
      };

      Shape Kind = Shape::Linear;
      PointF From, To;
      double Radius = 0;
      std::vector<Stop> Stops;

      // The colour at an offset between 0 and 1, blended between its stops.
      TColor ColorAt(double offset) const;
   };

   // What the chart draws on: a screen, a bitmap, an SVG file or a printed
   // page. Colours reach it as plain RGB. Coordinates are device pixels with
   // (0, 0) at the top left; a pixel's centre lies at + 0.5.
   class Painter
   {
   public:
      virtual ~Painter() = default;

      virtual void SetPen(TColor color, int width, PenStyle style) = 0;
      virtual void SetNoPen() = 0;
      virtual void SetBrush(TColor color) = 0;
      virtual void SetNoBrush() = 0;
      virtual void SetFont(FontSpec const &font) = 0;
      // Point symbols are drawn with it off, at whole pixels.
      virtual void SetAntialias(bool on) = 0;

      virtual void Line(PointF from, PointF to) = 0;
      // One stroked path: dashes run on along it, and its segments add no
      // overlap of their own.
      virtual void Polyline(PointF const *points, std::size_t count) = 0;
      virtual void Polygon(PointF const *points, std::size_t count) = 0;
      virtual void Rectangle(RectI rect) = 0;
      // Its corners rounded off with quarter circles of the radius.
      virtual void RoundRectangle(RectI rect, int radius) = 0;
      virtual void Ellipse(RectI rect) = 0;
      // The text's top left corner at (x, y) before it is turned by angle
      // degrees counter-clockwise about that corner.
      virtual void Text(std::string const &text, double x, double y, double angle) = 0;
      virtual SizeI TextExtent(std::string const &text) = 0;
      virtual void FillGradient(RectI rect, GradientFill const &fill) = 0;

      virtual void SetClip(RectI rect) = 0;
      virtual void ResetClip() = 0;

      // False where every point must reach the output (a vector file).
      virtual bool Decimates() const { return true; }
   };
}

#endif
