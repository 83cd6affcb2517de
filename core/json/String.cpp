/*
 * Reads and writes JSON string values. Reading looks for the opening quote, lets the source copy
 * plain text in whole runs, and goes character by character only at escapes and buffer ends.
 * Writing takes two passes that depend on each other: make_ascii_string() turns everything beyond
 * ASCII into backslash-u escapes, and format_string() then escapes the remaining characters while
 * letting those escapes through.
 */
#include "core/json/String.h"

#include "core/Ascii.h"
#include "core/json/ReadHelpers.h"

#include <cstdio>

namespace Qel
{
   namespace Json
   {
      using namespace ReadHelpers;

      namespace
      {
         char const unterminated_string[] = "improperly terminated string value";

         void write_unit_escape(std::ostream &out, unsigned unit)
         {
            // The mask leaves at most four hex digits, so the escape takes six characters and a
            // terminator, which fit in the eight bytes.
            char buffer[8];
            std::snprintf(buffer, sizeof(buffer), "\\u%04x", unit & 0xFFFF);
            out << buffer;
         }
      }

      void String::format(std::ostream &out, bool, int) const
      {
         out << '"';
         format_string(out, make_ascii_string(value, true));
         out << '"';
      }

      char String::parse(std::istream &in, char first, int *row, int *column)
      {
         // This source lives for one value only; its destructor moves the stream's buffer past the
         // closing quote, so the caller can go on reading from in.
         Source source(in, row, column);
         return read_text(source, first, value);
      }

      char String::parse_from(Source &source, char first)
      {
         // The usual case, where the caller has already seen the quote, skips the search in
         // read_text(). Both ways empty value first, since reading only appends.
         if(first != '"')
            return read_text(source, first, value);
         if(!value.empty())
            value.clear();
         return read_quoted(source, value);
      }

      char String::read_text(Source &source, char first, StrAsc &value)
      {
         // a new string is empty and terminated already
         if(!value.empty())
            value.clear();
         char c = first;
         if(c != '"')
         {
            if(!is_space(c))
               source.fail("invalid string syntax");
            // White space may stand before the opening quote, and first is then its first
            // character. Anything else there is an error, as is input that ends before the quote.
            do
            {
               if(!source.next(c))
                  source.fail(unterminated_string);
               if(c != '"' && !is_space(c))
                  source.fail("invalid character preceding a string value.");
            }
            while(c != '"');
         }
         return read_quoted(source, value);
      }

      namespace ReadHelpers
      {
         char read_quoted_rest(Source &source, StrAsc &value)
         {
            // Appends to what value already holds, because read_quoted() may have stored the start
            // of the string before it stopped.
            char const *unterminated = unterminated_string;
            char c;
            while(true)
            {
               if(source.take_text_to_quote(value))
                  return '"';
               // The run stopped at a backslash or ran out. In the second case this call refills
               // the buffer and may return any character, so a quote and plain text are handled
               // here as well as an escape.
               if(!source.next(c))
                  source.fail(unterminated);
               if(c == '"')
                  return c;
               if(c != '\\')
               {
                  value.append_char(c);
                  continue;
               }
               if(!source.next(c))
                  source.fail(unterminated);
               // The escaped character is taken through next() too, so an escape may be split
               // between two fills of the buffer. A single quote may be escaped as well as the
               // characters JSON names.
               switch(c)
               {
               case '"':
               case '\'':
               case '/':
               case '\\':
                  value.append_char(c);
                  break;
               case 'b':
                  value.append_char('\b');
                  break;
               case 'f':
                  value.append_char('\f');
                  break;
               case 'n':
                  value.append_char('\n');
                  break;
               case 'r':
                  value.append_char('\r');
                  break;
               case 't':
                  value.append_char('\t');
                  break;
               case 'u':
               {
                  // Exactly four hex digits, in either case, the highest first: 00e9 gives 0, 0,
                  // 14 and then 14 * 16 + 9 = 233.
                  std::uint32_t unit = 0;
                  for(int i = 0; i < 4; ++i)
                  {
                     if(!source.next(c))
                        source.fail(unterminated);
                     int const digit = Ascii::hex_value(c);
                     if(digit < 0)
                        source.fail("invalid unicode sequence in a string");
                     unit = unit * 16 + static_cast<std::uint32_t>(digit);
                  }
                  // Each half of a surrogate pair is stored by itself.
                  StrUni::encode_utf8(value, unit);
                  break;
               }
               default:
                  // fail() does not return, so nothing runs on from here into the next round.
                  source.fail("invalid escape sequence in a string");
               }
            }
         }
      }

      StrAsc make_ascii_string(StrAsc const &text, bool utf8)
      {
         if(!utf8)
            return text;
         return make_ascii_string(StrUni(text, true));
      }

      StrAsc make_ascii_string(StrUni const &text)
      {
         StrAsc rtn;
         wchar_t const *units = text.c_str();
         for(std::uint32_t i = 0; i < text.length(); ++i)
         {
            std::uint32_t const unit = static_cast<std::uint32_t>(units[i]);
            // Control characters, quotes and backslashes pass as they are; escaping them is left
            // to format_string().
            if(unit <= 0x7F)
               rtn.append_char(static_cast<char>(unit));
            else
            {
               char buffer[8];
               std::snprintf(buffer, sizeof(buffer), "\\u%04x", unit & 0xFFFF);
               rtn.append(buffer);
            }
         }
         return rtn;
      }

      std::ostream &format_string(std::ostream &out, StrAsc const &text)
      {
         bool pending = false;
         char const *bytes = text.c_str();
         // Goes by length, not by a terminator, so a zero byte inside the text is reached and
         // written as an escape.
         for(std::uint32_t i = 0; i < text.length(); ++i)
         {
            char const c = bytes[i];
            // Unsigned, so that bytes from 0x80 up compare as large values and get an escape where
            // char is signed.
            unsigned char const byte = static_cast<unsigned char>(c);
            // A backslash waits for the next byte: before u it starts an
            // escape already in the text, before anything else it is a
            // backslash to be escaped, and before a byte that gets an escape
            // of its own it is dropped.
            switch(c)
            {
            case 0:
               out << "\\u0000";
               pending = false;
               continue;
            case '\b':
               out << "\\b";
               pending = false;
               continue;
            case '\t':
               out << "\\t";
               pending = false;
               continue;
            case '\n':
               out << "\\n";
               pending = false;
               continue;
            case '\f':
               out << "\\f";
               pending = false;
               continue;
            case '\r':
               out << "\\r";
               pending = false;
               continue;
            case '"':
               out << "\\\"";
               pending = false;
               continue;
            case '\\':
               // Nothing is written yet. For a backslash followed by x, the default branch later
               // writes two backslashes and then x; for one followed by u00e9, the next case
               // writes the escape just as it stands.
               pending = true;
               continue;
            case 'u':
               out << (pending ? "\\u" : "u");
               pending = false;
               continue;
            default:
               break;
            }
            // Only bytes of the default branch get here; the other cases continue past it, having
            // dealt with pending themselves.
            if(pending)
               out << "\\\\";
            pending = false;
            if(byte >= 0x20 && byte <= 0x7E)
               out << c;
            else
               write_unit_escape(out, byte);
         }
         if(pending)
            out << "\\\\";
         return out;
      }
   }
}
