/*
 * Turns the XML text of a scenario into a Scenario and throws a ScenarioError at the first fault.
 * A file is read as a stream, the stream into a string of limited size, and the parsed tree is
 * walked by read_document, which hands each section to its own reader. The readers share helpers
 * that check attributes, convert values and name the element at fault. Unknown elements,
 * attributes and text are refused, so a new attribute must also go into the names passed to
 * check_element. Routers' references to devices are checked last, because the sections may come in
 * any order.
 */
#include "tools/tdwlsim/ScenarioReader.h"

#include "tools/tdwlsim/Wire.h"

#include "core/xml/Element.h"
#include "core/xml/ParsingError.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

namespace tdwlsim
{
   namespace
   {
      using Qel::StrUni;
      using Qel::Xml::Element;

      // Built from pointer and length, so a zero character inside the text is kept; the cstring
      // check in read_setting_value depends on that.
      std::string utf8(StrUni const &text)
      {
         auto const bytes = text.to_utf8();
         return std::string(bytes.c_str(), bytes.length());
      }

      // Line and column 0 mean that the position is not known, and describe() then leaves it out;
      // the where text in the message has to name the place instead. Being noreturn lets read_bool
      // and read_fault end with a call to it and no return value.
      [[noreturn]] void fail(std::string const &message)
      {
         throw ScenarioError(message, 0, 0);
      }

      // Empty text counts as blank. check_element needs this because line breaks and indentation
      // between child elements can reach it as text.
      bool is_blank(StrUni const &text)
      {
         for(std::uint32_t i = 0; i < text.length(); ++i)
            if(text[i] != L' ' && text[i] != L'\t' && text[i] != L'\r' && text[i] != L'\n')
               return false;
         return true;
      }

      // Refuses attributes outside the given names, and text, which no
      // element of the format carries.
      void check_element(Element const &element, std::string const &where, std::vector<wchar_t const *> const &names)
      {
         for(auto const &[name, value]: element.get_attributes())
         {
            bool known = false;
            for(auto const *allowed: names)
               known = known || name == StrUni(allowed);
            if(!known)
               fail(where + ": unknown attribute \"" + utf8(name) + "\"");
         }
         if(!is_blank(element.get_cdata_wstr()))
            fail(where + ": unexpected text");
      }

      // Null means the attribute is absent, which is not the same as an empty value. The pointer
      // leads into the element's own attributes and must not outlive the element.
      StrUni const *find_attribute(Element const &element, wchar_t const *name)
      {
         auto const found = element.get_attributes().find(StrUni(name));
         return found == element.get_attributes().end() ? nullptr : &found->second;
      }

      // from_chars takes no sign for an unsigned type, no leading space and no plus. Text after
      // the number, as in "12x", leaves end short of the last character, and 4294967296 sets
      // error, so both are refused like empty text.
      std::uint32_t read_level(StrUni const &text, std::string const &where)
      {
         std::string const digits = utf8(text);
         std::uint32_t value = 0;
         auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
         if(digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            fail(where + ": access-level \"" + digits + "\" is not a number from 0 to 4294967295");
         return value;
      }

      // Four spellings are known; other text, empty text included, is a fault and not taken as
      // false.
      bool read_bool(StrUni const &text, std::string const &where, char const *name)
      {
         if(text == StrUni(L"true") || text == StrUni(L"1"))
            return true;
         if(text == StrUni(L"false") || text == StrUni(L"0"))
            return false;
         fail(where + ": " + name + " \"" + utf8(text) + "\" is neither true nor false");
      }

      // Dotted numbers, as the clients compare them ("1.3.13.1").
      void check_version(StrUni const &text)
      {
         // digit_before is true while a number is being read and false where one must start.
         // "1..3" fails at the second dot, ".1" at the first and "1." because no character follows
         // the dot.
         bool digit_before = false;
         for(std::uint32_t i = 0; i < text.length(); ++i)
         {
            wchar_t const ch = text[i];
            if(ch >= L'0' && ch <= L'9')
               digit_before = true;
            else if(ch == L'.' && digit_before && i + 1 < text.length())
               digit_before = false;
            else
               fail("server: interface-version \"" + utf8(text) + "\" is not a dotted version number");
         }
         // Reached with digit_before false only for empty text, since the loop refuses a dot at
         // the end.
         if(!digit_before)
            fail("server: interface-version \"" + utf8(text) + "\" is not a dotted version number");
      }

      // A whole decimal number from min to max, as the named attribute.
      std::int64_t read_integer(
         StrUni const &text, std::string const &where, char const *name, std::int64_t min, std::int64_t max)
      {
         // Read as a signed 64-bit number so that one function serves negative and unsigned ranges
         // alike. A number too large for 64 bits sets error; one that fits is then held against
         // min and max, both of which are allowed. Callers cast the result to narrower types and
         // rely on the max they pass to make it fit.
         std::string const digits = utf8(text);
         std::int64_t value = 0;
         auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
         if(digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < min || value > max)
            fail(where + ": " + name + " \"" + digits + "\" is not a number from " + std::to_string(min) + " to " +
                 std::to_string(max));
         return value;
      }

      // An empty value passes here; callers that must have a non-empty one test the length
      // themselves.
      StrUni const &required(Element const &element, wchar_t const *name, std::string const &where)
      {
         auto const *value = find_attribute(element, name);
         if(value == nullptr)
            fail(where + ": needs " + utf8(StrUni(name)));
         return *value;
      }

      // The temporary behind c_str() lives until read_integer returns, so the name is still there
      // when a message is built.
      std::int64_t required_integer(
         Element const &element, wchar_t const *name, std::string const &where, std::int64_t min, std::int64_t max)
      { return read_integer(required(element, name, where), where, utf8(StrUni(name)).c_str(), min, max); }

      // otherwise is returned as it is, without a check against min and max. An attribute that is
      // present but empty is not absent: it goes to read_integer and fails.
      std::int64_t optional_integer(
         Element const &element, wchar_t const *name, std::string const &where, std::int64_t min, std::int64_t max,
         std::int64_t otherwise)
      {
         auto const *value = find_attribute(element, name);
         return value == nullptr ? otherwise : read_integer(*value, where, utf8(StrUni(name)).c_str(), min, max);
      }

      // The largest values of two and four unsigned bytes, held as signed 64-bit numbers so that
      // read_integer can compare negative input with them without conversion.
      constexpr std::int64_t max_u2 = 0xFFFF;
      constexpr std::int64_t max_u4 = 0xFFFFFFFFLL;
      // Node and router addresses share this range. Both ends are allowed, and 0 is refused.
      constexpr std::int64_t min_node = 1;
      constexpr std::int64_t max_node = 4094;

      void check_leaf(Element const &element, std::string const &where)
      {
         if(!element.empty())
            fail(where + ": unexpected element <" + utf8((*element.begin())->get_name()) + ">");
      }

      // Seconds with up to three decimals, "12" or "2.5", of the named attribute.
      std::chrono::milliseconds read_seconds(Element const &element, wchar_t const *name, std::string const &where)
      {
         // "2.5" splits into "2" and "5"; the fraction is filled to "500", which gives 2 * 1000 +
         // 500 = 2500 ms. Filling on the right matters: in "2.05" the fraction becomes "050", and
         // the result is 2050 ms.
         std::string const text = utf8(required(element, name, where));
         auto const point = text.find('.');
         std::string const whole = text.substr(0, point);
         std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
         // Digits are needed on both sides of a point, so ".5" and "2." fail. The limits of six
         // and three digits keep std::stoll within range and, with the digit test, keep signs and
         // spaces from reaching it.
         bool good = !whole.empty() && whole.size() <= 6 && fraction.size() <= 3 && (point == std::string::npos || !fraction.empty());
         for(char const ch: whole + fraction)
            good = good && ch >= '0' && ch <= '9';
         if(!good)
            fail(where + ": " + utf8(StrUni(name)) + " \"" + text + "\" is not a time in seconds from 0 to 999999.999");
         fraction.resize(3, '0');
         return std::chrono::milliseconds(std::stoll(whole) * 1000 + std::stoll(fraction));
      }

      // Seconds from the start.
      std::chrono::milliseconds read_at(Element const &element, std::string const &where)
      { return read_seconds(element, L"at", where); }

      // Writes the low width bytes of value, highest first; width is at most 8. 4094 (0x0FFE) in
      // two bytes gives 0F FE. A negative number cast to std::uint64_t keeps its two's complement
      // form, so -2 in four bytes gives FF FF FF FE.
      void append_be(Bytes &out, std::uint64_t value, int width)
      {
         for(int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(value >> shift));
      }

      // The value of a setting in the wire form of its kind; the kinds are
      // the attribute names.
      wchar_t const *const value_kinds[] = {L"bool", L"byte", L"uint2", L"uint4", L"int4", L"int8", L"ascii", L"text",
                                            L"hex", L"cstring", L"ieee4", L"ieee8"};

      // A decimal number as the named attribute; finite and, for ieee4, inside a float's range.
      double read_real(StrUni const &text, std::string const &where, char const *name, bool single)
      {
         // from_chars reads "inf" and "nan" as numbers, so isfinite has to refuse them. With
         // single set the range is tested on the double, before the caller narrows it: 1e39 is
         // accepted for ieee8 and refused for ieee4, where the conversion to float would be
         // undefined.
         std::string const digits = utf8(text);
         double value = 0;
         auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
         if(digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value) ||
            (single && std::fabs(value) > std::numeric_limits<float>::max()))
            fail(where + ": " + name + " \"" + digits + "\" is not a finite decimal number" +
                 (single ? " within a float's range" : ""));
         return value;
      }

