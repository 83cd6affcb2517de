#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_ATTRIBUTEREADS_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_ATTRIBUTEREADS_H

#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace Qel::Xml
{
   class Element;
}

namespace Qel::Prydon::SettingComp
{
   // The attribute names one reader asks for: lower-case ASCII, each matched
   // whole and ignoring case, as the element's own lookups match names. Made
   // once per reader.
   class AttributeNames
   {
   public:
      static constexpr std::uint32_t most = 16;

      // At most `most` names, each spelt once.
      AttributeNames(std::initializer_list<char const *> names_);
      // The names of first, then more: a reader that adds to another's.
      AttributeNames(AttributeNames const &first, std::initializer_list<char const *> more);
      AttributeNames(AttributeNames const &) = delete;
      AttributeNames &operator=(AttributeNames const &) = delete;

      std::uint32_t size() const
      { return count; }
      // The index of the name; size() for a name not asked for.
      std::uint32_t index_of(std::string_view name) const;
      // The name as the element's lookups and errors take it.
      StrUni const &wide(std::uint32_t index) const
      { return wide_names[index]; }

   private:
      void add(std::initializer_list<char const *> added);

      std::string_view names[most];
      StrUni wide_names[most];
      std::uint32_t count = 0;
      // for each length up to longest, the names of that length as bits
      static constexpr std::size_t longest = 31;
      std::uint32_t of_length[longest + 1] = {};
   };

   // What an element gives a reader's names, found in one look at its
   // attributes rather than one search a name. Each value stays UTF-8 text
   // until the reader asks for it in the form it reads; each form reads as
   // the element's own reader of that form does, with the same errors.
   class AttributeReads
   {
   public:
      // Neither the element nor the names may go before this.
      AttributeReads(Xml::Element &elem_, AttributeNames const &names_);
      AttributeReads(AttributeReads const &) = delete;
      AttributeReads &operator=(AttributeReads const &) = delete;

      bool has(std::uint32_t index) const
      { return (found & (1u << index)) != 0; }

      // The UTF-8 text; empty when absent.
      StrAsc text(std::uint32_t index) const;
      // The same text into out, replacing what it held.
      void text(std::uint32_t index, StrAsc &out) const;

      // "1" or "true", letter case ignored; any other text, or none, is
      // false and never an error.
      bool flag(std::uint32_t index) const;

      // The boolean when present ("true", "false", "1", "0", letter case
      // ignored), else the default; other text throws std::invalid_argument
      // "Unable to interpret attribute as boolean".
      bool boolean(std::uint32_t index, bool default_value) const;

      // The number as Xml::read_number reads it; absent or no number: the
      // element's attribute_error.
      template <class T>
      T number(std::uint32_t index) const;

      // The number when present and readable; false, value unchanged,
      // otherwise.
      template <class T>
      bool read(std::uint32_t index, T &value) const;

   private:
      std::string_view value_of(std::uint32_t index) const
      { return std::string_view(data() + at[index], length[index]); }
      char const *data() const
      { return heap ? heap.get() : local; }
      void keep(std::uint32_t index, std::string_view value);

      Xml::Element &elem;
      AttributeNames const &names;
      std::uint32_t found = 0;
      std::uint32_t at[AttributeNames::most];
      std::uint32_t length[AttributeNames::most];
      // the values kept, one after the other
      char local[256];
      std::unique_ptr<char[]> heap;
      std::uint32_t used = 0;
      std::uint32_t capacity = sizeof(local);
   };
}

#endif
