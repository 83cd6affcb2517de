// Reads arbitrary bytes as a survey setting's value and walks its records
// at arbitrary positions, merging each walk into the listed networks: the
// walk never reads past the value and the list keeps one entry per name.
#include "settings/panel/logic/SsidSurvey.h"

#include "settings/model/SettingDesc.h"

#include "core/xml/Element.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>
#include <sstream>
#include <string>

namespace
{
   Qel::SharedPtr<Qel::Prydon::SettingDesc> make_desc()
   {
      std::istringstream xml(
         "<setting name=\"Networks\" id=\"40\" repeat-count=\"64\"><string name=\"ssid\" length=\"33\"/>"
         "<float name=\"dbm\"/><int4 name=\"enc\"/><uint1 name=\"channel\"/></setting>");
      Qel::Xml::Element elem(L"x");
      elem.input(xml);
      Qel::SharedPtr<Qel::Prydon::SettingDesc> rtn(new Qel::Prydon::SettingDesc);
      rtn->read_xml(elem, "");
      return rtn;
   }

   std::uint32_t position(std::uint8_t const *data)
   { return std::uint32_t(data[0]) << 24 | std::uint32_t(data[1]) << 16 | std::uint32_t(data[2]) << 8 | data[3]; }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size < 16 || size > 4096)
      return 0;
   static auto const desc = make_desc();
   DlgPrydonSsidHelpers::survey_layout const layout{
      position(data) % 9, position(data + 4) % 9, position(data + 8) % 9, position(data + 12)};
   Qel::SharedPtr<Qel::Prydon::Setting> pick(new Qel::Prydon::Setting(desc));
   std::vector<std::uint8_t> bytes{0xF2, 143, 0};
   bytes.insert(bytes.end(), data + 16, data + size);
   try
   {
      pick->read(Qel::SharedPtr<Qel::Prydon::Message>(
         new Qel::Prydon::Message(bytes.data(), std::uint32_t(bytes.size()), true)));
   }
   catch(std::exception &)
   {
      // a reply that does not read is an outcome: the survey reads what is left
   }
   DlgPrydonSsidHelpers::services_type services;
   for(int pass = 0; pass < 2; ++pass)
   {
      auto const records = DlgPrydonSsidHelpers::read_survey(*pick, layout);
      if(layout.record_size != 0 && records.size() > pick->comps_size() / layout.record_size + 1)
         __builtin_trap();
      DlgPrydonSsidHelpers::merge_survey(services, records);
      std::set<std::string> names;
      for(auto const &s: services)
         if(!s->seen || !names.insert(std::string(s->name.c_str(), s->name.length())).second)
            __builtin_trap();
      if(services.size() > records.size())
         __builtin_trap();
   }
   return 0;
}