      // Picks the one value attribute the element has and encodes it by kind. Attributes outside
      // the value kinds are not looked at here; callers refuse strangers with check_element.
      Bytes read_setting_value(Element const &element, std::string const &where)
      {
         StrUni const *value = nullptr;
         std::string kind;
         // The loop runs over the whole table instead of stopping at the first match, so that a
         // second value attribute is noticed and both names can go into the message.
         for(auto const *name: value_kinds)
            if(auto const *found = find_attribute(element, name))
            {
               if(value != nullptr)
                  fail(where + ": gives both " + kind + " and " + utf8(StrUni(name)));
               value = found;
               kind = utf8(StrUni(name));
            }
         if(value == nullptr)
            fail(where + ": needs a value (bool, byte, uint2, uint4, int4, int8, ascii, text, hex, cstring, ieee4 or ieee8)");
         Bytes out;
         // True is written as 255, not 1.
         if(kind == "bool")
            out.push_back(read_bool(*value, where, "bool") ? 255 : 0);
         else if(kind == "byte")
            append_be(out, static_cast<std::uint64_t>(read_integer(*value, where, "byte", 0, 255)), 1);
         else if(kind == "uint2")
            append_be(out, static_cast<std::uint64_t>(read_integer(*value, where, "uint2", 0, max_u2)), 2);
         else if(kind == "uint4")
            append_be(out, static_cast<std::uint64_t>(read_integer(*value, where, "uint4", 0, max_u4)), 4);
         else if(kind == "int4")
            append_be(out, static_cast<std::uint64_t>(read_integer(*value, where, "int4", INT32_MIN, INT32_MAX)), 4);
         else if(kind == "int8")
            append_be(out, static_cast<std::uint64_t>(read_integer(*value, where, "int8", INT64_MIN, INT64_MAX)), 8);
         else if(kind == "ascii")
         {
            // The count in front is of UTF-8 bytes, not of characters: a letter that takes two
            // bytes adds 2. The text kind below counts characters and writes two bytes for each.
            std::string const text = utf8(*value);
            append_be(out, text.size(), 4);
            out.insert(out.end(), text.begin(), text.end());
         }
         else if(kind == "cstring")
         {
            // No length goes in front; an empty text gives a single zero byte.
            std::string const text = utf8(*value);
            if(text.find('\0') != std::string::npos)
               fail(where + ": cstring holds a zero character, which would end it");
            out.insert(out.end(), text.begin(), text.end());
            out.push_back(0);
         }
         else if(kind == "ieee4")
         {
            float const number = static_cast<float>(read_real(*value, where, "ieee4", true));
            std::uint32_t bits = 0;
            // memcpy takes the bit pattern as it is, which a cast to an integer would not; 1.0
            // gives 3F 80 00 00.
            std::memcpy(&bits, &number, sizeof bits);
            append_be(out, bits, 4);
         }
         else if(kind == "ieee8")
         {
            double const number = read_real(*value, where, "ieee8", false);
            std::uint64_t bits = 0;
            std::memcpy(&bits, &number, sizeof bits);
            append_be(out, bits, 8);
         }
         else if(kind == "text")
         {
            // "AB" gives 00 00 00 02 00 41 00 42: the count is 2 although four bytes follow.
            append_be(out, value->length(), 4);
            for(std::uint32_t i = 0; i < value->length(); ++i)
               append_be(out, static_cast<std::uint16_t>((*value)[i]), 2);
         }
         else
         {
            // What is left is hex. A kind added to value_kinds needs a branch before this one, or
            // its text is read as hexadecimal digits. Empty text is accepted and gives an empty
            // value.
            std::string const hex = utf8(*value);
            auto const digit = [](char ch) {
               return ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            };
            // An even length also keeps hex[i + 1] inside the string in the loop below.
            if(hex.size() % 2 != 0)
               fail(where + ": hex \"" + hex + "\" is not a whole number of bytes");
            for(std::size_t i = 0; i < hex.size(); i += 2)
            {
               int const high = digit(hex[i]);
               int const low = digit(hex[i + 1]);
               if(high < 0 || low < 0)
                  fail(where + ": hex \"" + hex + "\" holds a character that is not a hexadecimal digit");
               out.push_back(static_cast<std::uint8_t>(high * 16 + low));
            }
         }
         return out;
      }

