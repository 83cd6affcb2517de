// The settings manager over a session whose device is the simulator's
// device-configuration device: loading, lookups, commit, revert, cancel.
#include "settings/model/SettingsManager.h"

#include "settings/model/tests/DeviceSession.h"
#include "settings/model/tests/ModelSupport.h"
#include "settings/model/tests/SessionSupport.h"

#include "testsupport/DispatchFixture.h"
#include "testsupport/Exceptions.h"

#include "core/OStrAscStream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace model_support;
using Qel::Prydon::SettingsManager;
using tdwlsim::Bytes;
using tdwlsim::ByteWriter;
using testsupport::what_of;

namespace
{
   using Lines = std::vector<std::string>;

   // Each test runs a manager against a simulated device owned by the session. Nothing arrives
   // until posted events are delivered, so a test can set up faults or inspect the state between a
   // call and its effects. The session logs the requests sent, and the recorder keeps the
   // callbacks as short texts.
   class ManagerTest: public testsupport::DispatchFixture
   {
   protected:
      void SetUp() override
      {
         DispatchFixture::SetUp();
         arrange();
      }

      // A new session, manager and device for the next case of a table.
      void fresh()
      {
         // Both objects are replaced, so neither device faults nor manager state carry over
         // between cases. The recorder is reused and must be emptied. arrange() comes last because
         // it writes to the new session's device.
         session = Qel::SharedPtr<DeviceSession>(new DeviceSession);
         manager = Qel::SharedPtr<SettingsManager>(new SettingsManager(cr6_library()));
         client.heard.clear();
         arrange();
      }

      // The baseline: type 30, version 5.2 and the security code that start() sends. Settings 1
      // and 2 are in the library's catalogue; 99 is there to be dropped by the load.
      void arrange()
      {
         device().device_type = 30;
         device().major_version = 5;
         device().minor_version = 2;
         device().security_code = 0x1234;
         device().settings[1].value = int4_bytes(12);
         device().settings[99].value = Bytes{1, 2};
         device().settings[2].value = int4_bytes(3);
      }

      tdwlsim::DeviceConfig &device()
      { return session->device; }

      // Starts the manager and delivers everything that follows.
      void start()
      {
         // The client is added before each start because the end of a session drops the clients.
         // Adding it first also makes it hear how the start ends.
         manager->add_client(&client);
         manager->start(session, 0x1234);
         // A failed ASSERT in a helper returns from the helper only; the calling test runs on, so
         // tests check the callbacks as well.
         ASSERT_TRUE(testsupport::deliver_posted());
      }

      void deliver()
      { ASSERT_TRUE(testsupport::deliver_posted()); }

      // Identifiers in the manager's own order, which is the sort order and not the order of the
      // ids.
      std::vector<std::uint16_t> ids()
      {
         std::vector<std::uint16_t> rtn;
         for(auto it = manager->settings_begin(); it != manager->settings_end(); ++it)
            rtn.push_back((*it)->get_desc()->get_identifier());
         return rtn;
      }

      Qel::SharedPtr<DeviceSession> session{new DeviceSession};
      Qel::SharedPtr<SettingsManager> manager{new SettingsManager(cr6_library())};
      ManagerRecorder client;
   };

   // Takes either of the manager's static formatters, so commit and start outcomes can be compared
   // as strings through one helper.
   std::string text_of(void (*format)(std::ostream &, std::uint32_t), std::uint32_t outcome)
   {
      std::ostringstream out;
      format(out, outcome);
      return out.str();
   }
}

