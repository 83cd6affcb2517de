/*
 * Keeps a registry as a tree of keys in memory and turns it into text and back. Lookups go by
 * names folded to lower case, while each key and value also stores the spelling it was first
 * given, which is what gets written out. Paths are walked component by component from the root,
 * and the empty path is the root itself. The text has one line of four tab-separated fields per
 * value, plus a line for each key that has neither values nor subkeys; other keys are implied by
 * the paths of the lines below them. Parsing checks each line before storing it and replaces the
 * target only after the last.
 */
#include "platform/RegistryData.h"

#include <vector>

namespace platform
{
   namespace
   {
      // Windows limits key names to 255 characters and value names to 16383.
      constexpr std::size_t max_key_name = 255;
      constexpr std::size_t max_value_name = 16383;

      // Folds ASCII letters only, independent of the locale; other bytes, such as those of UTF-8
      // sequences, stay as they are. The result is the map key for both subkeys and values, so
      // lookups and inserts must all go through here.
      std::string fold(std::string_view text)
      {
         std::string rtn(text);
         for(char &c: rtn)
         {
            if(c >= 'A' && c <= 'Z')
               c = char(c - 'A' + 'a');
         }
         return rtn;
      }

      char const hex_digits[] = "0123456789abcdef";

      // Returns -1 for a character that is no hex digit, so callers test for a negative result
      // before using it.
      int hex_value(char c)
      {
         if(c >= '0' && c <= '9')
            return c - '0';
         if(c >= 'a' && c <= 'f')
            return c - 'a' + 10;
         if(c >= 'A' && c <= 'F')
            return c - 'A' + 10;
         return -1;
      }

      // A line's first field escapes a leading "#" too, which would
      // otherwise make the line a comment.
      void append_escaped(std::string &out, std::string_view text, bool starts_line = false)
      {
         for(char c: text)
         {
            unsigned char const b = static_cast<unsigned char>(c);
            bool const comment_mark = starts_line && c == '#';
            starts_line = false;
            // Tabs and newlines separate fields and lines, so they must never appear raw in a
            // field. A tab, byte 0x09, becomes "%09", and "%" itself becomes "%25" so that
            // unescape can tell it from an escape.
            if(b < 0x20 || b == 0x7f || c == '%' || comment_mark)
            {
               out += '%';
               out += hex_digits[b >> 4];
               out += hex_digits[b & 0x0f];
            }
            else
               out += c;
         }
      }

