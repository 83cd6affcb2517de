/*
 * Builds XML, JSON, CSV, UTF-8 text and raw bytes out of one stream of pseudo-random numbers per
 * call. Each make_ function seeds its own InputRandom and hands it by reference to the helpers, so
 * that every draw moves the shared sequence on. Adding, dropping or reordering a single draw, or a
 * word in the tables, therefore changes the bytes that follow and breaks the match with recorded
 * digests. The text makers compare the length with the target between whole devices, stations,
 * records or sentences, so the result overshoots the target rather than ending in the middle of
 * one.
 */
#ifndef TESTSUPPORT_READERINPUTS_H
#define TESTSUPPORT_READERINPUTS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Generated inputs for the readers, the same bytes for the same size and seed
// on every machine: the speed benchmark times them and the tests compare the
// readers' results on them with digests recorded earlier.
namespace testsupport
{
   // splitmix64: small, fast and the same everywhere.
   class InputRandom
   {
   public:
      // Any seed will do, zero included, since next() adds its constant before it mixes.
      explicit InputRandom(std::uint64_t seed):
         state(seed)
      { }

      // The state is a plain counter stepped by an odd constant, so it takes all 2^64 values
      // before it repeats. The mixing works on the copy z and is not fed back. The arithmetic is
      // unsigned, so overflow wraps the same way everywhere.
      std::uint64_t next()
      {
         std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
         z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
         z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
         return z ^ (z >> 31);
      }

      // 0 to n - 1.
      std::uint32_t below(std::uint32_t n)
      { return static_cast<std::uint32_t>((next() >> 32) % n); }

      // True for chance values out of 100: with 30, the draws 0 to 29 pass and 30 to 99 do not. 0
      // is never true and 100 always is, yet both still use up one draw, which keeps the sequence
      // in step.
      bool percent(std::uint32_t chance)
      { return below(100) < chance; }

   private:
      // All there is to the generator: a copy of the object would repeat the same numbers, which
      // is why the helpers take it by reference.
      std::uint64_t state;
   };

   namespace ReaderInputsHelpers
   {
      // Words are picked by index, so their order and number are part of the generated bytes. None
      // holds a quote, comma, backslash, ampersand or angle bracket, so they go into all the
      // formats unescaped; a new word must keep to that. In other_words some literals are split
      // because a hex escape would otherwise swallow a following letter or digit, as in "\x9f"
      // "e".
      inline char const *const ascii_words[] = {
         "station", "mast", "north", "logger", "battery", "wind", "speed", "panel",
         "gauge", "sensor", "level", "delta", "route", "port", "valley", "ridge",
         "a", "of", "the", "on", "tower", "Fjell", "Baud", "Rate", "SDI-12", "C1",
      };

      // Two-, three- and four-byte forms: Latin, Greek, Cyrillic, CJK, signs
      // and a character beyond the basic plane.
      inline char const *const other_words[] = {
         "N\xc3\xb8rdre", "Gr\xc3\xbc\xc3\x9f" "e", "caf\xc3\xa9", "\xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1",
         "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0", "\xe6\x9d\xb1\xe4\xba\xac",
         "\xe6\xb8\xa9\xe5\xba\xa6", "\xe2\x82\xac" "12", "\xc2\xb0" "C", "\xf0\x9f\x98\x80",
      };

      // Takes the array by reference so that its length is deduced: 26 for ascii_words, 10 for
      // other_words. A plain pointer does not compile here.
      template <std::size_t N>
      constexpr std::uint32_t count_of(char const *const (&)[N])
      { return static_cast<std::uint32_t>(N); }

      // A word, non-ASCII one time in other_percent.
      inline char const *word(InputRandom &random, std::uint32_t other_percent)
      {
         // Two draws are made on either path, one for the table and one for the index, even when
         // other_percent is 0.
         if(random.percent(other_percent))
            return other_words[random.below(count_of(other_words))];
         return ascii_words[random.below(count_of(ascii_words))];
      }

      // Puts single spaces between the words and none at the ends; a count of 0 appends nothing
      // and draws nothing.
      inline void append_words(std::string &out, InputRandom &random, std::uint32_t count, std::uint32_t other_percent)
      {
         for(std::uint32_t i = 0; i < count; ++i)
         {
            if(i > 0)
               out += ' ';
            out += word(random, other_percent);
         }
      }

      inline void append_unsigned(std::string &out, std::uint64_t value)
      { out += std::to_string(value); }

