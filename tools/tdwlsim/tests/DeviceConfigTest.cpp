// The simulated device-configuration device and its scenario element.
#include "tools/tdwlsim/DeviceConfig.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/ScenarioReader.h"

#include <gtest/gtest.h>

#include <string>

using tdwlsim::Bytes;
using tdwlsim::ByteWriter;
using tdwlsim::DeviceConfig;

namespace
{
   // The request bodies below rely on these values. The security code 0x0102 is why they begin
   // with 1, 2. Setting 1 fits any reply, setting 2 is long enough to be cut twice and refuses
   // writes, and setting 3 has a default that differs from its value, so a restore can be seen.
   DeviceConfig device()
   {
      DeviceConfig rtn;
      rtn.device_type = 30;
      rtn.major_version = 5;
      rtn.minor_version = 1;
      rtn.security_code = 0x0102;
      rtn.settings[1].value = Bytes{0xAA, 0xBB};
      rtn.settings[2].value = Bytes(2000, 0x55);
      rtn.settings[2].read_only = true;
      rtn.settings[3].value = Bytes{7};
      rtn.settings[3].default_value = Bytes{0};
      return rtn;
   }

   // Sends one request and returns the reply's body, checking on the way that the reply type is
   // the request type plus 128, so 15 is answered by 143. The expectations do not stop the test,
   // so a missing reply gives an empty body instead of a read through an empty optional.
   Bytes answer(DeviceConfig &d, std::uint8_t type, Bytes const &body)
   {
      auto const reply = d.answer(type, body);
      EXPECT_TRUE(reply.has_value());
      EXPECT_EQ(reply ? reply->type : 0, type + 128);
      return reply ? reply->body : Bytes{};
   }
}

TEST(DeviceConfig, GetSettingsKeepsItsBudgetAndCutsLongValues)
{
   DeviceConfig d = device();
   Bytes head{1, 0, 30, 5, 1};
   // A body with only the security code asks for all settings. The reply holds outcome 1, device
   // type 30 in two bytes, versions 5 and 1, then a flag for more settings, here 1. Each entry
   // follows as a two-byte id, a two-byte length and the value.
   Bytes all = answer(d, 15, {1, 2});
   EXPECT_EQ(all, (Bytes{1, 0, 30, 5, 1, 1, 0, 1, 0, 2, 0xAA, 0xBB})) << "980 more bytes pass the budget: more";
   // The top bit of the id field turns it into "continue after this id": 0x8001 goes on behind
   // setting 1. In the length 0xC3D4 the low bits are 0x03D4, which is 980, and the two highest
   // bits carry the two marks. The flag before the entry is still 1 because setting 3 is left.
   Bytes second = answer(d, 15, {1, 2, 0x80, 1});
   ASSERT_GE(second.size(), 10u);
   EXPECT_EQ(Bytes(second.begin(), second.begin() + 10), (Bytes{1, 0, 30, 5, 1, 1, 0, 2, 0xC3, 0xD4}))
      << "980 first bytes, read-only, more pieces";
   // Ten bytes of head and entry header, then the 980 bytes that the length announces; the other
   // 1020 of the 2000 have to be fetched with request 17.
   EXPECT_EQ(second.size(), 10u + 980);
   // after 2, and a range
   EXPECT_EQ(answer(d, 15, {1, 2, 0x80, 2}), (Bytes{1, 0, 30, 5, 1, 0, 0, 3, 0, 1, 7}));
   // The end of a range is exclusive: from 1 to 2 gives setting 1 alone, and the flag is 0 because
   // nothing else was asked for, although the device has more settings.
   EXPECT_EQ(answer(d, 15, {1, 2, 0, 1, 0, 2}), (Bytes{1, 0, 30, 5, 1, 0, 0, 1, 0, 2, 0xAA, 0xBB}));
   EXPECT_EQ(answer(d, 15, {9, 9}), Bytes{2}) << "wrong code";
   // A request type the device does not know gets no reply at all, not an outcome, so this calls
   // the device directly; the helper would report a failure.
   EXPECT_FALSE(d.answer(20, {1, 2}).has_value());

   // Request 17 reads one setting from a four-byte offset, here 0x03D4 = 980, where the first
   // piece ended. In the two bytes after the outcome, the top bit says that more follows: 0x83D4
   // is that bit plus 980.
   Bytes piece = answer(d, 17, {1, 2, 0, 2, 0, 0, 0x03, 0xD4});
   EXPECT_EQ(Bytes(piece.begin(), piece.begin() + 3), (Bytes{1, 0x83, 0xD4})) << "of the last 1020: 980, more follow";
   EXPECT_EQ(piece.size(), 3u + 980);
   // Offset 0x07A8 is 1960, twice 980, so 2000 - 1960 = 40 bytes remain and the top bit is clear:
   // this is the last piece.
   piece = answer(d, 17, {1, 2, 0, 2, 0, 0, 0x07, 0xA8});
   EXPECT_EQ(Bytes(piece.begin(), piece.begin() + 3), (Bytes{1, 0x00, 40}));
   EXPECT_EQ(answer(d, 17, {1, 2, 0, 9, 0, 0, 0, 0}), Bytes{3}) << "unknown";
}

