/*
 * Checks the two setting factories, server and device, which turn a numeric identifier into a
 * setting object of the matching class. The main test walks through each factory's whole
 * identifier range and sends every initial value through its binary and its text form, comparing
 * the results with the original. Further tests pin down the class and default text of chosen
 * identifiers, the names, and the identifiers that yield null. The last one checks that a derived
 * factory can restrict what callers get through the base interface.
 */
#include "messaging/device/DeviceSettingFactory.h"
#include "messaging/tdwl/TdwlSettingFactory.h"

#include "messaging/SettingAscPassword.h"
#include "messaging/SettingBool.h"
#include "messaging/SettingByte.h"
#include "messaging/SettingInt4.h"
#include "messaging/SettingInt8.h"
#include "messaging/SettingStrAsc.h"
#include "messaging/SettingStrAscList.h"
#include "messaging/SettingStrUni.h"
#include "messaging/SettingUInt2.h"
#include "messaging/SettingUInt4.h"
#include "messaging/TimeSetting.h"
#include "messaging/device/AllowedZarvelNeighbours.h"
#include "messaging/device/ClockCheckSchedule.h"
#include "messaging/device/CollectSchedule.h"
#include "messaging/device/ComPortIdSetting.h"
#include "messaging/device/FileSynchControlEx.h"
#include "messaging/device/PooledTerminalServersSetting.h"
#include "messaging/device/TablesToExclude.h"
#include "messaging/device/ZarvelTcpOutAddresses.h"
#include "messaging/device/TapiCountryCode.h"
#include "messaging/device/collectarea/SettingDataFileTimestampResolution.h"
#include "messaging/device/collectarea/SettingTableFileFormat.h"
#include "messaging/tdwl/LogControl.h"
#include "messaging/tdwl/SettingIpManagerKey.h"

#include "messaging/tests/SettingHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <typeinfo>

using namespace settingtest;

namespace
{
   // Describes one factory to the round-trip test, so that both run through the same loop.
   struct Family
   {
      char const *name;
      // Builds a fresh setting for the identifier, or returns null where the factory has no class
      // for it.
      std::function<std::unique_ptr<Ivra::Setting>(std::uint32_t)> make;
      std::uint32_t max_identifier;
      // Gaps inside the range, for which make must return null. An identifier that gains a class
      // has to be taken out of this set, or the round-trip test fails.
      std::set<std::uint32_t> without_class;
   };

   std::vector<Family> families()
   {
      // Each lambda creates a temporary factory that is gone when the call returns, so a setting
      // must not depend on the factory that made it.
      return {
         {"server", [](std::uint32_t id) { return Ivra::Tdwl::TdwlSettingFactory().make_setting(id); },
          Ivra::Tdwl::TdwlSettingFactory::max_identifier, {}},
         {"device", [](std::uint32_t id) { return Ivra::Device::DeviceSettingFactory().make_setting(id); },
          Ivra::Device::DeviceSettingFactory::max_identifier, {7, 8, 9, 17, 23, 26, 29, 30, 31, 32, 33}},
      };
   }
}

