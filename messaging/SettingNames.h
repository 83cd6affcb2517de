#ifndef MESSAGING_SETTINGNAMES_H
#define MESSAGING_SETTINGNAMES_H

#include "messaging/Packet.h"
#include "messaging/SettingValue.h"
#include "messaging/SettingText.h"

#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <cstdint>
#include <ostream>
#include <type_traits>
#include <vector>

namespace Ivra
{
   // What the two name sets share, over narrow or wide names. On the wire a
   // u4 count and each name; as text the count on a line, then "{name}" on a
   // line each (wide names as UTF-8). A name of several words is quoted
   // inside its braces ("{\"two words\"}"), else only its first word counts.
   // read and parse empty the set first and keep the names taken before a
   // failure; the narrow set also keeps an empty name for the one whose read
   // failed.
   template <class Text>
   class SettingNames: public SettingValue<std::vector<Text>>
   {
   public:
      explicit SettingNames(std::uint32_t identifier):
         SettingValue<std::vector<Text>>(identifier)
      { }

      void format(std::ostream &out) const override
      {
         SettingText::put_decimal(out, value.size());
         out << '\n' << std::flush;
         for(auto const &name: value)
         {
            if constexpr(std::is_same_v<Text, Qel::StrUni>)
               out << '{' << name.to_utf8() << "}\n" << std::flush;
            else
               out << '{' << name << "}\n" << std::flush;
         }
      }

      bool read(Packet &message) override
      {
         value.clear();
         return SettingText::read_counted(message, [&] {
            Text name;
            bool whole;
            if constexpr(std::is_same_v<Text, Qel::StrUni>)
               whole = message.try_read_wstr(name);
            else
               whole = message.try_read_astr(name);
            if(whole || std::is_same_v<Text, Qel::StrAsc>)
               value.push_back(name);
            return whole;
         });
      }

      bool parse(char const *text) override
      {
         value.clear();
         return SettingText::caught([&] {
            auto const take = [&](Qel::CommandLine const &inner) {
               Qel::StrAsc const name(SettingText::argument(inner, 0, ""));
               if constexpr(std::is_same_v<Text, Qel::StrUni>)
                  value.push_back(Qel::StrUni(name, true));
               else
                  value.push_back(name);
            };
            SettingText::for_each_counted_element(text, "Expected the count", "Expected a name", take);
            return true;
         });
      }

      void write(Packet &message) const override
      {
         message.add_uint4(std::uint32_t(value.size()), true);
         for(auto const &name: value)
         {
            if constexpr(std::is_same_v<Text, Qel::StrUni>)
               message.add_wstr(name);
            else
               SettingText::write_text(message, name);
         }
      }

   private:
      using SettingValue<std::vector<Text>>::value;
   };
}

#endif