TEST(DeviceConfig, WritesWaitForTheApply)
{
   DeviceConfig d = device();
   // Three writes in one request, each an id, a length and the value. The reply gives outcome 1
   // and then an id and a result for each: 1 is accepted, 2 is read-only and gets 4, and 8 does
   // not exist and gets 2. One refused write does not stop the others, so exactly one is left
   // pending.
   EXPECT_EQ(answer(d, 16, {1, 2, 0, 1, 0, 1, 9, 0, 2, 0, 1, 9, 0, 8, 0, 0}), (Bytes{1, 0, 1, 1, 0, 2, 4, 0, 8, 2}));
   EXPECT_EQ(d.pending_writes(), 1u);
   EXPECT_EQ(answer(d, 19, {1, 2, 2}), Bytes{4}) << "left: the write is dropped";
   EXPECT_EQ(answer(d, 19, {1, 2, 1}), Bytes{3}) << "nothing to apply";

   // a value in pieces
   ByteWriter first;
   // The top bit of a write's length says that the value goes on: 0x8002 is two bytes now and more
   // in a later request 18.
   first.u2(0x0102).u2(3).u2(0x8002).u1(1).u1(2);
   EXPECT_EQ(answer(d, 16, first.take()), (Bytes{1, 0, 3, 1}));
   // A later piece names its four-byte offset, which has to continue the bytes sent so far. Two
   // have arrived, so 5 is refused and 2 is taken below. The first piece is sent again in between,
   // so the test does not depend on what a refusal leaves behind.
   EXPECT_EQ(answer(d, 18, ByteWriter().u2(0x0102).u2(3).u4(5).u2(1).u1(3).take()), Bytes{3}) << "wrong offset";
   EXPECT_EQ(answer(d, 16, ByteWriter().u2(0x0102).u2(3).u2(0x8002).u1(1).u1(2).take()), (Bytes{1, 0, 3, 1}));
   // The length 1 comes without the top bit, which completes the value; only then does the apply
   // below store 1, 2, 3 in the setting.
   EXPECT_EQ(answer(d, 18, ByteWriter().u2(0x0102).u2(3).u4(2).u2(1).u1(3).take()), Bytes{1});
   EXPECT_EQ(answer(d, 19, {1, 2, 1}), Bytes{1});
   EXPECT_EQ(d.settings[3].value, (Bytes{1, 2, 3}));
   // Action 3 puts defaults back at once, with no apply after it, and answers with its own outcome
   // 5.
   EXPECT_EQ(answer(d, 19, {1, 2, 3}), Bytes{5});
   EXPECT_EQ(d.settings[3].value, Bytes{0}) << "its default";
   EXPECT_EQ(answer(d, 19, {1, 2, 4}), Bytes{6});
   EXPECT_EQ(answer(d, 19, {1, 2, 6}), Bytes{1});
   EXPECT_EQ(answer(d, 19, {1, 2, 9}), Bytes{7});

   // A locked device refuses the whole write request with a single outcome 3, with no list of
   // results per setting, and refuses the apply with 7, the same outcome an unknown action gets
   // above.
   d.locked = true;
   EXPECT_EQ(answer(d, 16, {1, 2, 0, 1, 0, 1, 9}), Bytes{3});
   EXPECT_EQ(answer(d, 19, {1, 2, 1}), Bytes{7});
}

