#ifndef PLOTWELL_GRAPHS_XYSERIESSETTINGS_H
#define PLOTWELL_GRAPHS_XYSERIESSETTINGS_H

#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/graphs/chart/Series.h"

#include <array>
#include <optional>

namespace Plotwell
{
   // What the XY series dialog puts back on Cancel: the look of a pair's
   // point series as it was when the dialog got it.
   struct TStoredSeriesSettings
   {
      Chart::TColor SymbolColor = Chart::clBlack;
      Chart::PointerStyle SymbolStyle = Chart::PointerStyle::Rectangle;
      bool ShowMarks = false;
      Chart::MarksShape ShapeStyle = Chart::MarksShape::Rectangle;
      bool Transparent = false;
      int DrawEvery = 1;
      Chart::TColor MarkColor = Chart::clBlack;
      Chart::MarksStyle MarkStyle = Chart::MarksStyle::Value;

      friend bool operator==(TStoredSeriesSettings const &, TStoredSeriesSettings const &) = default;
   };

   namespace XYSeries
   {
      TStoredSeriesSettings StoreSettings(Chart::Series const &series);
      void RestoreSettings(Chart::Series &series, TStoredSeriesSettings const &settings);

      struct TSymbolItem
      {
         char const *Name;
         Chart::PointerStyle Style;
      };
      // The series dialog's symbol list, in its order.
      extern std::array<TSymbolItem, 13> const DialogSymbols;
      // The XY options dialog's symbol list, in its order.
      extern std::array<TSymbolItem, 12> const OptionsSymbols;
      // The item of a style in a list, or none.
      template <std::size_t N>
      std::optional<int> SymbolIndex(std::array<TSymbolItem, N> const &list, Chart::PointerStyle style) noexcept
      {
         for(std::size_t i = 0; i < N; ++i)
            if(list[i].Style == style)
               return static_cast<int>(i);
         return std::nullopt;
      }

      // The marks-style list: "Y-Value", "X-Value", "X and Y Value".
      extern std::array<char const *, 3> const MarkStyleNames;
      // The list's item of a marks style; none for a style it has not.
      std::optional<int> MarkStyleIndex(Chart::MarksStyle style) noexcept;
      Chart::MarksStyle MarkStyleOf(int index) noexcept;
   }
}

#endif
