/*
 * Stands in for a real painter in tests. The setters change the pen, brush, antialiasing and clip
 * held here, and each drawing call copies that state into a new entry at the end of ops, so the
 * order of ops is the order of painting. Mark puts a labelled entry into the same stream, and Of
 * and IndexOf search it afterwards.
 */
#ifndef PLOTWELL_GRAPHS_TESTS_RECORDINGPAINTER_H
#define PLOTWELL_GRAPHS_TESTS_RECORDINGPAINTER_H

#include "plotwell/graphs/chart/Painter.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace chart_tests
{
   using namespace Plotwell::Chart;

   // Keeps every call as it came, with the pen, brush and clip then in force.
   class RecordingPainter: public Painter
   {
   public:
      enum class Kind
      {
         Line,
         Polyline,
         Polygon,
         Rectangle,
         RoundRectangle,
         Ellipse,
         Text,
         Gradient,
         Marker
      };
      struct Op
      {
         Kind kind;
         std::vector<PointF> points;
         RectI rect;
         std::string text;
         TColor pen = clNone;
         int pen_width = 0;
         PenStyle pen_style = PenStyle::Solid;
         TColor brush = clNone;
         bool antialias = true;
         std::optional<RectI> clip;
         double angle = 0;
      };

      std::vector<Op> ops;
      bool decimates = true;

      void SetPen(TColor color, int width, PenStyle style) override
      {
         pen = color;
         pen_width = width;
         pen_style = style;
      }
      // Width and style keep their last values, so a later entry can show clNone beside a width of
      // 3.
      void SetNoPen() override { pen = clNone; }
      void SetBrush(TColor color) override { brush = color; }
      void SetNoBrush() override { brush = clNone; }
      // The font, a gradient's fill and a corner radius leave no trace in ops.
      void SetFont(FontSpec const &) override {}
      void SetAntialias(bool on) override { antialias = on; }
      void Line(PointF from, PointF to) override { add(Kind::Line).points = {from, to}; }
      void Polyline(PointF const *points, std::size_t count) override { add(Kind::Polyline).points.assign(points, points + count); }
      void Polygon(PointF const *points, std::size_t count) override { add(Kind::Polygon).points.assign(points, points + count); }
      void Rectangle(RectI rect) override { add(Kind::Rectangle).rect = rect; }
      void RoundRectangle(RectI rect, int) override { add(Kind::RoundRectangle).rect = rect; }
      void Ellipse(RectI rect) override { add(Kind::Ellipse).rect = rect; }
      void Text(std::string const &text, double x, double y, double angle) override
      {
         Op &op = add(Kind::Text);
         op.text = text;
         op.points = {{x, y}};
         op.angle = angle;
      }
      // Six units a byte and 12 high, whatever the font: "Temp" measures 24 by 12.
      SizeI TextExtent(std::string const &text) override { return {static_cast<int>(6 * text.size()), 12}; }
      void FillGradient(RectI rect, GradientFill const &) override { add(Kind::Gradient).rect = rect; }
      void SetClip(RectI rect) override { clip = rect; }
      void ResetClip() override { clip.reset(); }
      bool Decimates() const override { return decimates; }

      void Mark(std::string const &text) { add(Kind::Marker).text = text; }

      // The pointers lead into ops, so another drawing call may reallocate the vector and leave
      // them dangling.
      std::vector<Op const *> Of(Kind kind) const
      {
         std::vector<Op const *> found;
         for(Op const &op: ops)
            if(op.kind == kind)
               found.push_back(&op);
         return found;
      }
      // Gives ops.size() when nothing matches, so check the result before indexing with it.
      std::size_t IndexOf(Kind kind, TColor color) const
      {
         for(std::size_t i = 0; i < ops.size(); ++i)
            if(ops[i].kind == kind && (ops[i].pen == color || ops[i].brush == color))
               return i;
         return ops.size();
      }

   private:
      Op &add(Kind kind)
      {
         // The values follow the field order of Op; the three empty ones are points, rect and
         // text, which the caller fills in through the returned reference before the next add.
         Op op{kind, {}, {}, {}, pen, pen_width, pen_style, brush, antialias, clip};
         ops.push_back(std::move(op));
         return ops.back();
      }

      TColor pen = clBlack;
      int pen_width = 1;
      PenStyle pen_style = PenStyle::Solid;
      TColor brush = clWhite;
      bool antialias = true;
      std::optional<RectI> clip;
   };
}

#endif