      // <setting id="5" uint2="4094" change-code="0"/>, or an override or
      // mark of a device.
      void read_setting(Element const &element, std::string const &where, StoredSettings &into, bool with_code,
                        std::initializer_list<wchar_t const *> extra = {})
      {
         // The names in extra are allowed but not read here; the caller reads them itself, as
         // <set-setting> does with at and device. change-code is refused where with_code is false,
         // which is the case for a device's overrides.
         std::vector<wchar_t const *> names(std::begin(value_kinds), std::end(value_kinds));
         names.insert(names.end(), extra.begin(), extra.end());
         names.push_back(L"id");
         if(with_code)
            names.push_back(L"change-code");
         check_leaf(element, where);
         check_element(element, where, names);
         auto const id = static_cast<std::uint32_t>(required_integer(element, L"id", where, 0, max_u4));
         StoredSetting setting;
         setting.value = read_setting_value(element, where);
         if(with_code)
            setting.change_code = static_cast<std::uint32_t>(optional_integer(element, L"change-code", where, 0, max_u4, 0));
         // emplace leaves an entry that exists untouched and reports it, so a repeated id is a
         // fault and not an overwrite. The test reaches as far as the map in into: a setting and
         // an override of one device may share an id, since they go into different maps.
         if(!into.emplace(id, std::move(setting)).second)
            fail(where + ": setting " + std::to_string(id) + " is given twice");
      }

      // where counts the elements from 1 and names them in messages, as the other section readers
      // do, because the readers report no line numbers.
      void read_server_settings(Element &settings, Scenario &scenario)
      {
         check_element(settings, "server-settings", {});
         std::uint32_t number = 0;
         for(auto const &child: settings)
         {
            std::string const where = "server setting " + std::to_string(++number);
            if(child->get_name() != StrUni(L"setting"))
               fail("server-settings: unknown element <" + utf8(child->get_name()) + ">");
            read_setting(*child, where, scenario.server_settings, true);
         }
      }

      // <comm-resource>: how the server answers the device's hold (356) and
      // the older request to keep it connected (273).
      void read_comm_resource(Element const &element, std::string const &where, CommResource &resource)
      {
         check_leaf(element, where);
         check_element(element, where, {L"hold-failure", L"connect-shut-down", L"connect-state", L"connect-outcome", L"connect-text"});
         // An attribute that is missing leaves the field as CommResource made it. connect-outcome
         // is the exception: without the attribute it is set to 1.
         if(find_attribute(element, L"hold-failure") != nullptr)
            resource.hold_failure = static_cast<std::uint32_t>(required_integer(element, L"hold-failure", where, 0, max_u4));
         if(auto const *shut_down = find_attribute(element, L"connect-shut-down"))
            resource.connect_shut_down = read_bool(*shut_down, where, "connect-shut-down");
         if(auto const *state = find_attribute(element, L"connect-state"))
            resource.connect_state = read_bool(*state, where, "connect-state");
         resource.connect_outcome = static_cast<std::uint32_t>(optional_integer(element, L"connect-outcome", where, 0, max_u4, 1));
         if(auto const *text = find_attribute(element, L"connect-text"))
            resource.connect_text = *text;
      }

      // Devices are kept in file order, since that order together with level decides the parent of
      // each one.
      void read_devices(Element &devices, Scenario &scenario)
      {
         check_element(devices, "devices", {});
         std::uint32_t number = 0;
         for(auto const &child: devices)
         {
            std::string where = "device " + std::to_string(++number);
            if(child->get_name() != StrUni(L"device"))
               fail("devices: unknown element <" + utf8(child->get_name()) + ">");
            check_element(*child, where, {L"id", L"type", L"name", L"level", L"access-level"});
            Device device;
            device.name = required(*child, L"name", where);
            // Routers write an empty name for no device, so a device without a name could not be
            // referred to.
            if(device.name.length() == 0)
               fail(where + ": name is empty");
            where += " (\"" + utf8(device.name) + "\")";
            device.id = static_cast<std::uint32_t>(required_integer(*child, L"id", where, 1, max_u4));
            device.type = static_cast<std::uint32_t>(optional_integer(*child, L"type", where, 0, max_u4, 0));
            device.level = static_cast<std::uint32_t>(required_integer(*child, L"level", where, 0, max_u4));
            if(auto const *level = find_attribute(*child, L"access-level"))
               device.access_level = read_level(*level, where);
            // The two tests must agree: a first device at level 2 gives true != false, a later one
            // at level 0 gives false != true, and both fail. Moving and removing devices later
            // count on the root being at index 0.
            if(scenario.devices.empty() != (device.level == 0))
               fail(where + ": the first device, and only it, is the root at level 0");
            if(scenario.find_device(device.name) != nullptr)
               fail(where + ": the name is given twice");
            for(auto const &known: scenario.devices)
               if(known.id == device.id)
                  fail(where + ": the id " + std::to_string(device.id) + " is given twice");
            std::uint32_t part = 0;
            for(auto const &item: *child)
            {
               std::string const inner = where + ", " + utf8(item->get_name()) + " " + std::to_string(++part);
               if(item->get_name() == StrUni(L"setting"))
                  read_setting(*item, inner, device.settings, true);
               else if(item->get_name() == StrUni(L"override"))
                  read_setting(*item, inner, device.overrides, false);
               else if(item->get_name() == StrUni(L"mark"))
               {
                  check_leaf(*item, inner);
                  check_element(*item, inner, {L"id"});
                  device.marked_settings.insert(static_cast<std::uint32_t>(required_integer(*item, L"id", inner, 0, max_u4)));
               }
               else if(item->get_name() == StrUni(L"comm-resource"))
                  read_comm_resource(*item, inner, device.comm_resource);
               else
                  fail(where + ": unknown element <" + utf8(item->get_name()) + ">");
            }
            // Added after its children have been read; the checks above therefore do not find the
            // device itself.
            scenario.devices.push_back(std::move(device));
         }
      }

      // Shared by the readers for <routers> and <changes>: a <set-node> or <set-link> puts at and
      // router on the same element and passes those names as extra.
      wchar_t const *const node_attributes[] = {L"address", L"via", L"response-time", L"device"};
      wchar_t const *const link_attributes[] = {L"node1", L"node1-router", L"node2", L"node2-router", L"response-time"};