TEST_F(ManagerTest, ALoadKeepsTheKnownSettingsInSortOrder)
{
   start();
   EXPECT_EQ(client.heard, Lines{"started"});
   EXPECT_EQ(manager->get_state(), SettingsManager::state_ready);
   EXPECT_EQ(ids(), (std::vector<std::uint16_t>{2, 1})) << "99 is unknown; Beta sorts first";
   EXPECT_EQ(manager->get_setting(1)->get_comp_int4(0), 12);
   EXPECT_EQ(manager->get_setting(1)->get_major_version(), 5);
   EXPECT_EQ(manager->get_setting(1)->get_minor_version(), 2);
   // Values that come from the load carry no change marks; otherwise an untouched session would
   // already have something to commit.
   EXPECT_FALSE(manager->has_changes());
   EXPECT_EQ(manager->get_device_type(), 30);
   EXPECT_EQ(text(manager->get_model_no()), "CR6");
   EXPECT_FALSE(manager->uses_tabs());
   ASSERT_EQ(session->sent.size(), 1u);
   EXPECT_EQ(session->sent[0].type, 15);
   // The security code goes out high byte first, 0x1234 as 0x12, 0x34. A first request carries no
   // identifier to continue from.
   EXPECT_EQ(session->sent[0].body, (Bytes{0x12, 0x34})) << "the code alone";
   EXPECT_EQ(session->sent[0].retries, 3u);
   EXPECT_EQ(session->sent[0].timeout_ms, 3000u);
}

TEST_F(ManagerTest, ARefusedOrUnknownDeviceEndsTheStart)
{
   struct Case
   {
      char const *what;
      void (*arrange)(tdwlsim::DeviceConfig &);
      std::string heard;
   };
   // Outcome 0 and a wrong code end alike, as do a missing answer and a body that is too short:
   // several causes share one reported number.
   Case const cases[] = {
      {"outcome 0",
       [](tdwlsim::DeviceConfig &d) {
          d.fault = tdwlsim::DeviceConfig::Fault::outcome;
          d.forced_outcome = 0;
       },
       "start failure 4"},
      {"wrong code", [](tdwlsim::DeviceConfig &d) { d.security_code = 1; }, "start failure 4"},
      {"device type", [](tdwlsim::DeviceConfig &d) { d.device_type = 31; }, "start failure 1"},
      {"major version", [](tdwlsim::DeviceConfig &d) { d.major_version = 6; }, "start failure 2"},
      {"no answer", [](tdwlsim::DeviceConfig &d) { d.fault = tdwlsim::DeviceConfig::Fault::no_answer; }, "start failure 3"},
      {"short", [](tdwlsim::DeviceConfig &d) { d.fault = tdwlsim::DeviceConfig::Fault::short_body; }, "start failure 3"},
   };
   for(auto const &c: cases)
   {
      fresh();
      c.arrange(device());
      std::uint16_t seen_type = 0;
      // Reads the device type inside the callback, before recording, to prove that the manager
      // already holds the reported type when the client is told.
      struct Namer: ManagerRecorder
      {
         std::uint16_t *seen;
         void on_start_failure(SettingsManager *m, SettingsManager::start_outcome_type o) override
         {
            *seen = m->get_device_type();
            ManagerRecorder::on_start_failure(m, o);
         }
      } namer;
      // Must be set before the start, since the callback writes through this pointer.
      namer.seen = &seen_type;
      // start() adds the shared recorder as well, so two clients are registered and both must hear
      // the failure exactly once.
      manager->add_client(&namer);
      start();
      EXPECT_EQ(namer.heard, Lines{c.heard}) << c.what;
      EXPECT_EQ(client.heard, Lines{c.heard}) << c.what;
      EXPECT_EQ(manager->get_state(), SettingsManager::state_standby) << c.what;
      if(std::string(c.what) == "device type")
      {
         EXPECT_EQ(seen_type, 31) << "the reported type is there for the client";
      }
      // the clients are gone: a second start tells nobody
      client.heard.clear();
      // The manager is started directly and not through start(), which would add the recorder
      // again and hide whether the clients were dropped.
      manager->start(session, 0x1234);
      deliver();
      EXPECT_TRUE(client.heard.empty()) << c.what;
   }
}

