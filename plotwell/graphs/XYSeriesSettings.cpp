/*
 * Copies the look of a chart series into a plain record and back, and holds the symbol and
 * marks-style lists offered for choosing that look. StoreSettings and RestoreSettings mirror each
 * other field by field, so a setting added to one has to be added to the other or it is lost on
 * the way back. In the lists the position of an item is its index, which ties the order of the
 * entries to the index conversions.
 */
#include "plotwell/graphs/XYSeriesSettings.h"

namespace Plotwell::XYSeries
{
   using Chart::PointerStyle;

   TStoredSeriesSettings StoreSettings(Chart::Series const &series)
   {
      TStoredSeriesSettings stored;
      stored.SymbolColor = series.Color.Get();
      stored.SymbolStyle = series.Pointer.Style.Get();
      stored.ShowMarks = series.Marks.Visible.Get();
      stored.ShapeStyle = series.Marks.Shape.Get();
      stored.Transparent = series.Marks.Transparent.Get();
      stored.DrawEvery = series.Marks.DrawEvery.Get();
      stored.MarkColor = series.Marks.Color.Get();
      stored.MarkStyle = series.Marks.Style.Get();
      return stored;
   }

   // Writes every stored field back, whether or not it has changed. The series' own Color carries
   // the symbol color, while Marks.Color is separate.
   void RestoreSettings(Chart::Series &series, TStoredSeriesSettings const &settings)
   {
      series.Color = settings.SymbolColor;
      series.Pointer.Style = settings.SymbolStyle;
      series.Marks.Visible = settings.ShowMarks;
      series.Marks.Shape = settings.ShapeStyle;
      series.Marks.Transparent = settings.Transparent;
      series.Marks.DrawEvery = settings.DrawEvery;
      series.Marks.Color = settings.MarkColor;
      series.Marks.Style = settings.MarkStyle;
   }

   // The order differs from OptionsSymbols, so an index holds for one list only: 3 is Down
   // Triangle here and Right Triangle there.
   std::array<TSymbolItem, 13> const DialogSymbols = {{{"Rectangle", PointerStyle::Rectangle},
      {"Circle", PointerStyle::Circle}, {"Triangle", PointerStyle::Triangle},
      {"Down Triangle", PointerStyle::DownTriangle}, {"Cross", PointerStyle::Cross},
      {"Diagonal Cross", PointerStyle::DiagCross}, {"Star", PointerStyle::Star}, {"Diamond", PointerStyle::Diamond},
      {"SmallDot", PointerStyle::SmallDot}, {"Left Triangle", PointerStyle::LeftTriangle},
      {"Right Triangle", PointerStyle::RightTriangle}, {"Hexagon", PointerStyle::Hexagon},
      {"Nothing", PointerStyle::Nothing}}};

   // Has no Hexagon, so SymbolIndex returns none for a series with that style.
   std::array<TSymbolItem, 12> const OptionsSymbols = {{{"Rectangle", PointerStyle::Rectangle},
      {"Circle", PointerStyle::Circle}, {"Triangle", PointerStyle::Triangle},
      {"Right Triangle", PointerStyle::RightTriangle}, {"Down Triangle", PointerStyle::DownTriangle},
      {"Left Triangle", PointerStyle::LeftTriangle}, {"Cross", PointerStyle::Cross},
      {"Diagonal Cross", PointerStyle::DiagCross}, {"Star", PointerStyle::Star}, {"Diamond", PointerStyle::Diamond},
      {"SmallDot", PointerStyle::SmallDot}, {"Nothing", PointerStyle::Nothing}}};

   std::array<char const *, 3> const MarkStyleNames = {"Y-Value", "X-Value", "X and Y Value"};

   // The numbers are positions in MarkStyleNames and must follow its order.
   std::optional<int> MarkStyleIndex(Chart::MarksStyle style) noexcept
   {
      switch(style)
      {
      case Chart::MarksStyle::Value: return 0;
      case Chart::MarksStyle::XValue: return 1;
      case Chart::MarksStyle::XY: return 2;
      default: return std::nullopt;
      }
   }

   // Reverses MarkStyleIndex for 0 to 2. Any other index, such as -1 for no selection, gives
   // Value.
   Chart::MarksStyle MarkStyleOf(int index) noexcept
   {
      switch(index)
      {
      case 1: return Chart::MarksStyle::XValue;
      case 2: return Chart::MarksStyle::XY;
      default: return Chart::MarksStyle::Value;
      }
   }
}
