// The device and server setting setters, with the device-level base, over a
// connection that keeps what is sent and a server the test plays.
#include "messaging/device/DeviceBase.h"
#include "messaging/device/DeviceSettingFactory.h"
#include "messaging/device/SettingSetter.h"
#include "messaging/tdwl/SettingSetter.h"
#include "messaging/tdwl/TdwlSettingFactory.h"

#include "messaging/MessageTypes.h"
#include "messaging/SettingStrAsc.h"

#include "testsupport/Exceptions.h"
#include "testsupport/FakeConnection.h"
#include "testsupport/FakeRouterFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace testsupport;
using Ivra::ClientBase;
using Qel::Messaging::Message;
using Qel::Messaging::Router;
namespace types = Qel::Messaging::MessageTypes;

namespace
{
   // Builds a setting from a temporary factory and gives it its value as text, so "4094" later
   // goes out as the two bytes 0F FE. A failed parse marks the test failed but still returns the
   // setting, because EXPECT does not leave the function.
   Qel::SharedPtr<Ivra::Setting> uint2_setting(Ivra::SettingFactory &&factory, std::uint32_t identifier, char const *value)
   {
      Qel::SharedPtr<Ivra::Setting> rtn(factory.make_setting(identifier).release());
      EXPECT_TRUE(rtn->parse(value));
      return rtn;
   }

   // What the two setters differ in, for the tests they share.
   struct DeviceSetter
   {
      using Setter = Ivra::Device::SettingSetter;
      using Client = OutcomeRecorder<Setter, Ivra::Device::SettingSetterClient>;
      // Compared letter for letter with the text of the thrown exception, and worded differently
      // by each setter.
      static constexpr char const *no_setting = "Invalid setting handle";
      static constexpr std::uint32_t request = types::set_device_settings;
      static constexpr std::uint32_t reply = types::set_device_settings_reply;
      // by server code 0 to 4
      static constexpr std::uint32_t by_code[] = {1, 7, 8, 9, 10};
      // by client-base failure 0 to 4
      static constexpr std::uint32_t by_logon_failure[] = {0, 2, 4, 6, 5};

      // The device setter needs a name as well as a setting: with the name left empty, start
      // throws "Invalid device name". Both must be set before start, since the setters refuse
      // changes once started.
      static void prepare(Setter &setter)
      {
         setter.set_device_name(Qel::StrUni(L"CR1000"));
         setter.set_setting(uint2_setting(Ivra::Device::DeviceSettingFactory(), 79, "4094"));
      }
      // The device request travels on the device session, which is opened after the logon and is 2
      // in these tests, not on the logon session 1.
      static std::uint32_t request_session(Setter const &setter)
      { return setter.get_device_session(); }
   };

   struct ServerSetter
   {
      using Setter = Ivra::Tdwl::SettingSetter;
      using Client = OutcomeRecorder<Setter, Ivra::Tdwl::SettingSetterClient>;
      static constexpr char const *no_setting = "Invalid seting object";
      static constexpr std::uint32_t request = types::set_server_settings;
      static constexpr std::uint32_t reply = types::set_server_settings_reply;
      // Indexed by the code in the server's reply. Code 3 gives 8 here and 9 in the device setter,
      // because the device outcomes from 7 on stand one higher.
      static constexpr std::uint32_t by_code[] = {1, 6, 7, 8, 9};
      // Indexed by the failure number in the cases of LogonFailuresGiveOutcomes. A lost connection
      // is failure 2, so the client hears 2 here and 4 from the device setter.
      static constexpr std::uint32_t by_logon_failure[] = {0, 3, 2, 5, 4};

      static void prepare(Setter &setter)
      { setter.set_setting(uint2_setting(Ivra::Tdwl::TdwlSettingFactory(), 11, "4094")); }
      // The server setter has no second session, so its request and the reply to it use the logon
      // session itself.
      static std::uint32_t request_session(Setter const &setter)
      { return setter.get_session(); }
   };

   // The base members are made public because the logon failure cases hold functions that reach
   // them through a reference to the fixture, which protected access would not allow from a
   // derived test class.
   class SetterFixture: public FakeRouterFixture
   {
   public:
      using FakeRouterFixture::connection;
      using FakeRouterFixture::receive;
      using FakeRouterFixture::router;
      using FakeRouterFixture::settle;

