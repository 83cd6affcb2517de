/*
 * Checks settings made of a few fixed fields, such as schedules, log control and program
 * information, in their text and wire forms. Fields are taken one after another, so a failed parse
 * or read can leave the earlier ones changed, and the tests pin down which. The key tests also
 * drive the lookup through registry and environment: KeySources gives them sources of their own,
 * and capture gathers trace lines in traced, which is cleared before each case so that its lines
 * can be counted.
 */
#include "messaging/device/ClockCheckSchedule.h"
#include "messaging/device/CollectSchedule.h"
#include "messaging/device/ComPortIdSetting.h"
#include "messaging/device/LoggerProgramInfo.h"
#include "messaging/device/LowLevelPollSchedule.h"
#include "messaging/device/TapiCountryCode.h"
#include "messaging/tdwl/LogControl.h"
#include "messaging/tdwl/SettingIpManagerKey.h"

#include "messaging/tests/SettingHelpers.h"

#include "core/RegistryManager.h"
#include "platform/Trace.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace settingtest;
using Ivra::Device::ClockCheckSchedule;
using Ivra::Device::CollectSchedule;
using Ivra::Tdwl::LogControl;
using Ivra::Tdwl::SettingIpManagerKey;

namespace
{
   // Thirty-two hex digits with letters in both cases, so comparing the text also shows that their
   // case is kept.
   char const key32[] = "0123456789abcdefABCDEF0123456789";

   // Shared at file level because the trace sink is a plain function with no object to store lines
   // in.
   std::vector<std::string> traced;
   void capture(char const *line) { traced.emplace_back(line); }

   // A registry of the test's own and no key in the environment.
   struct KeySources
   {
      // Has to stay the first member: the guards below build their values from it, and as members
      // are destroyed in reverse order, they go before the directory does.
      testsupport::ScratchDir home;
      testsupport::EnvGuard config{"XDG_CONFIG_HOME", (home / "config").c_str()};
      testsupport::EnvGuard user{"HOME", home.str().c_str()};
      testsupport::EnvGuard key{"QEL_IP_MANAGER_KEY", nullptr};

      KeySources()
      {
         traced.clear();
         platform::set_trace_sink(capture);
      }
      ~KeySources()
      { platform::set_trace_sink(nullptr); }
   };
}

TEST(LogControlTest, TextForms)
{
   LogControl log(2, true, 5, 1200000);
   EXPECT_EQ(text_of(log), "1 5 1200000");
   EXPECT_EQ(wire_of(log), (Bytes{255} + u4(5) + u4(1200000)));

   EXPECT_TRUE(log.parse("false 10 2000"));
   EXPECT_EQ(text_of(log), "0 10 2000");
   EXPECT_TRUE(log.parse("TRUE 5 1200000"));
   EXPECT_EQ(text_of(log), "1 5 1200000");

   // The first field already fails, so nothing changes, unlike the short text below.
   EXPECT_FALSE(log.parse("maybe 10 2000"));
   EXPECT_EQ(text_of(log), "1 5 1200000");
   // The fields before the missing one are taken.
   EXPECT_FALSE(log.parse("false 10"));
   EXPECT_EQ(text_of(log), "0 10 1200000");
   EXPECT_FALSE(log.parse("1 {2"));
}

TEST(LogControlTest, ShortReadKeepsTheFieldsBefore)
{
   LogControl log(2, true, 5, 1200000);
   // One byte of the four for the bale size is there. The flag and the count of 7 are taken by
   // then, and the size keeps 1200000.
   EXPECT_FALSE(read_from(log, Bytes{0} + u4(7) + Bytes{1}));
   EXPECT_FALSE(log.get_to_disc());
   EXPECT_EQ(log.get_bale_count(), 7u);
   EXPECT_EQ(log.get_bale_size(), 1200000u);
   EXPECT_FALSE(read_from(log, {}));
}

