/*
 * Holds the decisions of an export dialog as plain functions of their arguments: which buttons are
 * enabled, which character separates columns, and how one picture side follows the other.
 */
#include "plotwell/graphs/ExportRules.h"

#include <cmath>
#include <limits>

namespace Plotwell
{
   namespace
   {
      int Nearest(double value, int keep)
      {
         // Halves go to the even number, as the run time rounds.
         double const rounded = std::nearbyint(value);
         // Casting a double outside the range of int is undefined, so infinity, NaN and oversized
         // results give back the side as it was.
         if(!std::isfinite(rounded) || rounded > std::numeric_limits<int>::max() || rounded < std::numeric_limits<int>::min())
            return keep;
         return static_cast<int>(rounded);
      }
   }

   TExportButtons ExportButtonStates(TExportPage page, TDataFormat format, bool existData)
   {
      TExportButtons buttons;
      bool const data = page == TExportPage::Data;
      buttons.Save = !data || existData;
      // On the data page Excel can be saved but not copied; on the picture page the format plays
      // no part.
      buttons.Copy = buttons.Save && !(data && format == TDataFormat::Excel);
      buttons.Send = false;
      buttons.IncludeGroup = format != TDataFormat::ToaText;
      buttons.Colors = format == TDataFormat::Xml;
      return buttons;
   }

   char ExportSeparator(TDelimiter delimiter, std::string const &custom)
   {
      switch(delimiter)
      {
      case TDelimiter::Space:
         return ' ';
      case TDelimiter::Tab:
         return '\t';
      case TDelimiter::Comma:
         return ',';
      case TDelimiter::Semicolon:
         return ';';
      case TDelimiter::Custom:
         return custom.empty() ? ' ' : custom.front();
      }
      return ' ';
   }

   int HeightForWidth(int width, double aspect, int height)
   {
      // The aspect is width over height: width 300 at 1.5 gives 200, and width 5 at 2 gives 2.5,
      // rounded to 2.
      return aspect == 0 ? height : Nearest(width / aspect, height);
   }

   int WidthForHeight(int height, double aspect, int width)
   {
      return aspect == 0 ? width : Nearest(height * aspect, width);
   }

   char const *ExportDataFilter()
   {
      return "ASCII TOA File|*.dat|XML files|*.xml|HTML files|*.htm|Microsoft Excel files|*.xls";
   }
}
