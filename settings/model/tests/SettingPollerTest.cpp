// The setting poller and the control transaction over a session whose
// device is the simulator's device-configuration device.
#include "settings/model/ControlTran.h"
#include "settings/model/SettingPoller.h"
#include "settings/model/SettingsManager.h"

#include "settings/model/tests/DeviceSession.h"
#include "settings/model/tests/ModelSupport.h"
#include "settings/model/tests/SessionSupport.h"

#include "testsupport/DispatchFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace model_support;
using Qel::Prydon::SettingsManager;
using tdwlsim::Bytes;

namespace
{
   // Collects outcomes in a vector, so comparing it with a single element also proves that
   // completion was reported exactly once.
   class Poller: public Qel::Prydon::SettingPoller
   {
   public:
      void on_complete(std::uint32_t outcome) override
      { outcomes.push_back(outcome); }
      std::vector<std::uint32_t> outcomes;
   };

   class Control: public Qel::Prydon::ControlTran
   {
   public:
      // The action becomes the last byte of the request, as in the body 0, 7, 6 checked below.
      explicit Control(std::uint8_t action = 6):
         ControlTran(action)
      { }
      void on_complete(std::int32_t outcome) override
      { outcomes.push_back(outcome); }
      // Signed, unlike the poller's outcomes, because failed requests are reported as -1 and -2.
      std::vector<std::int32_t> outcomes;
   };

   // Both at once, as the wireless dialog is.
   class Both: public Poller, public Control
   { };

   // Each test starts with a manager that is already in the ready state and has read the device's
   // values, so a poll has existing settings to refresh.
   class PollTest: public testsupport::DispatchFixture
   {
   protected:
      void SetUp() override
      {
         DispatchFixture::SetUp();
         auto &d = session->device;
         // Type 30 and version 5 correspond to a catalogue in cr6_xml, and code 7 is the one that
         // the tests pass to start.
         d.device_type = 30;
         d.major_version = 5;
         d.security_code = 7;
         // Pair (12) has two int4 components and so needs eight bytes. Settings 1 and 2 hold their
         // own identifier as value, which later checks rely on.
         for(std::uint16_t id: {1, 2, 12})
            d.settings[id].value = id == 12 ? Bytes(8, 0) : int4_bytes(id);
         d.settings[7].value = text_bytes("t");
         manager->start(session, 7);
         deliver();
         ASSERT_EQ(manager->get_state(), SettingsManager::state_ready);
         // Drops the messages of the start-up, so that sent[0] in a test is the first message of
         // that test.
         session->sent.clear();
      }

      void deliver()
      { ASSERT_TRUE(testsupport::deliver_posted()); }

      Qel::SharedPtr<DeviceSession> session{new DeviceSession};
      Qel::SharedPtr<SettingsManager> manager{new SettingsManager(cr6_library())};
   };
}

TEST_F(PollTest, NothingListedEndsAtOnce)
{
   Poller poller;
   poller.start(session, 7);
   // The outcome is there before deliver is called, so start itself invokes on_complete when
   // nothing is listed. Outcome 1 means success.
   EXPECT_EQ(poller.outcomes, std::vector<std::uint32_t>{1});
   EXPECT_TRUE(session->sent.empty());
   EXPECT_FALSE(poller.is_polling());
}