TEST_F(ManagerTest, MoreSettingsAreAskedForAfterTheLastOne)
{
   // A small budget splits the load into three replies, one for each entry, the unknown 99
   // included.
   device().reply_budget = 8; // one int4 entry a reply
   start();
   EXPECT_EQ(client.heard, Lines{"started"});
   auto const gets = session->of_type(15);
   ASSERT_EQ(gets.size(), 3u);
   // After the code comes the last identifier received with its top bit set: 0x8000 + 1 is sent as
   // 0x80, 0x01. It tells the device where to go on.
   EXPECT_EQ(gets[1].body, (Bytes{0x12, 0x34, 0x80, 0x01})) << "after id 1";
   EXPECT_EQ(gets[2].body, (Bytes{0x12, 0x34, 0x80, 0x02}));
   EXPECT_EQ(ids(), (std::vector<std::uint16_t>{2, 1}));
}

TEST_F(ManagerTest, AFragmentedValueCompletesAfterItsLastPiece)
{
   // 2499 characters and the terminator make 2500 bytes, which travel as 980 + 980 + 540. The
   // first piece comes with the ordinary reply, so only two fragment requests follow.
   std::string const long_text(2499, 'x');
   device().settings[7].value = text_bytes(long_text);
   start();
   EXPECT_EQ(client.heard, Lines{"started"});
   auto const fragments = session->of_type(17);
   ASSERT_EQ(fragments.size(), 2u);
   // The body is the code, the identifier 7 and a four-byte offset, high byte first: 980 is 0x03D4
   // and 1960 is 0x07A8.
   EXPECT_EQ(fragments[0].body, (Bytes{0x12, 0x34, 0x00, 0x07, 0, 0, 0x03, 0xD4})) << "offset 980";
   EXPECT_EQ(fragments[1].body, (Bytes{0x12, 0x34, 0x00, 0x07, 0, 0, 0x07, 0xA8})) << "offset 1960";
   EXPECT_EQ(text(manager->get_setting(7)->get_comp_str(0)), long_text);
}

TEST_F(ManagerTest, AReadOnlyEntryMakesAReadOnlySetting)
{
   // The flag belongs to the single entry in the device's reply, so the other setting has to stay
   // writable.
   device().settings[2].read_only = true;
   start();
   EXPECT_TRUE(manager->get_setting(2)->get_read_only());
   EXPECT_FALSE(manager->get_setting(1)->get_read_only());
}

TEST_F(ManagerTest, ClientsAndStatesAreChecked)
{
   // A live object of another type. The manager must reject it too and not only a null pointer,
   // hence the forced cast below.
   struct NotAClient: Qel::InstanceValidator
   { } other;
   EXPECT_EQ(what_of([&] { manager->add_client(nullptr); }), "Invalid client pointer");
   EXPECT_EQ(what_of([&] { manager->add_client(reinterpret_cast<Qel::Prydon::SettingsManagerClient *>(&other)); }),
             "Invalid client pointer");
   // Before a start none of these operations has anything to work on, and each throws at the call
   // instead of reporting through a client.
   EXPECT_EQ(what_of([&] { manager->commit(); }), "Commit started from an invalid state");
   EXPECT_EQ(what_of([&] { manager->revert(); }), "Revert started in an invalid state");
   EXPECT_EQ(what_of([&] { manager->cancel(true); }), "Cancel started in an invalid state");
   EXPECT_EQ(what_of([&] { manager->refresh(); }), "Refresh started in an invalid state");
   EXPECT_EQ(what_of([&] { manager->get_model_no(); }), "Invalid device description");
   manager->start(session, 0x1234);
   // The first start is under way but nothing has been delivered. This in-between state refuses a
   // second start as well as a commit.
   EXPECT_EQ(what_of([&] { manager->start(session, 0x1234); }), "SettingsManager already started");
   EXPECT_EQ(what_of([&] { manager->commit(); }), "Commit started from an invalid state");
   deliver();

   ManagerRecorder late;
   manager->add_client(&late);
   // No delivery is needed: a client that joins when the settings are ready is told within
   // add_client itself.
   EXPECT_EQ(late.heard, Lines{"started"}) << "at once in state_ready";
   EXPECT_EQ(what_of([&] { manager->get_setting(5); }), "Invalid setting identifier");
   EXPECT_EQ(what_of([&] { manager->clone_setting_by_name("nope"); }), "Invalid setting name");
   // Names are matched without regard to case; the catalogue spells it Alpha. The clone is a
   // separate object with the same value, so it can be edited without touching the manager's
   // setting.
   auto const copy = manager->clone_setting_by_name("alpha");
   EXPECT_NE(copy.get_rep(), manager->get_setting(1).get_rep());
   EXPECT_EQ(copy->get_comp_int4(0), 12);
   EXPECT_EQ(text(manager->get_comp_description("BETA", "")), "");
}