TEST(DeviceConfig, Faults)
{
   DeviceConfig d = device();
   d.fault = DeviceConfig::Fault::no_answer;
   EXPECT_FALSE(d.answer(15, {1, 2}).has_value());
   // A short body is still a reply of the right type, just without content, so the helper's checks
   // pass. With no_answer there is no reply to check, hence the direct call above.
   d.fault = DeviceConfig::Fault::short_body;
   EXPECT_EQ(answer(d, 15, {1, 2}), Bytes{});
   d.fault = DeviceConfig::Fault::outcome;
   // Nothing is pending here, so without the fault an apply would give 3; the 8 shows that the
   // forced outcome wins.
   d.forced_outcome = 8;
   EXPECT_EQ(answer(d, 19, {1, 2, 1}), Bytes{8});
}

TEST(DeviceConfig, TheScenarioElement)
{
   // The element feeds two places: the settings map of the node's answers, with the model and the
   // control codes, and the device configuration itself. The security code is decimal in the
   // scenario: 258 is 0x0102.
   auto const scenario = tdwlsim::read_scenario(std::string(
      "<scenario><node-configs>"
      "<node-config node=\"5\" model=\"CR6\" device-type=\"30\" major-version=\"5\" security-code=\"258\" "
      "fault=\"outcome\" outcome=\"4\" locked=\"true\">"
      "<value id=\"1\" uint4=\"12\"><default hex=\"00\"/></value><value id=\"2\" hex=\"\" read-only=\"true\"/>"
      "</node-config></node-configs></scenario>"));
   auto const &answers = scenario.node_answers.at(5);
   EXPECT_EQ(answers.settings.at("Model"), "CR6");
   EXPECT_EQ(answers.settings.at("ZvCtrlCodes"), "1 15 16");
   // An assertion, not an expectation, because the next line reads through the optional.
   ASSERT_TRUE(answers.device_config.has_value());
   auto const &config = *answers.device_config;
   EXPECT_EQ(config.device_type, 30);
   EXPECT_EQ(config.major_version, 5);
   EXPECT_EQ(config.security_code, 258);
   EXPECT_TRUE(config.locked);
   EXPECT_EQ(config.fault, DeviceConfig::Fault::outcome);
   EXPECT_EQ(config.forced_outcome, 4);
   // Numbers are stored big-endian at the full width of their kind, so uint4 12 takes four bytes.
   EXPECT_EQ(config.settings.at(1).value, (Bytes{0, 0, 0, 12}));
   EXPECT_EQ(*config.settings.at(1).default_value, Bytes{0});
   EXPECT_TRUE(config.settings.at(2).read_only);

   struct Case
   {
      char const *body;
      char const *error;
   };
   // Each body has one mistake, and the whole message is compared. Elements are numbered from 1 in
   // the order given, so a repeated node is reported at the second node-config, where the clash
   // appears.
   Case const cases[] = {
      {"<node-config device-type=\"1\"/>", "node-config 1: needs node"},
      {"<node-config node=\"5\"/>", "node-config 1: needs device-type"},
      {"<node-config node=\"0\" device-type=\"1\"/>", "node-config 1: node \"0\" is not a number from 1 to 4094"},
      {"<node-config node=\"5\" device-type=\"1\" colour=\"red\"/>", "node-config 1: unknown attribute \"colour\""},
      {"<node-config node=\"5\" device-type=\"1\" fault=\"late\"/>",
       "node-config 1: fault \"late\" is none of none, no-answer, short-body and outcome"},
      {"<node-config node=\"5\" device-type=\"1\"/><node-config node=\"5\" device-type=\"1\"/>",
       "node-config 2: the node 5 is given twice"},
      {"<node-config node=\"5\" device-type=\"1\"><value id=\"1\" hex=\"abc\"/></node-config>",
       "node-config 1, value 1: hex \"abc\" is not a whole number of bytes"},
      {"<node-config node=\"5\" device-type=\"1\"><value id=\"1\"/></node-config>",
       "node-config 1, value 1: needs a value (bool, byte, uint2, uint4, int4, int8, ascii, text, hex, cstring, ieee4 or "
       "ieee8)"},
      {"<node-config node=\"5\" device-type=\"1\"><value id=\"1\" byte=\"1\"/><value id=\"1\" byte=\"2\"/>"
       "</node-config>",
       "node-config 1, value 2: the id 1 is given twice"},
      {"<node-config node=\"5\" device-type=\"1\"><value id=\"1\" byte=\"1\"><x/></value></node-config>",
       "node-config 1, value 1: unexpected element <x>"},
      {"<node-config node=\"5\" device-type=\"1\"><thing/></node-config>", "node-config 1: unknown element <thing>"},
      {"<other/>", "node-configs: unknown element <other>"},
   };
   for(auto const &c: cases)
   {
      try
      {
         // Reaching the line after this call means the bad body was accepted, which fails the
         // test. An exception of another type is not caught here and fails it too.
         tdwlsim::read_scenario("<scenario><node-configs>" + std::string(c.body) + "</node-configs></scenario>");
         ADD_FAILURE() << c.body;
      }
      catch(tdwlsim::ScenarioError const &e)
      {
         EXPECT_EQ(e.get_message(), c.error) << c.body;
      }
   }
}

