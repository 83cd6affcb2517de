#include "settings/panel/logic/MaskedSetting.h"

#include "settings/model/Setting.h"

#include "core/OStrAscStream.h"

#include <ostream>
#include <stdexcept>

namespace
{
   using Qel::Prydon::SettingComp::CompBase;

   // Stands for a secret component in a copy of its setting: writes a "*"
   // per character of the component's text and nothing else.
   class MaskedComp: public CompBase
   {
   public:
      explicit MaskedComp(CompBase const &secret):
         CompBase(secret.get_desc())
      {
         set_repeat_level(secret.get_repeat_level());
         // Only the finished stars are stored, not the secret's text.
         stars = masked_component_text(secret);
      }

      void read(Qel::SharedPtr<Qel::Prydon::Message> const &) override
      { refuse(); }
      void write(Qel::SharedPtr<Qel::Prydon::Message> const &) override
      { refuse(); }
      void format_wide(std::wostream &out, bool) const override
      { out << stars.c_str(); }
      void format(std::ostream &out, bool) const override
      { out << stars.c_str(); }
      void input(std::istream &, bool) override
      { refuse(); }
      void copy(CompBase const &) override
      { refuse(); }

   private:
      // Reading, writing, input and copying all end here, so a masked copy is good for formatting
      // only.
      [[noreturn]] static void refuse()
      { throw std::logic_error("a masked component only formats"); }

      Qel::StrAsc stars;
   };
}

bool has_secret(Qel::Prydon::Setting const &setting)
{
   for(auto it = setting.comps_begin(); it != setting.comps_end(); ++it)
      if((*it)->is_secret())
         return true;
   return false;
}

Qel::StrAsc masked_component_text(CompBase const &comp)
{
   Qel::OStrAscStream text;
   comp.format(text, true);
   if(!comp.is_secret())
      return text.str();
   Qel::StrAsc stars;
   Qel::StrAsc const &utf8 = text.str();
   // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "é" is the two
   // bytes C3 A9 and gives one star.
   for(std::uint32_t i = 0; i < utf8.length(); ++i)
      if((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80)
         stars += '*';
   return stars;
}

void format_setting_masked(Qel::Prydon::Setting const &setting, std::ostream &out, bool for_display)
{
   // Without a secret the setting is formatted directly and no copy is made.
   if(!has_secret(setting))
   {
      setting.format(out, for_display);
      return;
   }
   Qel::Prydon::Setting masked(setting);
   for(auto it = masked.comps_begin(); it != masked.comps_end(); ++it)
      if((*it)->is_secret())
         *it = Qel::SharedPtr<CompBase>(new MaskedComp(**it));
   masked.format(out, for_display);
}
