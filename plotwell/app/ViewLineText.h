#ifndef PLOTWELL_APP_VIEWLINETEXT_H
#define PLOTWELL_APP_VIEWLINETEXT_H

#include <cstdint>
#include <string>
#include <string_view>

namespace Plotwell
{
   // The texts the text and hex views show of a file's bytes.

   // A text line's bytes as UTF-8: each valid sequence as it is, each
   // invalid one U+FFFD; every CR and LF dropped (line ends and stray ones
   // inside a line alike).
   std::string DecodeTextLine(std::string_view bytes);

   // The bytes of a hex line.
   constexpr std::uint32_t HexLineBytes = 16;

   // An offset as at least 8 upper-case hexadecimal digits.
   std::string HexAddress(std::uint64_t offset);
   // Two upper-case hexadecimal digits.
   std::string HexByte(std::uint8_t byte);
   // Whether the byte shows as "." in the character column: 0, tab, LF,
   // CR, 28 to 32 and the no-break space.
   bool HexReplaced(std::uint8_t byte) noexcept;
   // The byte in the character column: "." when replaced, else its
   // character in code page 1252 (the bytes it leaves undefined as their C1
   // control codes), as UTF-8.
   std::string HexCharacter(std::uint8_t byte);

   // One hex line: the offset and a blank, each of the 16 bytes as two
   // digits and a blank, then their characters; positions past the end of
   // the bytes are blanks. Empty when there is no byte.
   std::string HexLineText(std::uint64_t offset, std::string_view bytes);
}

#endif
