/*
 * Converts text between UTF-8, UTF-16 and code page 1252, and cuts or checks UTF-8 at character
 * boundaries. Code page and UTF-16 input is turned into code points that AppendUtf8 encodes. UTF-8
 * input goes through decode_utf8 by way of for_each_utf8, which ValidUtf8 and Utf8ToUtf16 share,
 * so both agree on what a bad sequence is. TUtf8Check runs ValidUtf8 over pieces and keeps the
 * unfinished end between calls. The replaced counters are added to, not reset, so a caller zeroes
 * them first or lets them sum over several texts.
 */
#include "plotwell/runtime/TextEncoding.h"

#include <algorithm>
#include <cstdint>

namespace Plotwell
{
   namespace
   {
      // 0x80 to 0x9F; the rest of the code page is Latin-1.
      constexpr char16_t cp1252_high[32] = {
         0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

      constexpr char32_t replacement = 0xFFFD;
   }

   std::size_t Utf8CutPoint(std::string_view text, std::size_t max_bytes) noexcept
   {
      if(text.size() <= max_bytes)
         return text.size();
      // text[at] is the first byte to be dropped. If it is a continuation byte, the cut moves back
      // to the lead byte of its sequence: for 61 E2 82 AC and max_bytes 3 it steps from AC over 82
      // to E2 and returns 1.
      std::size_t at = max_bytes;
      for(int back = 0; back < 3 && at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; ++back)
         --at;
      // Still a continuation byte after three steps, or at the start of the text: no lead byte
      // owns it, so the cut stays at max_bytes.
      return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80 ? max_bytes : at;
   }