TEST(SettingIpManagerKeyTest, ParseTakesThirtyTwoDigitsAlone)
{
   SettingIpManagerKey setting;
   ASSERT_EQ(setting.get_identifier(), 14u);
   std::string const digits(key32);
   struct Case { std::string text; bool accepted; };
   // Blanks around the key are dropped, but one in the middle is refused even though 32 digits are
   // there. 31 and 33 characters are refused as well.
   Case const cases[] = {
      {"  " + digits + " ", true},
      {digits, true},
      {digits.substr(0, 31), false},
      {digits + "0", false},
      {digits + "g", false},
      {"", false},
      {" " + digits.substr(0, 16) + " " + digits.substr(16), false},
   };
   for(auto const &c: cases)
   {
      // Set anew for each row, so a refused text is seen to leave the old key and an accepted one
      // to replace it.
      setting.set_key("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
      EXPECT_EQ(setting.parse(c.text.c_str()), c.accepted) << c.text;
      EXPECT_EQ(text_of(setting), c.accepted ? digits : "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF") << c.text;
   }
}

TEST(SettingIpManagerKeyTest, ReadRefusesAnotherLengthButKeepsWhatCame)
{
   SettingIpManagerKey setting;
   EXPECT_TRUE(read_from(setting, text(key32)));
   EXPECT_EQ(text_of(setting), key32);
   EXPECT_EQ(wire_of(setting), text(key32));
   // A complete text of 16 characters is stored although read returns false, so the result alone
   // doesn't tell whether the key changed. A text cut short, as in the message after it that
   // promises 32 characters and brings one, leaves the stored key alone.
   EXPECT_FALSE(read_from(setting, text("0123456789abcdef")));
   EXPECT_EQ(text_of(setting), "0123456789abcdef");
   EXPECT_FALSE(read_from(setting, u4(32) + Bytes{'a'}));
   EXPECT_EQ(text_of(setting), "0123456789abcdef");
}

TEST(SettingIpManagerKeyTest, KeyComesFromRegistryThenEnvironmentAndIsNeverTraced)
{
   // Must exist before the first lookup, or the fallback below could come from the registry or
   // environment of whoever runs the test.
   KeySources const sources;
   EXPECT_EQ(Ivra::Tdwl::ip_manager_key_setting().length(), 32u);
   std::string const fallback = Ivra::Tdwl::ip_manager_key_setting().c_str();

   struct Case { char const *registry, *env, *expected; std::size_t traces; };
   // A registry key that passes wins over the environment. "0123" is too short, so it costs one
   // trace line and the environment is asked. In the fourth row the registry text has 32
   // characters but ends in Z, which is no hex digit, and the environment is too short: two lines,
   // then the fallback.
   Case const cases[] = {
      {"", "00112233445566778899aabbccddeeff", "00112233445566778899aabbccddeeff", 0},
      {key32, "00112233445566778899aabbccddeeff", key32, 0},
      {"0123", "00112233445566778899aabbccddeeff", "00112233445566778899aabbccddeeff", 1},
      {"0123456789abcdefABCDEF012345678Z", "short", fallback.c_str(), 2},
      {"", "", fallback.c_str(), 0},
   };
   for(auto const &c: cases)
   {
      traced.clear();
      Qel::Win32::write_registry_string(c.registry, "IpManagerKey", Qel::Win32::registry_base_key, Qel::Win32::HKEY_LOCAL_MACHINE);
      testsupport::EnvGuard env("QEL_IP_MANAGER_KEY", c.env);
      EXPECT_STREQ(Ivra::Tdwl::ip_manager_key_setting().c_str(), c.expected) << c.registry;
      EXPECT_EQ(traced.size(), c.traces) << c.registry;
      for(auto const &line: traced)
      {
         // Searching for an empty string finds it at position 0 in any line, so the check makes
         // sense only for a source that was set.
         if(c.registry[0])
         {
            EXPECT_EQ(line.find(c.registry), std::string::npos) << "a key is never traced";
         }
         if(c.env[0])
         {
            EXPECT_EQ(line.find(c.env), std::string::npos) << "a key is never traced";
         }
      }
   }
}

TEST(ScheduleTest, ClockCheckTextAndWire)
{
   ClockCheckSchedule schedule(29);
   schedule.set_scheduled_on(true);
   schedule.set_base(Qel::LgrDate(2013, 1, 2, 12, 30, 45, 500000000));
   schedule.set_interval(60000);
   schedule.set_max_deviation(5000);
   EXPECT_EQ(text_of(schedule), "1 {20130102 12:30:45.500} 60000 5000");
   // The base time travels as nanoseconds since 1990 in eight bytes, highest first: the shift
   // starts at 56 and ends at 0.
   std::int64_t const ns = schedule.get_base().ns_since_1990();
   Bytes time;
   for(int shift = 56; shift >= 0; shift -= 8)
      time.push_back(std::uint8_t(ns >> shift));
   EXPECT_EQ(wire_of(schedule), (Bytes{255} + time + u4(60000) + u4(5000)));

   ClockCheckSchedule parsed(29);
   // The text carries milliseconds, and the half second of the base fits them, so the trip through
   // text loses nothing here.
   ASSERT_TRUE(parsed.parse(text_of(schedule).c_str()));
   EXPECT_EQ(wire_of(parsed), wire_of(schedule));
}

TEST(ScheduleTest, FailedParseAndReadKeepWhatWasTaken)
{
   ClockCheckSchedule clock(1);
   // The flag is taken before the date fails. The next text stops before the fourth field, so its
   // flag, date and interval of 7 are kept, and "maybe" then changes nothing.
   EXPECT_FALSE(clock.parse("1 {not a date} 5 6"));
   EXPECT_TRUE(clock.get_scheduled_on());
   EXPECT_FALSE(clock.parse("0 {20130102 12:30:45} 7"));
   EXPECT_EQ(clock.get_interval(), 7u);
   EXPECT_EQ(clock.get_base(), Qel::LgrDate(2013, 1, 2, 12, 30, 45));
   EXPECT_FALSE(clock.parse("maybe"));
   EXPECT_FALSE(clock.get_scheduled_on());

   // The base time is stored only once the whole record was read.
   Bytes const later = wire_of(clock);
   clock.set_base(Qel::LgrDate(0));
   // Only the last byte is dropped, so the eight bytes of the time are all there, and yet the base
   // stays at 0.
   EXPECT_FALSE(read_from(clock, Bytes(later.begin(), later.end() - 1)));
   EXPECT_EQ(clock.get_base().ns_since_1990(), 0);

   CollectSchedule collect(30);
   EXPECT_EQ(text_of(collect), "0 {19900101 00:00:00.000} 0 0 0 0");
   EXPECT_TRUE(collect.parse("1 {20130102 12:30:45.500} 3600000 60000 3 86400000"));
   EXPECT_EQ(text_of(collect), "1 {20130102 12:30:45.500} 3600000 60000 3 86400000");
   // One field is enough to switch the schedule off, though parse returns false. The intervals
   // keep their values from the text before.
   EXPECT_FALSE(collect.parse("0"));
   EXPECT_FALSE(collect.get_schedule_on());
   EXPECT_EQ(collect.get_collect_interval(), 3600000u);
   EXPECT_FALSE(collect.parse("yes 1 2 3 4 5"));
   CollectSchedule read(5);
   EXPECT_TRUE(read_from(read, wire_of(collect)));
   EXPECT_EQ(text_of(read), text_of(collect));
}

TEST(LoggerProgramInfoTest, TextAndWire)
{
   Ivra::Device::LoggerProgramInfo info(13);
   EXPECT_EQ(text_of(info), "0 \"\" {19900101 00:00:00} \"\"");
   ASSERT_TRUE(info.parse("1 \"prog one.cr1\" {20130102 12:30:45} \"compiled fine\""));
   EXPECT_EQ(text_of(info), "1 \"prog one.cr1\" {20130102 12:30:45} \"compiled fine\"");
   // Response code 4, name 4 + 12, time 8, result text 4 + 13: 45 bytes, with each text led by its
   // length.
   EXPECT_EQ(wire_of(info).size(), 4 + 4 + 12 + 8 + 4 + 13u);

   Ivra::Device::LoggerProgramInfo copy(13);
   EXPECT_TRUE(read_from(copy, wire_of(info)));
   EXPECT_EQ(text_of(copy), text_of(info));
   // The result text is missing, so the code becomes 2 while the old text stays beside it.
   EXPECT_FALSE(copy.parse("2 name {20130102 12:30:45}"));
   EXPECT_EQ(copy.get_resp_code(), 2u);
   EXPECT_EQ(copy.get_result_text().compare("compiled fine", true), 0);
}

TEST(LowLevelPollScheduleTest, OffsetsKeepTheirSign)
{
   Ivra::Device::LowLevelPollSchedule poll(14);
   ASSERT_TRUE(poll.parse("60000 -500 250"));
   EXPECT_EQ(poll.get_router_offset(), -500);
   EXPECT_EQ(text_of(poll), "60000 -500 250");
   // -500 goes out in two's complement: 0x100000000 - 0x1F4 = 0xFFFFFE0C.
   EXPECT_EQ(wire_of(poll), (u4(60000) + u4(0xFFFFFE0C) + u4(250)));
   EXPECT_FALSE(poll.parse("1 2"));
   EXPECT_EQ(text_of(poll), "1 2 250");
}

TEST(TapiCountryCodeTest, DefaultsAndParse)
{
   Ivra::Device::TapiCountryCode country(64);
   EXPECT_EQ(text_of(country), "1 {United States of America}\n");
   // The code is taken before the name is found missing, so 44 stands next to the old name until a
   // full text comes.
   EXPECT_FALSE(country.parse("44"));
   EXPECT_EQ(country.get_country_code(), 44u);
   EXPECT_EQ(country.get_country_name().compare("United States of America", true), 0);
   EXPECT_TRUE(country.parse("44 {United Kingdom}"));
   EXPECT_EQ(wire_of(country), (u4(44) + text("United Kingdom")));
}

TEST(ComPortIdSettingTest, PortAfterTheColonIsChecked)
{
   struct Case { char const *text; bool accepted; };
   // Text without a colon has no port to check. Otherwise the port must lie between 1 and 65534,
   // one less at the top than the pooled servers allow. It is read after the first colon: a:80:x
   // passes on its 80, where the last colon would give x.
   Case const cases[] = {
      {"COM3", true}, {"host:6785", true}, {"host:1", true}, {"host:65534", true}, {"a:80:x", true},
      {"host:0", false}, {"host:65535", false}, {"host:", false}, {"host:70000", false}, {":-1", false},
   };
   for(auto const &c: cases)
   {
      Ivra::Device::ComPortIdSetting port(15);
      port.set_value("old");
      EXPECT_EQ(port.parse(c.text), c.accepted) << c.text;
      EXPECT_EQ(text_of(port), c.accepted ? c.text : "old") << c.text;
   }
}
