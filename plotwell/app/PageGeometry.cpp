/*
 * Turns a printer's paper into page sizes and margins in hundredths of an inch. PaperDimensionsOf
 * picks the sheet's size, from the table by code or else from the printer's own measures, and
 * PageGeometry takes the margins off it for the orientation.
 */
#include "plotwell/app/PageGeometry.h"

#include <array>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      struct TPaperEntry
      {
         std::int16_t Code;
         TPaperDimensions Size;
      };

      // The codes have gaps (23 is followed by 27), so an entry is found by its Code, never by its
      // index.
      constexpr std::array<TPaperEntry, 43> PaperTable{{
         {1, {850, 1100}}, {2, {850, 1100}}, {3, {1100, 1700}}, {4, {1700, 1100}}, {5, {850, 1400}},
         {6, {550, 850}}, {7, {750, 1050}}, {8, {1169, 1654}}, {9, {827, 1169}}, {10, {827, 1169}},
         {11, {583, 827}}, {12, {984, 1394}}, {13, {717, 1012}}, {14, {850, 1300}}, {15, {846, 1082}},
         {16, {1000, 1400}}, {17, {1100, 1700}}, {18, {850, 1100}}, {19, {388, 888}}, {20, {413, 950}},
         {21, {450, 1038}}, {22, {475, 1100}}, {23, {500, 1150}}, {27, {433, 866}}, {28, {638, 902}},
         {29, {1275, 1803}}, {30, {902, 1275}}, {31, {449, 638}}, {32, {449, 902}}, {33, {984, 1390}},
         {34, {693, 984}}, {35, {693, 492}}, {36, {433, 905}}, {37, {388, 750}}, {38, {363, 650}},
         {39, {1488, 1100}}, {40, {850, 1200}}, {41, {850, 1300}}, {43, {394, 583}}, {44, {900, 1100}},
         {45, {1000, 1100}}, {46, {1100, 1500}}, {57, {894, 1401}},
      }};
   }

   std::optional<TPaperDimensions> PaperTableDimensions(std::int16_t code) noexcept
   {
      for(TPaperEntry const &entry: PaperTable)
         if(entry.Code == code && entry.Size.Width > 0)
            return entry.Size;
      return std::nullopt;
   }

   std::int16_t TenthsMmToHundredths(std::int32_t tenths) noexcept
   {
      // 2100 tenths of a millimetre give 826.77, rounded to 827. The limits are applied before the
      // cast, which is undefined for a value that does not fit.
      double const value = std::round(tenths * 0.3937);
      if(value > 32767)
         return 32767;
      if(value < -32768)
         return -32768;
      return static_cast<std::int16_t>(value);
   }

   std::int32_t PixelsToHundredths(std::int32_t pixels, std::int32_t ppi) noexcept
   {
      if(ppi <= 0)
         return 0;
      // Going to double first keeps pixels * 100 from overflowing; 300 pixels at 96 ppi are 312.5,
      // rounded to 313.
      return static_cast<std::int32_t>(std::lround(static_cast<double>(pixels) * 100 / ppi));
   }

   TPaperDimensions PaperDimensionsOf(TPrinterPaper const &paper) noexcept
   {
      // A listed code wins over the measures the printer reports.
      if(std::optional<TPaperDimensions> const listed = PaperTableDimensions(paper.PaperSize))
         return *listed;
      return {TenthsMmToHundredths(paper.WidthTenthsMm), TenthsMmToHundredths(paper.LengthTenthsMm)};
   }

   TPageGeometry PageGeometry(TPaperDimensions paper, std::int16_t paperSize, TPrinterOrientation orientation) noexcept
   {
      TPageGeometry page;
      page.PaperLength = paper.Length;
      page.PaperWidth = paper.Width;
      page.PaperSize = paperSize;
      page.Orientation = orientation;
      // The paper's own sides are stored unturned; only the print area swaps them. For 850 by
      // 1100, portrait prints 900 high and 750 wide, landscape 750 high and 1000 wide.
      // HorizontalMargin comes off the height twice, VerticalMargin off the width twice.
      if(orientation == TPrinterOrientation::poPortrait)
      {
         page.HorizontalMargin = 100;
         page.VerticalMargin = 50;
         page.PrintHeight = paper.Length - 200;
         page.PrintWidth = paper.Width - 100;
      }
      else
      {
         page.HorizontalMargin = 50;
         page.VerticalMargin = 50;
         page.PrintHeight = paper.Width - 100;
         page.PrintWidth = paper.Length - 100;
      }
      return page;
   }

   TPageGeometry PageGeometry(TPrinterPaper const &paper) noexcept
   {
      return PageGeometry(PaperDimensionsOf(paper), paper.PaperSize, paper.Orientation);
   }

   TPageGeometry LetterPageGeometry(TPrinterOrientation orientation) noexcept
   {
      // Size and code 1 match the table's first entry.
      return PageGeometry(TPaperDimensions{850, 1100}, 1, orientation);
   }
}