      // Answers the interface query and the plain logon of the client's session.
      void log_on(ClientBase &client, bool accept = true)
      {
         // The setter's session number is read at the time of the call, so the client must already
         // be started. The interface reply comes before the logon reply, in the order in which the
         // setter sends its query and its logon.
         Message info(client.get_session(), types::interface_reply);
         info.add_wstr(Qel::StrUni(L"Server"));
         info.add_wstr(Qel::StrUni(L"1.3.13"));
         receive(info);
         // The 1 is the transaction the logon took; the byte behind it accepts with 1 and refuses
         // with 0.
         auto reply = make_message(client.get_session(), types::plain_logon_reply, {1});
         reply.add_byte(accept ? 1 : 0);
         receive(reply);
      }

      // What went out of one type, as messages whose body is to be read.
      std::vector<Message> sent_of(std::uint32_t type) const
      {
         // The connection keeps its messages for the whole test, so after a second start the
         // result still begins with those of the first, and the newer request is at index 1.
         std::vector<Message> rtn;
         for(std::size_t i = 0; i < connection->sent.size(); ++i)
            if(sent(i).get_message_type() == type)
               rtn.push_back(sent(i));
         return rtn;
      }

      std::vector<std::uint32_t> sent_types() const
      {
         // Keeps the order of sending across all sessions, which is what lets a test check that
         // one message follows another.
         std::vector<std::uint32_t> rtn;
         for(std::size_t i = 0; i < connection->sent.size(); ++i)
            rtn.push_back(sent(i).get_message_type());
         return rtn;
      }

      // The length of a message counts its header, so storage plus length is the end of the body
      // and a message with no body gives an empty result.
      static Bytes body_of(Message const &message)
      { return Bytes(message.get_storage() + Message::header_size, message.get_storage() + message.length()); }

   };

   // Runs the same tests over both setters. What differs, such as sessions, message types and
   // outcome numbers, comes from Case, so a shared test must take those from TypeParam and not
   // write one setter's numbers.
   template <class Case>
   class SetterTest: public SetterFixture
   {
   public:
      using Setter = typename Case::Setter;
      using Client = typename Case::Client;

      // A started setter with the logon accepted and the request out; a new
      // setting unless the one before is to be written again.
      void start_logged_on(bool prepare = true)
      {
         // Comes before start, because set_setting throws in any started state. With false the
         // setter keeps the setting object it had, together with the outcome the last write left
         // in it.
         if(prepare)
            Case::prepare(setter);
         setter.start(&client, router);
         log_on(setter);
         // An ASSERT here leaves only this helper, not the test that called it, so a test goes on
         // after a failed logon and reports its own failures too.
         ASSERT_EQ(setter.get_setter_state(), Setter::state_waiting);
      }

      // Must be called while the setter is started, since the session is looked up now. A full
      // reply is the words transaction, 1, identifier and code. The tests send identifier 79 to
      // the server setter too, whose setting is 11, and still expect the code to reach that
      // setting.
      Message reply(std::initializer_list<std::uint32_t> words)
      { return make_message(Case::request_session(setter), Case::reply, words); }

      // Declared before the client and therefore destroyed after it, so a setter left started at
      // the end of a test outlives the client it points to.
      Setter setter;
      Client client;
   };

   using Setters = ::testing::Types<DeviceSetter, ServerSetter>;
   class SetterNames
   {
   public:
      // Puts Device or Server into the test names where gtest would otherwise put an index. Any
      // type other than DeviceSetter is called "Server", so a third setter needs its own branch.
      template <class T>
      static std::string GetName(int)
      { return std::is_same_v<T, DeviceSetter> ? "Device" : "Server"; }
   };
   TYPED_TEST_SUITE(SetterTest, Setters, SetterNames);

   using DeviceSetterTest = SetterTest<DeviceSetter>;
}