      ZarvelNode read_node(Element const &element, std::string const &where, std::initializer_list<wchar_t const *> extra)
      {
         std::vector<wchar_t const *> names(std::begin(node_attributes), std::end(node_attributes));
         names.insert(names.end(), extra.begin(), extra.end());
         check_leaf(element, where);
         check_element(element, where, names);
         ZarvelNode node;
         node.address = static_cast<std::uint16_t>(required_integer(element, L"address", where, min_node, max_node));
         // Without via the node is a neighbour of the router, reached by its own address; address
         // must be read first, as it is the default here.
         node.via_address = static_cast<std::uint16_t>(optional_integer(element, L"via", where, min_node, max_node, node.address));
         node.response_time = static_cast<std::uint32_t>(optional_integer(element, L"response-time", where, 0, max_u4, 0));
         // The name is not looked up here. For the routers of the file check_references does it
         // later; for a node in a change it is not checked, and Scenario::device_id_at gives 0 if
         // the name is not in the map by then.
         if(auto const *device = find_attribute(element, L"device"))
            node.device = *device;
         return node;
      }

      ZarvelLink read_link(Element const &element, std::string const &where, std::initializer_list<wchar_t const *> extra)
      {
         std::vector<wchar_t const *> names(std::begin(link_attributes), std::end(link_attributes));
         names.insert(names.end(), extra.begin(), extra.end());
         check_leaf(element, where);
         check_element(element, where, names);
         ZarvelLink link;
         link.node1 = static_cast<std::uint16_t>(required_integer(element, L"node1", where, min_node, max_node));
         link.node2 = static_cast<std::uint16_t>(required_integer(element, L"node2", where, min_node, max_node));
         if(link.node1 == link.node2)
            fail(where + ": a link joins two different nodes");
         if(auto const *flag = find_attribute(element, L"node1-router"))
            link.node1_is_router = read_bool(*flag, where, "node1-router");
         if(auto const *flag = find_attribute(element, L"node2-router"))
            link.node2_is_router = read_bool(*flag, where, "node2-router");
         link.response_time = static_cast<std::uint32_t>(optional_integer(element, L"response-time", where, 0, max_u4, 0));
         return link;
      }

      // Reads a router both for <routers> and for <add-router>, which is why at is an allowed
      // name; read_routers refuses it before it calls this. where comes by value because the
      // router's name is added to it for the messages that follow.
      ZarvelRouter read_router(Element &element, std::string where)
      {
         check_element(element, where, {L"name", L"address", L"access-level", L"reset-result", L"device", L"at"});
         ZarvelRouter router;
         router.name = required(element, L"name", where);
         if(router.name.length() == 0)
            fail(where + ": name is empty");
         where += " (\"" + utf8(router.name) + "\")";
         router.address = static_cast<std::uint16_t>(required_integer(element, L"address", where, min_node, max_node));
         if(auto const *level = find_attribute(element, L"access-level"))
            router.access_level = read_level(*level, where);
         router.reset_result = static_cast<std::uint32_t>(optional_integer(element, L"reset-result", where, 0, max_u4, 1));
         if(auto const *device = find_attribute(element, L"device"))
            router.device = *device;
         std::uint32_t part = 0;
         for(auto const &item: element)
         {
            std::string const inner = where + ", " + utf8(item->get_name()) + " " + std::to_string(++part);
            if(item->get_name() == StrUni(L"node"))
            {
               ZarvelNode node = read_node(*item, inner, {});
               if(router.find_node(node.address) != nullptr)
                  fail(inner + ": the address " + std::to_string(node.address) + " is given twice");
               router.nodes.push_back(std::move(node));
            }
            else if(item->get_name() == StrUni(L"link"))
            {
               // joins() ignores direction, so 2-3 after 3-2 is a repeat. The ends need not be
               // among the router's nodes.
               ZarvelLink const link = read_link(*item, inner, {});
               for(auto const &known: router.links)
                  if(known.joins(link.node1, link.node2))
                     fail(inner + ": the link " + std::to_string(link.node1) + "-" + std::to_string(link.node2) + " is given twice");
               router.links.push_back(link);
            }
            else
               fail(where + ": unknown element <" + utf8(item->get_name()) + ">");
         }
         return router;
      }

      void read_routers(Element &routers, Scenario &scenario)
      {
         check_element(routers, "routers", {});
         std::uint32_t number = 0;
         for(auto const &child: routers)
         {
            std::string const where = "router " + std::to_string(++number);
            if(child->get_name() != StrUni(L"router"))
               fail("routers: unknown element <" + utf8(child->get_name()) + ">");
            if(find_attribute(*child, L"at") != nullptr)
               fail(where + ": unknown attribute \"at\"");
            ZarvelRouter router = read_router(*child, where);
            // Both name and address must be unique, because a router is named by one or the other
            // depending on the interface version.
            if(scenario.find_router(router.name) != nullptr)
               fail(where + ": the name \"" + utf8(router.name) + "\" is given twice");
            if(scenario.find_router_at(router.address) != nullptr)
               fail(where + ": the address " + std::to_string(router.address) + " is given twice");
            scenario.routers.push_back(std::move(router));
         }
      }