      // The reverse of append_escaped. On false, error says why and out holds only the part
      // decoded so far, so callers must not use it.
      bool unescape(std::string_view text, std::string &out, std::string &error)
      {
         out.clear();
         for(std::size_t i = 0; i < text.size(); ++i)
         {
            unsigned char const b = static_cast<unsigned char>(text[i]);
            if(text[i] == '%')
            {
               // Both digits must lie inside the text: "%41" has size 3, so i + 2 = 2 passes and 4
               // * 16 + 1 gives byte 65, "A", while "%4" is refused.
               if(i + 2 >= text.size() || hex_value(text[i + 1]) < 0 || hex_value(text[i + 2]) < 0)
               {
                  error = "bad escape sequence";
                  return false;
               }
               out += char(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
               i += 2;
            }
            else if(b < 0x20 || b == 0x7f)
            {
               error = "unescaped control character";
               return false;
            }
            else
               out += text[i];
         }
         return true;
      }

      // Two digits make one byte, high half first, so "0aff" gives the bytes 0x0a and 0xff. An odd
      // count is refused before out is touched; empty text is valid and gives empty data.
      bool parse_hex_bytes(std::string_view text, std::string &out)
      {
         if(text.size() % 2 != 0)
            return false;
         out.clear();
         for(std::size_t i = 0; i < text.size(); i += 2)
         {
            int const hi = hex_value(text[i]);
            int const lo = hex_value(text[i + 1]);
            if(hi < 0 || lo < 0)
               return false;
            out += char(hi * 16 + lo);
         }
         return true;
      }

      bool parse_dword(std::string_view text, std::string &out)
      {
         // Takes the prefix and one to eight digits, which is as much as 32 bits can hold, so the
         // sum below can't overflow.
         if(text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
            return false;
         std::uint32_t value = 0;
         for(char c: text.substr(2))
         {
            int const digit = hex_value(c);
            if(digit < 0)
               return false;
            value = value * 16 + std::uint32_t(digit);
         }
         out.clear();
         // Dword data is kept as four bytes, lowest first, whatever the byte order of the machine:
         // "0x102" is 258 and is stored as 02 01 00 00. append_value reads it back in the same
         // order.
         for(int i = 0; i < 4; ++i)
            out += char((value >> (8 * i)) & 0xff);
         return true;
      }

      // Empty fields are kept, so the line of an empty key "a", written as a, tab, tab, key, tab,
      // gives four fields with the second and last empty. The views point into the line and are
      // good only as long as its text.
      std::vector<std::string_view> split_fields(std::string_view line)
      {
         std::vector<std::string_view> rtn;
         std::size_t start = 0;
         while(true)
         {
            std::size_t const tab = line.find('\t', start);
            if(tab == std::string_view::npos)
            {
               rtn.push_back(line.substr(start));
               return rtn;
            }
            rtn.push_back(line.substr(start, tab - start));
            start = tab + 1;
         }
      }

      // Must accept exactly the names append_value writes, in lower case. The word "key" is not a
      // value type and is dealt with by parse beforehand.
      std::optional<RegType> type_from_name(std::string_view name)
      {
         if(name == "sz")
            return RegType::string;
         if(name == "dword")
            return RegType::dword;
         if(name == "binary")
            return RegType::binary;
         return std::nullopt;
      }
   }

   namespace
   {
      // Why a path (without trailing separators) cannot be a key path; null
      // when it can.
      char const *path_fault(std::string_view path)
      {
         // Callers must have dealt with trailing separators, since the loop below ends without
         // noticing one. The empty path passes, as it names the root.
         if(path.size() > max_key_path_length)
            return "key path longer than 32767 bytes";
         std::size_t depth = 0;
         std::size_t start = 0;
         while(start < path.size())
         {
            std::size_t end = path.find('\\', start);
            if(end == std::string_view::npos)
               end = path.size();
            std::size_t const len = end - start;
            // An empty component comes from a leading or doubled separator, as in "a\\b", where
            // the second search finds a separator at once and len is 0.
            if(len == 0 || len > max_key_name)
               return "invalid key path";
            // The depth limit also bounds the recursion in copying, comparing and formatting for
            // trees built from checked paths.
            if(++depth > max_key_depth)
               return "key path deeper than 512 components";
            start = end + 1;
         }
         return nullptr;
      }

      std::string_view trim_separators(std::string_view path)
      {
         while(!path.empty() && path.back() == '\\')
            path.remove_suffix(1);
         return path;
      }

      // Calls use with each component of a normalised path, in order.
      template <class Use>
      void each_component(std::string_view path, Use use)
      {
         std::size_t start = 0;
         while(start < path.size())
         {
            std::size_t end = path.find('\\', start);
            if(end == std::string_view::npos)
               end = path.size();
            use(path.substr(start, end - start));
            start = end + 1;
         }
      }
   }

   // Drops trailing separators and checks the rest; the case of the letters is kept, since folding
   // is left to the lookups. A path made only of separators becomes the empty path, the root.
   std::optional<std::string> normalise_key_path(std::string_view path)
   {
      path = trim_separators(path);
      if(path_fault(path) != nullptr)
         return std::nullopt;
      return std::string(path);
   }

   RegistryData::Key::Key(Key const &other):
      name(other.name),
      values(other.values)
   {
      // Subkeys are held by unique pointers, so each is cloned in turn, which copies the whole
      // tree below it and shares nothing with the source.
      for(auto const &[folded, key]: other.subkeys)
         subkeys.emplace(folded, std::make_unique<Key>(*key));
   }

   RegistryData::RegistryData(RegistryData const &other):
      root(other.root)
   { }

   RegistryData &RegistryData::operator=(RegistryData const &other)
   {
      if(this != &other)
      {
         // The full copy is made before root changes, so running out of memory during it leaves
         // this object as it was.
         Key copy(other.root);
         root = std::move(copy);
      }
      return *this;
   }

   RegistryData::Key const *RegistryData::find_key(std::string_view path) const
   {
      Key const *key = &root;
      each_component(path, [&key](std::string_view component) {
         // each_component can't be stopped early, so after a missing key the remaining components
         // are passed over.
         if(key == nullptr)
            return;
         auto const found = key->subkeys.find(fold(component));
         key = found == key->subkeys.end() ? nullptr : found->second.get();
      });
      return key;
   }

   // Creates whatever is missing along the path, parents included, and returns the last key. Keys
   // that exist already are left alone, with the spelling they first had.
   RegistryData::Key &RegistryData::make_key(std::string_view path)
   {
      Key *key = &root;
      each_component(path, [&key](std::string_view component) {
         // The lookup inserts an empty slot when there is no such subkey, so it has to be filled
         // before the walk moves on.
         auto &slot = key->subkeys[fold(component)];
         if(!slot)
         {
            slot = std::make_unique<Key>();
            slot->name = std::string(component);
         }
         key = slot.get();
      });
      return *key;
   }

   bool RegistryData::key_exists(std::string_view path) const
   {
      return find_key(path) != nullptr;
   }

   void RegistryData::create_key(std::string_view path)
   {
      if(!path.empty())
         make_key(path);
   }

   // Null when either the key or the value is missing. The pointer leads into the tree itself, so
   // it must not be kept past a change that removes or replaces the value's entry.
   RegValue const *RegistryData::find_value(std::string_view path, std::string_view name) const
   {
      Key const *const key = find_key(path);
      if(key == nullptr)
         return nullptr;
      auto const value = key->values.find(fold(name));
      if(value == key->values.end())
         return nullptr;
      return &value->second.value;
   }

   void RegistryData::set_value(std::string_view path, std::string_view name, RegType type, std::string data)
   {
      Key &key = make_key(path);
      StoredValue &stored = key.values[fold(name)];
      // Overwriting keeps the first spelling: setting "Size" and then "SIZE" leaves one value,
      // named "Size", with the newer type and data.
      if(stored.name.empty())
         stored.name = std::string(name);
      stored.value.type = type;
      stored.value.data = std::move(data);
   }

   namespace
   {
      template <class Key>
      bool same_keys(Key const &a, Key const &b)
      {
         // Equal sizes are needed before the walks below, which step through both maps together
         // but test only for the end of the first.
         if(a.values.size() != b.values.size() || a.subkeys.size() != b.subkeys.size())
            return false;
         for(auto va = a.values.begin(), vb = b.values.begin(); va != a.values.end(); ++va, ++vb)
         {
            // Compares the folded names, so two trees that differ only in the case of their names
            // are equal. Type and data must match exactly.
            if(va->first != vb->first || va->second.value.type != vb->second.value.type ||
               va->second.value.data != vb->second.value.data)
               return false;
         }
         for(auto ka = a.subkeys.begin(), kb = b.subkeys.begin(); ka != a.subkeys.end(); ++ka, ++kb)
         {
            if(ka->first != kb->first || !same_keys(*ka->second, *kb->second))
               return false;
         }
         return true;
      }

      void append_value(std::string &out, RegType type, std::string const &data)
      {
         switch(type)
         {
         case RegType::string:
            out += "sz\t";
            append_escaped(out, data);
            break;
         case RegType::dword:
         {
            std::uint32_t value = 0;
            // Puts the number together from bytes stored lowest first; missing bytes count as zero
            // and those past the fourth are ignored. The output has eight digits throughout, so 02
            // 01 00 00 is written as 0x00000102.
            for(std::size_t i = 0; i < 4 && i < data.size(); ++i)
               value |= std::uint32_t(static_cast<unsigned char>(data[i])) << (8 * i);
            out += "dword\t0x";
            for(int shift = 28; shift >= 0; shift -= 4)
               out += hex_digits[(value >> shift) & 0x0f];
            break;
         }
         case RegType::binary:
            out += "binary\t";
            for(char c: data)
            {
               unsigned char const b = static_cast<unsigned char>(c);
               out += hex_digits[b >> 4];
               out += hex_digits[b & 0x0f];
            }
            break;
         }
      }

      // Writes the key's lines and those of its subkeys; path is the key's
      // own path, escaped, and is given back as it came.
      template <class Key>
      void format_key(std::string &out, std::string &path, Key const &key, bool is_root)
      {
         // A key with values or subkeys needs no line of its own, because parsing their lines
         // creates it. Only a key with neither gets a "key" line, without which it would be lost;
         // an empty root needs none, as it exists in any case.
         if(!key.values.empty())
         {
            for(auto const &entry: key.values)
            {
               out += path;
               out += '\t';
               append_escaped(out, entry.second.name);
               out += '\t';
               append_value(out, entry.second.value.type, entry.second.value.data);
               out += '\n';
            }
         }
         else if(key.subkeys.empty() && !is_root)
         {
            out += path;
            out += "\t\tkey\t\n";
         }
         std::size_t const length = path.size();
         for(auto const &entry: key.subkeys)
         {
            if(!is_root)
               path += '\\';
            // Only a first component can stand at the start of a line, so "#x" becomes "%23x"
            // directly under the root but stays "#x" further down.
            append_escaped(path, entry.second->name, is_root);
            format_key(out, path, *entry.second, false);
            // One buffer serves the whole recursion; cutting it back makes it ready for the next
            // subkey.
            path.resize(length);
         }
      }
   }

   bool RegistryData::operator==(RegistryData const &other) const
   {
      return same_keys(root, other.root);
   }

   std::string RegistryData::format() const
   {
      std::string rtn("# registry store: key path, value name, type, data (tab-separated)\n");
      std::string path;
      format_key(rtn, path, root, true);
      return rtn;
   }

   // Returns nothing on success, otherwise the line number, counted from 1 with comments and blank
   // lines included, and the reason.
   std::optional<RegistryParseError> RegistryData::parse(std::string_view text, RegistryData &out)
   {
      // Lines go into a separate tree, so a failure halfway leaves out untouched.
      RegistryData result;
      std::size_t line_no = 0;
      std::size_t pos = 0;
      auto fail = [&line_no](std::string detail) {
         return std::optional<RegistryParseError>(RegistryParseError{line_no, std::move(detail)});
      };
      while(pos < text.size())
      {
         ++line_no;
         std::size_t end = text.find('\n', pos);
         if(end == std::string_view::npos)
            end = text.size();
         std::string_view line = text.substr(pos, end - pos);
         pos = end + 1;
         // Accepts files with CR LF line ends; a carriage return that belongs to the data is
         // written as "%0d" and is not affected.
         if(!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
         if(line.empty() || line.front() == '#')
            continue;

         std::vector<std::string_view> const fields = split_fields(line);
         if(fields.size() != 4)
            return fail("expected 4 tab-separated fields, found " + std::to_string(fields.size()));
         std::string path, name, error;
         if(!unescape(fields[0], path, error))
            return fail("key path: " + error);
         if(!unescape(fields[1], name, error))
            return fail("value name: " + error);
         // path_fault would let a trailing separator through, so it is refused here rather than
         // trimmed. This and the length checks look at the unescaped text, where "%09" counts as
         // one byte.
         if(trim_separators(path).size() != path.size())
            return fail("invalid key path");
         if(char const *fault = path_fault(path))
            return fail(fault);
         if(name.size() > max_value_name)
            return fail("value name too long");

         if(fields[2] == "key")
         {
            if(!name.empty() || !fields[3].empty())
               return fail("a key line has no value name or data");
            // Only a key line needs a path; a value line with an empty one sets a value of the
            // root.
            if(path.empty())
               return fail("invalid key path");
            result.create_key(path);
            continue;
         }
         std::optional<RegType> const type = type_from_name(fields[2]);
         if(!type)
            return fail("unknown value type \"" + std::string(fields[2]) + "\"");
         std::string data;
         bool data_ok = false;
         switch(*type)
         {
         case RegType::string:
            data_ok = unescape(fields[3], data, error);
            break;
         case RegType::dword:
            data_ok = parse_dword(fields[3], data);
            break;
         case RegType::binary:
            data_ok = parse_hex_bytes(fields[3], data);
            break;
         }
         if(!data_ok)
            return fail("bad " + std::string(fields[2]) + " data");
         // Names are compared folded, so "Size" and "SIZE" under the same key count as a repeat.
         // Without this check the later line would silently win. Repeated key lines are accepted,
         // since they change nothing.
         if(result.find_value(path, name) != nullptr)
            return fail("value given twice");
         result.set_value(path, name, *type, std::move(data));
      }
      out = std::move(result);
      return std::nullopt;
   }
}