// Walks through the checks of start from the outside in: the state, the setting, the client, and
// last the router, which the base looks at. Each call has only the faults that should lose to the
// one expected.
TYPED_TEST(SetterTest, StartChecksComeInTheirOrder)
{
   using Setter = typename TestFixture::Setter;
   // The fixture is a dependent base in a typed test, so its members are reached through this; the
   // references keep the lines below short.
   auto &setter = this->setter;
   auto &client = this->client;
   EXPECT_EQ(what_of([&] { setter.start(&client, this->router); }), TypeParam::no_setting);

   TypeParam::prepare(setter);
   EXPECT_EQ(what_of([&] { setter.start(nullptr, this->router); }), "Invalid client pointer");
   // The address of a destroyed client is refused just like null. Nothing is allocated between the
   // reset and the start, so no new client can have taken that address.
   auto doomed = std::make_unique<typename TestFixture::Client>();
   auto *dead = doomed.get();
   doomed.reset();
   EXPECT_EQ(what_of([&] { setter.start(dead, this->router); }), "Invalid client pointer");
   // Refusals for the setting or the client come before any change of state, so the setter can be
   // started again without a finish.
   EXPECT_EQ(setter.get_setter_state(), Setter::state_standby);
   EXPECT_EQ(this->connection->sent.size(), 0u);

   // a failing base start leaves the setter starting with its client
   EXPECT_EQ(what_of([&] { setter.start(&client, Qel::SharedPtr<Router>()); }), "Invalid router");
   EXPECT_EQ(setter.get_setter_state(), Setter::state_starting);
   EXPECT_EQ(setter.get_client(), &client);
   EXPECT_THROW(setter.start(nullptr, this->router), ClientBase::exc_invalid_state) << "state before arguments";
   // The null setting is never looked at: the state is checked first, here and after a successful
   // start.
   EXPECT_THROW(setter.set_setting(Qel::SharedPtr<Ivra::Setting>()), ClientBase::exc_invalid_state);
   // After the failed base start, finish is the only step shown that leads back to standby, and it
   // also drops the client.
   setter.finish();
   EXPECT_EQ(setter.get_client(), nullptr);

   // No new prepare is needed, as finish keeps the setting and, for the device setter, the name.
   setter.start(&client, this->router);
   EXPECT_THROW(setter.start(&client, this->router), ClientBase::exc_invalid_state);
   EXPECT_THROW(setter.set_setting(Qel::SharedPtr<Ivra::Setting>()), ClientBase::exc_invalid_state);
   setter.finish();
   EXPECT_EQ(setter.get_setter_state(), Setter::state_standby);
   // Failed starts throw to their caller and finish is silent, so the client has heard nothing
   // from either.
   EXPECT_TRUE(client.outcomes.empty());
}

TEST_F(DeviceSetterTest, AnEmptyDeviceNameIsRefusedAfterTheSetterChecks)
{
   // Only the setting is given, so the device name is still empty and the remaining checks can be
   // told apart.
   setter.set_setting(uint2_setting(Ivra::Device::DeviceSettingFactory(), 79, "1"));
   EXPECT_EQ(what_of([&] { setter.start(nullptr, router); }), "Invalid client pointer");
   // The name is checked after the setter has moved to starting, unlike the client check above.
   // The caller must therefore call finish before trying again.
   EXPECT_EQ(what_of([&] { setter.start(&client, router); }), "Invalid device name");
   EXPECT_EQ(setter.get_setter_state(), Setter::state_starting);
   EXPECT_EQ(connection->sent.size(), 0u);
   setter.finish();
   setter.set_device_name(Qel::StrUni(L"CR1000"));
   setter.start(&client, router);
   // The name is fixed from start to finish; a new one is taken again in standby.
   EXPECT_THROW(setter.set_device_name(Qel::StrUni(L"other")), ClientBase::exc_invalid_state);
   setter.finish();
   setter.set_device_name(Qel::StrUni(L"other"));
   EXPECT_EQ(setter.get_device_name(), Qel::StrUni(L"other"));
}

