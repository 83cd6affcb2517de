#ifndef PLOTWELL_APP_PAGEGEOMETRY_H
#define PLOTWELL_APP_PAGEGEOMETRY_H

#include <cstdint>
#include <optional>

namespace Plotwell
{
   enum class TPrinterOrientation : std::uint8_t
   {
      poPortrait,
      poLandscape
   };

   // A paper's short side (Width) and long side (Length), in hundredths of
   // an inch.
   struct TPaperDimensions
   {
      std::int16_t Width = 0;
      std::int16_t Length = 0;
      friend bool operator==(TPaperDimensions const &, TPaperDimensions const &) = default;
   };

   // The paper table, keyed by the printer's standard paper codes (1 letter,
   // 5 legal, 8 A3, 9 A4, 11 A5, ...); none for a code it does not list.
   std::optional<TPaperDimensions> PaperTableDimensions(std::int16_t code) noexcept;

   // What the printer reports of its paper: the sides in tenths of a
   // millimetre and its paper code.
   struct TPrinterPaper
   {
      std::int32_t LengthTenthsMm = 0;
      std::int32_t WidthTenthsMm = 0;
      std::int16_t PaperSize = 0;
      TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
   };

   // Tenths of a millimetre to hundredths of an inch (x 0.3937, rounded).
   std::int16_t TenthsMmToHundredths(std::int32_t tenths) noexcept;
   // Pixels to hundredths of an inch at the pixels per inch given, rounded;
   // 0 when ppi is not positive.
   std::int32_t PixelsToHundredths(std::int32_t pixels, std::int32_t ppi) noexcept;

   // Where the printed rows go on the page, in hundredths of an inch.
   // HorizontalMargin runs along the top and bottom edges, VerticalMargin
   // along the left and right.
   struct TPageGeometry
   {
      std::int16_t PaperLength = 0;
      std::int16_t PaperWidth = 0;
      std::int16_t PaperSize = 0;
      TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
      std::int32_t HorizontalMargin = 0;
      std::int32_t VerticalMargin = 0;
      std::int32_t PrintHeight = 0;
      std::int32_t PrintWidth = 0;

      // The page as it lies: its right and bottom edges.
      std::int32_t PageRight() const noexcept
      {
         return Orientation == TPrinterOrientation::poLandscape ? PaperLength : PaperWidth;
      }
      std::int32_t PageBottom() const noexcept
      {
         return Orientation == TPrinterOrientation::poLandscape ? PaperWidth : PaperLength;
      }
   };

   // The printer's sides, replaced by the paper table's where it lists the
   // code (GetPageDimensions, then GetPaperDimensions).
   TPaperDimensions PaperDimensionsOf(TPrinterPaper const &paper) noexcept;
   // The margins and printable sides on the paper in the orientation.
   TPageGeometry PageGeometry(TPaperDimensions paper, std::int16_t paperSize, TPrinterOrientation orientation) noexcept;
   TPageGeometry PageGeometry(TPrinterPaper const &paper) noexcept;
   // Letter in the orientation (the pages of the graph preview window).
   TPageGeometry LetterPageGeometry(TPrinterOrientation orientation) noexcept;
}

#endif
