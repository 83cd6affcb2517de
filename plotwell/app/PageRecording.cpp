/*
 * Carries drawing in hundredths of an inch to a device, either at once or later. The scaled
 * painter converts positions and sizes and passes each call straight on, while the recording
 * stores each drawing call as one command, which Replay later turns back into the same call on
 * another canvas. Replaying into a scaled painter puts a recorded page on a device at that
 * painter's scale. Pens, brushes, fonts and clips are commands like the shapes, so what a shape
 * looks like depends on the commands before it.
 */
#include "plotwell/app/PageRecording.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   using namespace Chart;

   namespace
   {
      // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
      int Round(double value) noexcept
      {
         return static_cast<int>(std::lround(value));
      }

      // Joins the lambdas given to it into one visitor with an overload for each command type.
      // Replay has no catch-all lambda, so a new type in TCommand does not compile until Replay
      // handles it.
      template<class... T>
      struct TOverloaded: T...
      {
         using T::operator()...;
      };
      // Lets Replay build the visitor without spelling out the lambdas' types, which have no
      // names.
      template<class... T>
      TOverloaded(T...) -> TOverloaded<T...>;
   }

   void TScaledPainter::SetPen(TColor color, int width, PenStyle style)
   {
      // A width of 1 at scale 0.4 rounds to 0, and is raised to 1.
      device.SetPen(color, std::max(1, Round(width * scale)), style);
   }

   void TScaledPainter::SetFont(FontSpec const &font)
   {
      FontSpec scaled = font;
      // Fonts follow fontScale, not scale, so text can be sized apart from positions. The lower
      // limit also turns a zero or negative size into 1.
      scaled.Size = std::max(1, Round(font.Size * fontScale));
      device.SetFont(scaled);
   }

   void TScaledPainter::Line(PointF from, PointF to)
   {
      device.Line(Scaled(from), Scaled(to));
   }

   void TScaledPainter::Polyline(PointF const *points, std::size_t count)
   {
      // The buffer is a member so its memory is reused from call to call; the next Polyline or
      // Polygon overwrites the points handed to the device here.
      buffer.clear();
      for(std::size_t i = 0; i < count; ++i)
         buffer.push_back(Scaled(points[i]));
      device.Polyline(buffer.data(), buffer.size());
   }

   void TScaledPainter::Polygon(PointF const *points, std::size_t count)
   {
      buffer.clear();
      for(std::size_t i = 0; i < count; ++i)
         buffer.push_back(Scaled(points[i]));
      device.Polygon(buffer.data(), buffer.size());
   }

   void TScaledPainter::RoundRectangle(RectI rect, int radius)
   {
      // Unlike the pen width, the radius has no lower limit here: 1 at scale 0.4 reaches the
      // device as 0.
      device.RoundRectangle(Scaled(rect), Round(radius * scale));
   }

   void TScaledPainter::Text(std::string const &text, double x, double y, double angle)
   {
      // The position stays fractional, and the angle needs no change because both axes share one
      // scale.
      device.Text(text, x * scale, y * scale, angle);
   }

   void TScaledPainter::FillGradient(RectI rect, GradientFill const &fill)
   {
      // The gradient's points and radius must scale along with the rectangle, or the colours would
      // shift against it; the copy leaves the caller's fill as it was.
      GradientFill scaled = fill;
      scaled.From = Scaled(fill.From);
      scaled.To = Scaled(fill.To);
      scaled.Radius = fill.Radius * scale;
      device.FillGradient(Scaled(rect), scaled);
   }

   void TScaledPainter::Graphic(std::shared_ptr<TPageGraphic const> const &graphic, RectI place)
   {
      // Calling an empty std::function throws, so a picture without Draw is skipped like a null
      // one. Draw gets the device itself, not this painter, and so works in device coordinates.
      if(graphic != nullptr && graphic->Draw)
         graphic->Draw(device, Scaled(place));
   }

   RectI TScaledPainter::Scaled(RectI rect) const noexcept
   {
      // Rounds the edges rather than the width and height, so rectangles that share an edge still
      // meet: at scale 1.5, 0 to 3 and 3 to 5 become 0 to 5 and 5 to 8.
      return {Round(rect.Left * scale), Round(rect.Top * scale), Round(rect.Right * scale), Round(rect.Bottom * scale)};
   }

   void TPageRecording::SetPen(TColor color, int width, PenStyle style)
   {
      commands.emplace_back(TPen{color, width, style});
   }

   void TPageRecording::SetNoPen()
   {
      commands.emplace_back(TNoPen{});
   }

   void TPageRecording::SetBrush(TColor color)
   {
      commands.emplace_back(TBrush{color});
   }

   void TPageRecording::SetNoBrush()
   {
      commands.emplace_back(TNoBrush{});
   }

   void TPageRecording::SetFont(FontSpec const &font)
   {
      commands.emplace_back(font);
   }

   void TPageRecording::SetAntialias(bool on)
   {
      commands.emplace_back(TAntialias{on});
   }

   void TPageRecording::Line(PointF from, PointF to)
   {
      commands.emplace_back(TLine{from, to});
   }

   void TPageRecording::Polyline(PointF const *points, std::size_t count)
   {
      // Copies the points, so the caller's array need not outlive the call.
      commands.emplace_back(TPoints{std::vector<PointF>(points, points + count), false});
   }

   void TPageRecording::Polygon(PointF const *points, std::size_t count)
   {
      commands.emplace_back(TPoints{std::vector<PointF>(points, points + count), true});
   }

   void TPageRecording::Rectangle(RectI rect)
   {
      commands.emplace_back(TRect{rect, 0});
   }

   void TPageRecording::RoundRectangle(RectI rect, int radius)
   {
      // The stored radius also tells the shapes apart: 0 is a plain rectangle and -1 an ellipse.
      // Without the minimum of 1, a rounded rectangle of radius 0 would replay as a plain one and
      // be listed by Rectangles.
      commands.emplace_back(TRect{rect, std::max(1, radius)});
   }

   void TPageRecording::Ellipse(RectI rect)
   {
      commands.emplace_back(TRect{rect, -1});
   }

   void TPageRecording::Text(std::string const &text, double x, double y, double angle)
   {
      commands.emplace_back(TText{text, x, y, angle});
   }

   void TPageRecording::FillGradient(RectI rect, GradientFill const &fill)
   {
      commands.emplace_back(TGradient{rect, fill});
   }

   void TPageRecording::SetClip(RectI rect)
   {
      commands.emplace_back(TClip{rect, false});
   }

   void TPageRecording::ResetClip()
   {
      // The empty rectangle is only a filler; Replay ignores it when Reset is set.
      commands.emplace_back(TClip{{}, true});
   }

   void TPageRecording::Graphic(std::shared_ptr<TPageGraphic const> const &graphic, RectI place)
   {
      // Shares ownership, so the picture lives at least as long as this command; nothing is drawn
      // until a replay.
      commands.emplace_back(TGraphicItem{graphic, place});
   }

   // Leaves the commands as they are, so a page can be replayed repeatedly. The target must not be
   // this same recording: its vector would grow while the loop walks it.
   void TPageRecording::Replay(iPageCanvas &target) const
   {
      for(TCommand const &command: commands)
         std::visit(TOverloaded{
                       [&](TPen const &pen) { target.SetPen(pen.Color, pen.Width, pen.Style); },
                       [&](TNoPen const &) { target.SetNoPen(); },
                       [&](TBrush const &brush) { target.SetBrush(brush.Color); },
                       [&](TNoBrush const &) { target.SetNoBrush(); },
                       [&](FontSpec const &font) { target.SetFont(font); },
                       [&](TAntialias const &on) { target.SetAntialias(on.On); },
                       [&](TLine const &line) { target.Line(line.From, line.To); },
                       [&](TPoints const &points) {
                          if(points.Closed)
                             target.Polygon(points.Points.data(), points.Points.size());
                          else
                             target.Polyline(points.Points.data(), points.Points.size());
                       },
                       [&](TRect const &rect) {
                          if(rect.Radius < 0)
                             target.Ellipse(rect.Rect);
                          else if(rect.Radius > 0)
                             target.RoundRectangle(rect.Rect, rect.Radius);
                          else
                             target.Rectangle(rect.Rect);
                       },
                       [&](TText const &text) { target.Text(text.Text, text.X, text.Y, text.Angle); },
                       [&](TGradient const &gradient) { target.FillGradient(gradient.Rect, gradient.Fill); },
                       [&](TClip const &clip) {
                          if(clip.Reset)
                             target.ResetClip();
                          else
                             target.SetClip(clip.Rect);
                       },
                       [&](TGraphicItem const &item) { target.Graphic(item.Graphic, item.Place); },
                    },
            command);
   }

   std::vector<TPageRecording::TTextItem> TPageRecording::Texts() const
   {
      std::vector<TTextItem> texts;
      for(TCommand const &command: commands)
         if(auto const *text = std::get_if<TText>(&command))
            texts.push_back({text->Text, text->X, text->Y});
      return texts;
   }

   std::vector<RectI> TPageRecording::Rectangles() const
   {
      std::vector<RectI> rects;
      // Rounded rectangles and ellipses are stored as TRect too; the test for radius 0 leaves them
      // out.
      for(TCommand const &command: commands)
         if(auto const *rect = std::get_if<TRect>(&command); rect != nullptr && rect->Radius == 0)
            rects.push_back(rect->Rect);
      return rects;
   }

   RectI PlaceGraphic(RectI box, SizeI natural, bool proportional, bool shrinkOnly, bool centre) noexcept
   {
      // An empty picture or box gives an empty rectangle at the box's top left, and the divisions
      // below never meet a zero.
      if(natural.Width <= 0 || natural.Height <= 0 || box.Width() <= 0 || box.Height() <= 0)
         return {box.Left, box.Top, box.Left, box.Top};
      double scaleX = static_cast<double>(box.Width()) / natural.Width;
      double scaleY = static_cast<double>(box.Height()) / natural.Height;
      // The smaller ratio makes both sides fit: 400 x 200 in a box of 200 x 200 has ratios 0.5 and
      // 1.0, takes 0.5 and becomes 200 x 100.
      if(proportional)
         scaleX = scaleY = std::min(scaleX, scaleY);
      if(shrinkOnly)
      {
         // Equal scales stay equal under this cap, so the proportions chosen above survive it.
         scaleX = std::min(scaleX, 1.0);
         scaleY = std::min(scaleY, 1.0);
      }
      int const width = Round(natural.Width * scaleX);
      int const height = Round(natural.Height * scaleY);
      int left = box.Left, top = box.Top;
      if(centre)
      {
         // In the example above the top moves down by (200 - 100) / 2 = 50. An odd remainder
         // leaves its extra unit at the right or bottom.
         left += (box.Width() - width) / 2;
         top += (box.Height() - height) / 2;
      }
      return {left, top, left + width, top + height};
   }
}