// Written and read back, and formatted and parsed back, every value a factory
// makes comes back the same: the same bytes and the same text, compared
// exactly.
TEST(SettingFactoryTest, EveryInitialValueRoundTrips)
{
   for(auto const &family: families())
   {
      // Counts the settings really made, for the check after the loop.
      std::uint32_t made = 0;
      for(std::uint32_t id = 1; id <= family.max_identifier; ++id)
      {
         auto const original = family.make(id);
         if(family.without_class.count(id))
         {
            EXPECT_EQ(original, nullptr) << family.name << ' ' << id;
            continue;
         }
         // Stops the test here, because the lines below dereference the pointer.
         ASSERT_NE(original, nullptr) << family.name << ' ' << id;
         ++made;
         EXPECT_EQ(original->get_identifier(), id) << family.name << ' ' << id;
         EXPECT_EQ(original->get_outcome(), 0u);
         // Both forms are taken from the untouched original and serve as the reference for the
         // copies below.
         Bytes const wire = wire_of(*original);
         std::string const text = text_of(*original);

         // Reading goes into a new object, so nothing carries over from the original except
         // through the bytes.
         auto const read = family.make(id);
         Packet packet(packet_of(wire));
         EXPECT_TRUE(read->read(packet)) << family.name << ' ' << id;
         // A read that leaves bytes behind would upset whatever follows in the same message, so
         // the setting has to consume exactly what it wrote.
         EXPECT_EQ(packet.remaining(), 0u) << family.name << ' ' << id;
         EXPECT_EQ(wire_of(*read), wire) << family.name << ' ' << id;
         EXPECT_EQ(text_of(*read), text) << family.name << ' ' << id;

         auto const parsed = family.make(id);
         EXPECT_TRUE(parsed->parse(text.c_str())) << family.name << ' ' << id << " [" << text << ']';
         // The parsed copy is compared in its binary form too, since two different values could be
         // formatted as the same text.
         EXPECT_EQ(wire_of(*parsed), wire) << family.name << ' ' << id;
         EXPECT_EQ(text_of(*parsed), text) << family.name << ' ' << id;

         // Nothing is read from an empty message.
         auto const empty = family.make(id);
         // Every setting, even one whose default is an empty list or text, needs some bytes, so
         // reading from none has to report failure.
         EXPECT_FALSE(read_from(*empty, {})) << family.name << ' ' << id;
      }
      // Catches a gap listed beyond the range, which the loop never visits: the count made would
      // then be higher than the range less the size of the set.
      EXPECT_EQ(made, family.max_identifier - family.without_class.size()) << family.name;
   }
}

TEST(SettingFactoryTest, NullOutsideTheTables)
{
   Ivra::Tdwl::TdwlSettingFactory server;
   Ivra::Device::DeviceSettingFactory device;
   // 0 and 66 lie directly outside the server's range of 1 to 65. An index computed as identifier
   // - 1 would turn 0 into the largest value, so both extremes are tried.
   for(std::uint32_t id: {0u, 66u, 1000u, 0xFFFFFFFFu})
      EXPECT_EQ(server.make_setting(id), nullptr) << id;
   // 7 and 26 are gaps inside the device's range, while 0 and 131 lie just outside it. Callers get
   // null in both cases and cannot tell them apart.
   for(std::uint32_t id: {7u, 26u, 0u, 131u, 0xFFFFFFFFu})
      EXPECT_EQ(device.make_setting(id), nullptr) << id;
}

TEST(SettingFactoryTest, ClassesAndDefaults)
{
   Ivra::Tdwl::TdwlSettingFactory server;
   Ivra::Device::DeviceSettingFactory device;
   // The type is held by reference because std::type_info cannot be copied; the object that typeid
   // refers to lasts until the program ends. A null text means that the default text is not
   // compared, as for server setting 14.
   struct Case { Ivra::SettingFactory *factory; std::uint32_t id; std::type_info const &type; char const *text; };
   // The same class may serve several identifiers, such as 3 and 15, and the server factory also
   // makes some classes from the device namespace, such as 29, 43 and 57.
   Case const cases[] = {
      {&server, 1, typeid(Ivra::SettingBool), "0"},
      {&server, 3, typeid(Ivra::Tdwl::LogControl), "1 5 1200000"},
      {&server, 15, typeid(Ivra::Tdwl::LogControl), "1 5 1200000"},
      {&server, 11, typeid(Ivra::SettingUInt2), "0"},
      {&server, 55, typeid(Ivra::SettingUInt4), "0"},
      {&server, 14, typeid(Ivra::Tdwl::SettingIpManagerKey), nullptr},
      {&server, 17, typeid(Ivra::TimeSetting), "1990-01-01 00:00:00"},
      {&server, 20, typeid(Ivra::SettingStrAscList), ""},
      {&server, 26, typeid(Ivra::SettingByte), "0"},
      {&server, 29, typeid(Ivra::Device::ClockCheckSchedule), "0 {19900101 00:00:00.000} 0 0"},
      {&server, 43, typeid(Ivra::Device::FileSynchControlEx), ""},
      {&server, 57, typeid(Ivra::Device::CollectArea::SettingTableFileFormat), "ascii-without-header"},
      {&server, 64, typeid(Ivra::SettingInt8), "0"},
      {&server, 65, typeid(Ivra::SettingBool), "0"},
      {&device, 5, typeid(Ivra::Device::CollectSchedule), "0 {19900101 00:00:00.000} 0 0 0 0"},
      {&device, 6, typeid(Ivra::SettingStrAsc), ""},
      {&device, 15, typeid(Ivra::Device::ComPortIdSetting), ""},
      {&device, 19, typeid(Ivra::Device::TablesToExclude), "0\n"},
      {&device, 20, typeid(Ivra::SettingInt4), "0"},
      {&device, 55, typeid(Ivra::SettingUInt2), "0"},
      {&device, 60, typeid(Ivra::Device::CollectArea::SettingDataFileTimestampResolution), "none"},
      {&device, 64, typeid(Ivra::Device::TapiCountryCode), "1 {United States of America}\n"},
      {&device, 86, typeid(Ivra::SettingStrUni), ""},
      {&device, 93, typeid(Ivra::Device::AllowedZarvelNeighbours), "{1 4094}"},
      {&device, 110, typeid(Ivra::Device::ZarvelAddressesList), ""},
      {&device, 115, typeid(Ivra::Device::ZarvelTcpOutAddresses), ""},
      {&device, 124, typeid(Ivra::Device::PooledTerminalServersSetting), ""},
      {&device, 130, typeid(Ivra::SettingAscPassword), ""},
   };
   for(auto const &c: cases)
   {
      auto const setting = c.factory->make_setting(c.id);
      ASSERT_NE(setting, nullptr) << c.id;
      // Applied to a reference to the polymorphic base, typeid gives the class of the object
      // itself, so the check fails if the factory picks another class, even one derived from the
      // expected one.
      Ivra::Setting const &made = *setting;
      EXPECT_EQ(typeid(made), c.type) << c.id;
      // Comparing a std::string with a null pointer is undefined, so entries without a text have
      // to skip this.
      if(c.text)
      {
         EXPECT_EQ(text_of(made), c.text) << c.id;
      }
   }
}