      // A decimal number: an integer, a fraction or (with exponents set) an
      // exponent form, sometimes negative.
      inline void append_number(std::string &out, InputRandom &random, bool exponents)
      {
         if(random.percent(30))
            out += '-';
         // Kind 0 is an integer up to 99999, 1 and 2 are fractions, 3 is a fraction with an
         // exponent. Without exponents the draw is below 3, so kind 3 cannot come up.
         std::uint32_t const kind = random.below(exponents ? 4 : 3);
         // Printed without leading zeros, which JSON does not allow in a number.
         append_unsigned(out, random.below(kind == 0 ? 100000 : 1000));
         if(kind >= 1)
         {
            out += '.';
            char digits[16];
            // drawn in the order the recorded digests were made with (the
            // order of arguments is the compiler's)
            std::uint32_t const fraction = random.below(1000000);
            int const width = 1 + static_cast<int>(random.below(6));
            // The width is a minimum, not a cut: fraction 42 with width 4 gives "0042", while
            // 123456 with width 2 stays "123456". At most six digits come out, so the buffer is
            // large enough.
            std::snprintf(digits, sizeof(digits), "%0*u", width, fraction);
            out += digits;
         }
         if(kind == 3)
         {
            // The exponent runs from 0 to 39 with an optional sign, as in "12.0042e+7" or
            // "3.5E12"; the largest values stay below 1e42, within the range of a double.
            out += random.percent(50) ? 'e' : 'E';
            if(random.percent(50))
               out += random.percent(50) ? '-' : '+';
            append_unsigned(out, random.below(40));
         }
      }

      // Starts a new line before what is appended next, so it is called ahead of each tag; a depth
      // of 2 gives four spaces.
      inline void indent(std::string &out, std::uint32_t depth)
      {
         out += '\n';
         out.append(2 * depth, ' ');
      }

      // Element text: words, entities, character references.
      inline void append_xml_text(std::string &out, InputRandom &random)
      {
         std::uint32_t const pieces = 1 + random.below(6);
         for(std::uint32_t i = 0; i < pieces; ++i)
         {
            if(i > 0)
               out += ' ';
            // Of twelve equal cases four are references, one is a number and the other seven are
            // words. The reference &#x1F600; stands for a character beyond the basic plane, so a
            // reader has to turn it into four UTF-8 bytes.
            switch(random.below(12))
            {
            case 0: out += "&amp;"; break;
            case 1: out += "&lt;"; break;
            case 2: out += "&#233;"; break;
            case 3: out += "&#x1F600;"; break;
            case 4: append_number(out, random, true); break;
            default: out += word(random, 25); break;
            }
         }
      }
   }

