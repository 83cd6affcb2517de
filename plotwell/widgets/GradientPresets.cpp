/*
 * Holds the gallery's ready-made gradients and the names of the gradient directions as constant
 * tables, and hands out views of them. The gallery order is a sorted list of pointers into the
 * preset table, so no preset is copied and the pointers stay valid for the whole run. Applying a
 * preset writes its values into a gradient the caller owns.
 */
#include "plotwell/widgets/GradientPresets.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/StringLookup.h"

#include <algorithm>
#include <array>

namespace Plotwell
{
   namespace
   {
      using Chart::clNone;
      using D = Chart::GradientDirection;

      constexpr std::array<TGradientPreset, 17> presets{{
         {0, "Caribe Sun", 0xDDDFD2, 0xF50A97, 0x0B80F4, 50, D::TopBottom},
         {1, "Business", 0xC0C0C0, 0xFFFFFF, 0x808080, 50, D::TopBottom},
         {2, "Hot", 0x0000FF, clNone, 0x00FFFF, 50, D::TopBottom},
         {3, "Ace", 0x000000, 0xFF8080, 0x000000, 74, D::BottomTop},
         {4, "Farm", 0x006AD5, 0xFFFFFF, 0x0062C4, 4, D::BottomTop},
         {5, "Sea", 0xFFFF80, 0xFF8080, 0x800000, 55, D::BottomTop},
         {6, "Night", 0xFFFFFF, 0x800040, 0x000000, 40, D::TopBottom},
         {7, "Space", 0xA50320, 0x800040, 0xFFFFFF, 50, D::FromTopLeft},
         {8, "Golf", 0x159902, 0xC0C0C0, 0xD9F986, 50, D::TopBottom},
         {9, "Funky", 0xBD3881, 0x87607A, 0x52EB85, 50, D::TopBottom},
         {10, "Sunset", 0xB85A06, 0xA7D8AF, 0x001042, 50, D::TopBottom},
         {11, "Rainbow", 0xA11EE8, 0x0F8355, 0xDD011A, 50, D::TopBottom},
         {12, "Pastel", 0x247489, 0x9491F6, 0xFD8B9D, 50, D::TopBottom},
         {13, "Tropical", 0x9A414B, 0x732FF3, 0x20D761, 50, D::TopBottom},
         {14, "Sea 2", 0x4C031C, 0xBACBE1, 0x291EF9, 50, D::TopBottom},
         {15, "Desert", 0x265FB7, 0xCE7185, 0x604457, 50, D::TopBottom},
         {16, "Clear day", 0xFFF3EA, 0xE0E6E9, 0xCEDBFF, 50, D::TopBottom},
      }};

      // This array and the identifiers below are read with the same index, so both must keep the
      // same order. If the direction count grows and no entry is added, the array's last elements
      // become null pointers.
      constexpr std::array<char const *, Chart::GradientDirectionCount> direction_names{
         "Top Bottom", "Bottom Top", "Left Right", "Right Left", "From Center",
         "From Top Left", "From Bottom Left", "Radial", "Diagonal Up", "Diagonal Down"};

      constexpr std::array<char const *, Chart::GradientDirectionCount> direction_ids{
         "S_GradTopBottom", "S_GradBottomTop", "S_GradLeftRight", "S_GradRightLeft", "S_GradFromCenter",
         "S_GradFromTopLeft", "S_GradFromBottomLeft", "S_GradRadial", "S_GradDiagonalUp", "S_GradDiagonalDown"};

      char fold(char c) noexcept { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

      // A name that is the beginning of another comes first, so "Sea" stands before "Sea 2".
      bool less_text(std::string_view a, std::string_view b) noexcept
      {
         return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return fold(x) < fold(y); });
      }
   }

   std::span<TGradientPreset const> GradientPresets() noexcept { return presets; }

   std::vector<TGradientPreset const *> SortedGradientPresets()
   {
      std::vector<TGradientPreset const *> sorted;
      for(auto const &p: presets)
         sorted.push_back(&p);
      // The position in the result is not the preset's number: "Ace", number 3, comes first. Names
      // that differ only in case would keep their table order.
      std::stable_sort(sorted.begin(), sorted.end(),
         [](TGradientPreset const *a, TGradientPreset const *b) { return less_text(a->Name, b->Name); });
      return sorted;
   }

   void ApplyGradientPreset(Chart::Gradient &g, TGradientPreset const &preset)
   {
      g.StartColor = preset.Start;
      // The middle colour is written even when it is clNone, so a two-colour preset such as "Hot"
      // removes one left by an earlier preset.
      g.MidColor = preset.Mid;
      g.EndColor = preset.End;
      g.Direction = preset.Direction;
      g.Balance = preset.Balance;
   }

   std::string GradientDirectionName(int index)
   {
      // The check must come before the cast, since -1 would turn into a huge unsigned index.
      if(index < 0 || index >= Chart::GradientDirectionCount)
         return {};
      auto const i = static_cast<std::size_t>(index);
      // The English name goes along with the identifier and the context.
      return getStr(direction_ids[i], "EdiGrad", direction_names[i]);
   }

   std::span<char const *const> GradientDirectionDefaultNames() noexcept { return direction_names; }
}
