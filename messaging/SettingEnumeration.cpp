/*
 * Converts between a number, its keyword and its wire form through one ordered map of members.
 * Reading and parsing store a number only once it is found there; format and write accept whatever
 * value is held.
 */
#include "messaging/SettingEnumeration.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra
{
   SettingEnumeration::SettingEnumeration(std::uint32_t identifier, std::initializer_list<member_type> table):
      Setting(identifier)
   {
      for(auto const &member: table)
         add_member(member.value, member.keyword);
      // The map is sorted by value, so its first entry is the lowest member whatever the order of
      // the table.
      if(!members.empty())
         value = members.begin()->first;
   }

   void SettingEnumeration::format(std::ostream &out) const
   {
      auto const found = members.find(value);
      if(found != members.end())
         out << found->second;
      else
         SettingText::put_decimal(out, value);
   }

   bool SettingEnumeration::read(Packet &message)
   {
      std::uint32_t candidate;
      if(!message.try_read_uint4(candidate) || !is_member(candidate))
         return false;
      value = candidate;
      return true;
   }

   bool SettingEnumeration::parse(char const *text)
   {
      // Only a whole number counts as one, so that "1-100" is a keyword and
      // not the member 1; a number beyond 32 bits is no member.
      std::int64_t number;
      // The range test must precede the cast, which would turn 4294967297 into 1 and could match a
      // member.
      if(SettingText::is_decimal(text) && SettingText::to_int8(text, number) && number <= UINT32_MAX
         && is_member(std::uint32_t(number)))
      {
         value = std::uint32_t(number);
         return true;
      }
      Qel::StrAsc const keyword(text);
      // Digits that match no member are tried as a keyword too; if two members share a keyword,
      // the lower one wins.
      for(auto const &member: members)
      {
         if(member.second == keyword)
         {
            value = member.first;
            return true;
         }
      }
      return false;
   }

   void SettingEnumeration::write(Packet &message) const
   { message.add_uint4(value, true); }
}
