#ifndef PLOTWELL_APP_PAGERECORDING_H
#define PLOTWELL_APP_PAGERECORDING_H

#include "plotwell/graphs/chart/Painter.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Plotwell
{
   // A picture put on a page (a chart): drawn straight onto the device, in
   // the device rectangle it is given, at the device's own resolution.
   struct TPageGraphic
   {
      Chart::SizeI Natural;   // its own size, in hundredths of an inch
      std::function<void(Chart::Painter &device, Chart::RectI place)> Draw;
   };

   // What the page component draws on: a painter in hundredths of an inch
   // that also takes pictures.
   class iPageCanvas: public Chart::Painter
   {
   public:
      virtual void Graphic(std::shared_ptr<TPageGraphic const> const &graphic, Chart::RectI place) = 0;
   };

   // A painter onto a device whose coordinates are hundredths of an inch:
   // positions times scale (device pixels per hundredth), pen widths too
   // (never thinner than a pixel), font sizes times fontScale. Scaled text
   // measures in device pixels. The device must outlive it.
   class TScaledPainter: public iPageCanvas
   {
   public:
      TScaledPainter(Chart::Painter &device, double scale, double fontScale) noexcept:
         device(device), scale(scale), fontScale(fontScale)
      {
      }

      void SetPen(Chart::TColor color, int width, Chart::PenStyle style) override;
      void SetNoPen() override { device.SetNoPen(); }
      void SetBrush(Chart::TColor color) override { device.SetBrush(color); }
      void SetNoBrush() override { device.SetNoBrush(); }
      void SetFont(Chart::FontSpec const &font) override;
      void SetAntialias(bool on) override { device.SetAntialias(on); }
      void Line(Chart::PointF from, Chart::PointF to) override;
      void Polyline(Chart::PointF const *points, std::size_t count) override;
      void Polygon(Chart::PointF const *points, std::size_t count) override;
      void Rectangle(Chart::RectI rect) override { device.Rectangle(Scaled(rect)); }
      void RoundRectangle(Chart::RectI rect, int radius) override;
      void Ellipse(Chart::RectI rect) override { device.Ellipse(Scaled(rect)); }
      void Text(std::string const &text, double x, double y, double angle) override;
      Chart::SizeI TextExtent(std::string const &text) override { return device.TextExtent(text); }
      void FillGradient(Chart::RectI rect, Chart::GradientFill const &fill) override;
      void SetClip(Chart::RectI rect) override { device.SetClip(Scaled(rect)); }
      void ResetClip() override { device.ResetClip(); }
      bool Decimates() const override { return device.Decimates(); }
      void Graphic(std::shared_ptr<TPageGraphic const> const &graphic, Chart::RectI place) override;

      Chart::RectI Scaled(Chart::RectI rect) const noexcept;
      Chart::PointF Scaled(Chart::PointF point) const noexcept { return {point.X * scale, point.Y * scale}; }

   private:
      Chart::Painter &device;
      double scale;
      double fontScale;
      std::vector<Chart::PointF> buffer;
   };

   // One page kept as what was drawn on it, in hundredths of an inch, to be
   // drawn again onto any device at any size.
   class TPageRecording: public iPageCanvas
   {
   public:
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
      // A recording measures nothing: the page component measures text.
      Chart::SizeI TextExtent(std::string const &) override { return {}; }
      void FillGradient(Chart::RectI rect, Chart::GradientFill const &fill) override;
      void SetClip(Chart::RectI rect) override;
      void ResetClip() override;
      bool Decimates() const override { return false; }
      void Graphic(std::shared_ptr<TPageGraphic const> const &graphic, Chart::RectI place) override;

      // Draws it all again, in the order it was drawn.
      void Replay(iPageCanvas &target) const;

      // What a test reads back: the texts drawn, with their positions, and
      // the rectangles.
      struct TTextItem
      {
         std::string Text;
         double X = 0, Y = 0;
      };
      std::vector<TTextItem> Texts() const;
      std::vector<Chart::RectI> Rectangles() const;
      std::size_t CommandCount() const noexcept { return commands.size(); }

   private:
      struct TPen
      {
         Chart::TColor Color;
         int Width;
         Chart::PenStyle Style;
      };
      struct TNoPen
      {
      };
      struct TBrush
      {
         Chart::TColor Color;
      };
      struct TNoBrush
      {
      };
      struct TAntialias
      {
         bool On;
      };
      struct TLine
      {
         Chart::PointF From, To;
      };
      struct TPoints
      {
         std::vector<Chart::PointF> Points;
         bool Closed;
      };
      struct TRect
      {
         Chart::RectI Rect;
         int Radius;   // -1: an ellipse
      };
      struct TText
      {
         std::string Text;
         double X, Y, Angle;
      };
      struct TGradient
      {
         Chart::RectI Rect;
         Chart::GradientFill Fill;
      };
      struct TClip
      {
         Chart::RectI Rect;
         bool Reset;
      };
      struct TGraphicItem
      {
         std::shared_ptr<TPageGraphic const> Graphic;
         Chart::RectI Place;
      };
      using TCommand = std::variant<TPen, TNoPen, TBrush, TNoBrush, Chart::FontSpec, TAntialias, TLine, TPoints, TRect,
         TText, TGradient, TClip, TGraphicItem>;
      std::vector<TCommand> commands;
   };

   // Where a picture of the natural size goes in the box: proportional keeps
   // its proportions, shrinkOnly never makes it larger than it is, centre
   // puts it in the middle of the box (else at its top left).
   Chart::RectI PlaceGraphic(Chart::RectI box, Chart::SizeI natural, bool proportional, bool shrinkOnly,
      bool centre) noexcept;
}

#endif