TYPED_TEST(SetterTest, TheRequestCarriesTheValueWithItsLength)
{
   this->start_logged_on();
   auto const requests = this->sent_of(TypeParam::request);
   ASSERT_EQ(requests.size(), 1u);
   EXPECT_EQ(requests[0].get_session_no(), TypeParam::request_session(this->setter));
   std::uint32_t const identifier = this->setter.get_setting()->get_identifier();
   // Traced by words: transaction 2, a 1, the identifier (4F for 79, 0B for 11), the value length
   // 2, then 4094 as 0F FE, high byte first. The cast to one byte holds because both identifiers
   // are below 256.
   Bytes const expected{0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, std::uint8_t(identifier), 0, 0, 0, 2, 0x0F, 0xFE};
   EXPECT_EQ(this->body_of(requests[0]), expected) << "the logon took transaction 1";
   EXPECT_EQ(this->setter.get_last_transaction(), 2u);

   // a value of another length
   this->setter.finish();
   auto text = Qel::SharedPtr<Ivra::Setting>(new Ivra::SettingStrAsc(90, ""));
   ASSERT_TRUE(text->parse("north tower"));
   this->setter.set_setting(text);
   this->setter.start(&this->client, this->router);
   this->log_on(this->setter);
   auto const second = this->sent_of(TypeParam::request);
   ASSERT_EQ(second.size(), 2u);
   Bytes const body = this->body_of(second[1]);
   // Four words of 4 bytes, then the text's own 4-byte length and its 11 characters. The value
   // length at offset 12 covers both of the latter: 4 + 11 = 15.
   ASSERT_EQ(body.size(), 16u + 4u + 11u);
   EXPECT_EQ(Bytes(body.begin() + 12, body.begin() + 16), (Bytes{0, 0, 0, 15}));
}

TYPED_TEST(SetterTest, ServerCodesGiveOutcomes)
{
   struct Case
   {
      std::uint32_t code;
      std::uint32_t setting_outcome;
   };
   // Pairs a server code with the outcome stored in the setting, which is the same for both
   // setters, while the client's number differs. Code 3 leaves 2 in the setting and tells the
   // client 9 (device) or 8 (server). Codes 7 and 0xFFFFFFFF stand for those outside the table.
   for(auto const &c: {Case{0, 1}, Case{1, 5}, Case{2, 4}, Case{3, 2}, Case{4, 6}, Case{7, 0}, Case{0xFFFFFFFF, 0}})
   {
      // The recorder adds to its list, so without this the comparison with a single outcome would
      // fail from the second round on.
      this->client.outcomes.clear();
      this->start_logged_on();
      this->receive(this->reply({2, 1, 79, c.code}));
      // Guards the table of five entries; a code of 5 or more is expected as the unknown outcome
      // 0.
      std::uint32_t const expected = c.code < 5 ? TypeParam::by_code[c.code] : 0;
      EXPECT_EQ(this->client.outcomes, std::vector<std::uint32_t>{expected}) << c.code;
      EXPECT_EQ(this->setter.get_setting()->get_outcome(), c.setting_outcome) << c.code;
      EXPECT_EQ(this->setter.get_setter_state(), TestFixture::Setter::state_standby);
      EXPECT_EQ(this->setter.get_session(), 0u);
      EXPECT_EQ(this->router->session_count(), 0u) << "every session closed";
   }
}

TYPED_TEST(SetterTest, ATruncatedReplyIsTheUnknownOutcome)
{
   this->start_logged_on();
   // Cuts the reply after 0, 1, 2 and 3 whole words. With 3 the stray byte is the first of the
   // four bytes of the code.
   for(std::size_t words = 0; words < 4; ++words)
   {
      // A complete reply first leaves 1 in the setting, so the 0 checked at the end of the round
      // shows that the truncated reply overwrote it and not that it was never set.
      this->receive(this->reply({2, 1, 79, 0}));
      ASSERT_EQ(this->setter.get_setting()->get_outcome(), 1u);

      this->client.outcomes.clear();
      // The same setting is written again on purpose: a fresh one would start without the 1 left
      // by the reply above.
      this->start_logged_on(false);
      std::uint32_t const all[] = {3, 1, 79, 0};
      auto message = this->reply({});
      for(std::size_t i = 0; i < words; ++i)
         message.add_uint4(all[i], true);
      message.add_byte(0); // a code cut short
      this->receive(message);
      EXPECT_EQ(this->client.outcomes, std::vector<std::uint32_t>{0}) << words;
      EXPECT_EQ(this->setter.get_setting()->get_outcome(), 0u) << "not the set an unread code would give";
      // Each round opens with a reply to a running request, so one is started here for the next
      // round. The last of them is ended by the finish after the loop.
      this->start_logged_on(false);
   }
   this->setter.finish();
}