namespace
{
   // The value bytes of the first entry of a get-settings reply for one id.
   Bytes read_one(DeviceConfig &d, std::uint16_t id, std::chrono::milliseconds elapsed = std::chrono::milliseconds(0))
   {
      // Asks for the half-open range from id to id + 1, which holds just this setting. The code
      // comes from the device, so the request stays valid if a test changes it.
      auto const reply = d.answer(15, ByteWriter().u2(d.security_code).u2(id).u2(static_cast<std::uint16_t>(id + 1)).take(),
                                  elapsed);
      EXPECT_TRUE(reply.has_value());
      // The head takes six bytes and the entry's id and length four, so the value starts at byte
      // 10. A reply without an entry is shorter and gives an empty result, the same as a setting
      // whose value is empty.
      if(!reply || reply->body.size() < 10)
         return Bytes{};
      return Bytes(reply->body.begin() + 10, reply->body.end());
   }
}

TEST(DeviceConfig, ACycleStepsOncePerPeriodAndKeepsAWriteUntilTheNext)
{
   using std::chrono::milliseconds;
   DeviceConfig d = device();
   // Setting 3 takes the values 10, 20 and 30 in turn, five seconds each; its stored 7 is not seen
   // once the cycle is there.
   d.cycles.push_back(DeviceConfig::Cycle{3, milliseconds(5000), {Bytes{10}, Bytes{20}, Bytes{30}}});
   struct Case
   {
      long at;
      std::uint8_t seen;
   };
   // The step is the elapsed time divided by the period, wrapped at the number of values: 14999 is
   // in step 2 and gives 30, 15000 is step 3 and starts over with 10, and 40000 is step 8, 8 mod 3
   // = 2, so 30 again.
   for(auto const &c: {Case{0, 10}, Case{4999, 10}, Case{5000, 20}, Case{14999, 30}, Case{15000, 10}, Case{40000, 30}})
      EXPECT_EQ(read_one(d, 3, milliseconds(c.at)), Bytes{c.seen}) << c.at;
   // applied within the step: kept until the value changes by itself
   EXPECT_EQ(answer(d, 16, {1, 2, 0, 3, 0, 1, 99}), (Bytes{1, 0, 3, 1}));
   // Step 8 runs from 40000 to 44999. The write is applied inside it and lasts to its end, not for
   // a full period from the write: at 45000 step 9 begins and gives 10.
   EXPECT_EQ(d.answer(19, {1, 2, 1}, milliseconds(40001))->body, Bytes{1});
   EXPECT_EQ(read_one(d, 3, milliseconds(44999)), Bytes{99});
   EXPECT_EQ(read_one(d, 3, milliseconds(45000)), Bytes{10});
   EXPECT_EQ(read_one(d, 1, milliseconds(45000)), (Bytes{0xAA, 0xBB})) << "other settings stay";
}