   // A settings library of nested elements with attributes and text, as the
   // device descriptions are; at least target_bytes long.
   inline std::string make_xml(std::size_t target_bytes, std::uint64_t seed = 1)
   {
      using namespace ReaderInputsHelpers;
      static char const *const types[] = { "uint4", "int2", "float", "string", "bool", "enum" };
      InputRandom random(seed);
      std::string out;
      // The extra room is for the last device, which may run past the target; a longer one merely
      // makes the string grow.
      out.reserve(target_bytes + 4096);
      out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
      out += "<!-- generated settings library -->\n";
      // Declares the dd prefix that the dd:block elements below use; a namespace-aware reader
      // would reject them without it.
      out += "<library version=\"3\" xmlns:dd=\"urn:example:dd\">";
      // Counts devices and settings together, so no id occurs twice in the document.
      std::uint32_t id = 0;
      // A target already met by the header gives a library with no devices, which is still closed
      // properly after the loop.
      while(out.size() < target_bytes)
      {
         indent(out, 1);
         out += "<device model=\"CR";
         append_unsigned(out, 100 + random.below(9000));
         out += "\" id=\"";
         append_unsigned(out, ++id);
         out += "\" vendor=\"";
         append_words(out, random, 1 + random.below(3), 20);
         out += random.percent(30) ? " &amp; Co\">" : "\">";
         std::uint32_t const groups = 1 + random.below(4);
         for(std::uint32_t g = 0; g < groups; ++g)
         {
            indent(out, 2);
            out += "<group name=\"";
            append_words(out, random, 1 + random.below(2), 10);
            out += "\">";
            if(random.percent(20))
            {
               indent(out, 3);
               out += "<!-- ";
               append_words(out, random, 4, 0);
               out += " -->";
            }
            std::uint32_t const settings = 2 + random.below(10);
            for(std::uint32_t s = 0; s < settings; ++s)
            {
               // Also serves as the mark that this setting is wrapped in a dd:block: depth 4 opens
               // the block here and is tested again after the setting to close it.
               std::uint32_t const depth = random.percent(15) ? 4 : 3;
               if(depth == 4)
               {
                  indent(out, 3);
                  out += "<dd:block index=\"";
                  append_unsigned(out, s);
                  out += "\">";
               }
               indent(out, depth);
               // The bound must equal the number of entries in types.
               char const *type = types[random.below(6)];
               out += "<setting name=\"";
               append_words(out, random, 1 + random.below(3), 15);
               out += "\" id=\"";
               append_unsigned(out, ++id);
               out += "\" type=\"";
               out += type;
               out += '"';
               if(random.percent(50))
               {
                  out += " min=\"";
                  append_number(out, random, false);
                  out += "\" max=\"";
                  append_number(out, random, false);
                  out += '"';
               }
               // Covers an attribute in single quotes and one whose value is made of escaped
               // quotes and angle brackets.
               if(random.percent(10))
                  out += " units='m/s' hint=\"&quot;fast&quot; &lt;&gt;\"";
               // One setting in eight has no content, one holds a CDATA section and the other six
               // hold element text.
               switch(random.below(8))
               {
               case 0:
                  out += "/>";
                  break;
               case 1:
                  // Inside CDATA the <text> is plain characters, not a tag. The words hold no
                  // closing bracket, so the section ends where it is meant to.
                  out += "><![CDATA[raw <text> ";
                  append_words(out, random, 3, 0);
                  out += "]]></setting>";
                  break;
               default:
                  out += '>';
                  append_xml_text(out, random);
                  out += "</setting>";
                  break;
               }
               if(depth == 4)
               {
                  indent(out, 3);
                  out += "</dd:block>";
               }
            }
            indent(out, 2);
            out += "</group>";
         }
         if(random.percent(40))
         {
            indent(out, 2);
            out += "<flag enabled=\"";
            out += random.percent(50) ? "true" : "false";
            out += "\" />";
         }
         indent(out, 1);
         out += "</device>";
      }
      out += "\n</library>\n";
      return out;
   }

   // A document of nested objects and arrays of numbers, strings with escapes,
   // booleans and nulls; at least target_bytes long.
   inline std::string make_json(std::size_t target_bytes, std::uint64_t seed = 1)
   {
      using namespace ReaderInputsHelpers;
      InputRandom random(seed);
      std::string out;
      out.reserve(target_bytes + 4096);
      auto string_value = [&]() {
         out += '"';
         std::uint32_t const pieces = 1 + random.below(4);
         for(std::uint32_t i = 0; i < pieces; ++i)
         {
            if(i > 0)
               out += ' ';
            switch(random.below(14))
            {
            case 0: out += "\\\""; break;
            case 1: out += "\\\\"; break;
            case 2: out += "\\n"; break;
            case 3: out += "\\u00e9"; break;
            case 4: out += "\\/"; break;
            default: out += word(random, 20); break;
            }
         }
         out += '"';
      };
      // Drawn once and kept for the separators between stations, whereas those between readings
      // are drawn each time.
      char const *sep = random.percent(50) ? ", " : ",";
      out += "{\"format\": \"station list\", \"version\": 3, \"stations\": [";
      std::uint32_t id = 0;
      while(out.size() < target_bytes)
      {
         // The id is raised further down, so here it is still 0 for the first station, which must
         // have no separator before it.
         if(id > 0)
            out += sep;
         out += "{\"name\":";
         string_value();
         out += ",\"id\":";
         append_unsigned(out, ++id);
         out += ",\"lat\":";
         append_number(out, random, false);
         out += ",\"lon\": ";
         append_number(out, random, false);
         out += ",\"active\":";
         out += random.percent(50) ? "true" : "false";
         out += ",\"elevation\":";
         append_number(out, random, true);
         out += ",\"note\":";
         if(random.percent(50))
            out += "null";
         else
            string_value();
         out += ",\"tags\":[";
         // May be 0, which gives an empty array; the same goes for the history rows, while there
         // is at least one reading.
         std::uint32_t const tags = random.below(4);
         for(std::uint32_t i = 0; i < tags; ++i)
         {
            if(i > 0)
               out += ',';
            string_value();
         }
         out += "],\"readings\":[";
         std::uint32_t const readings = 1 + random.below(12);
         for(std::uint32_t i = 0; i < readings; ++i)
         {
            if(i > 0)
               out += random.percent(20) ? ", " : ",";
            append_number(out, random, true);
         }
         out += "],\"history\":[";
         std::uint32_t const rows = random.below(3);
         for(std::uint32_t i = 0; i < rows; ++i)
         {
            out += i > 0 ? ",[" : "[";
            append_number(out, random, false);
            out += ',';
            append_number(out, random, false);
            out += ']';
         }
         out += "],\"meta\":{\"fw\":\"3.";
         append_unsigned(out, random.below(20));
         out += "\",\"serial\":\"A-";
         append_unsigned(out, random.below(100000));
         out += "\",\"offset\":";
         append_number(out, random, true);
         // Both endings close meta and the station; the longer one has a third brace, for limits.
         out += random.percent(20) ? ",\"limits\":{\"low\":-40,\"high\":85}}}" : "}}";
         // White space after a station, before the next separator or the closing bracket, which a
         // reader must skip.
         if(random.percent(10))
            out += "\n ";
      }
      out += "]}";
      return out;
   }

