#include "settings/panel/logic/SsidSurvey.h"

#include "settings/model/SettingDesc.h"

#include "core/xml/Element.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using DlgPrydonSsidHelpers::merge_survey;
using DlgPrydonSsidHelpers::read_survey;
using DlgPrydonSsidHelpers::services_type;
using DlgPrydonSsidHelpers::signal_picture;
using DlgPrydonSsidHelpers::survey_layout;
using DlgPrydonSsidHelpers::survey_record;
using Qel::SharedPtr;
using Qel::Prydon::Message;
using Qel::Prydon::Setting;
using Qel::Prydon::SettingDesc;

namespace
{
   struct Entry
   {
      char const *name;
      float dbm;
      std::int32_t encrypted;
   };

   // A pick setting of up to eight entries of name, signal and flag.
   SharedPtr<Setting> pick_of(std::vector<Entry> const &entries)
   {
      std::istringstream xml(
         "<setting name=\"Networks\" id=\"40\" repeat-count=\"8\"><string name=\"ssid\" length=\"33\"/>"
         "<float name=\"dbm\"/><int4 name=\"enc\"/></setting>");
      Qel::Xml::Element elem(L"x");
      elem.input(xml);
      SharedPtr<SettingDesc> desc(new SettingDesc);
      desc->read_xml(elem, "");
      SharedPtr<Setting> rtn(new Setting(desc));
      SharedPtr<Message> message(new Message);
      for(auto const &e: entries)
      {
         message->add_str(e.name);
         message->add_ieee4(e.dbm, true);
         message->add_int4(e.encrypted, true);
      }
      rtn->read(message);
      return rtn;
   }

   std::string listed(services_type const &services)
   {
      std::ostringstream out;
      for(auto const &s: services)
         out << s->name.c_str() << ' ' << s->signal << (s->encrypted ? " locked" : "") << ';';
      return out.str();
   }

   survey_layout const layout{3, 0, 1, 2};
}

TEST(SsidSurvey, WalksRecordsAndKeepsTheStrongestOfOneName)
{
   auto const pick = pick_of({{"home", -70, 0}, {"cafe", -80, 2}, {"home", -55, 0}});
   services_type services;
   merge_survey(services, read_survey(*pick, layout));
   EXPECT_EQ(listed(services), "home -55;cafe -80 locked;");
   EXPECT_EQ(signal_picture(services[0]->signal), 3u);
   EXPECT_EQ(signal_picture(services[1]->signal), 1u);

   // weaker first, stronger later, and a name only in letter case apart
   auto const next = pick_of({{"cafe", -90, 0}, {"Home", -40, 1}, {"cafe", -60, 1}});
   merge_survey(services, read_survey(*next, layout));
   EXPECT_EQ(listed(services), "cafe -60 locked;Home -40 locked;");
   merge_survey(services, {});
   EXPECT_TRUE(services.empty());
}

TEST(SsidSurvey, SignalBoundsBelongToTheStrongerPicture)
{
   struct Case
   {
      float dbm;
      std::uint32_t picture;
   };
   for(auto const &c: {Case{-80.5f, 0}, Case{-80, 1}, Case{-70.01f, 1}, Case{-70, 2}, Case{-60, 3}, Case{-50.5f, 3},
                       Case{-50, 4}, Case{0, 4}, Case{std::numeric_limits<float>::lowest(), 0}})
      EXPECT_EQ(signal_picture(c.dbm), c.picture) << c.dbm;
}

TEST(SsidSurvey, PositionsOutsideTheValueEndTheWalk)
{
   auto const pick = pick_of({{"a", -50, 0}, {"b", -60, 1}, {"c", -70, 0}});
   struct Case
   {
      survey_layout layout;
      std::size_t records;
   };
   // a record wider than the level leaves the last one incomplete; a
   // position past every component lists nothing; no record size, nothing;
   // a record size that shifts the second one puts a name where its signal
   // should be
   for(auto const &c: {Case{{3, 0, 1, 2}, 3}, Case{{2, 0, 1, 2}, 1}, Case{{3, 0, 4, 2}, 2}, Case{{3, 0, 1, 9}, 0},
                       Case{{0, 0, 1, 2}, 0}, Case{{3, 0xFFFFFFFF, 1, 2}, 0}, Case{{0xFFFFFFFF, 0, 1, 2}, 1}})
      EXPECT_EQ(read_survey(*pick, c.layout).size(), c.records)
         << c.layout.record_size << ' ' << c.layout.ssid_pos << ' ' << c.layout.dbm_pos;

   // a name where a number should be ends the walk there
   auto const records = read_survey(*pick, {3, 1, 0, 2});
   EXPECT_TRUE(records.empty());
}
