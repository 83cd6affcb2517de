#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPSSIDDESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPSSIDDESC_H

#include "settings/components/settingcomp/DescBase.h"

#include <cstdint>

namespace Qel::Prydon::SettingComp
{
   // An "ssid": the wireless network name, and where the device reports the
   // networks it sees: the pick setting and, within each of its levels, the
   // positions of the name, the signal strength and the encryption flag.
   class CompSsidDesc: public DescBase
   {
   public:
      CompSsidDesc():
         DescBase(type_ssid),
         pick_id(0),
         ssid_pos(0),
         dbm_pos(0),
         encrypted_pos(0)
      { }

      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;
      // All four attributes are required.
      void read_xml(Xml::Element &elem, StrAsc const &folder) override;

      std::uint16_t get_pick_id() const
      { return pick_id; }
      std::uint32_t get_ssid_pos() const
      { return ssid_pos; }
      std::uint32_t get_dbm_pos() const
      { return dbm_pos; }
      std::uint32_t get_encrypted_pos() const
      { return encrypted_pos; }

   protected:
      std::uint16_t pick_id;
      std::uint32_t ssid_pos;
      std::uint32_t dbm_pos;
      std::uint32_t encrypted_pos;
   };
}

#endif
