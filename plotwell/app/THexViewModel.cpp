/*
 * Turns the bytes of an open file into hex lines, grid rows and status bar texts. ViewFileAsHex
 * opens the parser and sets the size that bounds the later calls. GetLine, Rows and StatusTexts
 * get their bytes through LineBytes, which reads them anew at each call and returns an empty
 * string past the end.
 */
#include "plotwell/app/THexViewModel.h"

#include "plotwell/datafiles/TFileParser.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/StringLookup.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      char const *const Context = "TMDIHexForm";
   }

   THexViewModel::THexViewModel() = default;
   THexViewModel::~THexViewModel() = default;

   void THexViewModel::ViewFileAsHex(std::string const &Filename)
   {
      // A throw from the constructor comes before any member changes, so the parser, size and name
      // held so far stay.
      auto parser = std::make_unique<TFileParser>(Filename);
      Parser = std::move(parser);
      FSize = Parser->FileSize();
      FTotalLines = 0;
      if(FSize == 0)
         return;
      FViewMode = vmHex;
      FFilename = Filename;
      // Rounds down: 40 bytes give 2 whole lines here, while ByteLines gives 3.
      FTotalLines = FSize / HexLineBytes;
   }

   std::string THexViewModel::LineBytes(std::uint64_t offset)
   {
      std::string bytes;
      if(Parser == nullptr || offset >= FSize)
         return bytes;
      bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(FSize - offset, HexLineBytes)));
      // Cut to the count CopyBytes returns, so a short read gives a shorter line and not one
      // padded with zero bytes.
      bytes.resize(Parser->CopyBytes(offset, bytes.data(), bytes.size()));
      return bytes;
   }

   std::string THexViewModel::GetLine(std::uint64_t LineNumber)
   {
      if(LineNumber == 0 || LineNumber - 1 >= (FSize + HexLineBytes - 1) / HexLineBytes)
         return std::string();
      std::uint64_t const offset = (LineNumber - 1) * HexLineBytes;
      return HexLineText(offset, LineBytes(offset));
   }

   std::vector<THexViewModel::TRow> THexViewModel::Rows(std::uint64_t First, std::size_t Count)
   {
      std::vector<TRow> rows(Count);
      for(std::size_t r = 0; r < Count; ++r)
      {
         std::uint64_t const offset = (First - 1 + r) * HexLineBytes;
         TRow &row = rows[r];
         std::string const bytes = LineBytes(offset);
         if(!bytes.empty())
            row.Address = HexAddress(offset) + " ";
         for(std::size_t i = 0; i < HexLineBytes; ++i)
         {
            bool const held = i < bytes.size();
            auto const byte = held ? static_cast<std::uint8_t>(bytes[i]) : std::uint8_t(0);
            row.Bytes[i] = held ? HexByte(byte) : std::string(" ");
            row.Characters[i] = held ? HexCharacter(byte) : std::string(" ");
         }
      }
      return rows;
   }

   bool THexViewModel::StatusTexts(std::uint64_t Position, std::size_t Row, std::size_t Column, std::string &Address,
      std::string &Value)
   {
      // Position 3, Row 1 and Column 5 give (1 + 3 - 1) x 16 + 5 = 53. LineBytes starts at the
      // cell itself, so its first byte is the one wanted and an empty result means a cell past the
      // end.
      std::uint64_t const offset = CellOffset(Position, Row, Column);
      std::string const bytes = LineBytes(offset);
      if(bytes.empty())
         return false;
      Address = StatusAddress(HexAddress(offset));
      Value = StatusValue(static_cast<std::uint8_t>(bytes[0]));
      return true;
   }

   std::string THexViewModel::StatusAddress(std::string const &digits)
   {
      return getStrFormat("hv_AddressHex", Context, "Address: %s hex", {digits});
   }

   std::string THexViewModel::StatusValue(std::uint8_t byte)
   {
      return getStrFormat("hv_ValueDecimalHex", Context, "Value: %d decimal, %s hex", {int(byte), HexByte(byte)});
   }
}
