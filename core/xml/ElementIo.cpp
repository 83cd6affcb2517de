// Writing and reading of Qel::Xml::Element as XML text.
#include "core/xml/Element.h"

#include "core/xml/PackedAttributes.h"
#include "core/xml/PackedText.h"
#include "core/xml/ParsingError.h"

#include "core/Ascii.h"
#include "core/ByteScan.h"
#include "core/StreamBufferRun.h"
#include "core/Utf16.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Qel
{
   namespace Xml
   {
      namespace
      {
         char const declaration_text[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

         void write_bytes(std::ostream &out, char const *text, std::size_t count)
         {
            if(count > 0)
               out.write(text, static_cast<std::streamsize>(count));
         }

         // The lenient decoder turns overlong forms such as C0 A0 into ASCII
         // characters (a blank, "/", ">", "=") that would end or open markup
         // once the name is written back; a name with such a form is not
         // UTF-8 and is taken as code page 1252 as a whole.
         void decode_name(StrUni &out, char const *text, std::uint32_t length)
         {
            // names are ASCII nearly always, and each byte is then its unit
            out.clear();
            if(PackedText::append_short_ascii(out, text, length))
               return;
            std::uint32_t plain = 0;
            while(plain < length && static_cast<unsigned char>(text[plain]) < 0x80)
               ++plain;
            if(plain == length)
            {
               // ASCII is its own UTF-8
               out.try_append_utf8(text, length);
               return;
            }
            out.append_utf8(text, length);
            std::uint32_t ascii_bytes = 0;
            for(std::uint32_t i = 0; i < length; ++i)
               ascii_bytes += static_cast<unsigned char>(text[i]) < 0x80;
            std::uint32_t ascii_units = 0;
            for(std::uint32_t i = 0; i < out.length(); ++i)
               ascii_units += static_cast<std::uint32_t>(out.contents()[i]) < 0x80;
            if(ascii_units != ascii_bytes)
            {
               out.clear();
               out.append_mb(text, length);
            }
         }

         // Whether the name read compares equal to the element's: an ASCII
         // name is its own units, and anything else is decoded first.
         bool names_match(char const *text, std::uint32_t length, StrUni const &name)
         {
            // the end tag mostly repeats the start tag's bytes
            if(length == name.length())
            {
               wchar_t const *const units = name.contents();
               std::uint32_t i = 0;
               while(i < length && static_cast<unsigned char>(text[i]) < 0x80 &&
                  static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) == static_cast<std::uint32_t>(units[i]))
                  ++i;
               if(i == length)
                  return true;
            }
            bool same = length == name.length();
            wchar_t const *const units = name.contents();
            for(std::uint32_t i = 0; i < length; ++i)
            {
               auto const byte = static_cast<unsigned char>(text[i]);
               if(byte >= 0x80)
               {
                  StrUni decoded;
                  decode_name(decoded, text, length);
                  return decoded == name;
               }
               if(same && byte != static_cast<std::uint32_t>(units[i]))
                  same = BuffHelpers::compare_elements(static_cast<wchar_t>(byte), units[i], false) == 0;
            }
            return same;
         }

         // A CDATA section that holds "]]>" or "&", or ends with "]", would not
         // read back as it was written.
         bool cdata_safe(StrUni const &text)
         {
            if(text.length() > 0 && text.last() == L']')
               return false;
            for(std::uint32_t i = 0; i < text.length(); ++i)
            {
               wchar_t const ch = text.contents()[i];
               if(ch == L'&')
                  return false;
               if(ch == L']' && i + 2 < text.length() &&
                  text.contents()[i + 1] == L']' && text.contents()[i + 2] == L'>')
                  return false;
            }
            return true;
         }

         // What ends a name: white space and, in a start tag's name, '>' and
         // '/'; in an attribute's name, '='; in an end tag's name, '>'.
         enum NameEnd : unsigned char
         {
            start_name_end = 1,
            attribute_name_end = 2,
            end_name_end = 4
         };
         struct NameEnds
         {
            unsigned char ends[256] = {};
            constexpr NameEnds()
            {
               for(int c = 0; c < 256; ++c)
               {
                  if(Ascii::is_space(static_cast<char>(c)))
                     ends[c] = start_name_end | attribute_name_end | end_name_end;
               }
               ends[static_cast<unsigned char>('>')] = start_name_end | end_name_end;
               ends[static_cast<unsigned char>('/')] = start_name_end;
               ends[static_cast<unsigned char>('=')] = attribute_name_end;
            }
         };
         constexpr NameEnds name_ends;

         // The end of the name that starts at p, or end.
         template <unsigned char Which>
         char const *name_end(char const *p, char const *end)
         {
#if defined(__SSE2__)
            // sixteen bytes a step: bytes up to a blank and the other stops
            // are the places to look at
            __m128i const blank = _mm_set1_epi8(0x20);
            while(end - p >= 16)
            {
               __m128i const block = _mm_loadu_si128(reinterpret_cast<__m128i const *>(p));
               __m128i odd = _mm_cmpeq_epi8(_mm_min_epu8(block, blank), block);
               if constexpr((Which & (start_name_end | end_name_end)) != 0)
                  odd = _mm_or_si128(odd, _mm_cmpeq_epi8(block, _mm_set1_epi8('>')));
               if constexpr((Which & start_name_end) != 0)
                  odd = _mm_or_si128(odd, _mm_cmpeq_epi8(block, _mm_set1_epi8('/')));
               if constexpr((Which & attribute_name_end) != 0)
                  odd = _mm_or_si128(odd, _mm_cmpeq_epi8(block, _mm_set1_epi8('=')));
               for(unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(odd)); mask != 0; mask &= mask - 1)
               {
                  char const *const at = p + std::countr_zero(mask);
                  if((name_ends.ends[static_cast<unsigned char>(*at)] & Which) != 0)
                     return at;
               }
               p += 16;
            }
#endif
            while(p < end && (name_ends.ends[static_cast<unsigned char>(*p)] & Which) == 0)
               ++p;
            return p;
         }

         template <std::size_t N>
         bool same_ignoring_case(char const *a, std::size_t len, char const (&b)[N])
         {
            if(len != N - 1)
               return false;
            for(std::size_t i = 0; i < len; ++i)
               if(Ascii::to_lower(a[i]) != b[i])
                  return false;
            return true;
         }

         int digit_value(char ch, int base)
         {
            int const rtn = Ascii::digit_value(ch);
            return rtn < base ? rtn : -1;
         }

         // The number as the C library's 32-bit unsigned conversion reads it:
         // leading white space and one sign, no digits give 0, a value beyond
         // 32 bits gives 0xFFFFFFFF, a minus sign negates modulo 2^32.
         std::uint32_t read_unsigned(char const *text, std::size_t len, int base)
         {
            std::size_t i = 0;
            while(i < len && Ascii::is_space(text[i]))
               ++i;
            bool negative = false;
            if(i < len && (text[i] == '+' || text[i] == '-'))
               negative = text[i++] == '-';
            if(base == 16 && i + 2 < len && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
               digit_value(text[i + 2], 16) >= 0)
               i += 2;
            std::uint64_t value = 0;
            bool overflow = false;
            for(; i < len; ++i)
            {
               int const digit = digit_value(text[i], base);
               if(digit < 0)
                  break;
               value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
               if(value > 0xFFFFFFFFu)
               {
                  overflow = true;
                  value = 0xFFFFFFFFu;
               }
            }
            if(overflow)
               return 0xFFFFFFFFu;
            std::uint32_t rtn = static_cast<std::uint32_t>(value);
            if(negative)
               rtn = 0u - rtn;
            return rtn;
         }

         // Splits a byte run into text runs and referenced characters.
         template <class Sink>
         void decode_run(Sink &sink, char const *bytes, std::uint32_t length)
         {
            std::uint32_t pos = 0;
            while(pos < length)
            {
               // neither search finds anything in a rest of one byte
               std::uint32_t amp = length;
               if(length - pos > 1)
               {
                  amp = static_cast<std::uint32_t>(ByteScan::find_first<'&'>(bytes + pos, bytes + length) - bytes);
               }
               if(amp > pos)
                  sink.text(bytes + pos, amp - pos);
               if(amp >= length)
                  break;
               std::uint32_t semi = length;
               if(length - amp > 1)
               {
                  semi = static_cast<std::uint32_t>(ByteScan::find_first<';'>(bytes + amp, bytes + length) - bytes);
               }
               char const *ref = bytes + amp + 1;
               std::size_t const ref_len = semi > amp ? semi - amp - 1 : 0;
               if(same_ignoring_case(ref, ref_len, "gt"))
                  sink.unit(L'>');
               else if(same_ignoring_case(ref, ref_len, "lt"))
                  sink.unit(L'<');
               else if(same_ignoring_case(ref, ref_len, "amp"))
                  sink.unit(L'&');
               else if(same_ignoring_case(ref, ref_len, "apos"))
                  sink.unit(L'\'');
               else if(same_ignoring_case(ref, ref_len, "quot"))
                  sink.unit(L'"');
               else if(ref_len > 0 && ref[0] == '#')
               {
                  std::uint32_t value;
                  if(ref_len > 1 && (ref[1] == 'x' || ref[1] == 'X'))
                     value = read_unsigned(ref + 2, ref_len - 2, 16);
                  else
                     value = read_unsigned(ref + 1, ref_len - 1, 10);
                  if(value >= 0x10000 && value <= 0x10FFFF)
                  {
                     sink.unit(high_surrogate_of(value));
                     sink.unit(low_surrogate_of(value));
                  }
                  else
                     sink.unit(static_cast<wchar_t>(value & 0xFFFF));
               }
               else
                  throw std::invalid_argument("invalid XML entity");
               if(semi >= length)
                  break;
               pos = semi + 1;
            }
         }

         struct uni_sink
         {
            StrUni &out;
            void text(char const *bytes, std::uint32_t count) { out.append_utf8(bytes, count); }
            void unit(wchar_t ch) { out.append_char(ch); }
         };

         // Copies ASCII bytes, their own packed form, eight at a time, into
         // room for eight more; false, at once or part way, when they are
         // not all ASCII. readable, if not null, is how far the bytes may be
         // read past the run.
         [[gnu::always_inline]] inline bool copy_ascii(char *out, char const *bytes, std::uint32_t count, char const *readable)
         {
            constexpr std::uint64_t high = 0x8080808080808080ull;
            std::uint64_t word;
            std::uint32_t i = 0;
            for(; count - i >= 8; i += 8)
            {
               std::memcpy(&word, bytes + i, sizeof(word));
               if((word & high) != 0)
                  return false;
               std::memcpy(out + i, &word, sizeof(word));
            }
            if(i == count)
               return true;
            if(readable != nullptr && readable - (bytes + i) >= 8)
            {
               // the rest and what follows it, in one step
               std::memcpy(&word, bytes + i, sizeof(word));
               if((word & high & (~0ull >> (64 - 8 * (count - i)))) != 0)
                  return false;
               std::memcpy(out + i, &word, sizeof(word));
               return true;
            }
            if(count >= 8)
            {
               // the last eight again
               std::memcpy(&word, bytes + count - 8, sizeof(word));
               if((word & high) != 0)
                  return false;
               std::memcpy(out + count - 8, &word, sizeof(word));
               return true;
            }
            for(; i < count; ++i)
            {
               if(static_cast<unsigned char>(bytes[i]) >= 0x80)
                  return false;
               out[i] = bytes[i];
            }
            return true;
         }

         // The packed form into room for three bytes a byte: no text or
         // reference gives more. Plain UTF-8 is copied; anything else is
         // decoded as StrUni would decode it, into units, whose form goes in.
         struct packed_sink
         {
            char *first;
            char *out;
            std::vector<std::uint16_t> &units;
            // the bytes up to here may be read; out has eight bytes more room
            char const *readable;

            void text(char const *bytes, std::uint32_t count)
            {
               // a short run in one step where the bytes after it may be read
               if(count < 8 && readable != nullptr && readable - bytes >= 8)
               {
                  std::uint64_t word;
                  std::memcpy(&word, bytes, sizeof(word));
                  std::uint64_t const mine = count == 0 ? 0 : ~0ull >> (64 - 8 * count);
                  if((word & mine & 0x8080808080808080ull) == 0)
                  {
                     std::memcpy(out, &word, sizeof(word));
                     out += count;
                     return;
                  }
               }
               // ASCII, eight bytes a step as it is checked, the last step
               // over the last eight (or four) bytes again
               std::uint32_t i = 0;
               if(count >= 8)
               {
                  std::uint64_t word;
                  for(; count - i >= 8; i += 8)
                  {
                     std::memcpy(&word, bytes + i, sizeof(word));
                     if((word & 0x8080808080808080ull) != 0)
                        break;
                     std::memcpy(out + i, &word, sizeof(word));
                  }
                  if(i + 8 > count)
                  {
                     std::memcpy(&word, bytes + count - 8, sizeof(word));
                     if((word & 0x8080808080808080ull) == 0)
                     {
                        std::memcpy(out + count - 8, &word, sizeof(word));
                        i = count;
                     }
                  }
               }
               else if(count >= 4)
               {
                  std::uint32_t head, tail;
                  std::memcpy(&head, bytes, 4);
                  std::memcpy(&tail, bytes + count - 4, 4);
                  if(((head | tail) & 0x80808080u) == 0)
                  {
                     std::memcpy(out, &head, 4);
                     std::memcpy(out + count - 4, &tail, 4);
                     i = count;
                  }
               }
               else
               {
                  while(i < count && static_cast<unsigned char>(bytes[i]) < 0x80)
                  {
                     out[i] = bytes[i];
                     ++i;
                  }
               }
               if(i == count)
               {
                  out += count;
                  return;
               }
               if(PackedText::is_plain_utf8(bytes + i, count - i))
               {
                  std::memcpy(out + i, bytes + i, count - i);
                  out += count;
                  return;
               }
               if(units.size() < count)
                  units.resize(count);
               std::uint32_t const decoded = utf8_to_units(units.data(), bytes, count);
               out = PackedText::append_units(first, out, units.data(), decoded);
            }
            void unit(wchar_t ch)
            { out = PackedText::append_unit(first, out, static_cast<std::uint32_t>(ch) & 0xFFFF); }
         };

         // UTF-8 of UTF-16 units, a surrogate pair as one four-byte sequence
         void append_utf8_paired(StrAsc &out, StrUni const &text)
         {
            std::uint32_t const len = text.length();
            wchar_t const *units = text.contents();
            for(std::uint32_t i = 0; i < len; ++i)
            {
               std::uint32_t const u = static_cast<std::uint32_t>(units[i]) & 0xFFFF;
               if(is_high_surrogate(u) && i + 1 < len && is_low_surrogate(units[i + 1] & 0xFFFF))
               {
                  std::uint32_t const low = static_cast<std::uint32_t>(units[++i]) & 0xFFFF;
                  StrUni::encode_utf8(out, join_surrogates(u, low));
               }
               else
                  StrUni::encode_utf8(out, u);
            }
         }
      }

      namespace
      {
         // The room a stream buffer keeps for what is written to it.
         class PutArea: private std::streambuf
         {
         public:
            static char *begin(std::streambuf &buf)
            { return (buf.*&PutArea::pptr)(); }
            static char *end(std::streambuf &buf)
            { return (buf.*&PutArea::epptr)(); }
            static void take(std::streambuf &buf, std::size_t count)
            {
               while(count > 0)
               {
                  int const step = count > INT_MAX ? INT_MAX : static_cast<int>(count);
                  (buf.*&PutArea::pbump)(step);
                  count -= static_cast<std::size_t>(step);
               }
            }
         };

         // The one buffer a tree is written into: the room the stream's
         // buffer has, while it has enough (as an ostringstream or a buffer
         // made to size does), else one of our own handed to the stream in
         // large pieces rather than a write per tag.
         class OutBuffer
         {
         public:
            static constexpr std::size_t capacity = 64 * 1024;

            explicit OutBuffer(std::ostream &out_):
               out(out_)
            {
               // the checks a write makes before it writes; a stream that
               // flushes after each output gets its writes as they come
               if(out.good() && out.rdbuf() != nullptr && (out.flags() & std::ios::unitbuf) == 0)
               {
                  if(out.tie() != nullptr)
                     out.tie()->flush();
                  direct = out.rdbuf();
               }
            }

            // Room for n bytes at the end; commit what was written there.
            char *room(std::size_t n)
            {
               if(static_cast<std::size_t>(end - next) < n)
                  make_room(n);
               return next;
            }
            void commit(std::size_t n)
            { next += n; }

            void put(char c)
            {
               *room(1) = c;
               ++next;
            }
            void put(char const *text, std::size_t n)
            {
               PackedText::copy(room(n), text, n);
               next += n;
            }
            void put_decimal(std::uint32_t value)
            {
               char *const at = room(10);
               next = std::to_chars(at, at + 10, value).ptr;
            }
            void put_hex4(std::uint32_t value)
            {
               char digits[8];
               int n = 0;
               do
               {
                  digits[n++] = Ascii::lower_hex_digits[value & 0x0F];
                  value >>= 4;
               }
               while(value != 0);
               for(; n < 4; ++n)
                  digits[n] = '0';
               while(n > 0)
                  put(digits[--n]);
            }

            // Gives what is gathered to the stream, so that it can be written
            // to by others; the room is taken again at the next write.
            void flush()
            {
               give();
               first = next = end = nullptr;
            }

         private:
            void give()
            {
               if(writing_direct)
                  PutArea::take(*direct, static_cast<std::size_t>(next - first));
               else
                  write_bytes(out, first, static_cast<std::size_t>(next - first));
            }
            // The stream buffer's room when it has some to speak of, else
            // our own.
            void take_room()
            {
               writing_direct = false;
               if(direct != nullptr && out.good())
               {
                  char *const begin = PutArea::begin(*direct);
                  char *const end_ = PutArea::end(*direct);
                  if(begin != nullptr && end_ - begin >= 4096)
                  {
                     writing_direct = true;
                     first = next = begin;
                     end = end_;
                     return;
                  }
               }
               if(own == nullptr)
               {
                  own.reset(new char[capacity]);
                  own_size = capacity;
               }
               first = next = own.get();
               end = first + own_size;
            }
            void make_room(std::size_t n)
            {
               give();
               take_room();
               if(static_cast<std::size_t>(end - next) >= n)
                  return;
               // more than either buffer holds: a buffer of our own that does
               writing_direct = false;
               own.reset(new char[n]);
               own_size = n;
               first = next = own.get();
               end = first + n;
            }

            std::ostream &out;
            std::streambuf *direct = nullptr;
            bool writing_direct = false;
            std::unique_ptr<char[]> own;
            std::size_t own_size = 0;
            char *first = nullptr;
            char *next = nullptr;
            char *end = nullptr;
         };

         // Whether a byte or unit below 0x80 goes out as it is: printable
         // ASCII other than the five that markup needs referenced.
         struct PlainBytes
         {
            bool plain[256] = {};
            constexpr PlainBytes()
            {
               for(int b = 0x20; b <= 0x7E; ++b)
                  plain[b] = b != '<' && b != '>' && b != '&' && b != '"' && b != '\'';
            }
         };
         constexpr PlainBytes plain_bytes;

         // A value the writer gives as a reference or as "U+" and four digits:
         // a unit, or the code point of a pair.
         void put_referenced(OutBuffer &out, std::uint32_t value)
         {
            if(value == 0x09 || value == 0x0A || value == 0x0D || (value >= 0x7F && value <= 0xD7FF) ||
               (value >= 0xE000 && value <= 0xFFFD) || value >= 0x10000)
            {
               out.put("&#", 2);
               out.put_decimal(value);
               out.put(';');
            }
            else
            {
               out.put("U+", 2);
               out.put_hex4(value);
            }
         }

         // Appends text escaped as ASCII with character references: a scan
         // finds the run that needs none, which goes in one piece. Units are
         // UTF-16 held in wchar_t or 16 bits.
         template <class Unit>
         void append_escaped(OutBuffer &out, Unit const *units, std::uint32_t len)
         {
            std::uint32_t i = 0;
            while(i < len)
            {
               std::uint32_t plain = i;
               while(plain < len)
               {
                  std::uint32_t const u = static_cast<std::uint32_t>(units[plain]) & 0xFFFF;
                  if(u >= 0x80 || !plain_bytes.plain[u])
                     break;
                  ++plain;
               }
               if(plain > i)
               {
                  char *const to = out.room(plain - i);
                  for(std::uint32_t k = i; k < plain; ++k)
                     to[k - i] = static_cast<char>(units[k] & 0x7F);
                  out.commit(plain - i);
                  i = plain;
                  if(i >= len)
                     break;
               }
               std::uint32_t const u = static_cast<std::uint32_t>(units[i]) & 0xFFFF;
               if(u == '<')
                  out.put("&lt;", 4);
               else if(u == '>')
                  out.put("&gt;", 4);
               else if(u == '&')
                  out.put("&amp;", 5);
               else if(u == '"')
                  out.put("&quot;", 6);
               else if(u == '\'')
                  out.put("&apos;", 6);
               else if(is_high_surrogate(u) && i + 1 < len && is_low_surrogate(units[i + 1] & 0xFFFF))
               {
                  // one reference to the code point, so that the pair reads back
                  std::uint32_t const low = static_cast<std::uint32_t>(units[++i]) & 0xFFFF;
                  put_referenced(out, join_surrogates(u, low));
               }
               else
                  put_referenced(out, u);
               ++i;
            }
         }

         void append_escaped(OutBuffer &out, StrUni const &text)
         { append_escaped(out, text.contents(), text.length()); }

         // Appends each unit's UTF-8 by itself, as StrUni::to_utf8 gives it.
         template <class Unit>
         void append_utf8(OutBuffer &out, Unit const *units, std::uint32_t len)
         {
            constexpr std::uint32_t piece = 4096;
            for(std::uint32_t i = 0; i < len; i += piece)
            {
               std::uint32_t const n = std::min(piece, len - i);
               char *const to = out.room(4 * std::size_t(n));
               std::size_t used = 0;
               for(std::uint32_t k = i; k < i + n; ++k)
               {
                  auto const value = static_cast<std::uint32_t>(units[k]);
                  if(value < 0x80)
                     to[used++] = static_cast<char>(value);
                  else
                     used += encode_utf8_into(to + used, value);
               }
               out.commit(used);
            }
         }

         void append_utf8(OutBuffer &out, StrUni const &text)
         { append_utf8(out, text.contents(), text.length()); }
      }

      void write_escaped(std::ostream &out, StrUni const &text)
      {
         OutBuffer buffer(out);
         append_escaped(buffer, text);
         buffer.flush();
      }

      void decode_entities(StrUni &out, char const *bytes, std::uint32_t length)
      {
         uni_sink sink{ out };
         decode_run(sink, bytes, length);
      }

      void decode_entities(StrAsc &out, char const *bytes, std::uint32_t length)
      {
         StrUni text;
         decode_entities(text, bytes, length);
         append_utf8_paired(out, text);
      }

      namespace
      {
         // How many bytes of packed text from text on go out as they are.
         // Whole blocks of sixteen are read: an arena's pieces may be read
         // that far past their end (NodePool::Arena::readable_after).
         inline std::uint32_t plain_run(unsigned char const *text, std::uint32_t len)
         {
            static_assert(NodePool::Arena::readable_after >= 16);
            std::uint32_t i = 0;
#if defined(__SSE2__)
            __m128i const space = _mm_set1_epi8(0x20);
            __m128i const del = _mm_set1_epi8(0x7F);
            while(i < len)
            {
               __m128i const block = _mm_loadu_si128(reinterpret_cast<__m128i const *>(text + i));
               // below a blank or from 0x80 on (negative as signed bytes), DEL
               // and the five
               __m128i odd = _mm_or_si128(_mm_cmplt_epi8(block, space), _mm_cmpeq_epi8(block, del));
               odd = _mm_or_si128(odd, _mm_cmpeq_epi8(block, _mm_set1_epi8('<')));
               odd = _mm_or_si128(odd, _mm_cmpeq_epi8(block, _mm_set1_epi8('>')));
               odd = _mm_or_si128(odd, _mm_cmpeq_epi8(block, _mm_set1_epi8('&')));
               odd = _mm_or_si128(odd, _mm_cmpeq_epi8(block, _mm_set1_epi8('"')));
               odd = _mm_or_si128(odd, _mm_cmpeq_epi8(block, _mm_set1_epi8('\'')));
               unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(odd));
               // what lies past the end stops the run too
               if(len - i < 16)
                  mask |= ~0u << (len - i);
               if(mask != 0)
                  return std::min(len, i + static_cast<std::uint32_t>(std::countr_zero(mask)));
               i += 16;
            }
            return len;
#else
            while(i < len && plain_bytes.plain[text[i]])
               ++i;
            return i;
#endif
         }

         // Appends packed text escaped as append_escaped() escapes its units:
         // the runs that need nothing go in one piece.
         void append_escaped_packed(OutBuffer &out, char const *packed, std::uint32_t len)
         {
            auto const *text = reinterpret_cast<unsigned char const *>(packed);
            std::uint32_t i = 0;
            while(i < len)
            {
               std::uint32_t const plain = i + plain_run(text + i, len - i);
               if(plain > i)
               {
                  out.put(packed + i, plain - i);
                  i = plain;
                  if(i >= len)
                     break;
               }
               unsigned const lead = text[i];
               switch(lead)
               {
               case '<': out.put("&lt;", 4); ++i; continue;
               case '>': out.put("&gt;", 4); ++i; continue;
               case '&': out.put("&amp;", 5); ++i; continue;
               case '"': out.put("&quot;", 6); ++i; continue;
               case '\'': out.put("&apos;", 6); ++i; continue;
               default: break;
               }
               std::uint32_t value;
               if(lead < 0x80)
               {
                  value = lead;
                  i += 1;
               }
               else if(lead < 0xE0)
               {
                  value = (lead & 0x1F) << 6 | (text[i + 1] & 0x3F);
                  i += 2;
               }
               else if(lead < 0xF0)
               {
                  value = (lead & 0x0F) << 12 | (text[i + 1] & 0x3F) << 6 | (text[i + 2] & 0x3F);
                  i += 3;
               }
               else
               {
                  // a pair, as one reference to its code point
                  value = (lead & 0x07) << 18 | (text[i + 1] & 0x3F) << 12 | (text[i + 2] & 0x3F) << 6 |
                     (text[i + 3] & 0x3F);
                  i += 4;
               }
               put_referenced(out, value);
            }
         }

         // Appends packed text as append_utf8() gives its units: each unit by
         // itself, so that a pair becomes two three-byte forms.
         void append_utf8_packed(OutBuffer &out, char const *packed, std::uint32_t len)
         {
            auto const *text = reinterpret_cast<unsigned char const *>(packed);
            std::uint32_t i = 0;
            while(i < len)
            {
               std::uint32_t next = i;
               while(next < len && text[next] < 0xF0)
                  ++next;
               out.put(packed + i, next - i);
               if(next >= len)
                  break;
               std::uint32_t const point = (text[next] & 0x07) << 18 | (text[next + 1] & 0x3F) << 12 |
                  (text[next + 2] & 0x3F) << 6 | (text[next + 3] & 0x3F);
               char *const to = out.room(6);
               std::uint32_t used = encode_utf8_into(to, static_cast<std::uint32_t>(high_surrogate_of(point)));
               used += encode_utf8_into(to + used, static_cast<std::uint32_t>(low_surrogate_of(point)));
               out.commit(used);
               i = next + 4;
            }
         }

         // A packed CDATA section that holds "]]>" or "&", or ends with "]",
         // would not read back as it was written.
         bool cdata_safe_packed(char const *text, std::uint32_t len)
         {
            if(len > 0 && text[len - 1] == ']')
               return false;
            if(len > 0 && std::memchr(text, '&', len) != nullptr)
               return false;
            for(std::uint32_t i = 0; i + 2 < len; ++i)
            {
               if(text[i] == ']' && text[i + 1] == ']' && text[i + 2] == '>')
                  return false;
            }
            return true;
         }
      }

      // Writes a tree into one buffer, given to the stream in large pieces;
      // a child of a class of its own writes to the stream itself.
      class Element::Writer
      {
      public:
         Writer(std::ostream &out_, bool indent_, bool crlf):
            out(out_),
            tag(out_),
            indent(indent_),
            line_end_length(crlf ? 2 : 1)
         {
            // a line end and the indent of a depth, in one piece
            std::memcpy(breaks, crlf ? "\r\n" : "\n", line_end_length);
            std::memset(breaks + line_end_length, ' ', sizeof(breaks) - line_end_length);
         }

         void write(Element const &root, int level, bool declaration);

      private:
         static std::size_t spaces_of(int depth)
         { return depth > 0 ? 2 * static_cast<std::size_t>(depth) : 0; }
         void put_indent(int depth)
         { put_spaces(spaces_of(depth)); }
         void put_line(int depth)
         {
            std::size_t const spaces = spaces_of(depth);
            if(spaces <= sizeof(breaks) - line_end_length)
               tag.put(breaks, line_end_length + spaces);
            else
            {
               tag.put(breaks, line_end_length);
               put_spaces(spaces);
            }
         }
         void put_spaces(std::size_t count)
         {
            std::size_t const most = sizeof(breaks) - line_end_length;
            for(; count > most; count -= most)
               tag.put(breaks + line_end_length, most);
            tag.put(breaks + line_end_length, count);
         }
         // The start tag; false for an empty element, which is then complete.
         bool start(Element const &e, int depth);
         void finish(Element const &e, int depth);

         std::ostream &out;
         OutBuffer tag;
         bool const indent;
         std::size_t const line_end_length;
         char breaks[2 + 2 * 40];
      };

      bool Element::Writer::start(Element const &e, int depth)
      {
         if(indent)
            put_indent(depth);
         tag.put('<');
         append_utf8(tag, e.name);
         if(e.packed != nullptr)
         {
            // straight from the packed form, as the map would hold them
            e.packed->for_each([&](PackedAttributes::Entry const &entry) {
               if(entry.name_length == 0)
                  return;
               tag.put(' ');
               append_utf8_packed(tag, entry.name, entry.name_length);
               tag.put("=\"", 2);
               append_escaped_packed(tag, entry.value, entry.value_length);
               tag.put('"');
            });
         }
         else if(!e.map_empty())
         {
            for(auto const &attr : *e.attributes)
            {
               if(attr.first.length() == 0)
                  continue;
               tag.put(' ');
               append_utf8(tag, attr.first);
               tag.put("=\"", 2);
               append_escaped(tag, attr.second);
               tag.put('"');
            }
         }
         bool const empty = e.children.empty() && e.text_empty();
         if(empty)
            tag.put(" />", 3);
         else
            tag.put('>');
         return !empty;
      }

      void Element::Writer::finish(Element const &e, int depth)
      {
         if(e.children.empty())
         {
            if(e.cdata != nullptr)
            {
               StrUni const &text = *e.cdata;
               if(e.use_cdata && cdata_safe(text))
               {
                  tag.put("<![CDATA[", 9);
                  append_utf8(tag, text);
                  tag.put("]]>", 3);
               }
               else
                  append_escaped(tag, text);
            }
            else if(e.use_cdata && cdata_safe_packed(e.packed_text, e.packed_text_length))
            {
               tag.put("<![CDATA[", 9);
               append_utf8_packed(tag, e.packed_text, e.packed_text_length);
               tag.put("]]>", 3);
            }
            else
               append_escaped_packed(tag, e.packed_text, e.packed_text_length);
         }
         if(indent && e.text_empty())
            put_line(depth);
         tag.put("</", 2);
         append_utf8(tag, e.name);
         tag.put('>');
      }

      void Element::Writer::write(Element const &root, int level, bool declaration)
      {
         if(declaration)
         {
            tag.put(declaration_text, sizeof(declaration_text) - 1);
            tag.put(breaks, line_end_length);
         }
         // Children are written in a loop rather than by recursion, so that a
         // deep tree read from a file cannot exhaust the stack.
         struct frame
         {
            Element const *element;
            const_iterator next;
            int depth;
         };
         if(!start(root, level))
         {
            tag.flush();
            return;
         }
         std::vector<frame> stack{ { &root, root.children.begin(), level } };
         while(!stack.empty())
         {
            frame &top = stack.back();
            if(top.next == top.element->children.end())
            {
               finish(*top.element, top.depth);
               stack.pop_back();
               continue;
            }
            Element &child = **top.next;
            if(child.in_arena)
               NodePool::Arena::look_ahead(&child);
            ++top.next;
            int const depth = top.depth + 1;
            if(indent)
               tag.put(breaks, line_end_length);
            if(typeid(child) != typeid(Element))
            {
               tag.flush();
               child.output(out, indent, depth, line_end_length == 2, false);
            }
            else if(start(child, depth))
               stack.push_back({ &child, child.children.begin(), depth });
         }
         tag.flush();
      }

      void Element::output(std::ostream &out, bool indent, int level, bool crlf, bool declaration)
      {
         Writer(out, indent, crlf).write(*this, level, declaration);
      }

      // Reads one element byte by byte. The states keep the numbers they have
      // always had, so that a trace of them reads the same.
      class Element::Reader
      {
      public:
         explicit Reader(Element &root):
            arena(*root.owned),
            pending(arena)
         { stack.emplace_back(before_root, &root); }
         Reader(Reader const &) = delete;
         Reader &operator=(Reader const &) = delete;
         ~Reader()
         { NodePool::Arena::release(&arena, held_ahead); }

         void read(std::istream &in);

      private:
         enum State
         {
            before_root = 0,         // white space, a byte order mark, '<'
            bom_second = 1,
            bom_third = 2,
            tag_open = 3,            // after '<'
            markup_declaration = 4,  // after "<!"
            comment_dash = 5,        // after "<!-"
            comment = 6,
            comment_end_dash = 7,    // a '-' within the comment
            cdata_c = 8,             // "<![" and then the letters of CDATA ...
            cdata_d = 9,
            cdata_a = 10,
            cdata_t = 11,
            cdata_a2 = 12,
            cdata_bracket = 13,      // ... and its '['
            cdata_text = 14,
            cdata_end_bracket = 15,  // one ']' within the section
            cdata_end_brackets = 16, // "]]"
            skip_to_close = 17,      // a declaration or instruction, to its '>'
            start_name = 18,
            in_start_tag = 19,
            attribute_name = 20,
            before_equals = 21,
            before_value = 22,
            double_quoted = 23,
            single_quoted = 24,
            content = 25,
            empty_end = 26,          // after the '/' of "<x/>"
            end_name = 27,           // after "</"
            after_end_name = 28
         };

         [[noreturn]] void fail(char const *text) const
         { throw ParsingError(text, line, column); }

         // Reads the characters from p on, up to end or the end of the
         // element; p is left after the last one read.
         void read_run(char const *&p, char const *end);
         void step(unsigned char ch);
         void read_prolog(State &state, unsigned char ch, bool white);
         void read_tag_open(State &state, Element &element, unsigned char ch, bool white);
         void read_declaration(State &state, unsigned char ch);
         void read_cdata(State &state, Element &element, unsigned char ch);
         void read_start_tag(State &state, Element &element, unsigned char ch, bool white);
         void read_attribute(State &state, unsigned char ch, bool white);
         void read_content(State &state, Element &element, unsigned char ch);
         void read_end_tag(State &state, Element &element, unsigned char ch, bool white);

         // Closing pops the element; the enclosing one gathers its text afresh.
         void close()
         {
            stack.pop_back();
            buffer.clear();
         }

         // The name of the attribute being read.
         void set_attribute_name(char const *text, std::uint32_t length, char const *readable = nullptr)
         {
            // an ASCII name is its own form
            if(copy_ascii(pending.name_room(length + 8), text, length, readable))
               pending.set_name_length(length);
            else
            {
               decode_name(name_scratch, text, length);
               pending.set_name(name_scratch);
            }
         }

         // The value, decoded, and with it the attribute.
         [[gnu::always_inline]] void add_attribute(
            char const *text, std::uint32_t length, bool references = true, char const *readable = nullptr)
         {
            char *const room = pending.value_room(3 * std::uint64_t(length) + 8);
            if(!references && copy_ascii(room, text, length, readable))
               pending.add_written(length);
            else
               add_decoded(room, text, length, references, readable);
         }
         [[gnu::noinline]] void add_decoded(
            char *room, char const *text, std::uint32_t length, bool references, char const *readable)
         {
            packed_sink sink{ room, room, units, readable };
            if(!references)
            {
               sink.text(text, length);
               pending.add_written(static_cast<std::uint32_t>(sink.out - room));
               return;
            }
            try
            {
               decode_run(sink, text, length);
            }
            catch(std::exception &e)
            {
               throw ParsingError(e.what(), line, column);
            }
            pending.add_written(static_cast<std::uint32_t>(sink.out - room));
         }

         // The element's text becomes the decoded text, packed in the
         // arena; a fault leaves it as it was. Text without references is
         // only decoded.
         void set_text(Element &element, char const *text, std::uint32_t length, bool references = true, char const *readable = nullptr)
         {
            try
            {
               if(length == 0)
               {
                  element.packed_text = nullptr;
                  element.packed_text_length = 0;
                  return;
               }
               char *const room = arena.room(3 * std::size_t(length) + 8);
               std::size_t used = length;
               if(references || !copy_ascii(room, text, length, readable))
               {
                  packed_sink sink{ room, room, units, readable };
                  if(references)
                     decode_run(sink, text, length);
                  else
                     sink.text(text, length);
                  used = static_cast<std::size_t>(sink.out - room);
               }
               if(used > UINT32_MAX)
                  throw BadAllocation();
               arena.commit(used);
               element.packed_text = room;
               element.packed_text_length = static_cast<std::uint32_t>(used);
            }
            catch(std::exception &e)
            {
               throw ParsingError(e.what(), line, column);
            }
         }

         // A CDATA section's bytes, taken as code page 1252, go after the
         // element's text.
         void append_cdata(Element &element, char const *bytes, std::uint32_t length)
         {
            std::size_t const had = element.packed_text_length;
            if(had + 3 * std::size_t(length) > UINT32_MAX)
               throw std::bad_alloc();
            char *const run = arena.extend(const_cast<char *>(element.packed_text), had, 3 * std::size_t(length));
            char *out = run + had;
            for(std::uint32_t i = 0; i < length; ++i)
               out = PackedText::append_unit(run, out, static_cast<std::uint32_t>(cp1252_to_unit(static_cast<unsigned char>(bytes[i]))));
            arena.commit(static_cast<std::size_t>(out - (run + had)));
            element.packed_text = run;
            element.packed_text_length = static_cast<std::uint32_t>(out - run);
         }

         // A new child of element, at the end of its children, in the
         // arena of this reading.
         Element *add_child(Element &element)
         {
            element.packed_text_length = 0;
            {
               if(held_ahead == 0)
               {
                  arena.hold(holds_ahead);
                  held_ahead = holds_ahead;
               }
               value_type made = make_shared_ptr_in<Element>(arena);
               --held_ahead;
               // the node right after the child's block
               ChildNodes::FromArena nodes(arena);
               element.children.push_back(std::move(made));
            }
            Element *const child = element.children.back().get_rep();
            child->in_arena = true;
            child->nodes_in_arena = true;
            child->parent = &element;
            return child;
         }

         // The first Stop from p on, with the lines before it counted and
         // whether a reference came before it; null, counting nothing, when
         // the run ends first.
         template <char Stop>
         char const *scan_to(char const *p, char const *end, bool &references)
         {
            std::uint32_t lines = 0;
            char const *line_start = nullptr;
            char const *const from = p;
            references = false;
            while(true)
            {
               p = ByteScan::find_first<Stop, '&', '\n'>(p, end);
               if(p == end)
                  return nullptr;
               if(*p == Stop)
                  break;
               if(*p == '&')
                  references = true;
               else
               {
                  ++lines;
                  line_start = p + 1;
               }
               ++p;
            }
            // the stop itself moves the column too
            if(lines == 0)
               column += static_cast<std::uint32_t>(p + 1 - from);
            else
            {
               line += lines;
               column = static_cast<std::uint32_t>(p + 1 - line_start);
            }
            return p;
         }

         void count(unsigned char ch)
         {
            if(ch == '\n')
            {
               ++line;
               column = 0;
            }
            else
               ++column;
         }

         // A name from name to stop, where p is after its first character:
         // with its end in the run, that end is taken and true returned;
         // else the name so far goes to the buffer, as the steps take it.
         bool take_name(char const *name, char const *&p, char const *stop, char const *end)
         {
            column += static_cast<std::uint32_t>(stop - p);
            p = stop;
            if(stop == end)
            {
               buffer.append(name, static_cast<std::uint32_t>(stop - name));
               return false;
            }
            count(static_cast<unsigned char>(*p++));
            return true;
         }

         // Reads plain text and tags that lie wholly in [p, end) without the
         // buffer or a step per character; anything else is left to the
         // steps, in the state they would have reached.
         void read_plain(char const *&p, char const *end);
         bool read_plain_after_open(char const *&p, char const *end);
         bool read_plain_start_tag(char const *&p, char const *end);
         bool read_plain_comment(char const *&p, char const *end);
         bool read_plain_cdata(char const *&p, char const *end);

         // The lines and column as the steps leave them after [from, to).
         void count_run(char const *from, char const *to)
         {
            char const *last = nullptr;
            std::uint32_t lines = 0;
            for(char const *q = ByteScan::find_first<'\n'>(from, to); q != to; q = ByteScan::find_first<'\n'>(q + 1, to))
            {
               ++lines;
               last = q;
            }
            if(lines == 0)
               column += static_cast<std::uint32_t>(to - from);
            else
            {
               line += lines;
               column = static_cast<std::uint32_t>(to - last - 1);
            }
         }

         // A fault within a start tag leaves the attributes read before it
         // in the element, as they were when each went in by itself.
         void keep_pending()
         {
            if(!pending.empty() && !stack.empty())
               keep_attributes(*stack.back().second);
         }

         // The attributes of the start tag just read go to its element:
         // packed when they can be, else into the map.
         void keep_attributes(Element &element)
         {
            if(pending.empty())
               return;
            if(element.packed == nullptr && element.map_empty())
            {
               element.packed = pending.pack();
               return;
            }
            attributes_type &map = element.unpacked();
            pending.each([&map](StrUni const &name, StrUni const &value) { map[name] = value; });
            pending.clear();
         }

         void add(char ch)
         { buffer.append_char(ch); }

         std::vector<std::pair<State, Element *>> stack;
         // the arena the root owns, which this reading fills
         NodePool::Arena &arena;
         // holds on it taken for blocks still to be made
         static constexpr std::size_t holds_ahead = 4096;
         std::size_t held_ahead = 0;
         StrAsc buffer;
         PackedAttributes::Builder pending;
         StrUni name_scratch;
         std::vector<std::uint16_t> units;
         std::uint32_t line = 0;
         std::uint32_t column = 0;
         bool root_named = false;
      };

      void Element::Reader::read(std::istream &in)
      {
         // the checks get() makes before it reads
         if(!in.good())
         {
            in.setstate(std::ios::failbit);
            fail("Element never started");
         }
         if(in.tie() != nullptr)
            in.tie()->flush();
         std::streambuf &buf = *in.rdbuf();
         while(!stack.empty())
         {
            // the characters the buffer holds, refilled when it has none
            std::istream::int_type got = std::istream::traits_type::eof();
            char const *run = StreamBufferRun::begin(buf);
            char const *run_end = StreamBufferRun::end(buf);
            if(run == run_end)
            {
               try
               {
                  got = buf.sgetc();
               }
               catch(...)
               {
                  // as get() reports a buffer that throws
                  in.setstate(std::ios::badbit);
                  got = std::istream::traits_type::eof();
               }
               if(std::istream::traits_type::eq_int_type(got, std::istream::traits_type::eof()))
               {
                  in.setstate(std::ios::eofbit | std::ios::failbit);
                  keep_pending();
                  fail(stack.size() == 1 ? "Element never started" : "Element started but not stopped");
               }
               run = StreamBufferRun::begin(buf);
               run_end = StreamBufferRun::end(buf);
            }
            if(run == run_end)
            {
               // a buffer that keeps nothing ready: one character at a time
               buf.sbumpc();
               char const ch = std::istream::traits_type::to_char_type(got);
               char const *p = &ch;
               try
               {
                  read_run(p, &ch + 1);
               }
               catch(...)
               {
                  keep_pending();
                  throw;
               }
               continue;
            }
            // what was read stays read when a fault ends the element, as it
            // did when each character was taken by itself
            char const *p = run;
            try
            {
               read_run(p, run_end);
            }
            catch(...)
            {
               StreamBufferRun::take(buf, static_cast<std::size_t>(p - run));
               keep_pending();
               throw;
            }
            StreamBufferRun::take(buf, static_cast<std::size_t>(p - run));
         }
      }

      void Element::Reader::read_run(char const *&p, char const *end)
      {
         while(p < end && !stack.empty())
         {
            // (a CDATA section before the root also leaves the state at
            // content, with the root still to be named)
            if(stack.back().first == content && buffer.empty() && root_named)
            {
               char const *const before = p;
               read_plain(p, end);
               if(p != before)
                  continue;
            }
            State const state = stack.back().first;
            // what a comment or declaration holds up to the character that
            // may end it is passed over
            if(state == comment || state == skip_to_close)
            {
               char const *const stop = state == comment ? ByteScan::find_first<'-', '\n'>(p, end)
                                                         : ByteScan::find_first<'>', '\n'>(p, end);
               if(stop > p)
               {
                  column += static_cast<std::uint32_t>(stop - p);
                  p = stop;
                  continue;
               }
            }
            // text and names go into the buffer in one piece, up to the
            // character that ends them or a line feed; that character and
            // all the rest of the markup take a step each
            char const *stop = p;
            switch(state)
            {
            case cdata_text:
               stop = ByteScan::find_first<']', '\n'>(p, end);
               break;
            case content:
               stop = ByteScan::find_first<'<', '\n'>(p, end);
               break;
            case double_quoted:
               stop = ByteScan::find_first<'"', '\n'>(p, end);
               break;
            case single_quoted:
               stop = ByteScan::find_first<'\'', '\n'>(p, end);
               break;
            case start_name:
               stop = name_end<start_name_end>(stop, end);
               break;
            case attribute_name:
               stop = name_end<attribute_name_end>(stop, end);
               break;
            case end_name:
               stop = name_end<end_name_end>(stop, end);
               break;
            default:
               break;
            }
            if(stop > p)
            {
               auto const count = static_cast<std::uint32_t>(stop - p);
               buffer.append(p, count);
               column += count;
               p = stop;
               continue;
            }
            unsigned char const ch = static_cast<unsigned char>(*p++);
            if(ch == '\n')
            {
               ++line;
               column = 0;
            }
            else
               ++column;
            step(ch);
         }
      }

      void Element::Reader::read_plain(char const *&p, char const *end)
      {
         while(!stack.empty() && stack.back().first == content)
         {
            Element &element = *stack.back().second;
            bool references;
            char const *const open = scan_to<'<'>(p, end, references);
            if(open == nullptr)
               return;
            char const *const text = p;
            p = open + 1;
            set_text(element, text, static_cast<std::uint32_t>(open - text), references, end);
            stack.back().first = tag_open;
            if(!read_plain_after_open(p, end))
               return;
         }
      }

      // After a '<' in an element's content: its end tag, a child's start
      // tag, or the comments and CDATA sections before one of those; true
      // when that was read whole and the element on top is in content.
      bool Element::Reader::read_plain_after_open(char const *&p, char const *end)
      {
         while(true)
         {
            Element &element = *stack.back().second;
            if(p == end)
               return false;
            char const first = *p;
            if(first == '/')
            {
               if(!buffer.empty())
                  buffer.clear();
               ++column;
               ++p;
               stack.back().first = end_name;
               char const *const stop = name_end<end_name_end>(p, end);
               if(stop == end)
                  return false;
               char const *const name = p;
               auto const length = static_cast<std::uint32_t>(stop - name);
               unsigned char const ch = static_cast<unsigned char>(*stop);
               column += length;
               count(ch);
               p = stop + 1;
               if(!names_match(name, length, element.name))
                  fail("End tag mismatch");
               if(ch != '>')
               {
                  stack.back().first = after_end_name;
                  return false;
               }
               close();
               return true;
            }
            if(first == '!')
            {
               // each leaves the element after the next '<'
               if(read_plain_comment(p, end) || read_plain_cdata(p, end))
                  continue;
               return false;
            }
            if(first == '?' || first == '>' || Ascii::is_space(first))
               return false;
            // a child: as the step at its first character makes it
            if(!buffer.empty())
               buffer.clear();
            Element *const child = add_child(element);
            stack.back().first = content;
            stack.emplace_back(start_name, child);
            return read_plain_start_tag(p, end);
         }
      }

      // A comment from the '!' of "<!--" (the steps end it at the first
      // "--" and the '>' after that), the white space after it and the next
      // '<', all in the run; else nothing is read.
      bool Element::Reader::read_plain_comment(char const *&p, char const *end)
      {
         if(end - p < 3 || p[1] != '-' || p[2] != '-')
            return false;
         char const *dashes = p + 3;
         while(true)
         {
            dashes = ByteScan::find_first<'-'>(dashes, end);
            if(end - dashes < 2)
               return false;
            if(dashes[1] == '-')
               break;
            ++dashes;
         }
         char const *const close_at = ByteScan::find_first<'>'>(dashes + 2, end);
         if(close_at == end)
            return false;
         // outside the element's markup now, where only white space may come
         char const *open = close_at + 1;
         while(open < end && Ascii::is_space(*open))
            ++open;
         if(open == end || *open != '<')
            return false;
         count_run(p, open + 1);
         p = open + 1;
         return true;
      }

      // A CDATA section from the '!' of "<![CDATA[", the text after it and
      // the next '<', all in the run; else nothing is read. As the steps
      // take it, the section goes after the element's text, and then the
      // section and the text after it, taken as text, become the element's
      // text.
      bool Element::Reader::read_plain_cdata(char const *&p, char const *end)
      {
         static char const opening[] = "![CDATA[";
         constexpr std::size_t opening_length = sizeof(opening) - 1;
         if(static_cast<std::size_t>(end - p) < opening_length || std::memcmp(p, opening, opening_length) != 0)
            return false;
         char const *const content_begin = p + opening_length;
         // "]]>" ends it where its first ']' comes in text; "]]]" is text
         char const *content_end = content_begin;
         while(true)
         {
            content_end = ByteScan::find_first<']'>(content_end, end);
            if(end - content_end < 3)
               return false;
            if(content_end[1] != ']')
            {
               ++content_end;
               continue;
            }
            if(content_end[2] == '>')
               break;
            content_end += 3;
         }
         char const *const after = content_end + 3;
         char const *const open = ByteScan::find_first<'<'>(after, end);
         if(open == end)
            return false;
         Element &element = *stack.back().second;
         auto const content_length = static_cast<std::uint32_t>(content_end - content_begin);
         count_run(p, after);
         append_cdata(element, content_begin, content_length);
         element.use_cdata = true;
         buffer.clear();
         buffer.append(content_begin, content_length);
         buffer.append(after, static_cast<std::uint32_t>(open - after));
         count_run(after, open + 1);
         p = open + 1;
         set_text(element, buffer.c_str(), buffer.length());
         return true;
      }

      // From the child's name on, as far as the run and the common forms go;
      // true when the tag was read whole and its element is in content or
      // closed.
      bool Element::Reader::read_plain_start_tag(char const *&p, char const *end)
      {
         Element &element = *stack.back().second;
         State &state = stack.back().first;
         // the first character belongs to the name whatever it is
         char const *const name = p++;
         ++column;
         char const *stop = p;
         stop = name_end<start_name_end>(stop, end);
         if(!take_name(name, p, stop, end))
            return false;
         unsigned char ch = static_cast<unsigned char>(*stop);
         decode_name(element.name, name, static_cast<std::uint32_t>(stop - name));
         state = ch == '>' ? content : ch == '/' ? empty_end : in_start_tag;
         if(ch == '>')
            return true;
         while(state == in_start_tag)
         {
            while(p < end && Ascii::is_space(*p))
               count(static_cast<unsigned char>(*p++));
            if(p == end)
               return false;
            ch = static_cast<unsigned char>(*p);
            if(ch == '>')
            {
               ++column;
               ++p;
               keep_attributes(element);
               state = content;
               return true;
            }
            if(ch == '/')
            {
               ++column;
               ++p;
               keep_attributes(element);
               state = empty_end;
               break;
            }
            state = attribute_name;
            char const *const attribute = p++;
            ++column;
            stop = p;
            stop = name_end<attribute_name_end>(stop, end);
            if(!take_name(attribute, p, stop, end))
               return false;
            ch = static_cast<unsigned char>(*stop);
            set_attribute_name(attribute, static_cast<std::uint32_t>(stop - attribute), end);
            if(ch != '=')
            {
               state = before_equals;
               return false;
            }
            state = before_value;
            if(p == end || (*p != '"' && *p != '\''))
               return false;
            char const quote = *p++;
            ++column;
            state = quote == '"' ? double_quoted : single_quoted;
            bool references;
            char const *const close_quote =
               quote == '"' ? scan_to<'"'>(p, end, references) : scan_to<'\''>(p, end, references);
            if(close_quote == nullptr)
               return false;
            char const *const value = p;
            p = close_quote + 1;
            add_attribute(value, static_cast<std::uint32_t>(close_quote - value), references, end);
            state = in_start_tag;
         }
         // after the '/' of an empty element
         if(p == end || *p != '>')
            return false;
         ++column;
         ++p;
         close();
         return true;
      }

      void Element::Reader::step(unsigned char ch)
      {
         State &state = stack.back().first;
         Element &element = *stack.back().second;
         bool const white = Ascii::is_space(ch);
         switch(state)
         {
         case before_root:
         case bom_second:
         case bom_third:
            read_prolog(state, ch, white);
            break;
         case tag_open:
            read_tag_open(state, element, ch, white);
            break;
         case markup_declaration:
         case comment_dash:
         case comment:
         case comment_end_dash:
         case cdata_c:
         case cdata_d:
         case cdata_a:
         case cdata_t:
         case cdata_a2:
         case cdata_bracket:
         case skip_to_close:
            read_declaration(state, ch);
            break;
         case cdata_text:
         case cdata_end_bracket:
         case cdata_end_brackets:
            read_cdata(state, element, ch);
            break;
         case start_name:
         case in_start_tag:
            read_start_tag(state, element, ch, white);
            break;
         case attribute_name:
         case before_equals:
         case before_value:
         case double_quoted:
         case single_quoted:
            read_attribute(state, ch, white);
            break;
         case content:
            read_content(state, element, ch);
            break;
         case empty_end:
         case end_name:
         case after_end_name:
            read_end_tag(state, element, ch, white);
            break;
         }
      }

      void Element::Reader::read_prolog(State &state, unsigned char ch, bool white)
      {
         if(state == before_root)
         {
            if(ch == '<')
               state = tag_open;
            else if(ch == 0xEF && line == 0 && column == 1)
               state = bom_second;
            else if(!white)
               fail("Invalid character");
            return;
         }
         if(ch != (state == bom_second ? 0xBB : 0xBF))
            fail("Invalid character in byte order mark");
         state = state == bom_second ? bom_third : before_root;
      }

      void Element::Reader::read_tag_open(State &state, Element &element, unsigned char ch, bool white)
      {
         if(ch == '?')
            state = skip_to_close;
         else if(ch == '!')
            state = markup_declaration;
         else if(ch == '/')
         {
            buffer.clear();
            state = end_name;
         }
         else if(white)
            return;
         else if(ch == '>')
            fail("Invalid character");
         else if(!root_named)
         {
            root_named = true;
            buffer.clear();
            add(static_cast<char>(ch));
            state = start_name;
         }
         else
         {
            Element *const child = add_child(element);
            // before the push, which moves the state this refers to
            state = content;
            stack.emplace_back(start_name, child);
            buffer.clear();
            add(static_cast<char>(ch));
         }
      }

      void Element::Reader::read_declaration(State &state, unsigned char ch)
      {
         static char const cdata_word[] = "CDATA";
         switch(state)
         {
         case markup_declaration:
            state = ch == '[' ? cdata_c : ch == '-' ? comment_dash : skip_to_close;
            break;
         case comment_dash:
            state = ch == '-' ? comment : skip_to_close;
            break;
         case comment:
            if(ch == '-')
               state = comment_end_dash;
            break;
         case comment_end_dash:
            state = ch == '-' ? skip_to_close : comment;
            break;
         case cdata_bracket:
            if(ch == '[')
               buffer.clear();
            state = ch == '[' ? cdata_text : skip_to_close;
            break;
         case skip_to_close:
            if(ch == '>')
               state = before_root;
            break;
         default:
            // cdata_c to cdata_a2: one letter of the word each
            state = ch == cdata_word[state - cdata_c] ? State(state + 1) : skip_to_close;
            break;
         }
      }

      void Element::Reader::read_cdata(State &state, Element &element, unsigned char ch)
      {
         if(ch == ']' && state != cdata_end_brackets)
         {
            state = state == cdata_text ? cdata_end_bracket : cdata_end_brackets;
            return;
         }
         if(ch == '>' && state == cdata_end_brackets)
         {
            append_cdata(element, buffer.c_str(), buffer.length());
            element.use_cdata = true;
            state = content;
            return;
         }
         // brackets that turned out to be text
         if(state == cdata_end_bracket)
            add(']');
         else if(state == cdata_end_brackets)
         {
            add(']');
            add(']');
         }
         add(static_cast<char>(ch));
         state = cdata_text;
      }

      void Element::Reader::read_start_tag(State &state, Element &element, unsigned char ch, bool white)
      {
         if(state == start_name)
         {
            if(ch != '>' && ch != '/' && !white)
            {
               add(static_cast<char>(ch));
               return;
            }
            decode_name(element.name, buffer.c_str(), buffer.length());
            if(ch == '>')
               buffer.clear();
            state = ch == '>' ? content : ch == '/' ? empty_end : in_start_tag;
            return;
         }
         if(ch == '/')
         {
            keep_attributes(element);
            state = empty_end;
         }
         else if(ch == '>' || !white)
         {
            if(ch == '>')
               keep_attributes(element);
            buffer.clear();
            if(ch != '>')
               add(static_cast<char>(ch));
            state = ch == '>' ? content : attribute_name;
         }
      }

      void Element::Reader::read_attribute(State &state, unsigned char ch, bool white)
      {
         switch(state)
         {
         case attribute_name:
            if(!white && ch != '=')
            {
               add(static_cast<char>(ch));
               break;
            }
            set_attribute_name(buffer.c_str(), buffer.length());
            buffer.clear();
            state = white ? before_equals : before_value;
            break;
         case before_equals:
            if(ch == '=')
               state = before_value;
            else if(!white)
               fail("No equal sign for an attribute");
            break;
         case before_value:
            if(ch == '"' || ch == '\'')
               state = ch == '"' ? double_quoted : single_quoted;
            else if(!white)
               fail("Attribute value improperly quoted");
            break;
         default:
            if(ch != (state == double_quoted ? '"' : '\''))
               add(static_cast<char>(ch));
            else
            {
               add_attribute(buffer.c_str(), buffer.length());
               state = in_start_tag;
            }
            break;
         }
      }

      void Element::Reader::read_content(State &state, Element &element, unsigned char ch)
      {
         if(ch != '<')
         {
            add(static_cast<char>(ch));
            return;
         }
         set_text(element, buffer.c_str(), buffer.length());
         state = tag_open;
      }

      void Element::Reader::read_end_tag(State &state, Element &element, unsigned char ch, bool white)
      {
         if(state != end_name)
         {
            // empty_end and after_end_name wait for the '>'
            if(ch == '>')
               close();
            else if(!white)
               fail("Invalid content in end tag");
            return;
         }
         if(ch != '>' && !white)
         {
            add(static_cast<char>(ch));
            return;
         }
         // an end tag before any start tag would close the root unnamed, and
         // no writer could give that back
         if(!root_named || !names_match(buffer.c_str(), buffer.length(), element.name))
            fail("End tag mismatch");
         if(ch == '>')
            close();
         else
            state = after_end_name;
      }

      void Element::input(std::istream &in)
      {
         name.clear();
         release_children();
         // the map and the wide text stay where they are, for whoever holds
         // them by reference
         if(attributes != nullptr)
            attributes->clear();
         if(cdata != nullptr)
            cdata->clear();
         packed = nullptr;
         packed_text = nullptr;
         packed_text_length = 0;
         NodePool::Arena::release(owned, 1);
         owned = nullptr;
         owned = NodePool::Arena::make();
         // text read into an element whose wide text is made goes there
         auto text_to_wide = [this] {
            if(cdata != nullptr && packed_text_length != 0)
            {
               cdata->clear();
               PackedText::append_to(*cdata, packed_text, packed_text_length);
               packed_text_length = 0;
            }
         };
         nodes_in_arena = true;
         try
         {
            Reader(*this).read(in);
         }
         catch(...)
         {
            text_to_wide();
            throw;
         }
         text_to_wide();
      }
   }
}
