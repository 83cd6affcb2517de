#ifndef SETTINGS_PANEL_LOGIC_SSIDSURVEY_H
#define SETTINGS_PANEL_LOGIC_SSIDSURVEY_H

#include "settings/model/Setting.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

namespace DlgPrydonSsidHelpers
{
   // One wireless network the device reported.
   struct service_type
   {
      Qel::StrAsc name;
      float signal = std::numeric_limits<float>::lowest();
      bool seen = false;
      bool encrypted = false;
   };
   typedef std::deque<Qel::SharedPtr<service_type>> services_type;

   // One entry of a survey as the pick setting holds it.
   struct survey_record
   {
      Qel::StrAsc name;
      float signal;
      bool encrypted;
   };

   // Where the entries lie in the pick setting's components: each takes
   // record_size components, the three positions counted from its first.
   struct survey_layout
   {
      std::uint32_t record_size;
      std::uint32_t ssid_pos;
      std::uint32_t dbm_pos;
      std::uint32_t encrypted_pos;
   };

   // The entries of the pick setting's value, first to last. The walk stops
   // at the first entry that does not lie wholly inside the value or whose
   // components cannot be read as a name, a float and an integer: the
   // entries before it are still listed.
   std::vector<survey_record> read_survey(Qel::Prydon::Setting const &pick, survey_layout const &layout);

   // Takes one survey into the listed networks: names matched byte for byte,
   // new ones appended, the strongest signal of a name kept, networks the
   // survey no longer reports removed; the others keep their order.
   void merge_survey(services_type &services, std::vector<survey_record> const &records);

   // The signal picture: 0 below -80 dBm, then 1 to 4 from -80, -70, -60 and
   // -50 dBm on, each bound belonging to the stronger picture.
   std::uint32_t signal_picture(float dbm);
}

#endif