TYPED_TEST(SetterTest, LogonFailuresGiveOutcomes)
{
   struct Case
   {
      char const *what;
      // An index into by_logon_failure, not the number the client hears: "security" is 4 and
      // becomes 5 for the device setter and 4 for the server setter.
      std::uint32_t failure;
      std::function<void(TestFixture &)> cause;
   };
   // Makes a cause that rejects the request on the logon session. The code is captured by value
   // because the returned function outlives this call.
   auto reject = [](std::uint32_t code) {
      return [code](TestFixture &test) { test.receive(make_message(test.setter.get_session(), types::rejected, {code})); };
   };
   Case const cases[] = {
      {"refused logon", 1, [](TestFixture &test) { test.log_on(test.setter, false); }},
      {"lost connection", 2, [](TestFixture &test) { test.router->on_connection_closed(false); test.settle(); }},
      {"unsupported", 3, reject(1)},
      {"security", 4, reject(4)},
      {"other rejection", 0, reject(9)}};
   for(auto const &c: cases)
   {
      this->client.outcomes.clear();
      // A new setting in every round, so its outcome of 0 shows that a failed logon writes nothing
      // into it.
      TypeParam::prepare(this->setter);
      this->setter.start(&this->client, this->router);
      c.cause(*this);
      EXPECT_EQ(this->client.outcomes, std::vector<std::uint32_t>{TypeParam::by_logon_failure[c.failure]}) << c.what;
      EXPECT_EQ(this->setter.get_setter_state(), TestFixture::Setter::state_standby) << c.what;
      EXPECT_EQ(this->setter.get_setting()->get_outcome(), 0u) << c.what;
   }
}

TYPED_TEST(SetterTest, OnlyTheFirstOutcomeOfAStartIsHeard)
{
   this->start_logged_on();
   // Read once while the request is out, because the session number is 0 after the first outcome.
   auto const session = TypeParam::request_session(this->setter);
   // the second reply and the loss behind it come before the first is delivered
   auto first = make_message(session, TypeParam::reply, {2, 1, 79, 3});
   auto second = make_message(session, TypeParam::reply, {2, 1, 79, 0});
   this->router->on_connection_message(first);
   this->router->on_connection_message(second);
   this->router->on_connection_closed(false);
   this->settle();
   this->settle();
   // Code 3 gives 9 or 8 alone. A second reply that was heard would add a 1, and the lost
   // connection 4 for the device or 2 for the server.
   EXPECT_EQ(this->client.outcomes, std::vector<std::uint32_t>{TypeParam::by_code[3]});

   // and the setter is ready for the next write
   this->client.outcomes.clear();
   this->start_logged_on();
   this->receive(this->reply({2, 1, 79, 0}));
   EXPECT_EQ(this->client.outcomes, std::vector<std::uint32_t>{1});
}

TYPED_TEST(SetterTest, AClientGoneBeforeTheOutcomeIsNotCalled)
{
   // A client of its own instead of the fixture's, so that the test can destroy it while the
   // request is out.
   auto client = std::make_unique<typename TestFixture::Client>();
   TypeParam::prepare(this->setter);
   this->setter.start(client.get(), this->router);
   this->log_on(this->setter);
   client.reset();
   // Counted before the reply, so that the larger number afterwards proves the setter closed its
   // session although there was no client left to tell.
   auto const closes = this->sent_of(types::session_close).size();
   this->receive(this->reply({2, 1, 79, 0}));
   EXPECT_EQ(this->setter.get_setter_state(), TestFixture::Setter::state_standby);
   EXPECT_EQ(this->setter.get_client(), nullptr);
   EXPECT_GT(this->sent_of(types::session_close).size(), closes);
   EXPECT_EQ(this->router->session_count(), 0u);
}

TEST_F(DeviceSetterTest, TheDeviceSessionIsNamedOnTheLogonSession)
{
   start_logged_on();
   auto const named = sent_of(types::open_device_session);
   ASSERT_EQ(named.size(), 1u);
   EXPECT_EQ(named[0].get_session_no(), setter.get_session());
   EXPECT_EQ(setter.get_device_session(), 2u);
   // The body is the name's length in characters, 6, then two bytes for each character with the
   // high byte first, then the number of the new device session, 2.
   Bytes expected{0, 0, 0, 6};
   for(char c: std::string("CR1000"))
      expected.insert(expected.end(), {0, std::uint8_t(c)});
   expected.insert(expected.end(), {0, 0, 0, 2});
   EXPECT_EQ(body_of(named[0]), expected);
   // the request follows the naming, with no answer awaited
   EXPECT_EQ(
      sent_types(), (std::vector<std::uint32_t>{types::interface_query, types::plain_logon, types::open_device_session,
                                                types::set_device_settings}));
   EXPECT_EQ(sent_of(types::set_device_settings).front().get_session_no(), 2u);
}

