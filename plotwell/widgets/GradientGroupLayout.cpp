/*
 * Computes what a gradient group box draws, as colours, rectangles and lines, without drawing
 * anything itself. The caption rectangle is placed first, because the two top lines of the frame
 * are cut around it.
 */
#include "plotwell/widgets/GradientGroupLayout.h"

namespace Plotwell
{
   using namespace Chart;

   // Red 1, green 2 and blue 3 give 0xFF010203.
   std::uint32_t ConvertColor(TColor color) noexcept
   {
      TColor const rgb = ColorToRGB(color);
      return 0xFF000000u | static_cast<std::uint32_t>(RedOf(rgb)) << 16 | static_cast<std::uint32_t>(GreenOf(rgb)) << 8 |
         static_cast<std::uint32_t>(BlueOf(rgb));
   }

   TGroupBoxLayout GroupBoxLayout(int width, int height, int textHeight, int captionWidth, bool hasCaption,
      bool rightToLeft)
   {
      TGroupBoxLayout layout;
      // The face's lower end: the button face a shade darker.
      layout.GradientBottom = GetShadowColor(ColorToRGB(clBtnFace), -25);
      layout.HasCaption = hasCaption;
      // Without a caption only the background colours are filled in; the rectangles keep their
      // zeros and the line list stays empty.
      if(!hasCaption)
         return layout;
      layout.Caption = rightToLeft ? TGroupRect{width - captionWidth - 8, 0, width - 8, textHeight}
                                   : TGroupRect{8, 0, 8 + captionWidth, textHeight};
      // The frame's top runs through the middle of the caption: a text height of 13 puts it at 5.
      int const l = 0, t = textHeight / 2 - 1, r = width, b = height;
      layout.Frame = {l, t, r, b};
      int const gap_l = layout.Caption.Left, gap_r = layout.Caption.Right;
      // With width 100 and a caption from 8 to 38, the line from 0 to 100 becomes 0 to 8 and 38 to
      // 100. A side with no length left is dropped.
      auto top_line = [&](TColor c, int x0, int x1, int y) {
         if(gap_l > x0)
            layout.Lines.push_back({c, x0, y, gap_l, y});
         if(x1 > gap_r)
            layout.Lines.push_back({c, gap_r, y, x1, y});
      };
      // The order matters where lines cross: the black bottom line shares its first point with
      // this one and follows it in the list.
      layout.Lines.push_back({clBtnHighlight, l, t, l, b});
      top_line(clBtnHighlight, l, r, t);
      layout.Lines.push_back({clBlack, r - 2, t, r - 2, b - 1});
      layout.Lines.push_back({clBlack, l, b - 2, r - 1, b - 2});
      layout.Lines.push_back({clWindowFrame, l + 1, t + 1, l + 1, b - 2});
      top_line(clWindowFrame, l + 1, r - 2, t + 1);
      layout.Lines.push_back({clBtnShadow, r - 1, t, r - 1, b});
      layout.Lines.push_back({clBtnShadow, l, b - 1, r, b - 1});
      return layout;
   }
}
