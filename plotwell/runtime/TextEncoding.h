#ifndef PLOTWELL_RUNTIME_TEXTENCODING_H
#define PLOTWELL_RUNTIME_TEXTENCODING_H

#include <cstddef>
#include <string>
#include <string_view>

namespace Plotwell
{
   // The viewer holds text as UTF-8; settings files written by older
   // versions come in code page 1252 (our stand-in for the ANSI code page)
   // or UTF-16. Every decoder here yields valid UTF-8: what cannot be
   // decoded becomes U+FFFD and is counted in replaced, so a caller can say
   // so instead of passing broken text on.

   // Code page 1252: every byte maps to one character; the five bytes the
   // code page leaves undefined map to the C1 controls of the same number.
   std::string Cp1252ToUtf8(std::string_view bytes);

   // UTF-16 code units, least or most significant byte first; an odd last
   // byte and unpaired surrogates are replaced.
   std::string Utf16ToUtf8(std::string_view bytes, bool big_endian, std::size_t &replaced);

   // The text itself when it is valid UTF-8 (no overlong forms, no
   // surrogates, nothing above U+10FFFF); else each bad sequence replaced.
   std::string ValidUtf8(std::string_view bytes, std::size_t &replaced);

   // UTF-16 code units of the UTF-8 text, each bad sequence replaced.
   std::u16string Utf8ToUtf16(std::string_view bytes, std::size_t &replaced);

   void AppendUtf8(std::string &out, char32_t code_point);

   // Where to cut the text to keep no more than max_bytes of it: before the
   // sequence that max_bytes would split, so that valid UTF-8 stays valid.
   std::size_t Utf8CutPoint(std::string_view text, std::size_t max_bytes) noexcept;

   // Data files' text: the bytes themselves when they are UTF-8, else all of
   // them read as code page 1252.
   std::string Utf8OrCp1252(std::string bytes);

   // Whether bytes fed a piece at a time are UTF-8 as ValidUtf8 judges them
   // whole, in memory of a few bytes: a field read in part is decoded as its
   // whole would be.
   class TUtf8Check
   {
   public:
      void Feed(std::string_view bytes);
      bool Valid();   // of everything fed so far
      // The bytes fed end before the text does: a character they cut short
      // is not judged.
      void CutShort() noexcept { carry.clear(); }

   private:
      bool ok = true;
      std::string carry;   // from the last byte that may start a character on
   };

   // Which encoding a byte-order mark at the start names, and how long it is.
   enum class TTextEncoding
   {
      Ansi,     // no mark: code page 1252
      Utf8,
      Utf16LE,
      Utf16BE
   };
   TTextEncoding DetectByteOrderMark(std::string_view bytes, std::size_t &mark_length) noexcept;

   // The bytes, whatever their mark says, as UTF-8 without the mark.
   std::string DecodeMarkedText(std::string_view bytes, std::size_t &replaced);

   inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
}

#endif
