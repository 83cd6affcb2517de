/*
 * Hands out colours for new selections from one stack that the whole process shares. Pop takes
 * from the back and refills an empty stack first, so a caller gets a colour however many are in
 * use.
 */
#include "plotwell/graphs/ColorStack.h"

#include "plotwell/graphs/chart/Colors.h"

#include <vector>

namespace Plotwell
{
   std::array<TColor, 18> const SelectionColors = {
      Chart::clNavy, Chart::clRed, Chart::clGreen, Chart::clBlue, Chart::clBlack, Chart::clFuchsia,
      0x00339966, 0x00333399, Chart::clOlive, 0x00FF6600, 0x003366FF, Chart::clTeal,
      0x00666699, Chart::clGray, 0x00660066, 0x000066CC, 0x00FF9900, 0x0099CC00,
   };

   namespace
   {
      constexpr std::size_t start_count = 273;

      void fill(std::vector<TColor> &colors)
      {
         colors.clear();
         colors.reserve(start_count);
         // The test comes before the decrement, so the unsigned index ends at 0 without wrapping.
         // The first push is i = 272, entry 272 mod 18 = 2.
         for(std::size_t i = start_count; i-- > 0;)
            colors.push_back(SelectionColors[i % SelectionColors.size()]);
      }

      // The top is the back.
      std::vector<TColor> &stack()
      {
         static std::vector<TColor> colors = [] {
            std::vector<TColor> filled;
            fill(filled);
            return filled;
         }();
         return colors;
      }
   }

   TColor PopSelectionColor()
   {
      std::vector<TColor> &colors = stack();
      // More coloured selections at once than the stack holds: start over.
      if(colors.empty())
         RefillSelectionColors();
      TColor const top = colors.back();
      colors.pop_back();
      return top;
   }

   void PushSelectionColor(TColor color)
   {
      // Nothing limits the size: colours given back after a refill can take the count above 273.
      stack().push_back(color);
   }

   void RefillSelectionColors()
   {
      fill(stack());
   }

   std::size_t SelectionColorCount() noexcept
   {
      return stack().size();
   }
}