   // Records of quoted and unquoted fields, each ended by a line feed; at
   // least target_bytes long. Fields hold no backslash or double quote, so any
   // CSV reader splits them the same way.
   inline std::string make_csv(std::size_t target_bytes, std::uint64_t seed = 1)
   {
      using namespace ReaderInputsHelpers;
      InputRandom random(seed);
      std::string out;
      out.reserve(target_bytes + 4096);
      std::uint64_t record = 0;
      while(out.size() < target_bytes)
      {
         char stamp[40];
         // drawn last field first, the order the recorded digests were made
         // with (the order of arguments is the compiler's)
         std::uint32_t const second = random.below(60);
         std::uint32_t const minute = random.below(60);
         std::uint32_t const hour = random.below(24);
         // Stops at 28 so that the date exists in every month.
         std::uint32_t const day = 1 + random.below(28);
         std::uint32_t const month = 1 + random.below(12);
         std::uint32_t const year = 10 + random.below(20);
         // The quotes are part of the text, making the stamp a quoted field such as "2014-02-07
         // 09:05:00": 21 characters, well within the buffer.
         std::snprintf(stamp, sizeof(stamp), "\"20%02u-%02u-%02u %02u:%02u:%02u\"",
            year, month, day, hour, minute, second);
         out += stamp;
         out += ',';
         append_unsigned(out, ++record);
         // Gives 6 to 13 further fields, so records have 8 to 15 in all and differ in length.
         std::uint32_t const fields = 6 + random.below(8);
         for(std::uint32_t i = 0; i < fields; ++i)
         {
            out += ',';
            switch(random.below(6))
            {
            // A quoted field with a comma inside, which a reader must not split.
            case 0:
               out += '"';
               append_words(out, random, 1 + random.below(3), 15);
               out += ", ";
               append_words(out, random, 1, 15);
               out += '"';
               break;
            case 1:
               out += word(random, 10);
               break;
            // An empty field, written either as two quotes or as nothing between the commas.
            case 2:
               if(random.percent(50))
                  out += "\"\"";
               break;
            default:
               append_number(out, random, true);
               break;
            }
         }
         out += '\n';
      }
      return out;
   }

   // Lines of words, about a quarter of them beyond ASCII; at least
   // target_bytes long and valid UTF-8.
   inline std::string make_utf8(std::size_t target_bytes, std::uint64_t seed = 1)
   {
      using namespace ReaderInputsHelpers;
      InputRandom random(seed);
      std::string out;
      out.reserve(target_bytes + 256);
      while(out.size() < target_bytes)
      {
         append_words(out, random, 4 + random.below(12), 25);
         // Whole words and a sentence end are added at a time, so no multi-byte character is cut
         // off at the end of the text.
         out += random.percent(80) ? ". " : ".\n";
      }
      return out;
   }

   // Bytes of every value.
   inline std::string make_bytes(std::size_t count, std::uint64_t seed = 1)
   {
      InputRandom random(seed);
      std::string out(count, '\0');
      for(std::size_t i = 0; i < count; i += 8)
      {
         // One draw fills eight bytes, lowest first. Shifting, rather than copying memory, keeps
         // the result independent of the machine's byte order. For a count of 10 there are two
         // draws, and the second gives just its two lowest bytes.
         std::uint64_t const bits = random.next();
         for(std::size_t k = 0; k < 8 && i + k < count; ++k)
            out[i + k] = static_cast<char>(bits >> (8 * k));
      }
      return out;
   }
}

#endif
