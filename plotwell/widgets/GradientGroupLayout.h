#ifndef PLOTWELL_WIDGETS_GRADIENTGROUPLAYOUT_H
#define PLOTWELL_WIDGETS_GRADIENTGROUPLAYOUT_H

#include "plotwell/graphs/chart/Colors.h"

#include <cstdint>
#include <vector>

namespace Plotwell
{
   // A colour with alpha 255 in the high byte and red, green, blue below it,
   // as a graphics brush takes it; system colours resolved first.
   std::uint32_t ConvertColor(Chart::TColor color) noexcept;

   // What a gradient group box draws, in its client coordinates; lines run
   // from (X0, Y0) to just before (X1, Y1).
   struct TGroupLine
   {
      Chart::TColor Color;
      int X0, Y0, X1, Y1;
      friend bool operator==(TGroupLine const &, TGroupLine const &) = default;
   };
   struct TGroupRect
   {
      int Left = 0, Top = 0, Right = 0, Bottom = 0;
      friend bool operator==(TGroupRect const &, TGroupRect const &) = default;
   };
   struct TGroupBoxLayout
   {
      // The background's gradient, top to bottom.
      Chart::TColor GradientTop = Chart::clBtnHighlight;
      Chart::TColor GradientBottom = Chart::clBtnFace;
      bool HasCaption = false;
      TGroupRect Caption;
      TGroupRect Frame;
      std::vector<TGroupLine> Lines;
   };

   // The box of a width and height whose caption is captionWidth wide in a
   // font whose "0" is textHeight high; no caption, no frame.
   TGroupBoxLayout GroupBoxLayout(int width, int height, int textHeight, int captionWidth, bool hasCaption,
      bool rightToLeft);
}

#endif