TEST(SettingFactoryTest, Names)
{
   using Ivra::Device::DeviceSettingFactory;
   using Ivra::Tdwl::TdwlSettingFactory;
   EXPECT_STREQ(TdwlSettingFactory::setting_name(29), "defaultClockSchedule");
   EXPECT_STREQ(TdwlSettingFactory::setting_name(64), "MaxDataFileSize");
   EXPECT_STREQ(TdwlSettingFactory::setting_name(65), "defaultPollForStatistics");
   // One past the last server identifier, the lookup still returns a valid string and not a null
   // pointer, so callers can print the result unchecked.
   EXPECT_STREQ(TdwlSettingFactory::setting_name(66), "");
   EXPECT_STREQ(DeviceSettingFactory::setting_name(1), "clkChkSched");
   EXPECT_STREQ(DeviceSettingFactory::setting_name(55), "zarvelNodeIdentifier");
   // Names and classes are kept apart: 26 has a name although the factory makes no setting for it.
   EXPECT_STREQ(DeviceSettingFactory::setting_name(26), "phoneNo");
   EXPECT_STREQ(DeviceSettingFactory::setting_name(126), "tableFileStationNameSelector");
   // The reverse also occurs: 93 and 130 have a class, yet they give the same result as 0 and 131,
   // which lie outside the range. A name therefore does not tell whether a setting can be made.
   for(std::uint32_t id: {0u, 7u, 93u, 101u, 127u, 130u, 131u})
      EXPECT_STREQ(DeviceSettingFactory::setting_name(id), "") << id;
}

namespace
{
   // A narrowed factory, as the network tracker makes: only the device's
   // Zarvel address.
   class AddressOnly: public Ivra::Device::DeviceSettingFactory
   {
   public:
      // The qualified call goes straight to the base version; an unqualified one would come back
      // here and recurse without end.
      std::unique_ptr<Ivra::Setting> make_setting(std::uint32_t identifier) override
      { return identifier == 55 ? DeviceSettingFactory::make_setting(identifier) : nullptr; }
   };
}

TEST(SettingFactoryTest, DerivedFactoriesNarrowThroughTheVirtualCall)
{
   AddressOnly narrowed;
   // Calls go through the base interface, as from code that knows only SettingFactory. Without
   // virtual dispatch to the derived class, the narrowing would have no effect.
   Ivra::SettingFactory &factory = narrowed;
   EXPECT_NE(factory.make_setting(55), nullptr);
   // The full device factory does make a setting for 1, so null here can only come from the
   // override.
   EXPECT_EQ(factory.make_setting(1), nullptr);
}
