#ifndef MESSAGING_SETTINGENUMERATION_H
#define MESSAGING_SETTINGENUMERATION_H

#include "messaging/Setting.h"

#include "core/StrAsc.h"

#include <cstdint>
#include <initializer_list>
#include <map>

namespace Ivra
{
   // A setting that takes one of the members of its table: a u4 on the
   // wire, the member's keyword as text (the number when the value is not a
   // member). read takes only members. parse takes a text of digits alone
   // when it is a member's value, else a keyword compared without regard to
   // case; anything else is refused, keeping the value. The derived classes
   // fill the table and start at their lowest member.
   class SettingEnumeration: public Setting
   {
   public:
      struct member_type
      {
         std::uint32_t value;
         char const *keyword;
      };
      using members_type = std::map<std::uint32_t, Qel::StrAsc>;

      // An empty table and the value 0.
      explicit SettingEnumeration(std::uint32_t identifier):
         Setting(identifier)
      { }

      std::uint32_t get_value() const noexcept
      { return value; }
      // Any number; one that is not a member shows as itself.
      void set_value(std::uint32_t value_) noexcept
      { value = value_; }

      members_type const &get_members() const noexcept
      { return members; }
      bool is_member(std::uint32_t candidate) const
      { return members.find(candidate) != members.end(); }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   protected:
      SettingEnumeration(std::uint32_t identifier, std::initializer_list<member_type> table);

      void add_member(std::uint32_t member, Qel::StrAsc const &keyword)
      { members[member] = keyword; }

   private:
      members_type members;
      std::uint32_t value = 0;
   };
}

#endif