      // <changes>: what happens at a time, in seconds from the start.
      void read_changes(Element &changes, Scenario &scenario)
      {
         check_element(changes, "changes", {});
         std::uint32_t number = 0;
         for(auto const &child: changes)
         {
            // Each known kind has a branch that reads its attributes and builds the change through
            // its maker. Names of routers and devices are not looked up: what they refer to may
            // come or go by an earlier change, and apply() ignores a target that is missing.
            std::string const kind = utf8(child->get_name());
            std::string const where = "change " + std::to_string(++number) + " <" + kind + ">";
            TimedChange change;
            if(kind == "add-router")
            {
               // C++ does not fix the order of the two arguments, so if both hold a fault either
               // message may be the one thrown. The same goes for the other makers called with
               // several reads.
               change = TimedChange::adding(read_at(*child, where), read_router(*child, where));
            }
            else if(kind == "remove-router")
            {
               check_leaf(*child, where);
               check_element(*child, where, {L"at", L"name"});
               change = TimedChange::removing(read_at(*child, where), required(*child, L"name", where));
            }
            else if(kind == "set-node")
            {
               // at is read first, so a fault in it is reported before read_node checks the rest
               // of the element.
               auto const at = read_at(*child, where);
               change = TimedChange::setting_node(at, required(*child, L"router", where), read_node(*child, where, {L"at", L"router"}));
            }
            else if(kind == "remove-node")
            {
               check_leaf(*child, where);
               check_element(*child, where, {L"at", L"router", L"address"});
               change = TimedChange::removing_node(read_at(*child, where), required(*child, L"router", where),
                  static_cast<std::uint16_t>(required_integer(*child, L"address", where, min_node, max_node)));
            }
            else if(kind == "set-link")
            {
               auto const at = read_at(*child, where);
               change = TimedChange::setting_link(at, required(*child, L"router", where), read_link(*child, where, {L"at", L"router"}));
            }
            else if(kind == "remove-link")
            {
               check_leaf(*child, where);
               check_element(*child, where, {L"at", L"router", L"node1", L"node2"});
               change = TimedChange::removing_link(read_at(*child, where), required(*child, L"router", where),
                  static_cast<std::uint16_t>(required_integer(*child, L"node1", where, min_node, max_node)),
                  static_cast<std::uint16_t>(required_integer(*child, L"node2", where, min_node, max_node)));
            }
            else if(kind == "rename-device")
            {
               check_leaf(*child, where);
               check_element(*child, where, {L"at", L"name", L"new-name"});
               auto const &new_name = required(*child, L"new-name", where);
               // An empty old name is let through: it finds no device, so the change does nothing.
               if(new_name.length() == 0)
                  fail(where + ": new-name is empty");
               change = TimedChange::renaming_device(read_at(*child, where), required(*child, L"name", where), new_name);
            }
            else if(kind == "move-device")
            {
               check_leaf(*child, where);
               check_element(*child, where, {L"at", L"name", L"parent"});
               change = TimedChange::moving_device(read_at(*child, where), required(*child, L"name", where), required(*child, L"parent", where));
            }
            else if(kind == "add-device")
            {
               // level is not among the names: apply() derives it from the parent. Of the children
               // a device in <devices> may have, a setting is the one accepted here.
               check_element(*child, where, {L"at", L"id", L"type", L"name", L"parent", L"access-level"});
               Device device;
               device.name = required(*child, L"name", where);
               if(device.name.length() == 0)
                  fail(where + ": name is empty");
               device.id = static_cast<std::uint32_t>(required_integer(*child, L"id", where, 1, max_u4));
               device.type = static_cast<std::uint32_t>(optional_integer(*child, L"type", where, 0, max_u4, 0));
               if(auto const *level = find_attribute(*child, L"access-level"))
                  device.access_level = read_level(*level, where);
               std::uint32_t part = 0;
               for(auto const &item: *child)
               {
                  std::string const inner = where + ", " + utf8(item->get_name()) + " " + std::to_string(++part);
                  if(item->get_name() != StrUni(L"setting"))
                     fail(where + ": unknown element <" + utf8(item->get_name()) + ">");
                  read_setting(*item, inner, device.settings, true);
               }
               change = TimedChange::adding_device(read_at(*child, where), device, required(*child, L"parent", where));
            }
            else if(kind == "remove-device")
            {
               check_leaf(*child, where);
               check_element(*child, where, {L"at", L"name"});
               change = TimedChange::removing_device(read_at(*child, where), required(*child, L"name", where));
            }
            else if(kind == "set-setting")
            {
               // read_setting stores into a map, so a local one takes the single setting. It has
               // put exactly one entry there or thrown, hence begin() can be read. The bindings
               // refer into that map, which lives to the end of the branch.
               StoredSettings settings;
               read_setting(*child, where, settings, true, {L"at", L"device"});
               auto const &[identifier, setting] = *settings.begin();
               change = TimedChange::setting_setting(read_at(*child, where), required(*child, L"device", where), identifier, setting);
            }
            else if(kind == "end-holds")
            {
               check_leaf(*child, where);
               check_element(*child, where, {L"at", L"device", L"reason"});
               change = TimedChange::ending_holds(read_at(*child, where), required(*child, L"device", where),
                  static_cast<std::uint32_t>(required_integer(*child, L"reason", where, 0, max_u4)));
            }
            else
               fail("changes: unknown element <" + kind + ">");
            // Kept in file order; nothing here sorts by time.
            scenario.timed_changes.push_back(std::move(change));
         }
      }

      // Attributes that are missing keep the defaults of Scenario, except that clock-offset is
      // written either way, as 0 when absent. It is given in whole seconds and stored in
      // milliseconds, so -60 becomes -60000 and sets the server's clock back a minute.
      void read_server(Element const &server, Scenario &scenario)
      {
         check_element(server, "server", {L"name", L"interface-version", L"refuse-logons", L"clock-offset"});
         if(auto const *name = find_attribute(server, L"name"))
         {
            if(name->length() == 0)
               fail("server: name is empty");
            scenario.server_name = *name;
         }
         if(auto const *version = find_attribute(server, L"interface-version"))
         {
            // Checked here because interface_number() does not complain of a malformed version but
            // quietly keeps the parts before the fault.
            check_version(*version);
            scenario.interface_version = *version;
         }
         if(auto const *refuse = find_attribute(server, L"refuse-logons"))
            scenario.refuse_logons = read_bool(*refuse, "server", "refuse-logons");
         // seconds added to the system clock for the server's time
         scenario.clock_offset = std::chrono::seconds(optional_integer(server, L"clock-offset", "server", -3153600000LL, 3153600000LL, 0));
      }

      void read_accounts(Element &accounts, Scenario &scenario)
      {
         check_element(accounts, "accounts", {});
         // The built-in account goes as soon as the section is there, so an empty <accounts/>
         // leaves a server that knows no account. A file without the section keeps it.
         scenario.accounts.clear();
         std::uint32_t number = 0;
         for(auto const &child: accounts)
         {
            std::string const where = "account " + std::to_string(++number);
            if(child->get_name() != StrUni(L"account"))
               fail("accounts: unknown element <" + utf8(child->get_name()) + ">");
            if(!child->empty())
               fail(where + ": unexpected element <" + utf8((*child->begin())->get_name()) + ">");
            check_element(*child, where, {L"name", L"password", L"access-level"});
            Account account;
            auto const *name = find_attribute(*child, L"name");
            if(name == nullptr || name->length() == 0)
               fail(where + ": needs a name");
            account.name = *name;
            auto const *password = find_attribute(*child, L"password");
            // An empty password is allowed, a missing one is not.
            if(password == nullptr)
               fail(where + " (\"" + utf8(*name) + "\"): needs a password");
            account.password = *password;
            if(auto const *level = find_attribute(*child, L"access-level"))
               account.access_level = read_level(*level, where + " (\"" + utf8(*name) + "\")");
            if(scenario.find_account(account.name) != nullptr)
               fail(where + ": the name \"" + utf8(*name) + "\" is given twice");
            scenario.accounts.push_back(std::move(account));
         }
      }

      // Names that point at devices of the map, once the whole file is read.
      void check_references(Scenario const &scenario)
      {
         // An empty name means no device and passes.
         auto const check = [&](Qel::StrUni const &device, std::string const &where) {
            if(device.length() != 0 && scenario.find_device(device) == nullptr)
               fail(where + ": the device \"" + utf8(device) + "\" is not in <devices>");
         };
         for(auto const &router: scenario.routers)
         {
            std::string const where = "router \"" + utf8(router.name) + "\"";
            check(router.device, where);
            for(auto const &node: router.nodes)
               check(node.device, where + ", node " + std::to_string(node.address));
         }
      }