TEST(DeviceConfig, ASurveyWritesTheFirstListThenTheSecondAfterItsReads)
{
   DeviceConfig d = device();
   d.settings[9].value = Bytes{};
   // The survey writes its lists into setting 9, and the 3 is the number of the read that first
   // sees the second list. Action 6 starts it; until then the setting keeps its own empty value.
   d.survey = DeviceConfig::Survey{9, Bytes{'a', 0}, Bytes{'b', 0}, 3};
   EXPECT_EQ(read_one(d, 9), Bytes{}) << "no survey yet";
   EXPECT_EQ(answer(d, 19, {1, 2, 6}), Bytes{1});
   EXPECT_EQ(read_one(d, 9), (Bytes{'a', 0}));
   EXPECT_EQ(read_one(d, 1), (Bytes{0xAA, 0xBB})) << "another setting's read counts for nothing";
   EXPECT_EQ(read_one(d, 9), (Bytes{'a', 0}));
   EXPECT_EQ(read_one(d, 9), (Bytes{'b', 0})) << "the third read";
   EXPECT_EQ(read_one(d, 9), (Bytes{'b', 0}));
   EXPECT_EQ(answer(d, 19, {1, 2, 6}), Bytes{1}) << "a new survey starts again";
   EXPECT_EQ(read_one(d, 9), (Bytes{'a', 0}));
}