TEST_F(ManagerTest, ADestroyedClientIsSkipped)
{
   auto *gone = new ManagerRecorder;
   manager->add_client(gone);
   manager->add_client(&client);
   manager->start(session, 0x1234);
   // The client goes away while the start is still pending. The manager has to notice this when it
   // notifies, skip it and still reach the next client.
   delete gone;
   deliver();
   EXPECT_EQ(client.heard, Lines{"started"});
}

TEST_F(ManagerTest, OutcomeTexts)
{
   // The placeholders stay in the text, because the formatter has neither the identifier nor the
   // name to put in.
   EXPECT_EQ(text_of(SettingsManager::format_commit_outcome, 6), "Setting ID %1%, %2%, has been reported as read only.");
   // A number without a text of its own falls back to the general message; 0 is treated the same
   // way.
   EXPECT_EQ(text_of(SettingsManager::format_commit_outcome, 12), "An unrecognized error occurred");
   EXPECT_EQ(text_of(SettingsManager::format_commit_outcome, 0), "An unrecognized error occurred");
   // The two spaces before "malformed" are part of the text and are compared exactly.
   EXPECT_EQ(text_of(SettingsManager::format_commit_outcome, 5),
             "One or more of the settings that were sent was  malformed or out of range");
   EXPECT_EQ(text_of(SettingsManager::format_commit_outcome, 8),
             "The device is unable to commit setting changes because of an internal system error");
   EXPECT_EQ(text_of(SettingsManager::format_start_outcome, 3), "Communication failed while loading settings");
   EXPECT_EQ(text_of(SettingsManager::format_start_outcome, 0), "An unrecognized error occurred");
   EXPECT_EQ(text_of(SettingsManager::format_start_outcome, 6), "An unrecognized error occurred");
}

TEST_F(ManagerTest, ARestartHoldsEachSettingOnceAndChoosesForAnotherDevice)
{
   device().fault = tdwlsim::DeviceConfig::Fault::no_answer;
   // With 99 gone the device offers only settings the library knows.
   device().settings.erase(99);
   start();
   ASSERT_EQ(client.heard, Lines{"start failure 3"});
   device().fault = tdwlsim::DeviceConfig::Fault::none;
   client.heard.clear();
   // The same manager starts again after a failure; state left from the failed attempt must not
   // disturb the new load.
   start();
   ASSERT_EQ(client.heard, Lines{"started"});
   manager->cancel(false);
   deliver();
   ASSERT_EQ(client.heard, (Lines{"started", "ended cancelled"}));

   // a device of a type the library lacks is not read with the old catalogue
   device().device_type = 31;
   client.heard.clear();
   start();
   EXPECT_EQ(client.heard, Lines{"start failure 1"});
   // The refused device must not leave the settings of the previous session behind.
   EXPECT_EQ(manager->settings_size(), 0u);
}