      // A missing attribute and "none" mean the same. The number in the outcome attribute is read
      // apart from this, whatever the fault is.
      DeviceConfig::Fault read_fault(Element const &element, std::string const &where)
      {
         auto const *text = find_attribute(element, L"fault");
         if(text == nullptr || *text == StrUni(L"none"))
            return DeviceConfig::Fault::none;
         if(*text == StrUni(L"no-answer"))
            return DeviceConfig::Fault::no_answer;
         if(*text == StrUni(L"short-body"))
            return DeviceConfig::Fault::short_body;
         if(*text == StrUni(L"outcome"))
            return DeviceConfig::Fault::outcome;
         fail(where + ": fault \"" + utf8(*text) + "\" is none of none, no-answer, short-body and outcome");
      }

      // Bounds of a device's values: its protocol carries no longer ones.
      constexpr std::size_t max_device_value = 65535;
      // These three count per value, per node-config and per cycle, in that order; reaching the
      // number is allowed, going past it is a fault.
      constexpr std::uint32_t max_parts = 256;
      constexpr std::uint32_t max_cycles = 64;
      constexpr std::uint32_t max_steps = 64;

      bool has_value_kind(Element const &element)
      {
         for(auto const *name: value_kinds)
            if(find_attribute(element, name) != nullptr)
               return true;
         return false;
      }

      // A device's value: one value attribute, or <part> children with one
      // each, their bytes joined (a setting of several components). The
      // element's other children, of the names in others, are left to the
      // caller.
      Bytes read_device_bytes(Element const &element, std::string const &where,
                              std::initializer_list<wchar_t const *> others = {})
      {
         // Two parts uint2="1" and byte="2" give 00 01 02: the parts are joined in file order with
         // nothing between them. The element's own attributes are checked by the caller, who knows
         // which ones belong there.
         Bytes rtn;
         std::uint32_t parts = 0;
         for(auto const &item: element)
         {
            bool other = false;
            for(auto const *name: others)
               other = other || item->get_name() == StrUni(name);
            if(other)
               continue;
            if(item->get_name() != StrUni(L"part"))
               fail(where + ": unexpected element <" + utf8(item->get_name()) + ">");
            std::string const inner = where + ", part " + std::to_string(++parts);
            if(parts > max_parts)
               fail(where + ": more than " + std::to_string(max_parts) + " parts");
            check_leaf(*item, inner);
            check_element(*item, inner, std::vector<wchar_t const *>(std::begin(value_kinds), std::end(value_kinds)));
            Bytes const bytes = read_setting_value(*item, inner);
            rtn.insert(rtn.end(), bytes.begin(), bytes.end());
            // No use in growing further: one of the tests after the loop will refuse the value.
            // Stopping here bounds the memory that many long parts could take.
            if(rtn.size() > max_device_value)
               break;
         }
         // The value attribute of the element would otherwise be ignored without a word.
         if(parts > 0 && has_value_kind(element))
            fail(where + ": gives both a value and parts");
         // With no parts the element must carry a value itself, and read_setting_value reports it
         // if not.
         if(parts == 0)
            rtn = read_setting_value(element, where);
         if(rtn.size() > max_device_value)
            fail(where + ": the value is longer than " + std::to_string(max_device_value) + " bytes");
         return rtn;
      }

      std::vector<wchar_t const *> kinds_and(std::initializer_list<wchar_t const *> names)
      {
         std::vector<wchar_t const *> rtn(std::begin(value_kinds), std::end(value_kinds));
         rtn.insert(rtn.end(), names.begin(), names.end());
         return rtn;
      }

      // <value id="1" uint4="12" read-only="false"><default uint4="0"/></value>
      DeviceConfig::Value read_config_value(Element const &element, std::string const &where)
      {
         check_element(element, where, kinds_and({L"id", L"read-only"}));
         DeviceConfig::Value rtn;
         // Passing default as another name keeps read_device_bytes from refusing it. Children that
         // are neither part nor default have failed by the time the loop below runs, so what that
         // loop skips are parts.
         rtn.value = read_device_bytes(element, where, {L"default"});
         if(auto const *flag = find_attribute(element, L"read-only"))
            rtn.read_only = read_bool(*flag, where, "read-only");
         for(auto const &item: element)
         {
            if(item->get_name() != StrUni(L"default"))
               continue;
            // default_value is optional and doubles as the mark that a <default> has been read.
            // Without one it stays unset, which is not the same as an empty default.
            if(rtn.default_value)
               fail(where + ": unexpected element <" + utf8(item->get_name()) + ">");
            std::string const inner = where + ", default";
            check_element(*item, inner, kinds_and({}));
            // No other names are passed, so a <default> may have parts but no <default> of its
            // own.
            rtn.default_value = read_device_bytes(*item, inner);
         }
         return rtn;
      }

      // <cycle id="7" every="5"><step uint4="1"/><step uint4="2"/></cycle>
      DeviceConfig::Cycle read_cycle(Element const &element, std::string const &where)
      {
         check_element(element, where, {L"id", L"every"});
         DeviceConfig::Cycle rtn;
         // Whether the id is a value of the node is checked by read_node_configs once the node is
         // complete.
         rtn.id = static_cast<std::uint16_t>(required_integer(element, L"id", where, 0, max_u2));
         rtn.period = read_seconds(element, L"every", where);
         // 0.001 is the shortest period that can be written; "0" and "0.000" both come out as 0 ms
         // and are refused.
         if(rtn.period.count() == 0)
            fail(where + ": every is 0; a value cannot change that often");
         std::uint32_t number = 0;
         for(auto const &item: element)
         {
            std::string const inner = where + ", step " + std::to_string(++number);
            if(item->get_name() != StrUni(L"step"))
               fail(where + ": unexpected element <" + utf8(item->get_name()) + ">");
            if(number > max_steps)
               fail(where + ": more than " + std::to_string(max_steps) + " steps");
            check_element(*item, inner, kinds_and({}));
            rtn.values.push_back(read_device_bytes(*item, inner));
         }
         if(rtn.values.empty())
            fail(where + ": needs a <step>");
         return rtn;
      }

