// Writing and reading of Qel::Xml::Element as XML text.
#include "core/xml/Element.h"

#include "core/xml/ParsingError.h"

#include "core/Ascii.h"
#include "core/Utf16.h"

#include <istream>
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

         void write_text(std::ostream &out, char const *text)
         {
            write_bytes(out, text, std::char_traits<char>::length(text));
         }

         void write_utf8(std::ostream &out, StrUni const &text)
         {
            StrAsc bytes;
            text.to_utf8(bytes);
            write_bytes(out, bytes.c_str(), bytes.length());
         }

         // The lenient decoder turns overlong forms such as C0 A0 into ASCII
         // characters (a blank, "/", ">", "=") that would end or open markup
         // once the name is written back; a name with such a form is not
         // UTF-8 and is taken as code page 1252 as a whole.
         void decode_name(StrUni &out, StrAsc const &bytes)
         {
            out.clear();
            out.append_utf8(bytes.c_str(), bytes.length());
            std::uint32_t ascii_bytes = 0;
            for(std::uint32_t i = 0; i < bytes.length(); ++i)
               ascii_bytes += static_cast<unsigned char>(bytes.c_str()[i]) < 0x80;
            std::uint32_t ascii_units = 0;
            for(std::uint32_t i = 0; i < out.length(); ++i)
               ascii_units += static_cast<std::uint32_t>(out.contents()[i]) < 0x80;
            if(ascii_units != ascii_bytes)
            {
               out.clear();
               out.append_mb(bytes.c_str(), bytes.length());
            }
         }

         void write_indent(std::ostream &out, int level)
         {
            for(int i = 0; i < level; ++i)
               write_bytes(out, "  ", 2);
         }

         void append_decimal(std::string &out, std::uint32_t value)
         {
            out += std::to_string(value);
         }

         void append_hex4(std::string &out, std::uint32_t value)
         {
            std::string hex;
            do
            {
               hex.insert(hex.begin(), Ascii::lower_hex_digits[value & 0x0F]);
               value >>= 4;
            }
            while(value != 0);
            if(hex.size() < 4)
               hex.insert(0, 4 - hex.size(), '0');
            out += hex;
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

         bool same_ignoring_case(char const *a, std::size_t len, char const *b)
         {
            std::size_t const b_len = std::char_traits<char>::length(b);
            if(len != b_len)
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
                  for(std::uint32_t i = pos; i < length; ++i)
                  {
                     if(bytes[i] == '&')
                     {
                        amp = i;
                        break;
                     }
                  }
               }
               if(amp > pos)
                  sink.text(bytes + pos, amp - pos);
               if(amp >= length)
                  break;
               std::uint32_t semi = length;
               if(length - amp > 1)
               {
                  for(std::uint32_t i = amp; i < length; ++i)
                  {
                     if(bytes[i] == ';')
                     {
                        semi = i;
                        break;
                     }
                  }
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

      void write_escaped(std::ostream &out, StrUni const &text)
      {
         std::string escaped;
         std::uint32_t const len = text.length();
         wchar_t const *units = text.contents();
         escaped.reserve(len);
         for(std::uint32_t i = 0; i < len; ++i)
         {
            std::uint32_t const u = static_cast<std::uint32_t>(units[i]) & 0xFFFF;
            if(u == '<')
               escaped += "&lt;";
            else if(u == '>')
               escaped += "&gt;";
            else if(u == '&')
               escaped += "&amp;";
            else if(u == '"')
               escaped += "&quot;";
            else if(u == '\'')
               escaped += "&apos;";
            else if(u >= 0x20 && u <= 0x7E)
               escaped += static_cast<char>(u);
            else if(is_high_surrogate(u) && i + 1 < len && is_low_surrogate(units[i + 1] & 0xFFFF))
            {
               // one reference to the code point, so that the pair reads back
               std::uint32_t const low = static_cast<std::uint32_t>(units[++i]) & 0xFFFF;
               escaped += "&#";
               append_decimal(escaped, join_surrogates(u, low));
               escaped += ';';
            }
            else if(u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x7F && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD))
            {
               escaped += "&#";
               append_decimal(escaped, u);
               escaped += ';';
            }
            else
            {
               escaped += "U+";
               append_hex4(escaped, u);
            }
         }
         write_bytes(out, escaped.data(), escaped.size());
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

      void Element::output(std::ostream &out, bool indent, int level, bool crlf, bool declaration)
      {
         char const *line_end = crlf ? "\r\n" : "\n";
         if(declaration)
         {
            write_text(out, declaration_text);
            write_text(out, line_end);
         }

         // The start tag; false for an empty element, which is then complete.
         auto start = [&](Element const &e, int depth) {
            if(indent)
               write_indent(out, depth);
            write_bytes(out, "<", 1);
            write_utf8(out, e.name);
            for(auto const &attr : e.attributes)
            {
               if(attr.first.length() == 0)
                  continue;
               write_bytes(out, " ", 1);
               write_utf8(out, attr.first);
               write_bytes(out, "=\"", 2);
               write_escaped(out, attr.second);
               write_bytes(out, "\"", 1);
            }
            if(e.children.empty() && e.cdata.length() == 0)
            {
               write_bytes(out, " />", 3);
               return false;
            }
            write_bytes(out, ">", 1);
            return true;
         };
         auto finish = [&](Element const &e, int depth) {
            if(e.children.empty())
            {
               if(e.use_cdata && cdata_safe(e.cdata))
               {
                  write_bytes(out, "<![CDATA[", 9);
                  write_utf8(out, e.cdata);
                  write_bytes(out, "]]>", 3);
               }
               else
                  write_escaped(out, e.cdata);
            }
            if(indent && e.cdata.length() == 0)
            {
               write_text(out, line_end);
               write_indent(out, depth);
            }
            write_bytes(out, "</", 2);
            write_utf8(out, e.name);
            write_bytes(out, ">", 1);
         };

         // Children are written in a loop rather than by recursion, so that a
         // deep tree read from a file cannot exhaust the stack; a child of a
         // class of its own still writes itself.
         struct frame
         {
            Element const *element;
            const_iterator next;
            int depth;
         };
         if(!start(*this, level))
            return;
         std::vector<frame> stack{ { this, children.begin(), level } };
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
            ++top.next;
            int const depth = top.depth + 1;
            if(indent)
               write_text(out, line_end);
            if(typeid(child) != typeid(Element))
               child.output(out, indent, depth, crlf, false);
            else if(start(child, depth))
               stack.push_back({ &child, child.children.begin(), depth });
         }
      }

      void Element::input(std::istream &in)
      {
         name.clear();
         cdata.clear();
         for(auto &child : children)
         {
            if(child.get_rep() != nullptr)
               child->parent = nullptr;
         }
         children.clear();
         attributes.clear();

         std::vector<std::pair<int, Element *>> stack;
         stack.emplace_back(0, this);
         StrAsc buffer;
         StrUni attr_name;
         std::uint32_t line = 0;
         std::uint32_t column = 0;
         bool root_named = false;

         // Closing pops the element; the enclosing one gathers its text afresh.
         auto close = [&]() {
            stack.pop_back();
            buffer.clear();
         };
         auto take_name = [&](Element &element) {
            decode_name(element.name, buffer);
         };
         auto set_text = [&](Element &element) {
            try
            {
               StrUni text;
               decode_entities(text, buffer.c_str(), buffer.length());
               element.cdata = text;
            }
            catch(std::exception &e)
            {
               throw ParsingError(e.what(), line, column);
            }
         };
         auto set_attribute = [&](Element &element) {
            try
            {
               StrUni value;
               decode_entities(value, buffer.c_str(), buffer.length());
               element.attributes[attr_name] = value;
            }
            catch(std::exception &e)
            {
               throw ParsingError(e.what(), line, column);
            }
         };

         while(!stack.empty())
         {
            std::istream::int_type const got = in.get();
            if(!in || std::istream::traits_type::eq_int_type(got, std::istream::traits_type::eof()))
            {
               if(stack.size() == 1)
                  throw ParsingError("Element never started", line, column);
               throw ParsingError("Element started but not stopped", line, column);
            }
            unsigned char const ch = static_cast<unsigned char>(got);
            if(ch == '\n')
            {
               ++line;
               column = 0;
            }
            else
               ++column;

            int &state = stack.back().first;
            Element &element = *stack.back().second;
            bool const white = Ascii::is_space(ch);
            switch(state)
            {
            case 0:
               if(ch == '<')
                  state = 3;
               else if(ch == 0xEF && line == 0 && column == 1)
                  state = 1;
               else if(!white)
                  throw ParsingError("Invalid character", line, column);
               break;

            case 1:
               if(ch != 0xBB)
                  throw ParsingError("Invalid character in byte order mark", line, column);
               state = 2;
               break;

            case 2:
               if(ch != 0xBF)
                  throw ParsingError("Invalid character in byte order mark", line, column);
               state = 0;
               break;

            case 3:
               if(ch == '?')
                  state = 17;
               else if(ch == '!')
                  state = 4;
               else if(ch == '/')
               {
                  buffer.clear();
                  state = 27;
               }
               else if(white)
                  break;
               else if(!root_named)
               {
                  root_named = true;
                  buffer.clear();
                  buffer.append_char(static_cast<char>(ch));
                  state = 18;
               }
               else
               {
                  element.cdata.clear();
                  value_type child(new Element);
                  element.add_child(child);
                  state = 25;
                  stack.emplace_back(18, child.get_rep());
                  buffer.clear();
                  buffer.append_char(static_cast<char>(ch));
               }
               break;

            case 4:
               state = ch == '[' ? 8 : ch == '-' ? 5 : 17;
               break;

            case 5:
               state = ch == '-' ? 6 : 17;
               break;

            case 6:
               if(ch == '-')
                  state = 7;
               break;

            case 7:
               state = ch == '-' ? 17 : 6;
               break;

            case 8:
               state = ch == 'C' ? 9 : 17;
               break;

            case 9:
               state = ch == 'D' ? 10 : 17;
               break;

            case 10:
               state = ch == 'A' ? 11 : 17;
               break;

            case 11:
               state = ch == 'T' ? 12 : 17;
               break;

            case 12:
               state = ch == 'A' ? 13 : 17;
               break;

            case 13:
               if(ch == '[')
               {
                  buffer.clear();
                  state = 14;
               }
               else
                  state = 17;
               break;

            case 14:
               if(ch == ']')
                  state = 15;
               else
                  buffer.append_char(static_cast<char>(ch));
               break;

            case 15:
               if(ch == ']')
                  state = 16;
               else
               {
                  buffer.append_char(']');
                  buffer.append_char(static_cast<char>(ch));
                  state = 14;
               }
               break;

            case 16:
               if(ch == '>')
               {
                  element.cdata.append_mb(buffer.c_str(), buffer.length());
                  element.use_cdata = true;
                  state = 25;
               }
               else
               {
                  buffer.append_char(']');
                  buffer.append_char(']');
                  buffer.append_char(static_cast<char>(ch));
                  state = 14;
               }
               break;

            case 17:
               if(ch == '>')
                  state = 0;
               break;

            case 18:
               if(ch == '>')
               {
                  take_name(element);
                  buffer.clear();
                  state = 25;
               }
               else if(ch == '/')
               {
                  take_name(element);
                  state = 26;
               }
               else if(white)
               {
                  take_name(element);
                  state = 19;
               }
               else
                  buffer.append_char(static_cast<char>(ch));
               break;

            case 19:
               if(ch == '/')
                  state = 26;
               else if(ch == '>')
               {
                  buffer.clear();
                  state = 25;
               }
               else if(!white)
               {
                  buffer.clear();
                  buffer.append_char(static_cast<char>(ch));
                  state = 20;
               }
               break;

            case 20:
               if(white || ch == '=')
               {
                  decode_name(attr_name, buffer);
                  buffer.clear();
                  state = white ? 21 : 22;
               }
               else
                  buffer.append_char(static_cast<char>(ch));
               break;

            case 21:
               if(ch == '=')
                  state = 22;
               else if(!white)
                  throw ParsingError("No equal sign for an attribute", line, column);
               break;

            case 22:
               if(ch == '"')
                  state = 23;
               else if(ch == '\'')
                  state = 24;
               else if(!white)
                  throw ParsingError("Attribute value improperly quoted", line, column);
               break;

            case 23:
            case 24:
               if(ch == (state == 23 ? '"' : '\''))
               {
                  set_attribute(element);
                  state = 19;
               }
               else
                  buffer.append_char(static_cast<char>(ch));
               break;

            case 25:
               if(ch == '<')
               {
                  set_text(element);
                  state = 3;
               }
               else
                  buffer.append_char(static_cast<char>(ch));
               break;

            case 26:
               if(ch == '>')
                  close();
               else if(!white)
                  throw ParsingError("Invalid content in end tag", line, column);
               break;

            case 27:
               if(ch == '>' || white)
               {
                  StrUni end_name;
                  decode_name(end_name, buffer);
                  // an end tag before any start tag would close the root
                  // unnamed, and no writer could give that back
                  if(!root_named || !(end_name == element.name))
                     throw ParsingError("End tag mismatch", line, column);
                  if(ch == '>')
                     close();
                  else
                     state = 28;
               }
               else
                  buffer.append_char(static_cast<char>(ch));
               break;

            case 28:
               if(ch == '>')
                  close();
               else if(!white)
                  throw ParsingError("Invalid content in end tag", line, column);
               break;
            }
         }
      }
   }
}
