#ifndef PLOTWELL_WIDGETS_GRADIENTPRESETS_H
#define PLOTWELL_WIDGETS_GRADIENTPRESETS_H

#include "plotwell/graphs/chart/Gradient.h"

#include <span>
#include <string>
#include <vector>

namespace Plotwell
{
   // One entry of the gradient editor's gallery of ready-made gradients.
   // Mid is clNone for a two-colour gradient.
   struct TGradientPreset
   {
      int Number;
      char const *Name;
      Chart::TColor Start, Mid, End;
      int Balance;
      Chart::GradientDirection Direction;
   };

   // The presets by number.
   std::span<TGradientPreset const> GradientPresets() noexcept;
   // As the gallery lists them: by name, without regard to case.
   std::vector<TGradientPreset const *> SortedGradientPresets();

   // The preset's colours, direction and balance; nothing else of g changes.
   void ApplyGradientPreset(Chart::Gradient &g, TGradientPreset const &preset);

   // The name of direction index 0 to 9 as the program's strings give it
   // (context "EdiGrad"); empty for another index.
   std::string GradientDirectionName(int index);
   // The English names, by index.
   std::span<char const *const> GradientDirectionDefaultNames() noexcept;

   constexpr bool IsRectangularDirection(Chart::GradientDirection d) noexcept
   {
      return d == Chart::GradientDirection::TopBottom || d == Chart::GradientDirection::BottomTop ||
         d == Chart::GradientDirection::LeftRight || d == Chart::GradientDirection::RightLeft;
   }
}

#endif