      // <survey pick="36" second-after="3"><first .../><second .../></survey>
      DeviceConfig::Survey read_survey(Element const &element, std::string const &where)
      {
         check_element(element, where, {L"pick", L"second-after"});
         DeviceConfig::Survey rtn;
         rtn.pick_id = static_cast<std::uint16_t>(required_integer(element, L"pick", where, 0, max_u2));
         // rtn.first cannot show by itself whether it was read, since a list given as empty hex is
         // accepted; rtn.second is optional and can. The two may come in either order.
         bool first = false;
         for(auto const &item: element)
         {
            std::string const name = utf8(item->get_name());
            std::string const inner = where + ", " + name;
            // A repeated <first> or <second> fails these conditions and ends in the branch for
            // unexpected elements.
            if(name == "first" && !first)
            {
               check_element(*item, inner, kinds_and({}));
               rtn.first = read_device_bytes(*item, inner);
               first = true;
            }
            else if(name == "second" && !rtn.second)
            {
               check_element(*item, inner, kinds_and({}));
               rtn.second = read_device_bytes(*item, inner);
            }
            else
               fail(where + ": unexpected element <" + name + ">");
         }
         if(!first)
            fail(where + ": needs a <first> list");
         // second-after="3" makes reads_to_second 4, and leaving it out makes it 2. Naming it
         // without a second list is refused, as there would be nothing to change to.
         auto const after = find_attribute(element, L"second-after");
         if(after != nullptr && !rtn.second)
            fail(where + ": second-after without a <second> list");
         // the reads that still see the first list, then the second from the next
         rtn.reads_to_second = static_cast<std::uint32_t>(optional_integer(element, L"second-after", where, 0, max_u2, 1)) + 1;
         return rtn;
      }

      // <node-configs>: the nodes that answer the device-configuration
      // protocol themselves; each also gets the node settings "Model" and
      // "ZvCtrlCodes" that the server reports.
      void read_node_configs(Element &configs, Scenario &scenario)
      {
         check_element(configs, "node-configs", {});
         std::set<std::uint16_t> seen;
         std::uint32_t number = 0;
         for(auto const &child: configs)
         {
            std::string const where = "node-config " + std::to_string(++number);
            if(child->get_name() != StrUni(L"node-config"))
               fail("node-configs: unknown element <" + utf8(child->get_name()) + ">");
            check_element(*child, where,
                          {L"node", L"model", L"ctrl-codes", L"device-type", L"major-version", L"minor-version",
                           L"security-code", L"reply-budget", L"locked", L"fault", L"outcome"});
            auto const node = static_cast<std::uint16_t>(required_integer(*child, L"node", where, min_node, max_node));
            if(!seen.insert(node).second)
               fail(where + ": the node " + std::to_string(node) + " is given twice");
            DeviceConfig config;
            config.device_type = static_cast<std::uint16_t>(required_integer(*child, L"device-type", where, 0, max_u2));
            config.major_version = static_cast<std::uint8_t>(optional_integer(*child, L"major-version", where, 0, 255, 0));
            config.minor_version = static_cast<std::uint8_t>(optional_integer(*child, L"minor-version", where, 0, 255, 0));
            config.security_code = static_cast<std::uint16_t>(optional_integer(*child, L"security-code", where, 0, max_u2, 0));
            config.reply_budget = static_cast<std::size_t>(optional_integer(*child, L"reply-budget", where, 1, max_u2, config.reply_budget));
            if(auto const *flag = find_attribute(*child, L"locked"))
               config.locked = read_bool(*flag, where, "locked");
            config.fault = read_fault(*child, where);
            config.forced_outcome = static_cast<std::uint8_t>(optional_integer(*child, L"outcome", where, 0, 255, 0));
            std::uint32_t values = 0;
            std::uint32_t cycles = 0;
            for(auto const &item: *child)
            {
               if(item->get_name() == StrUni(L"value"))
               {
                  std::string const inner = where + ", value " + std::to_string(++values);
                  // The id is read ahead of the value so that a repeat is caught before operator[]
                  // would overwrite the first one. read_config_value lets the id attribute pass
                  // but does not read it.
                  auto const id = static_cast<std::uint16_t>(required_integer(*item, L"id", inner, 0, max_u2));
                  if(config.settings.count(id) != 0)
                     fail(inner + ": the id " + std::to_string(id) + " is given twice");
                  config.settings[id] = read_config_value(*item, inner);
               }
               else if(item->get_name() == StrUni(L"cycle"))
               {
                  std::string const inner = where + ", cycle " + std::to_string(++cycles);
                  if(cycles > max_cycles)
                     fail(where + ": more than " + std::to_string(max_cycles) + " cycles");
                  config.cycles.push_back(read_cycle(*item, inner));
                  // The new cycle is already the last entry, so the loop stops one short of it and
                  // does not compare it with itself. Two cycles on one id would both set the same
                  // value.
                  for(std::size_t i = 0; i + 1 < config.cycles.size(); ++i)
                     if(config.cycles[i].id == config.cycles.back().id)
                        fail(inner + ": the id " + std::to_string(config.cycles.back().id) + " already changes");
               }
               else if(item->get_name() == StrUni(L"survey"))
               {
                  if(config.survey)
                     fail(where + ": <survey> is given twice");
                  config.survey = read_survey(*item, where + ", survey");
               }
               else
                  fail(where + ": unknown element <" + utf8(item->get_name()) + ">");
            }
            // what changes by itself is a setting of the device
            std::uint32_t cycle_number = 0;
            // Done after the loop over the children, because a <cycle> or <survey> may stand
            // before the <value> it names. The cycles are counted again to give the message the
            // same number as before.
            for(auto const &cycle: config.cycles)
            {
               ++cycle_number;
               if(config.settings.count(cycle.id) == 0)
                  fail(where + ", cycle " + std::to_string(cycle_number) + ": the id " + std::to_string(cycle.id) +
                       " is no <value> of the node-config");
            }
            if(config.survey && config.settings.count(config.survey->pick_id) == 0)
               fail(where + ", survey: the pick " + std::to_string(config.survey->pick_id) +
                    " is no <value> of the node-config");
            NodeAnswers &answers = scenario.node_answers[node];
            if(auto const *model = find_attribute(*child, L"model"))
               answers.settings["Model"] = utf8(*model);
            // Model is set when it is given; ZvCtrlCodes is set in either case, with a default
            // list when the attribute is missing. An empty ctrl-codes is kept as empty.
            auto const *codes = find_attribute(*child, L"ctrl-codes");
            answers.settings["ZvCtrlCodes"] = codes == nullptr ? std::string("1 15 16") : utf8(*codes);
            answers.device_config = std::move(config);
         }
      }

