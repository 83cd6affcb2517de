/*
 * Turns the flat components of a survey setting into records, folds records into the list of known
 * networks, and grades a signal strength. The service objects live on from one merge to the next,
 * but their signal and seen flag start afresh each time.
 */
#include "settings/panel/logic/SsidSurvey.h"

#include <exception>
#include <string>
#include <unordered_map>

namespace DlgPrydonSsidHelpers
{
   std::vector<survey_record> read_survey(Qel::Prydon::Setting const &pick, survey_layout const &layout)
   {
      std::vector<survey_record> rtn;
      // A step of 0 would keep the loop below from ever advancing.
      if(layout.record_size == 0)
         return rtn;
      std::uint64_t const size = pick.comps_size();
      for(std::uint64_t start = 0; start < size; start += layout.record_size)
      {
         // The sums are 64 bits wide and cannot wrap. With 7 components, record size 3 and
         // positions 0 to 2, the entries at 0 and 3 are read; the one at 6 would need component 7,
         // so the walk ends.
         if(start + layout.ssid_pos >= size || start + layout.dbm_pos >= size || start + layout.encrypted_pos >= size)
            break;
         try
         {
            survey_record record;
            record.name = pick.get_comp_str(std::uint32_t(start + layout.ssid_pos));
            record.encrypted = pick.get_comp_int4(std::uint32_t(start + layout.encrypted_pos)) != 0;
            record.signal = pick.get_comp_float(std::uint32_t(start + layout.dbm_pos));
            rtn.push_back(record);
         }
         catch(std::exception &)
         {
            break;
         }
      }
      return rtn;
   }

   void merge_survey(services_type &services, std::vector<survey_record> const &records)
   {
      // Looked up by bytes so that a long survey stays linear.
      std::unordered_map<std::string, Qel::SharedPtr<service_type>> by_name;
      for(auto &service: services)
      {
         service->seen = false;
         service->signal = std::numeric_limits<float>::lowest();
         by_name.emplace(std::string(service->name.c_str(), service->name.length()), service);
      }
      for(auto const &record: records)
      {
         // An unknown name gives a null pointer in the map. The reference lets bind fill that very
         // slot, so a later record of the same name finds the new service.
         auto &service = by_name[std::string(record.name.c_str(), record.name.length())];
         if(service.get_rep() == nullptr)
         {
            service.bind(new service_type);
            service->name = record.name;
            services.push_back(service);
         }
         if(!service->seen || record.signal > service->signal)
            service->signal = record.signal;
         // Unlike the signal, this is taken from the last record of the name.
         service->encrypted = record.encrypted;
         service->seen = true;
      }
      services_type kept;
      for(auto const &service: services)
         if(service->seen)
            kept.push_back(service);
      services.swap(kept);
   }

   // Tested from the strongest bound down, so the first match decides: -65 fails -50 and -60,
   // passes -70 and gives 2.
   std::uint32_t signal_picture(float dbm)
   {
      if(dbm >= -50.0f)
         return 4;
      if(dbm >= -60.0f)
         return 3;
      if(dbm >= -70.0f)
         return 2;
      if(dbm >= -80.0f)
         return 1;
      return 0;
   }
}