TEST(DeviceConfig, TheScenarioElementsChangingValuesAndSurvey)
{
   // Parts are joined in order into one value, and each cstring part brings its own closing zero
   // byte. Times are in seconds in the scenario and in milliseconds in the configuration.
   auto const scenario = tdwlsim::read_scenario(std::string(
      "<scenario><node-configs><node-config node=\"11\" device-type=\"200\">"
      "<value id=\"1\" cstring=\"Weir\"/>"
      "<value id=\"2\"><part cstring=\"ab\"/><part ieee4=\"-55\"/><part byte=\"1\"/><default ieee8=\"0.5\"/></value>"
      "<value id=\"3\" hex=\"\"/>"
      "<cycle id=\"1\" every=\"2.5\"><step cstring=\"x\"/><step><part byte=\"7\"/><part byte=\"8\"/></step></cycle>"
      "<survey pick=\"3\" second-after=\"2\"><first><part cstring=\"n\"/></first><second hex=\"00\"/></survey>"
      "</node-config></node-configs></scenario>"));
   auto const &config = *scenario.node_answers.at(11).device_config;
   EXPECT_EQ(config.settings.at(1).value, (Bytes{'W', 'e', 'i', 'r', 0}));
   // "ab" with its zero, then -55 as a big-endian float, 0xC25C0000, then the single byte 1.
   EXPECT_EQ(config.settings.at(2).value, (Bytes{'a', 'b', 0, 0xC2, 0x5C, 0, 0, 1}));
   EXPECT_EQ(*config.settings.at(2).default_value, (Bytes{0x3F, 0xE0, 0, 0, 0, 0, 0, 0}));
   ASSERT_EQ(config.cycles.size(), 1u);
   EXPECT_EQ(config.cycles[0].id, 1);
   EXPECT_EQ(config.cycles[0].period, std::chrono::milliseconds(2500));
   EXPECT_EQ(config.cycles[0].values, (std::vector<Bytes>{Bytes{'x', 0}, Bytes{7, 8}}));
   ASSERT_TRUE(config.survey.has_value());
   EXPECT_EQ(config.survey->pick_id, 3);
   EXPECT_EQ(config.survey->first, (Bytes{'n', 0}));
   EXPECT_EQ(config.survey->second, Bytes{0});
   EXPECT_EQ(config.survey->reads_to_second, 3u) << "two reads see the first list";
   auto const plain = tdwlsim::read_scenario(std::string(
      "<scenario><node-configs><node-config node=\"1\" device-type=\"1\"><value id=\"3\" hex=\"\"/>"
      "<survey pick=\"3\"><first hex=\"01\"/></survey></node-config></node-configs></scenario>"));
   // Without a <second> list the optional stays empty, which differs from a second list that is
   // there but has no bytes.
   EXPECT_FALSE(plain.node_answers.at(1).device_config->survey->second.has_value());

   struct Case
   {
      // A string and not a pointer, because some bodies are put together at run time.
      std::string body;
      char const *error;
   };
   // The parts have 40000 and 30000 bytes. Each is below the limit of 65535 and only their sum of
   // 70000 passes it, so the check has to look at the joined value.
   std::string const big_step = "<step><part hex=\"" + std::string(2 * 40000, 'a') + "\"/><part hex=\"" +
                                std::string(2 * 30000, 'b') + "\"/></step>";
   std::string many_parts = "<value id=\"1\">";
   for(int i = 0; i < 257; ++i)
      many_parts += "<part byte=\"1\"/>";
   many_parts += "</value>";
   // Each cycle gets a <value> with its own id; otherwise an unknown or repeated id would be
   // reported before the 65th cycle could pass the limit of 64.
   std::string many_cycles;
   for(int i = 0; i < 65; ++i)
      many_cycles += "<value id=\"" + std::to_string(i) + "\" byte=\"0\"/><cycle id=\"" + std::to_string(i) +
                     "\" every=\"1\"><step byte=\"1\"/></cycle>";
   std::string many_steps = "<value id=\"1\" byte=\"0\"/><cycle id=\"1\" every=\"1\">";
   for(int i = 0; i < 65; ++i)
      many_steps += "<step byte=\"1\"/>";
   many_steps += "</cycle>";
   // One valid setting to put before a cycle or survey, so that the id it names exists and the
   // intended mistake is the one reported.
   std::string const many = "<value id=\"1\" byte=\"0\"/>";
   Case const cases[] = {
      {"<value id=\"1\" cstring=\"a\"><part byte=\"1\"/></value>", "node-config 1, value 1: gives both a value and parts"},
      {"<value id=\"1\"><part byte=\"1\" uint2=\"1\"/></value>", "node-config 1, value 1, part 1: gives both byte and uint2"},
      {"<value id=\"1\"><part byte=\"1\"><x/></part></value>", "node-config 1, value 1, part 1: unexpected element <x>"},
      {"<value id=\"1\"><bit byte=\"1\"/></value>", "node-config 1, value 1: unexpected element <bit>"},
      {"<value id=\"1\" ieee4=\"1e39\"/>",
       "node-config 1, value 1: ieee4 \"1e39\" is not a finite decimal number within a float's range"},
      {"<value id=\"1\" ieee8=\"inf\"/>", "node-config 1, value 1: ieee8 \"inf\" is not a finite decimal number"},
      {"<value id=\"1\" ieee8=\"1,5\"/>", "node-config 1, value 1: ieee8 \"1,5\" is not a finite decimal number"},
      {many_parts, "node-config 1, value 1: more than 256 parts"},
      {"<value id=\"1\" byte=\"0\"/><cycle id=\"1\" every=\"1\"></cycle>", "node-config 1, cycle 1: needs a <step>"},
      {("<value id=\"1\" byte=\"0\"/><cycle id=\"1\" every=\"1\">" + big_step + "</cycle>"),
       "node-config 1, cycle 1, step 1: the value is longer than 65535 bytes"},
      {"<cycle id=\"1\" every=\"1\"><step byte=\"1\"/></cycle>", "node-config 1, cycle 1: the id 1 is no <value> of the node-config"},
      {(many + "<cycle id=\"1\" every=\"0\"><step byte=\"1\"/></cycle>"),
       "node-config 1, cycle 1: every is 0; a value cannot change that often"},
      {(many + "<cycle id=\"1\" every=\"-1\"><step byte=\"1\"/></cycle>"),
       "node-config 1, cycle 1: every \"-1\" is not a time in seconds from 0 to 999999.999"},
      {(many + "<cycle id=\"1\"><step byte=\"1\"/></cycle>"), "node-config 1, cycle 1: needs every"},
      {(many + "<cycle id=\"1\" every=\"1\" colour=\"red\"><step byte=\"1\"/></cycle>"),
       "node-config 1, cycle 1: unknown attribute \"colour\""},
      {(many + "<cycle id=\"1\" every=\"1\"><value byte=\"1\"/></cycle>"),
       "node-config 1, cycle 1: unexpected element <value>"},
      {(many + "<cycle id=\"1\" every=\"1\"><step byte=\"1\"/></cycle><cycle id=\"1\" every=\"2\"><step byte=\"1\"/></cycle>")
,
       "node-config 1, cycle 2: the id 1 already changes"},
      {many_cycles, "node-config 1: more than 64 cycles"},
      {many_steps, "node-config 1, cycle 1: more than 64 steps"},
      {"<survey pick=\"3\"><first hex=\"\"/></survey>", "node-config 1, survey: the pick 3 is no <value> of the node-config"},
      {(many + "<survey pick=\"1\"/>"), "node-config 1, survey: needs a <first> list"},
      {(many + "<survey><first hex=\"\"/></survey>"), "node-config 1, survey: needs pick"},
      {(many + "<survey pick=\"1\" second-after=\"2\"><first hex=\"\"/></survey>"),
       "node-config 1, survey: second-after without a <second> list"},
      {(many + "<survey pick=\"1\"><first hex=\"\"/><first hex=\"\"/></survey>"),
       "node-config 1, survey: unexpected element <first>"},
      {(many + "<survey pick=\"1\" second-after=\"x\"><first hex=\"\"/><second hex=\"\"/></survey>"),
       "node-config 1, survey: second-after \"x\" is not a number from 0 to 65535"},
      {(many + "<survey pick=\"1\"><first hex=\"\"/></survey><survey pick=\"1\"><first hex=\"\"/></survey>"),
       "node-config 1: <survey> is given twice"},
      {(many + "<survey pick=\"1\"><first><part cstring=\"a&#0;b\"/></first></survey>"),
       "node-config 1, survey, first, part 1: cstring holds a zero character, which would end it"},
   };
   for(auto const &c: cases)
   {
      std::string const &body = c.body;
      try
      {
         tdwlsim::read_scenario("<scenario><node-configs><node-config node=\"5\" device-type=\"1\">" + body +
                                "</node-config></node-configs></scenario>");
         // Some bodies run to more than 100000 characters, so only the beginning is printed.
         ADD_FAILURE() << body.substr(0, 200);
      }
      catch(tdwlsim::ScenarioError const &e)
      {
         EXPECT_EQ(e.get_message(), c.error) << body.substr(0, 200);
      }
   }
}