TEST_F(ManagerTest, ALargeValueIsCommittedInPieces)
{
   device().settings[7].value = text_bytes("a");
   start();
   // 2499 characters plus the terminator are 2500 bytes, too many for one request.
   manager->get_setting(7)->get_comp(0)->input_str(std::string(2499, 'z').c_str());
   ASSERT_TRUE(manager->has_changes());
   manager->commit();
   deliver();
   EXPECT_EQ(client.heard, (Lines{"started", "ended saved"}));
   auto const sets = session->of_type(16);
   auto const pieces = session->of_type(18);
   ASSERT_EQ(sets.size(), 1u);
   ASSERT_EQ(pieces.size(), 2u);
   // Code, identifier 7, then a length word whose top bit says that more follows: 0x83D4 is 0x8000
   // + 980.
   EXPECT_EQ(Bytes(sets[0].body.begin(), sets[0].body.begin() + 6), (Bytes{0x12, 0x34, 0, 7, 0x83, 0xD4}));
   EXPECT_EQ(sets[0].body.size(), 6u + 980);
   // Later pieces add a four-byte offset before the length word, which makes ten leading bytes.
   // The last piece has length 0x021C = 540 without the top bit, and that closes the value.
   EXPECT_EQ(Bytes(pieces[0].body.begin(), pieces[0].body.begin() + 10),
             (Bytes{0x12, 0x34, 0, 7, 0, 0, 0x03, 0xD4, 0x83, 0xD4}));
   EXPECT_EQ(Bytes(pieces[1].body.begin(), pieces[1].body.begin() + 10),
             (Bytes{0x12, 0x34, 0, 7, 0, 0, 0x07, 0xA8, 0x02, 0x1C}));
   EXPECT_EQ(pieces[1].body.size(), 10u + 540);
   auto const controls = session->of_type(19);
   ASSERT_EQ(controls.size(), 1u);
   // The pieces only hand the value over. A single control request with action 1 then applies it,
   // and it is given 5000 ms where the load request had 3000.
   EXPECT_EQ(controls[0].body, (Bytes{0x12, 0x34, 1}));
   EXPECT_EQ(controls[0].timeout_ms, 5000u);
   EXPECT_EQ(device().get_applied().at(7), text_bytes(std::string(2499, 'z')));
   EXPECT_EQ(manager->get_state(), SettingsManager::state_standby);
   // A saved commit ends the session: the manager returns to standby and drops its settings. A
   // refused commit keeps them.
   EXPECT_EQ(manager->settings_size(), 0u);
}

TEST_F(ManagerTest, WholeValuesAreBatchedWithinTheBudget)
{
   for(std::uint16_t id: {7, 8, 9})
      device().settings[id].value = text_bytes("a");
   start();
   // 399 characters and the terminator are 400 bytes; with identifier and length an entry takes
   // 404.
   for(std::uint16_t id: {7, 8, 9})
      manager->get_setting(id)->get_comp(0)->input_str(std::string(399, 'q').c_str());
   manager->commit();
   deliver();
   auto const sets = session->of_type(16);
   ASSERT_EQ(sets.size(), 2u);
   // The two-byte code is followed by whole entries. Two make 810 bytes; a third would bring the
   // body to 1214, so it moves to a request of its own.
   EXPECT_EQ(sets[0].body.size(), 2u + 2 * 404) << "two of them";
   EXPECT_EQ(sets[1].body.size(), 2u + 404) << "then the third";
   // The length 0x0190 = 400 has a clear top bit: the value is complete and needs no further
   // pieces.
   EXPECT_EQ(Bytes(sets[1].body.begin(), sets[1].body.begin() + 6), (Bytes{0x12, 0x34, 0, 9, 0x01, 0x90}));
   EXPECT_EQ(client.heard, (Lines{"started", "ended saved"}));
}

TEST_F(ManagerTest, AReadOnlyStatusIsRecordedAndTheCommitGoesOn)
{
   start();
   // If the flag were set before the load, the setting would be read-only in the manager and would
   // not be sent. Set now, it makes the device refuse the write with a status.
   device().settings[1].read_only = true; // only now, so the manager writes it
   manager->get_setting(1)->set_comp_int4(0, 4);
   manager->get_setting(2)->set_comp_int4(0, 5);
   session->set_message("from the session");
   manager->commit();
   deliver();
   EXPECT_EQ(client.heard, (Lines{"started", "ended saved"}));
   std::vector<std::string> messages;
   for(auto const &m: manager->get_commit_messages())
      messages.push_back(text(m));
   // The refusal becomes a message with identifier and name filled in, and the session's own
   // message follows it. The outcome is still "saved", so a client has to read the messages to
   // learn that a value was left out.
   EXPECT_EQ(messages, (std::vector<std::string>{"Setting ID 1, Alpha, has been reported as read only.",
                                                 "from the session"}));
   // Only setting 2 reached the device's applied values; the refusal of setting 1 did not hold it
   // back.
   EXPECT_EQ(device().get_applied().count(1), 0u);
   EXPECT_EQ(device().get_applied().at(2), int4_bytes(5));
}