TEST_F(PollTest, ListedSettingsAreAskedForInIdentifierOrderAndReadInPlace)
{
   Poller poller;
   for(std::uint16_t id: {7, 1, 2})
      poller.add_setting(manager->get_setting(id));
   // Changed after the manager has read its settings, so finding 100 there later shows that the
   // poll wrote into the manager's own setting objects.
   session->device.settings[1].value = int4_bytes(100);
   session->device.settings[7].value = text_bytes(std::string(2000, 'p'));
   poller.start(session, 7);
   poller.start(session, 7); // changes nothing
   EXPECT_EQ(session->sent.size(), 1u);
   ASSERT_EQ(session->sent[0].type, 15);
   // The body is three 16-bit numbers: security code 7, first identifier 1, and 8, which is one
   // past the highest listed identifier. The order in which the settings were added does not
   // matter.
   EXPECT_EQ(session->sent[0].body, (Bytes{0, 7, 0, 1, 0, 8})) << "first 1, end 8";
   EXPECT_EQ(session->sent[0].retries, 1u);
   EXPECT_EQ(session->sent[0].timeout_ms, 3000u);
   deliver();
   EXPECT_EQ(poller.outcomes, std::vector<std::uint32_t>{1});
   EXPECT_EQ(manager->get_setting(1)->get_comp_int4(0), 100);
   EXPECT_EQ(text(manager->get_setting(7)->get_comp_str(0)), std::string(2000, 'p'));
   auto const fragments = session->of_type(17);
   ASSERT_EQ(fragments.size(), 2u);
   // The last two bytes are 0x03D4 = 980, the part of the text already received. Of its 2001
   // bytes, closing zero included, 1021 are left, and they take two fragment requests.
   EXPECT_EQ(fragments[0].body, (Bytes{0, 7, 0, 7, 0, 0, 0x03, 0xD4}));
}

TEST_F(PollTest, ReplyEntriesAndFragmentWords)
{
   Poller poller;
   poller.add_setting(manager->get_setting(7));
   poller.add_setting(manager->get_setting(1));
   // The leading 1 marks an accepted request; the following 0, 30 and 5 are the fixture's device
   // type and major version.
   Bytes first{1, 0, 30, 5, 0, 0};
   // setting 1 whole; setting 7 in pieces, 16 first bytes (bit 14 ignored)
   for(auto b: Bytes{0, 1, 0, 4, 0, 0, 0, 9, 0, 7, 0xC0, 0x10})
      first.push_back(b);
   for(int i = 0; i < 16; ++i)
      first.push_back('a');
   session->scripted.push_back(first);
   // In a fragment the word 0x8100 again has the top bit set for more to come, with 0x0100 = 256
   // bytes in this piece.
   Bytes piece{1, 0x81, 0x00};
   piece.insert(piece.end(), 256, 'b');
   session->scripted.push_back(piece);
   // 0x0010 has the top bit clear, so this is the last piece: 16 bytes, made of 15 letters and the
   // closing zero.
   Bytes last{1, 0x00, 0x10};
   last.insert(last.end(), 15, 'c');
   last.push_back(0);
   session->scripted.push_back(last);
   poller.start(session, 7);
   deliver();
   EXPECT_EQ(poller.outcomes, std::vector<std::uint32_t>{1});
   auto const fragments = session->of_type(17);
   ASSERT_EQ(fragments.size(), 2u);
   EXPECT_EQ(fragments[0].body, (Bytes{0, 7, 0, 7, 0, 0, 0, 16}));
   EXPECT_EQ(fragments[1].body, (Bytes{0, 7, 0, 7, 0, 0, 0x01, 0x10})) << "16 + 256";
   EXPECT_EQ(manager->get_setting(1)->get_comp_int4(0), 9);
   EXPECT_EQ(text(manager->get_setting(7)->get_comp_str(0)),
             std::string(16, 'a') + std::string(256, 'b') + std::string(15, 'c'));
}

