#ifndef PLOTWELL_GRAPHS_WINDROSEDRAWING_H
#define PLOTWELL_GRAPHS_WINDROSEDRAWING_H

#include "plotwell/graphs/WindRoseCounts.h"
#include "plotwell/graphs/chart/Painter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Plotwell
{
   // The application-workspace colour of the system table, the wind rose
   // window's background.
   constexpr Chart::TColor clAppWorkSpace = Chart::SystemColor(12);

   // The legend of a speed class 1..6 in the units.
   std::string WindRoseLegend(TUnits units, int speed_class);
   // The class's colour, or its black-and-white one (plain RGB).
   Chart::TColor WindRoseClassColor(int speed_class, bool black_and_white);

   // How a rose is drawn: the control's size, doubled in the drawing when
   // supersampled (text sizes too).
   struct TWindRoseLook
   {
      int Width = 100;
      int Height = 100;
      bool Supersampled = true;
      int Scale = 2;
      bool BlackAndWhite = false;
      bool ShowGradient = true;
      // Plain RGB: the button-text and highlight colours of the desktop.
      Chart::TColor TextColor = Chart::clBlack;
      Chart::TColor HighlightColor = Chart::clNavy;
   };

   // Where the parts of a drawing go, in drawing pixels.
   struct TWindRoseLayout
   {
      int W = 0, H = 0;
      int LegendWidth = 0;
      int LineHeight = 0;
      int CentreX = 0, CentreY = 0;
      int Radius = 0;
      int InnerRadius = 0;
      int TextHeight = 0;
      int CalmHalfWidth = 0;
      std::string CalmText;
      TWindRoseScale Scale;
   };

   Chart::FontSpec WindRoseTextFont(TWindRoseLook const &look);
   Chart::FontSpec WindRoseCompassFont(TWindRoseLook const &look);

   // Measures with the painter's text extents; leaves the painter's font
   // set to the text font.
   TWindRoseLayout WindRoseLayout(Chart::Painter &painter, TWindRoseCounts const &counts, TWindRoseLook const &look);

   // The four corners of the segment of a sector 1..12 and class 1..6 that
   // starts at distance d from the centre and is length long.
   std::array<Chart::PointF, 4> WindRoseSegment(TWindRoseLayout const &layout, int sector, int speed_class, double d,
      double length);
   // A segment's length for a count.
   double WindRoseSegmentLength(TWindRoseLayout const &layout, TWindRoseCounts const &counts, std::int32_t count);

   // Draws the rose. gradient paints the background of the drawing's size
   // when the look shows one; without it (or with the gradient off) the
   // background is white.
   void DrawWindRose(Chart::Painter &painter, TWindRoseCounts const &counts, TWindRoseLook const &look,
      std::function<void(Chart::Painter &, int width, int height)> const &gradient = {});

   // The background: white at (20, 20) shading toward the colour (plain
   // RGB) at the far corner, as RGB bytes by rows. A drawing whose corner
   // distance is 0 is plain colour; values are held within 0 to 255.
   std::vector<std::uint8_t> WindRoseGradient(int width, int height, Chart::TColor color);

   // Halves RGB pixels (width x height, by rows) into the target: each of
   // its pixels the truncated mean of a 2 x 2 block. The target's size is
   // the integer halves.
   void AntiAliasPixels(std::uint8_t const *source, int width, int height, std::vector<std::uint8_t> &target);
}

#endif
