#ifndef MESSAGING_SETTINGMAKERS_H
#define MESSAGING_SETTINGMAKERS_H

#include "messaging/Setting.h"

#include <cstdint>
#include <memory>

// The rows of the setting factories' tables: for one identifier its name and
// how to make its value object, or no maker where the factory makes none.
namespace Ivra::SettingMakers
{
   using maker_type = std::unique_ptr<Setting> (*)(std::uint32_t identifier);

   struct entry_type
   {
      char const *name;
      maker_type make;
   };

   // A kind made with its identifier and the given initial values.
   template <class Kind, auto... initial>
   std::unique_ptr<Setting> make(std::uint32_t identifier)
   { return std::make_unique<Kind>(identifier, initial...); }

   // A text kind made with its identifier and an empty text.
   template <class Kind, class Text>
   std::unique_ptr<Setting> make_empty(std::uint32_t identifier)
   { return std::make_unique<Kind>(identifier, Text()); }

   // A kind whose identifier is its own.
   template <class Kind>
   std::unique_ptr<Setting> make_fixed(std::uint32_t)
   { return std::make_unique<Kind>(); }

   // The entry of identifier in a table indexed by identifier; null when it
   // lies beyond the table or has no maker.
   template <std::size_t count>
   std::unique_ptr<Setting> make_from(entry_type const (&table)[count], std::uint32_t identifier)
   {
      if(identifier >= count || table[identifier].make == nullptr)
         return nullptr;
      return table[identifier].make(identifier);
   }

   // "" beyond the table.
   template <std::size_t count>
   char const *name_from(entry_type const (&table)[count], std::uint32_t identifier)
   { return identifier < count ? table[identifier].name : ""; }
}

#endif
