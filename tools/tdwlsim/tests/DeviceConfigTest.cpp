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
   Bytes all = answer(d, 15, {1, 2});
   EXPECT_EQ(all, (Bytes{1, 0, 30, 5, 1, 1, 0, 1, 0, 2, 0xAA, 0xBB})) << "980 more bytes pass the budget: more";
   Bytes second = answer(d, 15, {1, 2, 0x80, 1});
   ASSERT_GE(second.size(), 10u);
   EXPECT_EQ(Bytes(second.begin(), second.begin() + 10), (Bytes{1, 0, 30, 5, 1, 1, 0, 2, 0xC3, 0xD4}))
      << "980 first bytes, read-only, more pieces";
   EXPECT_EQ(second.size(), 10u + 980);
   // after 2, and a range
   EXPECT_EQ(answer(d, 15, {1, 2, 0x80, 2}), (Bytes{1, 0, 30, 5, 1, 0, 0, 3, 0, 1, 7}));
   EXPECT_EQ(answer(d, 15, {1, 2, 0, 1, 0, 2}), (Bytes{1, 0, 30, 5, 1, 0, 0, 1, 0, 2, 0xAA, 0xBB}));
   EXPECT_EQ(answer(d, 15, {9, 9}), Bytes{2}) << "wrong code";
   EXPECT_FALSE(d.answer(20, {1, 2}).has_value());

   Bytes piece = answer(d, 17, {1, 2, 0, 2, 0, 0, 0x03, 0xD4});
   EXPECT_EQ(Bytes(piece.begin(), piece.begin() + 3), (Bytes{1, 0x83, 0xD4})) << "of the last 1020: 980, more follow";
   EXPECT_EQ(piece.size(), 3u + 980);
   piece = answer(d, 17, {1, 2, 0, 2, 0, 0, 0x07, 0xA8});
   EXPECT_EQ(Bytes(piece.begin(), piece.begin() + 3), (Bytes{1, 0x00, 40}));
   EXPECT_EQ(answer(d, 17, {1, 2, 0, 9, 0, 0, 0, 0}), Bytes{3}) << "unknown";
}

TEST(DeviceConfig, WritesWaitForTheApply)
{
   DeviceConfig d = device();
   EXPECT_EQ(answer(d, 16, {1, 2, 0, 1, 0, 1, 9, 0, 2, 0, 1, 9, 0, 8, 0, 0}), (Bytes{1, 0, 1, 1, 0, 2, 4, 0, 8, 2}));
   EXPECT_EQ(d.pending_writes(), 1u);
   EXPECT_EQ(answer(d, 19, {1, 2, 2}), Bytes{4}) << "left: the write is dropped";
   EXPECT_EQ(answer(d, 19, {1, 2, 1}), Bytes{3}) << "nothing to apply";

   // a value in pieces
   ByteWriter first;
   first.u2(0x0102).u2(3).u2(0x8002).u1(1).u1(2);
   EXPECT_EQ(answer(d, 16, first.take()), (Bytes{1, 0, 3, 1}));
   EXPECT_EQ(answer(d, 18, ByteWriter().u2(0x0102).u2(3).u4(5).u2(1).u1(3).take()), Bytes{3}) << "wrong offset";
   EXPECT_EQ(answer(d, 16, ByteWriter().u2(0x0102).u2(3).u2(0x8002).u1(1).u1(2).take()), (Bytes{1, 0, 3, 1}));
   EXPECT_EQ(answer(d, 18, ByteWriter().u2(0x0102).u2(3).u4(2).u2(1).u1(3).take()), Bytes{1});
   EXPECT_EQ(answer(d, 19, {1, 2, 1}), Bytes{1});
   EXPECT_EQ(d.settings[3].value, (Bytes{1, 2, 3}));
   EXPECT_EQ(answer(d, 19, {1, 2, 3}), Bytes{5});
   EXPECT_EQ(d.settings[3].value, Bytes{0}) << "its default";
   EXPECT_EQ(answer(d, 19, {1, 2, 4}), Bytes{6});
   EXPECT_EQ(answer(d, 19, {1, 2, 6}), Bytes{1});
   EXPECT_EQ(answer(d, 19, {1, 2, 9}), Bytes{7});

   d.locked = true;
   EXPECT_EQ(answer(d, 16, {1, 2, 0, 1, 0, 1, 9}), Bytes{3});
   EXPECT_EQ(answer(d, 19, {1, 2, 1}), Bytes{7});
}

TEST(DeviceConfig, Faults)
{
   DeviceConfig d = device();
   d.fault = DeviceConfig::Fault::no_answer;
   EXPECT_FALSE(d.answer(15, {1, 2}).has_value());
   d.fault = DeviceConfig::Fault::short_body;
   EXPECT_EQ(answer(d, 15, {1, 2}), Bytes{});
   d.fault = DeviceConfig::Fault::outcome;
   d.forced_outcome = 8;
   EXPECT_EQ(answer(d, 19, {1, 2, 1}), Bytes{8});
}

TEST(DeviceConfig, TheScenarioElement)
{
   auto const scenario = tdwlsim::read_scenario(std::string(
      "<scenario><node-configs>"
      "<node-config node=\"5\" model=\"CR6\" device-type=\"30\" major-version=\"5\" security-code=\"258\" "
      "fault=\"outcome\" outcome=\"4\" locked=\"true\">"
      "<value id=\"1\" uint4=\"12\"><default hex=\"00\"/></value><value id=\"2\" hex=\"\" read-only=\"true\"/>"
      "</node-config></node-configs></scenario>"));
   auto const &answers = scenario.node_answers.at(5);
   EXPECT_EQ(answers.settings.at("Model"), "CR6");
   EXPECT_EQ(answers.settings.at("ZvCtrlCodes"), "1 15 16");
   ASSERT_TRUE(answers.device_config.has_value());
   auto const &config = *answers.device_config;
   EXPECT_EQ(config.device_type, 30);
   EXPECT_EQ(config.major_version, 5);
   EXPECT_EQ(config.security_code, 258);
   EXPECT_TRUE(config.locked);
   EXPECT_EQ(config.fault, DeviceConfig::Fault::outcome);
   EXPECT_EQ(config.forced_outcome, 4);
   EXPECT_EQ(config.settings.at(1).value, (Bytes{0, 0, 0, 12}));
   EXPECT_EQ(*config.settings.at(1).default_value, Bytes{0});
   EXPECT_TRUE(config.settings.at(2).read_only);

   struct Case
   {
      char const *body;
      char const *error;
   };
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
       "node-config 1, value 1: needs a value (bool, byte, uint2, uint4, int4, int8, ascii, text or hex)"},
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
         tdwlsim::read_scenario("<scenario><node-configs>" + std::string(c.body) + "</node-configs></scenario>");
         ADD_FAILURE() << c.body;
      }
      catch(tdwlsim::ScenarioError const &e)
      {
         EXPECT_EQ(e.get_message(), c.error) << c.body;
      }
   }
}
