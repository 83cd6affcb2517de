/*
 * Draws the chart's lines, shapes, text and gradients on a wx device context. With a graphics
 * context, shapes keep fractional coordinates and can be antialiased; without one, coordinates are
 * floored to whole units and drawn by the DC itself. The current pen and brush live in members and
 * are applied to both targets, so a method that swaps one for a moment puts it back with
 * apply_pen() or apply_brush(). Scales must be set before the pen and font they are to affect. The
 * font helpers also compare text height on a device with that on a bitmap.
 */
#include "plotwell/graphs/chart/wx/WxPainter.h"

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Plotwell::Chart
{
   namespace
   {
      // The toolkit has no stock dash-dot-dot, so that style becomes a user dash, whose pattern
      // SetPen must supply. The last return serves a value outside the enumeration.
      wxPenStyle pen_style_of(PenStyle style)
      {
         switch(style)
         {
         case PenStyle::Solid: return wxPENSTYLE_SOLID;
         case PenStyle::Dash: return wxPENSTYLE_LONG_DASH;
         case PenStyle::Dot: return wxPENSTYLE_DOT;
         case PenStyle::DashDot: return wxPENSTYLE_DOT_DASH;
         case PenStyle::DashDotDot: return wxPENSTYLE_USER_DASH;
         }
         return wxPENSTYLE_SOLID;
      }

      wxString wx_text(std::string const &text)
      {
         return wxString::FromUTF8(text.data(), text.size());
      }

      // Floors rather than truncates, so that -0.5 goes to -1 and not to 0, and coordinates step
      // evenly across zero. The clamp comes before the cast because a double beyond the range of
      // int has no defined conversion.
      int whole(double value)
      {
         return static_cast<int>(std::floor(std::clamp(value, -1e8, 1e8)));
      }

      // The constructor already holds the colours at 0 and 1, so only stops strictly between them
      // are added: of offsets 0, 0.3 and 1, just 0.3.
      wxGraphicsGradientStops stops_of(GradientFill const &fill)
      {
         wxGraphicsGradientStops stops(WxColour(fill.ColorAt(0)), WxColour(fill.ColorAt(1)));
         for(GradientFill::Stop const &stop: fill.Stops)
            if(stop.Offset > 0 && stop.Offset < 1)
               stops.Add(WxColour(stop.Color), static_cast<float>(stop.Offset));
         return stops;
      }
   }

   wxColour WxColour(TColor rgb)
   {
      TColor const plain = ColorToRGB(rgb);
      return wxColour(static_cast<unsigned char>(RedOf(plain)), static_cast<unsigned char>(GreenOf(plain)),
         static_cast<unsigned char>(BlueOf(plain)));
   }

   // The size is held to 1..400, so 0 or a negative size gives 1 point. Tahoma, MS Sans Serif and
   // an empty name take the desktop's own GUI font; Courier New asks for the fixed-width family
   // instead of a face by name.
   wxFont WxFont(FontSpec const &spec)
   {
      int const size = std::clamp(spec.Size, 1, 400);
      wxFont font;
      if(spec.Name == "Tahoma" || spec.Name == "MS Sans Serif" || spec.Name.empty())
      {
         font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
         font.SetPointSize(size);
      }
      else if(spec.Name == "Courier New")
         font = wxFontInfo(size).Family(wxFONTFAMILY_TELETYPE);
      else
         font = wxFontInfo(size).FaceName(wx_text(spec.Name));
      // Weight and style are set in both cases, so that the GUI font's own bold or italic does not
      // carry over into the result.
      font.SetWeight(spec.Bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
      font.SetStyle(spec.Italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
      return font;
   }

   namespace
   {
      // Large enough that whole units measure it to a percent.
      wxFont const &ReferenceFont()
      {
         // Built on the first call, not at program start, since fonts need the toolkit to be
         // running.
         static wxFont const font(wxFontInfo(100).Family(wxFONTFAMILY_SWISS));
         return font;
      }

      // The defaults stand when the bitmap gives no usable answer: 96 pixels per inch, and a
      // height of 0 that makes FontScaleOnDevice return 1.
      struct BitmapMeasure
      {
         int ppi = 96;
         int height = 0;
      };

      BitmapMeasure const &MeasuredOnABitmap()
      {
         // Measured once and kept for the rest of the run. One pixel is enough, as text is only
         // measured here and not drawn.
         static BitmapMeasure const measure = [] {
            BitmapMeasure rtn;
            wxBitmap scratch(1, 1, 24);
            wxMemoryDC memory(scratch);
            if(memory.GetPPI().y > 0)
               rtn.ppi = memory.GetPPI().y;
            wxGCDC dc(memory);
            dc.SetFont(ReferenceFont());
            rtn.height = dc.GetTextExtent("Mg").GetHeight();
            return rtn;
         }();
         return measure;
      }
   }

   int BitmapPPI()
   {
      return MeasuredOnABitmap().ppi;
   }

   // Gives the factor by which fonts must grow on this device to have the physical height they
   // have on a bitmap. If the reference text is 150 high on a bitmap of 96 per inch, a device of
   // 600 units per inch needs 150 * 600 / 96 = 937.5 units; when the device measures 150 itself,
   // the factor is 6.25.
   double FontScaleOnDevice(wxDC &dc, double unitsPerInch)
   {
      BitmapMeasure const &bitmap = MeasuredOnABitmap();
      // The caller's font is put back after measuring. A DC that had no valid font is left with
      // the toolkit's normal one.
      wxFont const before = dc.GetFont();
      dc.SetFont(ReferenceFont());
      int const height = dc.GetTextExtent("Mg").GetHeight();
      dc.SetFont(before.IsOk() ? before : *wxNORMAL_FONT);
      // Written as a negation so that a NaN resolution is caught as well as zero and negative
      // ones.
      if(height <= 0 || bitmap.height <= 0 || !(unitsPerInch > 0))
         return 1;
      return bitmap.height * unitsPerInch / bitmap.ppi / height;
   }

   // The DC is held by reference and the context is borrowed from it, so the DC must outlive the
   // painter.
   WxPainter::WxPainter(wxGCDC &dc_): dc(dc_), gc(dc_.GetGraphicsContext())
   {
      // Our coordinates already put lines on pixel centres.
      if(gc != nullptr)
         gc->DisableOffset();
      SetPen(clBlack, 1, PenStyle::Solid);
      SetBrush(clWhite);
   }

   // No graphics context is asked for here; drawing goes through the DC's whole-unit calls. Pen
   // and brush start out as in the other constructor.
   WxPainter::WxPainter(wxDC &dc_, bool decimates_): dc(dc_), decimates(decimates_)
   {
      SetPen(clBlack, 1, PenStyle::Solid);
      SetBrush(clWhite);
   }

   // A clip set by this painter must not stay on the DC for whoever draws next.
   WxPainter::~WxPainter()
   {
      if(clipped)
         dc.DestroyClippingRegion();
   }

   void WxPainter::SetPen(TColor color, int width, PenStyle style)
   {
      // The scale is applied here, once, and the result never drops below 1: width 1 at scale 0.3
      // rounds to 0 and is raised to 1, while width 3 at scale 2.5 becomes 8.
      int const scaled = static_cast<int>(std::lround(std::clamp(width, 1, 1000) * pen_scale));
      pen = wxPen(WxColour(color), std::max(1, scaled), pen_style_of(style));
      if(style == PenStyle::DashDotDot)
      {
         // Lengths alternate between dash and gap: one long dash, then two short ones. The array
         // is static because the pen refers to it without taking a copy.
         static wxDash const dashes[] = {4, 2, 1, 2, 1, 2};
         pen.SetDashes(6, dashes);
      }
      // Round ends and joins: a path doubling back on itself covers no more
      // than the span it runs over.
      pen.SetCap(wxCAP_ROUND);
      pen.SetJoin(wxJOIN_ROUND);
      has_pen = true;
      apply_pen();
   }

   void WxPainter::SetNoPen()
   {
      has_pen = false;
      apply_pen();
   }

   // The DC and its graphics context each hold a pen of their own. Setting both keeps calls
   // through either in step, and shape methods call this to undo a temporary pen.
   void WxPainter::apply_pen()
   {
      wxPen const &now = has_pen ? pen : *wxTRANSPARENT_PEN;
      dc.SetPen(now);
      if(gc != nullptr)
         gc->SetPen(now);
   }

   void WxPainter::SetBrush(TColor color)
   {
      brush = wxBrush(WxColour(color));
      has_brush = true;
      apply_brush();
   }

   void WxPainter::SetNoBrush()
   {
      has_brush = false;
      apply_brush();
   }

   // The brush counterpart of apply_pen(), with the same two targets and the same use as a restore
   // step.
   void WxPainter::apply_brush()
   {
      wxBrush const &now = has_brush ? brush : *wxTRANSPARENT_BRUSH;
      dc.SetBrush(now);
      if(gc != nullptr)
         gc->SetBrush(now);
   }

   void WxPainter::SetFont(FontSpec const &spec)
   {
      font = WxFont(spec);
      // Fractional sizes keep the scaling exact: 9 points at 1.25 become 11.25 instead of being
      // rounded.
      if(font_scale != 1)
         font.SetFractionalPointSize(font.GetFractionalPointSize() * font_scale);
      text_colour = WxColour(spec.Color);
      // The DC gets the font so that TextExtent can measure with it; Text hands the same font to
      // the graphics context when it draws.
      dc.SetFont(font);
      dc.SetTextForeground(text_colour);
   }

   void WxPainter::SetAntialias(bool on)
   {
      // A request to smooth takes effect only while antialiasing is allowed; switching it off
      // works at any time.
      if(gc != nullptr)
         gc->SetAntialiasMode(on && antialias_allowed ? wxANTIALIAS_DEFAULT : wxANTIALIAS_NONE);
   }

   // Also acts at once: allowing turns smoothing on, whatever SetAntialias last asked for, and
   // disallowing turns it off.
   void WxPainter::SetAntialiasAllowed(bool allowed)
   {
      antialias_allowed = allowed;
      SetAntialias(allowed);
   }

   // A zero, negative, infinite or NaN scale counts as 1. The pen and font already set keep their
   // size until the next SetPen or SetFont.
   void WxPainter::SetScales(double pen_scale_, double font_scale_)
   {
      pen_scale = std::isfinite(pen_scale_) && pen_scale_ > 0 ? pen_scale_ : 1;
      font_scale = std::isfinite(font_scale_) && font_scale_ > 0 ? font_scale_ : 1;
   }

   void WxPainter::Line(PointF from, PointF to)
   {
      if(!has_pen)
         return;
      if(gc != nullptr)
         gc->StrokeLine(from.X, from.Y, to.X, to.Y);
      else
         dc.DrawLine(whole(from.X), whole(from.Y), whole(to.X), whole(to.Y));
   }

   void WxPainter::Polyline(PointF const *points, std::size_t count)
   {
      // This also keeps list.front() below from being reached with an empty list.
      if(!has_pen || count == 0)
         return;
      if(gc != nullptr)
      {
         std::vector<wxPoint2DDouble> list;
         list.reserve(count);
         for(std::size_t i = 0; i < count; ++i)
            list.emplace_back(points[i].X, points[i].Y);
         // A lone point still shows as the pen's dot.
         if(count == 1)
            list.push_back(list.front());
         gc->StrokeLines(list.size(), list.data());
         return;
      }
      std::vector<wxPoint> list;
      list.reserve(count);
      for(std::size_t i = 0; i < count; ++i)
         list.emplace_back(whole(points[i].X), whole(points[i].Y));
      if(count == 1)
         dc.DrawPoint(list.front());
      else
         dc.DrawLines(static_cast<int>(list.size()), list.data());
   }

   void WxPainter::Polygon(PointF const *points, std::size_t count)
   {
      // A single point encloses nothing, and points[0] below needs at least one.
      if(count < 2)
         return;
      if(gc != nullptr)
      {
         wxGraphicsPath path = gc->CreatePath();
         path.MoveToPoint(points[0].X, points[0].Y);
         for(std::size_t i = 1; i < count; ++i)
            path.AddLineToPoint(points[i].X, points[i].Y);
         path.CloseSubpath();
         // Fills with the current brush and strokes with the current pen. This call and
         // DrawPolygon below both default to the odd-even rule, so overlapping parts of an outline
         // come out alike.
         gc->DrawPath(path);
         return;
      }
      std::vector<wxPoint> list;
      for(std::size_t i = 0; i < count; ++i)
         list.emplace_back(whole(points[i].X), whole(points[i].Y));
      dc.DrawPolygon(static_cast<int>(list.size()), list.data());
   }

   void WxPainter::Rectangle(RectI rect)
   {
      if(rect.Width() <= 0 || rect.Height() <= 0)
         return;
      if(gc == nullptr)
      {
         dc.DrawRectangle(rect.Left, rect.Top, rect.Width(), rect.Height());
         return;
      }
      // The fill covers the rectangle's pixels exactly; the outline runs
      // along the centres of its edge pixels.
      if(has_brush)
      {
         // Fill and outline are separate passes because they need different coordinates; the pen
         // is off here so that the fill has no edge of its own.
         gc->SetPen(*wxTRANSPARENT_PEN);
         gc->DrawRectangle(rect.Left, rect.Top, rect.Width(), rect.Height());
         apply_pen();
      }
      if(has_pen && rect.Width() > 1 && rect.Height() > 1)
      {
         gc->SetBrush(*wxTRANSPARENT_BRUSH);
         // With Left 10 and width 5 the pixels are 10 to 14, and the outline runs from 10.5 to
         // 14.5, the centres of the first and last.
         gc->DrawRectangle(rect.Left + 0.5, rect.Top + 0.5, rect.Width() - 1, rect.Height() - 1);
         apply_brush();
      }
      else if(has_pen && !has_brush)
      {
         // At a width or height of 1 the inset outline would shrink to 0, so the strip is filled
         // in the pen's colour instead.
         gc->SetBrush(wxBrush(pen.GetColour()));
         gc->SetPen(*wxTRANSPARENT_PEN);
         gc->DrawRectangle(rect.Left, rect.Top, rect.Width(), rect.Height());
         apply_pen();
         apply_brush();
      }
   }

   void WxPainter::RoundRectangle(RectI rect, int radius)
   {
      if(rect.Width() <= 0 || rect.Height() <= 0)
         return;
      if(gc == nullptr)
      {
         dc.DrawRoundedRectangle(rect.Left, rect.Top, rect.Width(), rect.Height(), radius);
         return;
      }
      // One call fills and strokes, so with a pen the fill shares the half-pixel inset; without
      // one the shape takes the full rectangle.
      if(has_pen)
         gc->DrawRoundedRectangle(rect.Left + 0.5, rect.Top + 0.5, rect.Width() - 1, rect.Height() - 1, radius);
      else
         gc->DrawRoundedRectangle(rect.Left, rect.Top, rect.Width(), rect.Height(), radius);
   }

   void WxPainter::Ellipse(RectI rect)
   {
      if(rect.Width() <= 0 || rect.Height() <= 0)
         return;
      if(gc == nullptr)
      {
         dc.DrawEllipse(rect.Left, rect.Top, rect.Width(), rect.Height());
         return;
      }
      // Inset by half a pixel for the pen, as in RoundRectangle.
      if(has_pen)
         gc->DrawEllipse(rect.Left + 0.5, rect.Top + 0.5, rect.Width() - 1, rect.Height() - 1);
      else
         gc->DrawEllipse(rect.Left, rect.Top, rect.Width(), rect.Height());
   }

   void WxPainter::Text(std::string const &text, double x, double y, double angle)
   {
      if(text.empty())
         return;
      if(gc != nullptr)
      {
         // Set at each call, since SetFont gives the font to the DC only. The GUI font stands in
         // until SetFont has been called.
         gc->SetFont(font.IsOk() ? font : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), text_colour);
         // The angle comes in degrees, which the DC's rotated text takes as they are; the graphics
         // context wants radians, so 90 becomes about 1.571.
         if(angle == 0)
            gc->DrawText(wx_text(text), x, y);
         else
            gc->DrawText(wx_text(text), x, y, angle * M_PI / 180);
         return;
      }
      if(angle == 0)
         dc.DrawText(wx_text(text), whole(x), whole(y));
      else
         dc.DrawRotatedText(wx_text(text), whole(x), whole(y), angle);
   }

   SizeI WxPainter::TextExtent(std::string const &text)
   {
      // Empty text has no width but still the height of a line, so that layouts keep their row.
      if(text.empty())
         return {0, dc.GetCharHeight()};
      wxSize const size = dc.GetTextExtent(wx_text(text));
      return {size.GetWidth(), size.GetHeight()};
   }

   void WxPainter::FillGradient(RectI rect, GradientFill const &fill)
   {
      if(rect.Width() <= 0 || rect.Height() <= 0)
         return;
      // Nested rectangles come first because they are drawn the same way with or without a
      // graphics context.
      if(fill.Kind == GradientFill::Shape::Rectangles)
      {
         fill_rectangles(rect, fill);
         return;
      }
      if(gc == nullptr)
      {
         fill_gradient_plain(rect, fill);
         return;
      }
      // A radial fill has its focus and its centre both at From, which makes it symmetrical; To
      // matters to the linear kind only.
      wxGraphicsBrush const shade = fill.Kind == GradientFill::Shape::Linear
         ? gc->CreateLinearGradientBrush(fill.From.X, fill.From.Y, fill.To.X, fill.To.Y, stops_of(fill))
         : gc->CreateRadialGradientBrush(fill.From.X, fill.From.Y, fill.From.X, fill.From.Y, fill.Radius, stops_of(fill));
      gc->SetPen(*wxTRANSPARENT_PEN);
      gc->SetBrush(shade);
      gc->DrawRectangle(rect.Left, rect.Top, rect.Width(), rect.Height());
      // The gradient brush and the missing pen are temporary: the next shape must find the
      // painter's own.
      apply_pen();
      apply_brush();
   }

   void WxPainter::fill_rectangles(RectI rect, GradientFill const &fill)
   {
      // From the rim in: each ring one pixel narrower, its colour by its
      // distance from the centre.
      int const rings = std::max(1, (std::min(rect.Width(), rect.Height()) + 1) / 2);
      // The rings are drawn through the DC, so its pen has to go as well, or each ring would get
      // an outline.
      dc.SetPen(*wxTRANSPARENT_PEN);
      if(gc != nullptr)
         gc->SetPen(*wxTRANSPARENT_PEN);
      for(int ring = 0; ring < rings; ++ring)
      {
         // A 10 by 6 rectangle has (6 + 1) / 2 = 3 rings, at offsets 1, 2/3 and 1/3. Each ring is
         // a full rectangle painted over the middle of the one before, so the order must stay from
         // the outside in.
         double const offset = 1.0 - static_cast<double>(ring) / rings;
         wxBrush const ring_brush(WxColour(fill.ColorAt(offset)));
         dc.SetBrush(ring_brush);
         if(gc != nullptr)
            gc->SetBrush(ring_brush);
         int const w = rect.Width() - 2 * ring, h = rect.Height() - 2 * ring;
         if(w <= 0 || h <= 0)
            break;
         dc.DrawRectangle(rect.Left + ring, rect.Top + ring, w, h);
      }
      apply_pen();
      apply_brush();
   }

   void WxPainter::fill_gradient_plain(RectI rect, GradientFill const &fill)
   {
      wxRect const area(rect.Left, rect.Top, rect.Width(), rect.Height());
      if(fill.Kind == GradientFill::Shape::Radial)
      {
         // The DC wants the centre relative to the area's corner: From at (30, 40) in a rectangle
         // starting at (10, 20) gives (20, 20). Only the colours at offsets 0 and 1 are used here.
         wxPoint const centre(whole(fill.From.X) - rect.Left, whole(fill.From.Y) - rect.Top);
         dc.GradientFillConcentric(area, WxColour(fill.ColorAt(0)), WxColour(fill.ColorAt(1)), centre);
         return;
      }
      // The DC fills along an axis only: a diagonal goes along the nearer one.
      double const dx = fill.To.X - fill.From.X, dy = fill.To.Y - fill.From.Y;
      // An exact diagonal counts as horizontal. The sign of the difference then picks the
      // direction, so that the first stop lies at the From end.
      bool const across = std::fabs(dx) >= std::fabs(dy);
      wxDirection const towards = across ? (dx >= 0 ? wxRIGHT : wxLEFT) : (dy >= 0 ? wxDOWN : wxUP);
      // Piece by piece between the stops, each piece along its share.
      int const length = across ? rect.Width() : rect.Height();
      for(std::size_t i = 1; i < fill.Stops.size(); ++i)
      {
         GradientFill::Stop const &a = fill.Stops[i - 1], &b = fill.Stops[i];
         // Neighbouring pieces round the same offset and so meet without a gap: over a length of
         // 200, stops at 0, 0.25 and 1 give 0 to 50 and 50 to 200.
         int const from = static_cast<int>(std::lround(a.Offset * length));
         int const to = static_cast<int>(std::lround(b.Offset * length));
         // Stops that round to the same pixel leave nothing to fill.
         if(to <= from)
            continue;
         wxRect piece = area;
         bool const reversed = towards == wxLEFT || towards == wxUP;
         // Leftward and upward fills count from the far edge: with a length of 200, the piece from
         // 0 to 50 starts at 150.
         int const start = reversed ? length - to : from;
         if(across)
         {
            piece.x += start;
            piece.width = to - from;
         }
         else
         {
            piece.y += start;
            piece.height = to - from;
         }
         dc.GradientFillLinear(piece, WxColour(a.Color), WxColour(b.Color), towards);
      }
   }

   void WxPainter::SetClip(RectI rect)
   {
      // Setting a region on top of another would intersect the two, so the old one goes first and
      // the new clip replaces it.
      if(clipped)
         dc.DestroyClippingRegion();
      dc.SetClippingRegion(rect.Left, rect.Top, std::max(0, rect.Width()), std::max(0, rect.Height()));
      clipped = true;
   }

   void WxPainter::ResetClip()
   {
      // Without a clip from SetClip, clipping that was already on the DC is left as it was.
      if(clipped)
         dc.DestroyClippingRegion();
      clipped = false;
   }
}