   void AppendUtf8(std::string &out, char32_t c)
   {
      // Surrogates and values above U+10FFFF have no UTF-8 form. The replacement made here is not
      // counted; callers that report it count it themselves.
      if(c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
         c = replacement;
      if(c < 0x80)
         out += static_cast<char>(c);
      else if(c < 0x800)
      {
         out += static_cast<char>(0xC0 | (c >> 6));
         out += static_cast<char>(0x80 | (c & 0x3F));
      }
      else if(c < 0x10000)
      {
         // U+20AC splits into 2, 02 and 2C, which gives E2 82 AC.
         out += static_cast<char>(0xE0 | (c >> 12));
         out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
         out += static_cast<char>(0x80 | (c & 0x3F));
      }
      else
      {
         out += static_cast<char>(0xF0 | (c >> 18));
         out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
         out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
         out += static_cast<char>(0x80 | (c & 0x3F));
      }
   }

   std::string Cp1252ToUtf8(std::string_view bytes)
   {
      std::string out;
      out.reserve(bytes.size());
      for(char ch: bytes)
      {
         unsigned char const b = static_cast<unsigned char>(ch);
         // Byte 0x80 takes entry 0, U+20AC. Outside this range the byte is its own code point:
         // 0xE9 becomes U+00E9, written C3 A9.
         if(b >= 0x80 && b < 0xA0)
            AppendUtf8(out, cp1252_high[b - 0x80]);
         else
            AppendUtf8(out, b);
      }
      return out;
   }

   std::string Utf16ToUtf8(std::string_view bytes, bool big_endian, std::size_t &replaced)
   {
      std::string out;
      out.reserve(bytes.size());
      // Rounds down, so an odd last byte is never read as half a unit; it is dealt with after the
      // loop.
      std::size_t const units = bytes.size() / 2;
      auto unit = [&](std::size_t i) -> char32_t {
         unsigned const a = static_cast<unsigned char>(bytes[2 * i]);
         unsigned const b = static_cast<unsigned char>(bytes[2 * i + 1]);
         return big_endian ? (a << 8 | b) : (b << 8 | a);
      };
      for(std::size_t i = 0; i < units; ++i)
      {
         char32_t const u = unit(i);
         if(u >= 0xD800 && u <= 0xDBFF && i + 1 < units)
         {
            char32_t const low = unit(i + 1);
            if(low >= 0xDC00 && low <= 0xDFFF)
            {
               // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
               // The extra step of i skips the low half.
               AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
               ++i;
               continue;
            }
         }
         // A high surrogate without its partner, or a low one on its own. One unit is replaced;
         // the unit after it is still decoded for itself.
         if(u >= 0xD800 && u <= 0xDFFF)
         {
            ++replaced;
            AppendUtf8(out, replacement);
         }
         else
            AppendUtf8(out, u);
      }
      if(bytes.size() % 2 != 0)
      {
         ++replaced;
         AppendUtf8(out, replacement);
      }
      return out;
   }

   namespace
   {
      // The character of the sequence at i and how many bytes it takes; a
      // bad sequence (overlong, a surrogate, past U+10FFFF, cut short) gives
      // none and takes the bytes up to where it went wrong.
      std::size_t decode_utf8(std::string_view bytes, std::size_t i, char32_t &c, bool &good)
      {
         unsigned char const lead = static_cast<unsigned char>(bytes[i]);
         c = lead;
         good = true;
         if(lead < 0x80)
            return 1;
         std::size_t length = 0;
         char32_t minimum = 0;
         // C0 and C1 could start only overlong forms, and F5 upwards only values above U+10FFFF.
         // These and stray continuation bytes match no branch, so length stays 0 and the one byte
         // is bad.
         if(lead >= 0xC2 && lead <= 0xDF)
            length = 2, c = lead & 0x1F, minimum = 0x80;
         else if(lead >= 0xE0 && lead <= 0xEF)
            length = 3, c = lead & 0x0F, minimum = 0x800;
         else if(lead >= 0xF0 && lead <= 0xF4)
            length = 4, c = lead & 0x07, minimum = 0x10000;
         std::size_t taken = 1;
         good = length != 0;
         while(good && taken < length)
         {
            if(i + taken >= bytes.size())
            {
               good = false;
               break;
            }
            unsigned char const next = static_cast<unsigned char>(bytes[i + taken]);
            // The byte that breaks the sequence is not taken, so decoding resumes with it: E2 41
            // gives one U+FFFD and then "A".
            if((next & 0xC0) != 0x80)
            {
               good = false;
               break;
            }
            c = c << 6 | (next & 0x3F);
            ++taken;
         }
         // The bits are complete, but the value may still be forbidden: ED A0 80 decodes to the
         // surrogate U+D800. All three bytes are then taken as one bad sequence.
         if(good && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            good = false;
         return taken;
      }

      // Hands each character with its bytes to emit; a bad sequence comes
      // as U+FFFD with no bytes and is counted.
      template <class Emit>
      void for_each_utf8(std::string_view bytes, std::size_t &replaced, Emit emit)
      {
         for(std::size_t i = 0; i < bytes.size();)
         {
            char32_t c;
            bool good;
            std::size_t const taken = decode_utf8(bytes, i, c, good);
            if(good)
               emit(c, bytes.substr(i, taken));
            else
            {
               ++replaced;
               emit(replacement, std::string_view());
            }
            // At least 1 even for a bad sequence, so the loop always ends.
            i += taken;
         }
      }
   }

   std::string ValidUtf8(std::string_view bytes, std::size_t &replaced)
   {
      std::string out;
      out.reserve(bytes.size());
      for_each_utf8(bytes, replaced, [&](char32_t c, std::string_view sequence) {
         // An empty sequence marks a bad one. A U+FFFD that really stands in the input comes with
         // its three bytes, so it is copied and not counted.
         if(sequence.empty())
            AppendUtf8(out, c);
         else
            out.append(sequence);
      });
      return out;
   }

   std::string Utf8OrCp1252(std::string bytes)
   {
      // Plain ASCII reads the same in both encodings, so it needs no decoding.
      if(std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
         return bytes;
      std::size_t replaced = 0;
      std::string text = ValidUtf8(bytes, replaced);
      // A single bad sequence moves the whole text to code page 1252, including parts that were
      // valid UTF-8.
      return replaced != 0 ? Cp1252ToUtf8(bytes) : text;
   }

   namespace
   {
      bool continuation(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

      bool judged_valid(std::string_view bytes)
      {
         std::size_t replaced = 0;
         ValidUtf8(bytes, replaced);
         return replaced == 0;
      }
   }

   // Before a byte that is no continuation byte a character ends, whole or
   // broken: the pieces before it are judged alone.
   void TUtf8Check::Feed(std::string_view bytes)
   {
      // Once a piece has failed, the verdict stays false and later pieces are ignored.
      if(!ok || bytes.empty())
         return;
      std::size_t start = bytes.size();
      while(start > 0 && continuation(bytes[start - 1]))
         --start;
      // Nothing here starts a character, so the whole piece continues the carry. More than four
      // bytes cannot be one UTF-8 sequence.
      if(start == 0)
      {
         carry.append(bytes);
         ok = carry.size() <= 4;
         return;
      }
      // Now the index of the last byte that starts a character. From there on the bytes wait in
      // the carry, since the next piece may continue them.
      --start;
      if(!carry.empty())
      {
         // The carry ends at the first byte here that starts a character.
         std::size_t first = 0;
         while(first < bytes.size() && continuation(bytes[first]))
            ++first;
         // Completes the character split between pieces: after E2 82, the piece AC 41 makes the
         // carry E2 82 AC, which is judged alone, and 41 becomes the new carry. As bytes[start] is
         // no continuation byte, first never exceeds start.
         carry.append(bytes.substr(0, first));
         ok = judged_valid(carry);
         bytes.remove_prefix(first);
         start -= first;
      }
      if(ok)
         ok = judged_valid(bytes.substr(0, start));
      carry.assign(bytes.substr(start));
      ok = ok && carry.size() <= 4;
   }

   bool TUtf8Check::Valid()
   {
      if(ok && !carry.empty())
      {
         // The end of the text is assumed here, so an unfinished character counts as bad. Calling
         // this between two pieces of one character therefore makes the check fail.
         ok = judged_valid(carry);
         carry.clear();
      }
      return ok;
   }

   std::u16string Utf8ToUtf16(std::string_view bytes, std::size_t &replaced)
   {
      std::u16string out;
      out.reserve(bytes.size());
      for_each_utf8(bytes, replaced, [&](char32_t c, std::string_view) {
         if(c >= 0x10000)
         {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give D83D and the lower
            // ten, 0x200, give DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
         }
         else
            out += static_cast<char16_t>(c);
      });
      return out;
   }

   TTextEncoding DetectByteOrderMark(std::string_view bytes, std::size_t &mark_length) noexcept
   {
      // substr stops at the end of the text, so input shorter than a mark simply compares unequal.
      if(bytes.substr(0, 3) == Utf8ByteOrderMark)
      {
         mark_length = 3;
         return TTextEncoding::Utf8;
      }
      if(bytes.substr(0, 2) == "\xFF\xFE")
      {
         mark_length = 2;
         return TTextEncoding::Utf16LE;
      }
      if(bytes.substr(0, 2) == "\xFE\xFF")
      {
         mark_length = 2;
         return TTextEncoding::Utf16BE;
      }
      mark_length = 0;
      return TTextEncoding::Ansi;
   }

   std::string DecodeMarkedText(std::string_view bytes, std::size_t &replaced)
   {
      std::size_t mark = 0;
      TTextEncoding const encoding = DetectByteOrderMark(bytes, mark);
      bytes.remove_prefix(mark);
      switch(encoding)
      {
      case TTextEncoding::Utf8:
         return ValidUtf8(bytes, replaced);
      case TTextEncoding::Utf16LE:
         return Utf16ToUtf8(bytes, false, replaced);
      case TTextEncoding::Utf16BE:
         return Utf16ToUtf8(bytes, true, replaced);
      case TTextEncoding::Ansi:
         break;
      }
      // Every byte has a character in this code page, so replaced is left as it was.
      return Cp1252ToUtf8(bytes);
   }
}
