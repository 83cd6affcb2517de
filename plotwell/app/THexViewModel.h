#ifndef PLOTWELL_APP_THEXVIEWMODEL_H
#define PLOTWELL_APP_THEXVIEWMODEL_H

#include "plotwell/app/ViewLineText.h"
#include "plotwell/interfaces/iViewController.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   class TFileParser;

   // The hex view without its window: the file's bytes as lines of 16, each
   // line read when it is shown. Line n (from 1) holds the bytes from
   // (n - 1) x 16 on; offsets are 64-bit. GUI thread only.
   class THexViewModel
   {
   public:
      THexViewModel();
      ~THexViewModel();
      THexViewModel(THexViewModel const &) = delete;
      THexViewModel &operator=(THexViewModel const &) = delete;

      // Opens the reader (its EFOpenError passes, leaving the model without
      // a file); for a file with bytes the name is stored and the lines
      // counted.
      void ViewFileAsHex(std::string const &Filename);

      // The whole lines: the size div 16.
      std::uint64_t GetTotalLines() const noexcept { return FTotalLines; }
      // The lines that hold a byte, the last partial one too: the last
      // line the view scrolls to.
      std::uint64_t ByteLines() const noexcept { return (FSize + HexLineBytes - 1) / HexLineBytes; }
      std::uint64_t FileSize() const noexcept { return FSize; }
      std::string const &GetFilename() const noexcept { return FFilename; }
      bool HasFile() const noexcept { return Parser != nullptr && FSize > 0; }
      TViewMode GetViewMode() const noexcept { return FViewMode; }
      void SetViewMode(TViewMode mode) noexcept { FViewMode = mode; }

      // The line as the printers take it (HexLineText); empty for a line
      // that holds no byte.
      std::string GetLine(std::uint64_t LineNumber);

      // One row of the three grids: blanks for the positions past the end.
      struct TRow
      {
         std::string Address;   // with its trailing blank
         std::array<std::string, HexLineBytes> Bytes;
         std::array<std::string, HexLineBytes> Characters;
      };
      // The rows from line First on; a row past the end is blank, its
      // address too: no row shows after the last byte.
      std::vector<TRow> Rows(std::uint64_t First, std::size_t Count);

      // The offset of a cell of the grids shown from the scroll position.
      static std::uint64_t CellOffset(std::uint64_t Position, std::size_t Row, std::size_t Column) noexcept
      {
         return (Row + Position - 1) * HexLineBytes + Column;
      }
      // What the status bar reads for the cell: "Address: " and the offset
      // and "hex", "Value: " and the byte in decimal and in hexadecimal
      // ("Value: 13 decimal, 0D hex"); false for a cell past the end.
      bool StatusTexts(std::uint64_t Position, std::size_t Row, std::size_t Column, std::string &Address,
         std::string &Value);
      // The two texts of an address's digits and of a byte.
      static std::string StatusAddress(std::string const &digits);
      static std::string StatusValue(std::uint8_t byte);

   private:
      // Up to 16 bytes of the line from its offset on.
      std::string LineBytes(std::uint64_t offset);

      TViewMode FViewMode = vmHex;
      std::string FFilename;
      std::unique_ptr<TFileParser> Parser;
      std::uint64_t FSize = 0;
      std::uint64_t FTotalLines = 0;
   };
}

#endif