TEST_F(ManagerTest, ForcedChangesAloneSendTheCommitControlAtOnce)
{
   start();
   // A revert makes the manager report changes although the reloaded components carry no marks, so
   // that a commit of the restored defaults is still possible.
   manager->revert();
   deliver();
   EXPECT_EQ(client.heard, (Lines{"started", "reverted"}));
   EXPECT_TRUE(manager->has_changes()) << "although nothing is marked";
   EXPECT_EQ(manager->get_setting(1)->get_comp_int4(0), 12) << "read again";
   std::size_t const before = session->sent.size();
   manager->commit();
   // Checked before any delivery: with no marked value to send, commit() issues the control
   // request within the call itself.
   ASSERT_EQ(session->sent.size(), before + 1);
   EXPECT_EQ(session->sent.back().type, 19);
   EXPECT_EQ(session->sent.back().body, (Bytes{0x12, 0x34, 1}));
   EXPECT_EQ(session->sent.back().timeout_ms, 5000u);
   deliver();
   EXPECT_EQ(client.heard.back(), "ended saved") << "device answered 3: nothing to apply";
}

TEST_F(ManagerTest, RevertRestoresTheDefaultsAndReloads)
{
   // The default must differ from the loaded 12, or the reload after the revert would prove
   // nothing.
   device().settings[1].default_value = int4_bytes(0);
   start();
   manager->revert();
   // The state changes at the call, while the restored values arrive with the delivery: first the
   // control request with action 3, then a new load.
   EXPECT_EQ(manager->get_state(), SettingsManager::state_reverting);
   deliver();
   EXPECT_EQ(client.heard, (Lines{"started", "reverted"}));
   EXPECT_EQ(manager->get_setting(1)->get_comp_int4(0), 0);
   EXPECT_TRUE(manager->has_changes());
   auto const controls = session->of_type(19);
   ASSERT_EQ(controls.size(), 1u);
   EXPECT_EQ(controls[0].body, (Bytes{0x12, 0x34, 3}));
}

// Factory defaults, a copied value and a typed one differ from what the
// device held at the last load; a value put back, a read-only setting and a
// fresh load do not.
TEST_F(ManagerTest, ValuesThatDifferFromTheDevices)
{
   // Setting 1 has a default unlike its value 12, setting 2 one equal to its value 3, so the
   // revert changes only the first.
   device().settings[1].default_value = int4_bytes(0);
   device().settings[2].default_value = int4_bytes(3);
   start();
   // Looks the setting up anew at each call, because a revert or refresh loads the settings again.
   auto const differs = [&](std::uint16_t id) { return manager->differs_from_device(*manager->get_setting(id)); };
   EXPECT_FALSE(differs(1));
   EXPECT_FALSE(differs(2));
   manager->revert();
   deliver();
   // The load that ends a revert does not move the baseline: setting 1 is still compared with 12.
   // Only the refresh at the end makes the 0 the device's own value.
   EXPECT_TRUE(differs(1)) << "the default 0 for 12";
   EXPECT_FALSE(differs(2)) << "its default is its value";

   auto copy = manager->clone_setting(2);
   manager->set_setting(*copy);
   // The comparison is by value and ignores change marks, so storing an equal copy makes no
   // difference.
   EXPECT_FALSE(differs(2)) << "a copy of the same value";
   copy->set_comp_int4(0, 8);
   manager->set_setting(*copy);
   EXPECT_TRUE(differs(2));
   manager->get_setting(2)->set_comp_int4(0, 3);
   EXPECT_FALSE(differs(2)) << "put back";
   manager->get_setting(1)->set_read_only(true);
   EXPECT_FALSE(differs(1)) << "read-only";

   manager->get_setting(1)->set_read_only(false);
   // Read-only is lifted first, so that the last check passes because of the new baseline and not
   // because of the flag.
   manager->refresh();
   deliver();
   EXPECT_FALSE(differs(1)) << "read again";
}

