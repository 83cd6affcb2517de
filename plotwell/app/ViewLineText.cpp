/*
 * Turns raw file bytes into the strings of the text and hex views. Text lines are decoded as
 * UTF-8, while the hex view's character column takes each byte alone in code page 1252.
 * HexLineText builds its line from the small helpers and pads a short one, so the columns stay
 * aligned.
 */
#include "plotwell/app/ViewLineText.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TextEncoding.h"

#include <algorithm>

namespace Plotwell
{
   std::string DecodeTextLine(std::string_view bytes)
   {
      // ValidUtf8 asks for this count; it is not used here.
      std::size_t replaced = 0;
      std::string text = ValidUtf8(bytes, replaced);
      // In valid UTF-8 a CR or LF byte is always a character of its own.
      text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
      return text;
   }

   std::string HexAddress(std::uint64_t offset)
   {
      return IntToHex(offset, 8);
   }

   std::string HexByte(std::uint8_t byte)
   {
      return IntToHex(byte, 2);
   }

   bool HexReplaced(std::uint8_t byte) noexcept
   {
      return byte == 0 || byte == 9 || byte == 10 || byte == 13 || (byte >= 28 && byte <= 32) || byte == 160;
   }

   std::string HexCharacter(std::uint8_t byte)
   {
      if(HexReplaced(byte))
         return ".";
      char const c = static_cast<char>(byte);
      return Cp1252ToUtf8(std::string_view(&c, 1));
   }

   std::string HexLineText(std::uint64_t offset, std::string_view bytes)
   {
      if(bytes.empty())
         return std::string();
      std::size_t const count = std::min<std::size_t>(bytes.size(), HexLineBytes);
      std::string line = HexAddress(offset) + " ";
      // Runs over all 16 positions, so after an 8-digit address the characters start at position
      // 57 (8 + 1 + 16 * 3, from 0) even on a short line.
      for(std::size_t i = 0; i < HexLineBytes; ++i)
         line += i < count ? HexByte(static_cast<std::uint8_t>(bytes[i])) + " " : std::string("   ");
      for(std::size_t i = 0; i < HexLineBytes; ++i)
         line += i < count ? HexCharacter(static_cast<std::uint8_t>(bytes[i])) : std::string(" ");
      return line;
   }
}
