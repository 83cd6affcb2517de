/*
 * Turns bytes into Base64 text and back. The encoders share one loop, encode_groups, which hands
 * each group of four characters to a callback that writes it and, for the streams, breaks the
 * lines. The decoders share one template that takes four characters at a time, looks them up in a
 * table and appends one to three bytes.
 */
#include "core/Base64.h"

#include "core/Ascii.h"


namespace Qel
{
   namespace
   {
      char const alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

      // The inverse of alphabet. Entries start as 64, one above the largest real value, so that
      // "=" and other outsiders stay distinct from "A", which is 0.
      struct DecodeTable
      {
         unsigned char values[256];
         DecodeTable()
         {
            for(unsigned char &v: values)
               v = 64;
            for(unsigned i = 0; i < 64; ++i)
               values[static_cast<unsigned char>(alphabet[i])] = static_cast<unsigned char>(i);
         }
      };

      unsigned value_of(unsigned char c)
      {
         static DecodeTable const table;
         return table.values[c];
      }

      // Calls emit with the four characters of each group in turn.
      template<class Emit>
      void encode_groups(void const *data, std::size_t length, Emit emit)
      {
         auto const *bytes = static_cast<unsigned char const *>(data);
         for(std::size_t i = 0; i < length; i += 3)
         {
            std::size_t const left = length - i;
            unsigned const b0 = bytes[i];
            // Missing bytes count as zero bits, and "=" replaces the characters they alone would
            // fill. A lone 0x4D gives the values 19 and 16, so "TQ==".
            unsigned const b1 = left > 1 ? bytes[i + 1] : 0;
            unsigned const b2 = left > 2 ? bytes[i + 2] : 0;
            char group[4];
            group[0] = alphabet[b0 >> 2];
            group[1] = alphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
            group[2] = left > 1 ? alphabet[((b1 & 0x0f) << 2) | (b2 >> 6)] : '=';
            group[3] = left > 2 ? alphabet[b2 & 0x3f] : '=';
            emit(group);
         }
      }

      template<class Char, class IsSpace>
      void decode(StrBin &out, Char const *text, std::size_t length, IsSpace is_space)
      {
         out.clear();
         std::size_t i = 0;
         while(i < length)
         {
            // White space is looked for only where a group starts. The encoders' line breaks fall
            // there, since 64 characters are 16 whole groups.
            if(is_space(text[i]))
            {
               ++i;
               continue;
            }
            Char group[4];
            for(std::size_t k = 0; k < 4; ++k)
               group[k] = i + k < length ? text[i + k] : Char('A');
            unsigned const a = value_of(static_cast<unsigned char>(group[0] & 0xff));
            unsigned const b = value_of(static_cast<unsigned char>(group[1] & 0xff));
            unsigned const c = value_of(static_cast<unsigned char>(group[2] & 0xff));
            unsigned const d = value_of(static_cast<unsigned char>(group[3] & 0xff));
            // The masks drop the high bits that the byte before has used. "TQ==" gives (19 << 2) |
            // (16 >> 4) = 77, and each "=" suppresses one further byte.
            out.append(static_cast<unsigned char>(((a << 2) | (b >> 4)) & 0xff));
            if(group[2] != Char('='))
               out.append(static_cast<unsigned char>(((b << 4) | (c >> 2)) & 0xff));
            if(group[3] != Char('='))
               out.append(static_cast<unsigned char>(((c << 6) | d) & 0xff));
            i += 4;
         }
      }
   }

   void base64_encode(std::ostream &out, void const *data, std::size_t length)
   {
      std::size_t written = 0;
      encode_groups(data, length, [&](char const (&group)[4]) {
         out.write(group, 4);
         written += 4;
         // The break follows a full line at once, so 48 input bytes end with one though no more
         // text comes.
         if(written % 64 == 0)
            out.write("\r\n", 2);
      });
   }

   void base64_encode(std::wostream &out, void const *data, std::size_t length)
   {
      std::size_t written = 0;
      encode_groups(data, length, [&](char const (&group)[4]) {
         for(char c: group)
            out.put(wchar_t(c));
         written += 4;
         if(written % 64 == 0)
            out.put(L'\n');
      });
   }

   void base64_encode_text(StrAsc &out, void const *data, std::size_t length)
   {
      out.clear();
      // Groups of three, rounded up: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
      out.reserve(static_cast<std::uint32_t>((length + 2) / 3 * 4));
      encode_groups(data, length, [&](char const (&group)[4]) {
         out.append(group, 4);
      });
   }

   void base64_decode(StrBin &out, char const *text, std::size_t length)
   {
      decode(out, text, length, [](char c) { return Ascii::is_space(c); });
   }

   void base64_decode(StrBin &out, wchar_t const *text, std::size_t length)
   {
      decode(out, text, length, [](wchar_t c) { return Ascii::is_space(c); });
   }
}