TEST_F(DeviceSetterTest, TheAccessLevelForTheDeviceComesOnAnySession)
{
   start_logged_on();
   // The level held before any message has named one; the logon reply in log_on carries none.
   EXPECT_EQ(setter.get_device_access_level(), 5000u);
   receive(make_message(setter.get_device_session(), types::device_access_level, {3000}));
   EXPECT_EQ(setter.get_device_access_level(), 3000u);
   // Only the first word is taken as the level, and the 7 behind it is ignored. The logon session
   // serves as well as the device session.
   receive(make_message(setter.get_session(), types::device_access_level, {2500, 7}));
   EXPECT_EQ(setter.get_device_access_level(), 2500u);
   receive(make_message(setter.get_session(), types::device_access_level));
   EXPECT_EQ(setter.get_device_access_level(), 2500u) << "an empty body changes nothing";
   EXPECT_EQ(setter.get_access_level(), 5000u) << "apart from the logon's";
   EXPECT_TRUE(client.outcomes.empty());
   receive(reply({2, 1, 79, 0}));
   EXPECT_EQ(client.outcomes, std::vector<std::uint32_t>{1});
}

TEST_F(DeviceSetterTest, TheClosedDeviceSessionGivesOutcomesByReason)
{
   struct Case
   {
      std::uint32_t reason;
      std::uint32_t outcome;
   };
   // Reason 1 gives outcome 3, which no reply code and no logon failure gives. Reasons 2 and 3
   // give 4, the same as a lost connection.
   for(auto const &c: {Case{1, 3}, Case{2, 4}, Case{3, 4}})
   {
      client.outcomes.clear();
      start_logged_on();
      receive(make_message(setter.get_device_session(), types::session_closed, {c.reason}));
      EXPECT_EQ(client.outcomes, std::vector<std::uint32_t>{c.outcome}) << c.reason;
      EXPECT_EQ(setter.get_setting()->get_outcome(), 0u);
      EXPECT_EQ(setter.get_device_session(), 0u);
      EXPECT_EQ(router->session_count(), 0u);
   }
}

TEST_F(DeviceSetterTest, TheLogonSessionAloneEndsNothing)
{
   start_logged_on();
   // The same reason 3 on the device session would end the write with 4. On the logon session it
   // is passed over, and the reply on the device session still brings its outcome, code 4 as 10.
   receive(make_message(setter.get_session(), types::session_closed, {3}));
   EXPECT_TRUE(client.outcomes.empty());
   receive(reply({2, 1, 79, 4}));
   EXPECT_EQ(client.outcomes, std::vector<std::uint32_t>{10});
}

TEST_F(DeviceSetterTest, FinishClosesTheDeviceSessionFirst)
{
   start_logged_on();
   // Both numbers are taken before finish, which sets the device session back to 0.
   auto const device = setter.get_device_session();
   auto const logon = setter.get_session();
   setter.finish();
   auto const closes = sent_of(types::session_close);
   ASSERT_EQ(closes.size(), 2u);
   EXPECT_EQ(closes[0].get_session_no(), device);
   EXPECT_EQ(closes[1].get_session_no(), logon);
   EXPECT_EQ(setter.get_device_session(), 0u);
   settle();
   EXPECT_TRUE(client.outcomes.empty());
}

TEST(DeviceBaseTest, FailuresHaveTexts)
{
   // These are the device base's own numbers, which part from the client base's after 2: 3 is the
   // undefined device, so unsupported is 4 and access is 5. The last entry, 6, is past the known
   // failures and writes nothing, while 0 has a text.
   char const *const texts[] = {
      "An unrecognized failure has occurred", "Invalid logon information supplied to the server",
      "Communication with the server has been lost", "Specified device is not defined",
      "Attempted to use an unsupported transaction", "The Tidewell account does not have enough access", ""};
   for(std::uint32_t failure = 0; failure < 7; ++failure)
   {
      std::ostringstream text;
      Ivra::Device::DeviceBase::format_failure(text, failure);
      EXPECT_EQ(text.str(), texts[failure]) << failure;
   }
}
