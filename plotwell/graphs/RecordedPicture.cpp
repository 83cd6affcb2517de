/*
 * Each painter call is appended to one list as a small record, in the order it arrives, while
 * fonts, gradients and rasters go to side lists that the record points into by index. Playing
 * walks the list once and issues the same calls on another painter, with coordinates scaled from
 * the drawing size to the target. State calls such as pen, brush, font and clip are recorded like
 * shapes, so their order relative to the shapes decides how the shapes look.
 */
#include "plotwell/graphs/RecordedPicture.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   using namespace Chart;

   // The drawing size is kept at 1 or more because Play divides by it. The picture's own size may
   // be 0 and takes no part in the scaling.
   TRecordedPicture::TRecordedPicture(int width, int height, int drawing_width, int drawing_height, Painter *measure):
      FWidth(std::max(width, 0)),
      FHeight(std::max(height, 0)),
      FDrawingWidth(std::max(drawing_width, 1)),
      FDrawingHeight(std::max(drawing_height, 1)),
      FMeasure(measure)
   {
   }

   // The reference points into FCalls and is good only until the next add, which may move the
   // elements. Fill the record in before recording anything else.
   TRecordedPicture::Call &TRecordedPicture::add(Kind what)
   {
      Call &call = FCalls.emplace_back();
      call.What = what;
      return call;
   }

   void TRecordedPicture::SetPen(TColor color, int width, PenStyle style)
   {
      Call &call = add(Kind::Pen);
      call.Color = color;
      call.Number = width;
      call.Style = style;
   }
   void TRecordedPicture::SetNoPen() { add(Kind::NoPen); }
   void TRecordedPicture::SetBrush(TColor color) { add(Kind::Brush).Color = color; }
   void TRecordedPicture::SetNoBrush() { add(Kind::NoBrush); }
   void TRecordedPicture::SetFont(FontSpec const &font)
   {
      // Kept for TextExtent, which estimates from this font's size when there is no measuring
      // painter.
      FFont = font;
      // The measuring painter must follow each font change, or TextExtent would answer for an
      // earlier font.
      if(FMeasure != nullptr)
         FMeasure->SetFont(font);
      // The index is taken before the push, so it is the position the font is about to get.
      // Gradients and rasters rely on the same order.
      add(Kind::Font).Index = FFonts.size();
      FFonts.push_back(font);
   }
   void TRecordedPicture::SetAntialias(bool on) { add(Kind::Antialias).Number = on ? 1 : 0; }
   void TRecordedPicture::Line(PointF from, PointF to) { add(Kind::Line).Points = {from, to}; }
   void TRecordedPicture::Polyline(PointF const *points, std::size_t count)
   {
      add(Kind::Polyline).Points.assign(points, points + count);
   }
   void TRecordedPicture::Polygon(PointF const *points, std::size_t count)
   {
      add(Kind::Polygon).Points.assign(points, points + count);
   }
   void TRecordedPicture::Rectangle(RectI rect) { add(Kind::Rectangle).Rect = rect; }
   void TRecordedPicture::RoundRectangle(RectI rect, int radius)
   {
      Call &call = add(Kind::RoundRectangle);
      call.Rect = rect;
      call.Number = radius;
   }
   void TRecordedPicture::Ellipse(RectI rect) { add(Kind::Ellipse).Rect = rect; }
   void TRecordedPicture::Text(std::string const &text, double x, double y, double angle)
   {
      Call &call = add(Kind::Text);
      call.Text = text;
      // A text has a single point, its position, which Play reads back as Points[0].
      call.Points = {{x, y}};
      call.Angle = angle;
   }
   SizeI TRecordedPicture::TextExtent(std::string const &text)
   {
      if(FMeasure != nullptr)
         return FMeasure->TextExtent(text);
      // Without a measure: a rough face of the font's size.
      int const height = std::max(1, FFont.Size * 4 / 3);
      // Counts bytes, not characters: 5 bytes at size 12 give a height of 12 * 4 / 3 = 16 and a
      // width of 5 * 16 * 3 / 5 = 48.
      return {static_cast<int>(text.size()) * height * 3 / 5, height};
   }
   void TRecordedPicture::FillGradient(RectI rect, GradientFill const &fill)
   {
      Call &call = add(Kind::Gradient);
      call.Rect = rect;
      call.Index = FGradients.size();
      FGradients.push_back(fill);
   }
   void TRecordedPicture::SetClip(RectI rect) { add(Kind::Clip).Rect = rect; }
   void TRecordedPicture::ResetClip() { add(Kind::NoClip); }

   void TRecordedPicture::AddRaster(Raster raster)
   {
      add(Kind::Raster).Index = FRasters.size();
      FRasters.push_back(std::move(raster));
   }

   // Changes nothing in the recording, so it can be played repeatedly at different sizes. The
   // painter is left with whatever pen, brush, font and clip the last calls set.
   void TRecordedPicture::Play(Painter &painter, RectI target, std::function<void(Raster const &, RectI)> const &raster) const
   {
      double const sx = static_cast<double>(target.Width()) / FDrawingWidth;
      double const sy = static_cast<double>(target.Height()) / FDrawingHeight;
      // Positions stretch by sx and sy separately, but a pen width, font size or radius is one
      // number and takes the smaller factor. A 400 x 300 drawing on an 800 x 450 target has sx =
      // 2, sy = 1.5 and s = 1.5.
      double const s = std::min(sx, sy);
      auto point = [&](PointF p) { return PointF{target.Left + p.X * sx, target.Top + p.Y * sy}; };
      // Rounds the four edges rather than the width and height, so rectangles that share an edge
      // in the drawing still share it when played.
      auto rect = [&](RectI r) {
         return RectI{target.Left + static_cast<int>(std::lround(r.Left * sx)),
            target.Top + static_cast<int>(std::lround(r.Top * sy)), target.Left + static_cast<int>(std::lround(r.Right * sx)),
            target.Top + static_cast<int>(std::lround(r.Bottom * sy))};
      };
      // One buffer serves all polylines and polygons; the pointer scaled returns holds only until
      // its next call.
      std::vector<PointF> points;
      auto scaled = [&](std::vector<PointF> const &from) {
         points.clear();
         for(PointF const p: from)
            points.push_back(point(p));
         return points.data();
      };
      for(Call const &call: FCalls)
         switch(call.What)
         {
         case Kind::Pen:
            // At least one pixel wide, however far the picture shrinks: width 1 at s = 0.3 rounds
            // to 0 and is raised to 1.
            painter.SetPen(call.Color, std::max(1, static_cast<int>(std::lround(call.Number * s))), call.Style);
            break;
         case Kind::NoPen:
            painter.SetNoPen();
            break;
         case Kind::Brush:
            painter.SetBrush(call.Color);
            break;
         case Kind::NoBrush:
            painter.SetNoBrush();
            break;
         case Kind::Font:
         {
            FontSpec font = FFonts[call.Index];
            font.Size = std::max(1, static_cast<int>(std::lround(font.Size * s)));
            painter.SetFont(font);
            break;
         }
         case Kind::Antialias:
            painter.SetAntialias(call.Number != 0);
            break;
         case Kind::Line:
            painter.Line(point(call.Points[0]), point(call.Points[1]));
            break;
         case Kind::Polyline:
            painter.Polyline(scaled(call.Points), call.Points.size());
            break;
         case Kind::Polygon:
            painter.Polygon(scaled(call.Points), call.Points.size());
            break;
         case Kind::Rectangle:
            painter.Rectangle(rect(call.Rect));
            break;
         case Kind::RoundRectangle:
            painter.RoundRectangle(rect(call.Rect), static_cast<int>(std::lround(call.Number * s)));
            break;
         case Kind::Ellipse:
            painter.Ellipse(rect(call.Rect));
            break;
         case Kind::Text:
         {
            PointF const at = point(call.Points[0]);
            painter.Text(call.Text, at.X, at.Y, call.Angle);
            break;
         }
         case Kind::Gradient:
         {
            // A copy, since the recorded gradient must keep its drawing coordinates for the next
            // playing.
            GradientFill fill = FGradients[call.Index];
            fill.From = point(fill.From);
            fill.To = point(fill.To);
            fill.Radius *= s;
            painter.FillGradient(rect(call.Rect), fill);
            break;
         }
         case Kind::Clip:
            painter.SetClip(rect(call.Rect));
            break;
         case Kind::NoClip:
            painter.ResetClip();
            break;
         case Kind::Raster:
            // Called in its turn among the painter calls, so a raster covers what came before it
            // and is covered by what follows. The pixels are passed unscaled with the scaled
            // place.
            if(raster)
               raster(FRasters[call.Index], rect(FRasters[call.Index].Place));
            break;
         }
   }
}