// Replies to the control request are scripted, and both the callback and the actions sent are
// compared. The same reply means different things by state: 2 gives commit failure 1 after a
// commit but start failure 4 after a revert.
TEST_F(ManagerTest, ControlOutcomesByState)
{
   struct Case
   {
      char const *what;
      void (*act)(SettingsManager &);
      // One entry answers one control request, in order; an empty entry stands for a reply without
      // an outcome byte.
      std::vector<Bytes> replies;
      Lines heard;
      std::vector<std::uint8_t> actions;
   };
   // These lambdas capture nothing, which lets them convert to the plain function pointers of the
   // table.
   auto const commit = [](SettingsManager &m) { m.commit(); };
   auto const revert = [](SettingsManager &m) { m.revert(); };
   auto const cancel = [](SettingsManager &m) { m.cancel(false); };
   auto const cancel_forced = [](SettingsManager &m) { m.cancel(true); };
   // Traced for the first row: cancel sends action 2 and gets 6, sends 2 again and gets 3, then
   // sends action 1 and gets 1, which ends as cancelled. A forced cancel sends action 5 instead,
   // and there the reply 4 is a success.
   Case const cases[] = {
      {"cancel retried", cancel, {{6}, {3}, {1}}, {"ended cancelled"}, {2, 2, 1}},
      {"cancel forced", cancel_forced, {{4}}, {"ended cancelled"}, {5}},
      {"cancel retry 1", cancel, {{6}, {1}}, {"ended cancelled"}, {2, 2}},
      {"cancel code", cancel, {{2}}, {"commit failure 1"}, {2}},
      {"cancel other", cancel, {{9}}, {"commit failure 0"}, {2}},
      {"cancel retry other", cancel, {{6}, {7}}, {"commit failure 0"}, {2, 2}},
      {"cancel commit other", cancel, {{6}, {4}, {2}}, {"commit failure 0"}, {2, 2, 1}},
      {"commit locked", commit, {{7}}, {"commit failure 3"}, {1}},
      {"commit system", commit, {{8}}, {"commit failure 8"}, {1}},
      {"commit code", commit, {{2}}, {"commit failure 1"}, {1}},
      {"commit other", commit, {{4}}, {"commit failure 0"}, {1}},
      {"commit short", commit, {{}}, {"commit failure 2"}, {1}},
      {"revert code", revert, {{2}}, {"start failure 4"}, {3}},
      {"revert locked", revert, {{7}}, {"start failure 5"}, {3}},
      {"revert other", revert, {{1}}, {"start failure 0"}, {3}},
      {"revert short", revert, {{}}, {"start failure 3"}, {3}},
      {"cancel short", cancel, {{}}, {"commit failure 2"}, {2}},
   };
   for(auto const &c: cases)
   {
      fresh();
      start();
      ASSERT_EQ(client.heard, Lines{"started"}) << c.what;
      client.heard.clear();
      // The replies are queued after the load has finished, so the load's own requests cannot use
      // them up. No value is edited, so a commit goes straight to its control request.
      for(auto const &reply: c.replies)
         session->scripted.push_back(reply);
      c.act(*manager);
      deliver();
      EXPECT_EQ(client.heard, c.heard) << c.what;
      std::vector<std::uint8_t> actions;
      for(auto const &s: session->of_type(19))
         actions.push_back(s.body.at(2));
      EXPECT_EQ(actions, c.actions) << c.what;
      EXPECT_EQ(manager->get_state(), SettingsManager::state_standby) << c.what;
   }
}