TEST_F(PollTest, FailuresAndRefusals)
{
   struct Case
   {
      char const *what;
      std::vector<Bytes> replies;
      std::uint32_t outcome;
      // The value that setting 1 must have afterwards; 1 is what SetUp gave it, so the poll must
      // not have changed it.
      std::int32_t kept;
   };
   // "past the end" announces nine bytes but carries one, which fails the poll. "none of them"
   // holds setting 99, which was not listed, and is skipped without failing. In the last row the
   // entry has no bytes yet and its fragment is refused: the poll still ends with 1, but the
   // setting keeps its old value.
   Case const cases[] = {
      {"refused", {{2}}, 2, 1},
      {"short", {{1, 0}}, 2, 1},
      {"past the end", {{1, 0, 30, 5, 0, 0, 0, 1, 0, 9, 1}}, 2, 1},
      {"none of them", {{1, 0, 30, 5, 0, 0, 0, 99, 0, 1, 5}}, 1, 1},
      {"fragment refused", {{1, 0, 30, 5, 0, 0, 0, 1, 0x80, 0}, {3}}, 1, 1},
   };
   for(auto const &c: cases)
   {
      Poller poller;
      poller.add_setting(manager->get_setting(1));
      for(auto const &r: c.replies)
         session->scripted.push_back(r);
      poller.start(session, 7);
      deliver();
      EXPECT_EQ(poller.outcomes, std::vector<std::uint32_t>{c.outcome}) << c.what;
      EXPECT_EQ(manager->get_setting(1)->get_comp_int4(0), c.kept) << c.what;
      EXPECT_TRUE(poller.get_fragment_jobs().empty()) << c.what;
      // Removes replies that a case did not use up, which the next case would otherwise receive.
      session->scripted.clear();
   }
   Poller poller;
   poller.add_setting(manager->get_setting(1));
   // A device that does not answer gives outcome 2, the same as a refused or malformed reply.
   session->device.fault = tdwlsim::DeviceConfig::Fault::no_answer;
   poller.start(session, 7);
   deliver();
   EXPECT_EQ(poller.outcomes, std::vector<std::uint32_t>{2});

   // This local stream hides the helper function text() for the rest of the test.
   std::ostringstream text;
   for(std::uint32_t outcome: {1, 2, 3, 4, 0})
   {
      Qel::Prydon::SettingPoller::format_outcome(text, outcome);
      text << "|";
   }
   EXPECT_EQ(text.str(), "settings poll succeeded|setting poll link failed|setting poll timed out|"
                         "settings poll protocol error|unrecognised setting poll failure|");
}

TEST_F(PollTest, TheControlTransactionPassesTheOutcome)
{
   struct Case
   {
      Bytes reply;
      std::int32_t outcome;
   };
   // The first reply byte is the outcome, except that 11 becomes 0. An empty reply also gives 0,
   // so 0 alone does not show which of these answers came.
   for(auto const &c: {Case{{11}, 0}, Case{{0}, 0}, Case{{7}, 7}, Case{{10}, 10}, Case{{}, 0}})
   {
      Control control;
      session->scripted.push_back(c.reply);
      control.start(session, 7);
      control.start(session, 7); // nothing more while waiting
      deliver();
      EXPECT_EQ(control.outcomes, std::vector<std::int32_t>{c.outcome}) << int(c.reply.empty() ? -1 : c.reply[0]);
   }
   auto const controls = session->of_type(19);
   // Start was called ten times in five rounds, so five messages prove that the second call is
   // ignored while an answer is pending.
   ASSERT_EQ(controls.size(), 5u);
   EXPECT_EQ(controls[0].body, (Bytes{0, 7, 6}));
   EXPECT_EQ(controls[0].timeout_ms, 10000u);
   EXPECT_EQ(controls[0].retries, 1u);

   session->device.fault = tdwlsim::DeviceConfig::Fault::no_answer;
   // Failure codes 1 and 2 are passed on as negative outcomes, which keeps them apart from reply
   // bytes; code 5 ends as 0.
   for(auto const &[code, outcome]: {std::pair<std::uint32_t, std::int32_t>{1, -1}, {2, -2}, {5, 0}})
   {
      session->failure_code = code;
      Control control;
      control.start(session, 7);
      deliver();
      EXPECT_EQ(control.outcomes, std::vector<std::int32_t>{outcome}) << code;
   }
}

TEST_F(PollTest, APollerAndAControlTransactionInOneObject)
{
   // Both bases have start and outcomes, so each use must name its base. The two on_complete
   // functions differ in their parameter, unsigned against signed, and therefore stay separate
   // overrides.
   Both both;
   both.Poller::add_setting(manager->get_setting(2));
   session->device.settings[2].value = int4_bytes(55);
   both.Control::start(session, 7);
   both.Poller::start(session, 7);
   deliver();
   // No reply is scripted here, so this 1 comes from the simulated device's own answer.
   EXPECT_EQ(both.Control::outcomes, std::vector<std::int32_t>{1});
   EXPECT_EQ(both.Poller::outcomes, std::vector<std::uint32_t>{1});
   EXPECT_EQ(manager->get_setting(2)->get_comp_int4(0), 55);
}