      // Starts from a Scenario with its default values, so a section that is missing leaves its
      // part as it was built. A section may be given once; a second of the same name is a fault,
      // not an addition.
      Scenario read_document(Element &root)
      {
         if(root.get_name() != StrUni(L"scenario"))
            fail("the root element is <" + utf8(root.get_name()) + ">, not <scenario>");
         check_element(root, "scenario", {L"version"});
         // A scenario without a version is read as version 1.
         if(auto const *version = find_attribute(root, L"version"))
            if(*version != StrUni(L"1"))
               fail("scenario version \"" + utf8(*version) + "\" is not supported (this simulator reads version 1)");
         Scenario scenario;
         bool seen_server = false;
         bool seen_accounts = false;
         std::set<std::string> seen;
         for(auto const &child: root)
         {
            std::string const name = utf8(child->get_name());
            if(name == "server")
            {
               if(seen_server)
                  fail("<server> is given twice");
               seen_server = true;
               if(!child->empty())
                  fail("server: unexpected element <" + utf8((*child->begin())->get_name()) + ">");
               read_server(*child, scenario);
            }
            else if(name == "accounts")
            {
               if(seen_accounts)
                  fail("<accounts> is given twice");
               seen_accounts = true;
               read_accounts(*child, scenario);
            }
            else if(name == "server-settings" || name == "devices" || name == "routers" || name == "changes" ||
                    name == "node-configs")
            {
               if(!seen.insert(name).second)
                  fail("<" + name + "> is given twice");
               if(name == "server-settings")
                  read_server_settings(*child, scenario);
               else if(name == "devices")
                  read_devices(*child, scenario);
               else if(name == "routers")
                  read_routers(*child, scenario);
               else if(name == "node-configs")
                  read_node_configs(*child, scenario);
               else
                  read_changes(*child, scenario);
            }
            else
               fail("unknown element <" + name + "> in <scenario>");
         }
         check_references(scenario);
         return scenario;
      }

      // The parser's own message out of its XML Parsing Error","message","line","column" text.
      std::string parser_message(Qel::Xml::ParsingError const &e)
      {
         // The first separator ends the fixed heading; the last two stand before line and column.
         // XML Parsing Error","bad tag","3","7 gives bad tag. Counting from both ends keeps a
         // message whole that holds the separator itself.
         std::string const text(e.what());
         std::string const separator("\",\"");
         auto const first = text.find(separator);
         auto const last = text.rfind(separator);
         // last - 1 would wrap for a separator at position 0, hence that test.
         auto const before_last = last == std::string::npos || last == 0 ? std::string::npos : text.rfind(separator, last - 1);
         // Fewer than three separators mean another form of text; it is then returned whole.
         if(first == std::string::npos || before_last == std::string::npos || before_last <= first)
            return text;
         return text.substr(first + separator.size(), before_last - first - separator.size());
      }

      // Line and column (from 1) of the byte at offset.
      std::pair<std::uint32_t, std::uint32_t> position_of(std::string const &bytes, std::size_t offset)
      {
         std::uint32_t line = 1;
         std::uint32_t column = 1;
         for(std::size_t i = 0; i < offset && i < bytes.size(); ++i)
         {
            if(bytes[i] == '\n')
            {
               ++line;
               column = 1;
            }
            else
               ++column;
         }
         return {line, column};
      }

      std::string describe(std::string const &message, std::uint32_t line, std::uint32_t column,
                           std::string const &file_name)
      {
         std::string rtn(file_name);
         if(!rtn.empty())
            rtn += ": ";
         if(line != 0)
            rtn += "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
         return rtn + message;
      }
   }

   // The whole text goes to runtime_error for what(), while the parts are kept beside it.
   // read_scenario_file needs them to build the error anew with the file name, without repeating
   // the position inside the message.
   ScenarioError::ScenarioError(std::string const &message_, std::uint32_t line_, std::uint32_t column_,
                                std::string const &file_name_):
      std::runtime_error(describe(message_, line_, column_, file_name_)),
      message(message_),
      line(line_),
      column(column_),
      file_name(file_name_)
   {}

   // Three stages: the parser reads the root element, the rest of the text is tested for strays,
   // and read_document builds the scenario. Exceptions from the parser and from read_document
   // leave as a ScenarioError if they derive from std::exception.
   Scenario read_scenario(std::string const &bytes)
   {
      if(bytes.size() > max_scenario_size)
         fail("the scenario is larger than " + std::to_string(max_scenario_size) + " bytes");
      Element::value_type root(new Element);
      std::istringstream in(bytes);
      try
      {
         root->input(in);
      }
      catch(Qel::Xml::ParsingError const &e)
      {
         // the parser counts lines from 0
         throw ScenarioError(parser_message(e), e.get_line() + 1, e.get_column());
      }
      catch(std::exception const &e)
      {
         throw ScenarioError(e.what(), 0, 0);
      }
      // A parser that has read to the end leaves eofbit set, and tellg() would then give -1.
      // Clearing the flags first gets the real position.
      in.clear();
      auto const stopped = in.tellg();
      auto const end = stopped < 0 ? bytes.size() : static_cast<std::size_t>(stopped);
      // White space after the root is allowed. For the first other byte, position_of turns the
      // offset into line and column.
      for(std::size_t i = end; i < bytes.size(); ++i)
      {
         char const ch = bytes[i];
         if(ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
         {
            auto const [line, column] = position_of(bytes, i);
            throw ScenarioError("content after the end of <scenario>", line, column);
         }
      }
      try
      {
         return read_document(*root);
      }
      catch(ScenarioError const &)
      {
         // Caught by itself, ahead of std::exception from which it derives, so that an error that
         // is already complete passes unchanged.
         throw;
      }
      catch(std::exception const &e)
      {
         throw ScenarioError(e.what(), 0, 0);
      }
   }

   Scenario read_scenario(std::istream &in)
   {
      std::string bytes;
      char buffer[4096];
      // The last block may be short: read() then fails, but gcount() tells that bytes came, and
      // they still have to be added. The loop ends when a read brings none.
      while(in.read(buffer, sizeof(buffer)) || in.gcount() > 0)
      {
         bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
         // Tested after each block, so an endless stream is given up at most one buffer past the
         // limit.
         if(bytes.size() > max_scenario_size)
            fail("the scenario is larger than " + std::to_string(max_scenario_size) + " bytes");
      }
      // The end of the stream sets eofbit and failbit, which is normal here; badbit stands for a
      // real read error and must not pass as a short scenario.
      if(in.bad())
         fail("the scenario could not be read");
      return read_scenario(bytes);
   }

   Scenario read_scenario_file(std::string const &file_name)
   {
      // Binary keeps the bytes as they are in the file, so sizes and offsets are those of the file
      // too.
      std::ifstream in(file_name, std::ios::binary);
      if(!in)
         throw ScenarioError("cannot open the scenario file", 0, 0, file_name);
      try
      {
         return read_scenario(in);
      }
      catch(ScenarioError const &e)
      {
         // Built from get_message() and not from what(), which holds the position already and
         // would give it twice. The file name is known here but not further in.
         throw ScenarioError(e.get_message(), e.get_line(), e.get_column(), file_name);
      }
   }
}
