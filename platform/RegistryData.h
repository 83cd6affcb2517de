#ifndef PLATFORM_REGISTRYDATA_H
#define PLATFORM_REGISTRYDATA_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform
{
   // Value types, numbered as the Windows registry numbers them.
   enum class RegType : std::uint32_t
   {
      string = 1,
      binary = 3,
      dword = 4
   };

   struct RegValue
   {
      RegType type = RegType::binary;
      std::string data;   // raw bytes; a dword is 4 bytes, least significant first
   };

   // Where a store file could not be read, and why.
   struct RegistryParseError
   {
      std::size_t line = 0;   // 1-based; 0 when the whole file is at fault
      std::string detail;
   };

   // Windows bounds a key path's depth and length; so does the store, so that
   // no line of a store file can cost more than its own length.
   constexpr std::size_t max_key_depth = 512;           // components
   constexpr std::size_t max_key_path_length = 32767;   // bytes

   // Turns a key path into its stored form: "\"-separated, no trailing "\".
   // Leading separators, empty components, over-long names and paths beyond
   // the limits above are refused. The empty path is the hive's root.
   std::optional<std::string> normalise_key_path(std::string_view path);

   // One hive held in memory: a tree of keys, each holding its typed values
   // and storing its own name once, so that memory stays linear in the
   // text however deep the keys. Key paths and
   // value names compare without regard to ASCII letter case, as the
   // Windows registry compares them; the first spelling given is kept.
   //
   // The text form is one line per value, four tab-separated fields:
   //    key path, value name, type ("sz", "dword", "binary"), data
   // and a line of type "key" (empty name and data) for a key holding
   // neither values nor subkeys. Lines starting with "#" and blank lines are
   // comments. Paths, names and string data escape "%", tab, line breaks
   // and other control bytes as "%XX" (a path also a leading "#"); a dword
   // is "0x" and hex digits;
   // binary data is a run of hex digits.
   class RegistryData
   {
   public:
      // Paths given to the members are normalised ones.
      RegistryData() = default;
      RegistryData(RegistryData const &other);
      RegistryData &operator=(RegistryData const &other);
      RegistryData(RegistryData &&) = default;
      RegistryData &operator=(RegistryData &&) = default;
      ~RegistryData() = default;

      bool key_exists(std::string_view path) const;

      // Creates the key and every missing parent.
      void create_key(std::string_view path);

      // Null when the key or the value is not there.
      RegValue const *find_value(std::string_view path, std::string_view name) const;

      // Creates the key when it is missing.
      void set_value(std::string_view path, std::string_view name, RegType type, std::string data);

      bool empty() const { return root.values.empty() && root.subkeys.empty(); }
      bool operator==(RegistryData const &other) const;

      std::string format() const;

      // Replaces out by the hive the text describes. On failure out is left
      // as it was and the error says which line is at fault. A key path beyond
      // the depth or length limits is such a fault.
      static std::optional<RegistryParseError> parse(std::string_view text, RegistryData &out);

   private:
      struct StoredValue
      {
         std::string name;
         RegValue value;
      };
      struct Key
      {
         std::string name;                                    // first spelling
         std::map<std::string, StoredValue> values;           // by folded name
         std::map<std::string, std::unique_ptr<Key>> subkeys; // by folded name

         Key() = default;
         Key(Key const &other);
         Key(Key &&) = default;
         Key &operator=(Key const &) = delete;
         Key &operator=(Key &&) = default;
      };
      Key root;

      Key const *find_key(std::string_view path) const;
      Key &make_key(std::string_view path);
   };
}

#endif
