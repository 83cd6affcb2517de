/*
 * Groups the settings of lines, fills and text into parts that report their changes. Each setting
 * is a Property bound to its pen, brush or font, which passes the change on to the owner given at
 * construction. That owner is kept as a plain pointer and has to outlive the part.
 */
#ifndef PLOTWELL_GRAPHS_CHART_PEN_H
#define PLOTWELL_GRAPHS_CHART_PEN_H

#include "plotwell/graphs/chart/ChartPart.h"
#include "plotwell/graphs/chart/Colors.h"

#include <string>

namespace Plotwell::Chart
{
   enum class PenStyle : std::uint8_t
   {
      Solid,
      Dash,
      Dot,
      DashDot,
      DashDotDot
   };

   // The pen a line, a frame or a grid is drawn with.
   class Pen: public ChartPart
   {
   public:
      // Visible and Color are set here because their starting values come from the caller; the
      // other settings have fixed defaults beside their declarations.
      explicit Pen(ChartPart &owner, TColor color = clBlack, bool visible = true):
         ChartPart(&owner),
         Visible(*this, visible),
         Color(*this, color)
      {
      }

      Property<bool> Visible;
      Property<TColor> Color;
      Property<int> Width{*this, 1};
      Property<PenStyle> Style{*this, PenStyle::Solid};

      // Copies values only, so this pen keeps its own owner. Each setting that differs reports
      // separately, and equal ones stay silent: a pen that differs in colour and width reports
      // twice.
      void Assign(Pen const &other)
      {
         Visible = other.Visible;
         Color = other.Color;
         Width = other.Width;
         Style = other.Style;
      }
   };

   enum class BrushStyle : std::uint8_t
   {
      Solid,
      Clear,
      Horizontal,
      Vertical,
      Diagonal,
      Cross
   };

   // The fill of an area (the zoom rectangle).
   class Brush: public ChartPart
   {
   public:
      // A brush has no Visible setting, unlike a pen; its styles include Clear instead.
      explicit Brush(ChartPart &owner, TColor color = clWhite):
         ChartPart(&owner),
         Color(*this, color)
      {
      }

      Property<TColor> Color;
      Property<BrushStyle> Style{*this, BrushStyle::Solid};

      void Assign(Brush const &other)
      {
         Color = other.Color;
         Style = other.Style;
      }
   };

   // A text's font: the toolkit layer picks the nearest face it has.
   class Font: public ChartPart
   {
   public:
      explicit Font(ChartPart &owner, TColor color = clBlack):
         ChartPart(&owner),
         Color(*this, color)
      {
      }

      Property<std::string> Name{*this, "Tahoma"};
      Property<int> Size{*this, 8};
      Property<TColor> Color;
      Property<bool> Bold{*this, false};
      Property<bool> Italic{*this, false};

      // A listener called during the copy can see a half-copied font, such as the new name with
      // the old size.
      void Assign(Font const &other)
      {
         Name = other.Name;
         Size = other.Size;
         Color = other.Color;
         Bold = other.Bold;
         Italic = other.Italic;
      }
   };
}

#endif