TEST_F(ManagerTest, SetSettingsRefusalsEndTheCommit)
{
   struct Case
   {
      Bytes reply;
      std::string heard;
   };
   // A first byte other than 1 refuses the whole request. With 1, the next two bytes name setting
   // 2 and the last is its status: 2, 3 and 5 give failures 4, 5 and 7. An empty reply counts as a
   // failed exchange.
   Case const cases[] = {
      {{2}, "commit failure 1"},
      {{3}, "commit failure 3"},
      {{9}, "commit failure 0"},
      {{1, 0, 2, 2}, "commit failure 4"},
      {{1, 0, 2, 3}, "commit failure 5"},
      {{1, 0, 2, 5}, "commit failure 7"},
      {{}, "commit failure 2"},
   };
   for(auto const &c: cases)
   {
      fresh();
      start();
      manager->get_setting(2)->set_comp_int4(0, 9);
      session->scripted.push_back(c.reply);
      manager->commit();
      deliver();
      EXPECT_EQ(client.heard, (Lines{"started", c.heard}));
      // No control request was sent, so the device was not told to apply anything after the
      // refusal.
      EXPECT_EQ(session->of_type(19).size(), 0u);
      // the values not applied stay, for a summary or a new session
      ASSERT_EQ(manager->settings_size(), 2u);
      EXPECT_EQ(manager->get_setting(2)->get_comp_int4(0), 9);
      EXPECT_TRUE(manager->has_changes());
   }
}

TEST_F(ManagerTest, TransactionFailuresEndTheSessionByState)
{
   start();
   device().fault = tdwlsim::DeviceConfig::Fault::no_answer;
   manager->get_setting(2)->set_comp_int4(0, 9);
   // The value request goes unanswered, which ends the commit with failure 2. The next start()
   // shows that the manager can be used again.
   manager->commit();
   deliver();
   EXPECT_EQ(client.heard, (Lines{"started", "commit failure 2"}));

   client.heard.clear();
   device().fault = tdwlsim::DeviceConfig::Fault::none;
   start();
   // The scripted 6 answers the first cancel request, so the silence of the device is met only by
   // the repeated one. The same silence on the first request is reported as a start failure
   // further down.
   session->scripted.push_back(Bytes{6});
   device().fault = tdwlsim::DeviceConfig::Fault::no_answer;
   manager->cancel(false);
   deliver();
   EXPECT_EQ(client.heard, (Lines{"started", "commit failure 2"})) << "in the retry step";

   client.heard.clear();
   device().fault = tdwlsim::DeviceConfig::Fault::none;
   start();
   device().fault = tdwlsim::DeviceConfig::Fault::no_answer;
   manager->cancel(false);
   deliver();
   EXPECT_EQ(client.heard, (Lines{"started", "start failure 3"})) << "cancelling";
}

TEST_F(ManagerTest, RefreshReadsEverythingAgain)
{
   start();
   // The local edit and the device's new value differ on purpose: after the refresh 44 must win,
   // and the 9 is lost without a warning.
   manager->get_setting(2)->set_comp_int4(0, 9);
   device().settings[2].value = int4_bytes(44);
   manager->refresh();
   // The settings are dropped within the call, so pointers or lookups from before must not be
   // relied on until the load has finished.
   EXPECT_EQ(manager->settings_size(), 0u);
   deliver();
   // The second "started" reaches the client without adding it again: a refresh, unlike the end of
   // a session, keeps the clients.
   EXPECT_EQ(client.heard, (Lines{"started", "started"}));
   EXPECT_EQ(manager->get_setting(2)->get_comp_int4(0), 44);
   EXPECT_FALSE(manager->has_changes());
}

TEST_F(ManagerTest, SetSettingCopiesAndForcesChanges)
{
   start();
   auto copy = manager->clone_setting(2);
   copy->set_comp_int4(0, 77);
   // The manager finds the target by the setting's own identifier and takes over the value; edits
   // to the clone have no effect until this call.
   manager->set_setting(*copy);
   EXPECT_EQ(manager->get_setting(2)->get_comp_int4(0), 77);
   EXPECT_TRUE(manager->has_changes());
   EXPECT_TRUE(manager->supports_defaults());
   session->defaults = false;
   // The answer follows the session's current flag and is not remembered from the start.
   EXPECT_FALSE(manager->supports_defaults());
}
