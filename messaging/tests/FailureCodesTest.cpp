// Every transaction turns the failures of its base, and codes it does not
// know, into its own outcomes through one helper: each mapping as a table,
// with codes past the end and far out of range.
#include "messaging/ClientTransaction.h"
#include "messaging/device/SettingsEnumerator.h"
#include "messaging/tdwl/DeviceMapper.h"
#include "messaging/tdwl/NetworkMapper.h"
#include "messaging/tdwl/ServerTimeEstimator.h"
#include "messaging/tdwl/ZarvelRoutersEnumerator.h"
#include "messaging/zvrouter/LinksEnumerator.h"
#include "messaging/zvrouter/NetworkTracker.h"
#include "messaging/zvrouter/NodesLister.h"
#include "messaging/zvrouter/Pinger.h"
#include "messaging/zvrouter/RouterResetter.h"

#include "testsupport/FakeRouterFixture.h"
#include "testsupport/RecordingClients.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
   // The largest 32-bit value. Adding to it wraps round to a small number, which would slip past a
   // range check written as a sum.
   constexpr std::uint32_t far_out = 0xFFFFFFFFu;

   // One row of the big test: run feeds a code into a fresh transaction and returns what its
   // client heard, and cases lists the codes to try.
   struct Mapping
   {
      char const *name;
      // the outcome the client hears after the code; nothing when it hears none
      std::function<std::optional<std::uint32_t>(std::uint32_t code)> run;
      // In each pair the first number is the code put in and the second the outcome expected. The
      // two come from different enumerations, so equal names do not promise equal values.
      std::vector<std::pair<std::uint32_t, std::uint32_t>> cases;
   };

   // Fills in the logon details before start. Transactions built on the router or device base also
   // need the name of their target.
   template <class Transaction>
   void log_on(Transaction &transaction)
   {
      transaction.set_logon_name(Qel::StrUni(L"admin"));
      transaction.set_logon_password(Qel::StrUni(L"pw"));
      // This has to be if constexpr: with a plain if the call would also be compiled for
      // transactions that have no such setter.
      if constexpr(std::is_base_of_v<Ivra::ZvRouter::ZvRouterBase, Transaction>)
         transaction.set_router_name(Qel::StrUni(L"router"));
      if constexpr(std::is_base_of_v<Ivra::Device::DeviceBase, Transaction>)
         transaction.set_device_name(Qel::StrUni(L"CR1"));
   }

   // Reads the code back from the last line a recording client wrote, so "failure 4" gives 4. If
   // the last line is something else the result is empty, and the caller's assertion fails instead
   // of comparing a stale code.
   std::optional<std::uint32_t> last_failure(std::vector<std::string> const &heard)
   {
      if(heard.empty() || heard.back().rfind("failure ", 0) != 0)
         return std::nullopt;
      // The prefix "failure " is 8 characters long, so the digits start at index 8.
      return static_cast<std::uint32_t>(std::stoul(heard.back().substr(8)));
   }

   class FailureCodesTest: public testsupport::FakeRouterFixture
   {
   protected:
      // Runs one transaction from logon to outcome. Transaction is named by the caller and the
      // other types are deduced. The failure is injected by calling the transaction's own handler,
      // so no real fault has to be provoked for each code. The client belongs to the caller and so
      // outlives the transaction, which is destroyed on return.
      template <class Transaction, class Client, class Fail, class Heard>
      std::optional<std::uint32_t> run(Client &client, Fail fail, Heard heard)
      {
         Transaction transaction;
         log_on(transaction);
         // The client has to be attached before the failure is injected, or there would be nobody
         // to report the outcome to.
         transaction.start(&client, router);
         fail(transaction);
         settle();
         // Evaluated after settle() and while the transaction still exists. The return value is
         // built before the local is destroyed.
         return heard();
      }
   };

   // Keeps the failures as numbers, so they are read with last() and need no parsing. The
   // estimator and settings clients below work the same way.
   class TrackerClient: public Ivra::ZvRouter::NetworkTrackerClient
   {
   public:
      void on_failure(Ivra::ZvRouter::NetworkTracker *, std::uint32_t failure) override
      { failures.push_back(failure); }
      std::vector<std::uint32_t> failures;
   };

   class EstimatorClient: public Ivra::Tdwl::ServerTimeEstimatorClient
   {
   public:
      void on_failure(Ivra::Tdwl::ServerTimeEstimator *, std::uint32_t failure) override
      { failures.push_back(failure); }
      std::vector<std::uint32_t> failures;
   };

   class SettingsClient: public Ivra::Device::SettingsEnumeratorClient
   {
   public:
      void on_failure(Ivra::Device::SettingsEnumerator *, std::uint32_t failure) override
      { failures.push_back(failure); }
      std::vector<std::uint32_t> failures;
   };

   // An empty result means the client heard nothing. Returning 0 instead could be mistaken for a
   // real code.
   template <class T>
   std::optional<std::uint32_t> last(std::vector<T> const &values)
   {
      if(values.empty())
         return std::nullopt;
      return values.back();
   }
}

TEST_F(FailureCodesTest, EveryTransactionMapsEveryCodeAsBefore)
{
   using Ivra::ClientBase;
   using Ivra::ZvRouter::ZvRouterBase;
   using Links = Ivra::ZvRouter::LinksEnumeratorClient;
   using Lister = Ivra::ZvRouter::NodesListerClient;
   using Resetter = Ivra::ZvRouter::RouterResetterClient;
   using Tracker = Ivra::ZvRouter::NetworkTrackerClient;
   using Pinger = Ivra::ZvRouter::PingerClient;
   using Routers = Ivra::Tdwl::ZarvelRoutersEnumeratorClient;
   using Settings = Ivra::Device::SettingsEnumeratorClient;
   using Ivra::Device::DeviceBase;

   // the client base's failures pass as they are; anything else is unknown
   std::vector<std::pair<std::uint32_t, std::uint32_t>> const client_base = {
      {ClientBase::client_failure_unknown, ClientBase::client_failure_unknown},
      {ClientBase::client_failure_invalid_logon, ClientBase::client_failure_invalid_logon},
      {ClientBase::client_failure_session_failed, ClientBase::client_failure_session_failed},
      {ClientBase::client_failure_unsupported, ClientBase::client_failure_unsupported},
      {ClientBase::client_failure_security_blocked, ClientBase::client_failure_security_blocked},
      {5, ClientBase::client_failure_unknown},
      {99, ClientBase::client_failure_unknown},
      {far_out, ClientBase::client_failure_unknown}};

   // The lambdas capture the fixture through this, because run is its member. Each call makes its
   // own client, so an outcome left from an earlier code cannot satisfy a later case.
   std::vector<Mapping> const mappings = {
      {"routers enumerator",
         [&](std::uint32_t code) {
            testsupport::RecordingEnumeratorClient client;
            // Enters through on_failure, the handler for the client base's codes. That base has
            // five failures, so the table tries 5 as the first unknown code, while tables for the
            // router and device bases use 6.
            return run<Ivra::Tdwl::ZarvelRoutersEnumerator>(
               client, [&](auto &t) { t.on_failure(code); }, [&] { return last_failure(client.heard); });
         },
         {{ClientBase::client_failure_unknown, Routers::failure_unknown},
            {ClientBase::client_failure_invalid_logon, Routers::failure_invalid_logon},
            {ClientBase::client_failure_session_failed, Routers::failure_session_failed},
            {ClientBase::client_failure_unsupported, Routers::failure_unsupported},
            {ClientBase::client_failure_security_blocked, Routers::failure_server_security_blocked},
            {5, Routers::failure_unknown}, {far_out, Routers::failure_unknown}}},
      // the router base's reading of the client base's failures, seen through the lister
      {"router base",
         [&](std::uint32_t code) -> std::optional<std::uint32_t> {
            // Goes through two translations: on_failure turns the client base's code into a router
            // failure, and the lister turns that into its outcome. A blocked security code, for
            // example, has to arrive as outcome_server_security_blocked.
            testsupport::RecordingListClient client;
            return run<Ivra::ZvRouter::NodesLister>(client, [&](auto &t) { t.on_failure(code); },
               [&]() -> std::optional<std::uint32_t> {
                  // The outcome field alone cannot show whether the client was called, so the call
                  // count decides between a value and nothing.
                  if(client.calls == 0)
                     return std::nullopt;
                  return client.outcome;
               });
         },
         {{ClientBase::client_failure_unknown, Lister::outcome_unknown},
            {ClientBase::client_failure_invalid_logon, Lister::outcome_invalid_logon},
            {ClientBase::client_failure_session_failed, Lister::outcome_session_failed},
            {ClientBase::client_failure_unsupported, Lister::outcome_unsupported},
            {ClientBase::client_failure_security_blocked, Lister::outcome_server_security_blocked},
            {5, Lister::outcome_unknown}, {far_out, Lister::outcome_unknown}}},
      {"settings enumerator",
         [&](std::uint32_t code) {
            SettingsClient client;
            // Enters at the device base's handler. This client has no outcome of its own for
            // unsupported or blocked security, so both are expected as failure_unknown, the same
            // as codes that do not exist.
            return run<Ivra::Device::SettingsEnumerator>(
               client, [&](auto &t) { t.on_device_failure(code); }, [&] { return last(client.failures); });
         },
         {{DeviceBase::failure_unknown, Settings::failure_unknown},
            {DeviceBase::failure_invalid_logon, Settings::failure_invalid_logon},
            {DeviceBase::failure_session_failed, Settings::failure_connection_failed},
            {DeviceBase::failure_invalid_device_name, Settings::failure_invalid_device_name},
            {DeviceBase::failure_unsupported, Settings::failure_unknown},
            {DeviceBase::failure_server_security_blocked, Settings::failure_unknown},
            {6, Settings::failure_unknown}, {far_out, Settings::failure_unknown}}},
      {"network mapper",
         [&](std::uint32_t code) {
            testsupport::RecordingNotifyClient client;
            // The mapper defines no codes of its own here. It shares the client_base table, in
            // which known codes come out unchanged and 5, 99 and far_out become unknown.
            return run<Ivra::Tdwl::NetworkMapper>(
               client, [&](auto &t) { t.on_failure(code); }, [&] { return last_failure(client.heard); });
         },
         client_base},
      {"device mapper",
         [&](std::uint32_t code) {
            testsupport::RecordingMapClient client;
            return run<Ivra::Tdwl::DeviceMapper>(
               client, [&](auto &t) { t.on_failure(code); }, [&] { return last_failure(client.heard); });
         },
         client_base},
      {"server time estimator",
         [&](std::uint32_t code) {
            EstimatorClient client;
            // Uses the same table as the two mappers, but its client stores numbers, so last()
            // takes the place of parsing text.
            return run<Ivra::Tdwl::ServerTimeEstimator>(
               client, [&](auto &t) { t.on_failure(code); }, [&] { return last(client.failures); });
         },
         client_base},
      {"links enumerator",
         [&](std::uint32_t code) {
            testsupport::RecordingLinkClient client;
            // Enters one level above the client base, at on_router_failure. This is how the
            // invalid router code gets tested, which has no counterpart among the client base's
            // failures.
            return run<Ivra::ZvRouter::LinksEnumerator>(
               client, [&](auto &t) { t.on_router_failure(code); }, [&] { return last_failure(client.heard); });
         },
         {{ZvRouterBase::router_failure_unknown, Links::failure_unknown},
            {ZvRouterBase::router_failure_invalid_logon, Links::failure_invalid_logon},
            {ZvRouterBase::router_failure_session_failed, Links::failure_session_failed},
            {ZvRouterBase::router_failure_invalid_router, Links::failure_invalid_router_name},
            {ZvRouterBase::router_failure_unsupported, Links::failure_unsupported},
            {ZvRouterBase::router_failure_security_blocked, Links::failure_server_security_blocked},
            {6, Links::failure_unknown}, {far_out, Links::failure_unknown}}},
      {"nodes lister",
         [&](std::uint32_t code) -> std::optional<std::uint32_t> {
            testsupport::RecordingListClient client;
            // The same transaction as in the router base row, entered past the first translation.
            // If that row fails and this one passes, the fault lies in the router base's reading.
            return run<Ivra::ZvRouter::NodesLister>(client, [&](auto &t) { t.on_router_failure(code); },
               [&]() -> std::optional<std::uint32_t> {
                  if(client.calls == 0)
                     return std::nullopt;
                  return client.outcome;
               });
         },
         {{ZvRouterBase::router_failure_unknown, Lister::outcome_unknown},
            {ZvRouterBase::router_failure_invalid_logon, Lister::outcome_invalid_logon},
            {ZvRouterBase::router_failure_session_failed, Lister::outcome_session_failed},
            {ZvRouterBase::router_failure_invalid_router, Lister::outcome_invalid_router_name},
            {ZvRouterBase::router_failure_unsupported, Lister::outcome_unsupported},
            {ZvRouterBase::router_failure_security_blocked, Lister::outcome_server_security_blocked},
            {6, Lister::outcome_unknown}, {far_out, Lister::outcome_unknown}}},
      {"router resetter",
         [&](std::uint32_t code) {
            testsupport::RecordingResetterClient client;
            // The names differ from the router base's here: session_failed is expected as
            // outcome_server_session_failed and security_blocked as
            // outcome_server_permission_denied.
            return run<Ivra::ZvRouter::RouterResetter>(
               client, [&](auto &t) { t.on_router_failure(code); }, [&] { return last(client.outcomes); });
         },
         {{ZvRouterBase::router_failure_unknown, Resetter::outcome_unknown},
            {ZvRouterBase::router_failure_invalid_logon, Resetter::outcome_invalid_logon},
            {ZvRouterBase::router_failure_session_failed, Resetter::outcome_server_session_failed},
            {ZvRouterBase::router_failure_invalid_router, Resetter::outcome_invalid_router_id},
            {ZvRouterBase::router_failure_unsupported, Resetter::outcome_unsupported},
            {ZvRouterBase::router_failure_security_blocked, Resetter::outcome_server_permission_denied},
            {6, Resetter::outcome_unknown}, {far_out, Resetter::outcome_unknown}}},
      {"network tracker",
         [&](std::uint32_t code) {
            TrackerClient client;
            // A failed session has to arrive as failure_router_session_failed.
            return run<Ivra::ZvRouter::NetworkTracker>(
               client, [&](auto &t) { t.on_router_failure(code); }, [&] { return last(client.failures); });
         },
         {{ZvRouterBase::router_failure_unknown, Tracker::failure_unknown},
            {ZvRouterBase::router_failure_invalid_logon, Tracker::failure_invalid_logon},
            {ZvRouterBase::router_failure_session_failed, Tracker::failure_router_session_failed},
            {ZvRouterBase::router_failure_invalid_router, Tracker::failure_invalid_router_name},
            {ZvRouterBase::router_failure_unsupported, Tracker::failure_unsupported},
            {ZvRouterBase::router_failure_security_blocked, Tracker::failure_server_security_blocked},
            {6, Tracker::failure_unknown}, {far_out, Tracker::failure_unknown}}},
      {"pinger",
         [&](std::uint32_t code) -> std::optional<std::uint32_t> {
            testsupport::RecordingPingClient client;
            return run<Ivra::ZvRouter::Pinger>(client, [&](auto &t) { t.on_router_failure(code); },
               [&]() -> std::optional<std::uint32_t> {
                  // The recorded entries are structures, so the outcome is taken from the last
                  // one, after checking that there is one.
                  if(client.heard.empty())
                     return std::nullopt;
                  return client.heard.back().outcome;
               });
         },
         {{ZvRouterBase::router_failure_unknown, Pinger::outcome_unknown},
            {ZvRouterBase::router_failure_invalid_logon, Pinger::outcome_invalid_logon},
            {ZvRouterBase::router_failure_session_failed, Pinger::outcome_server_session_failed},
            {ZvRouterBase::router_failure_invalid_router, Pinger::outcome_invalid_router},
            {ZvRouterBase::router_failure_unsupported, Pinger::outcome_unsupported},
            {ZvRouterBase::router_failure_security_blocked, Pinger::outcome_server_permission_denied},
            {6, Pinger::outcome_unknown}, {far_out, Pinger::outcome_unknown}}},
   };

   for(auto const &mapping: mappings)
   {
      for(auto const &[code, expected]: mapping.cases)
      {
         // Without the trace a failure would point at the same line for all rows and not say which
         // transaction or code it was.
         SCOPED_TRACE(std::string(mapping.name) + ", code " + std::to_string(code));
         auto const heard = mapping.run(code);
         // An assertion rather than an expectation, because dereferencing an empty optional is
         // undefined. It ends the whole test, so the rows after a silent client are not run.
         ASSERT_TRUE(heard.has_value());
         EXPECT_EQ(*heard, expected);
      }
   }
}

TEST(FailureTexts, TheClientBaseTextStandsForEveryCodeOutOfRange)
{
   // codes past the base's last failure read as its unknown one
   for(std::uint32_t const code: {0u, 5u, 99u, far_out})
   {
      SCOPED_TRACE(code);
      std::ostringstream unknown, estimator, mapper;
      // The expected text is produced by the base itself, so the test holds when the wording
      // changes.
      Ivra::ClientBase::format_failure(unknown, Ivra::ClientBase::client_failure_unknown);
      Ivra::Tdwl::ServerTimeEstimator::format_failure(estimator, code);
      Ivra::Tdwl::DeviceMapper::format_failure(mapper, code);
      EXPECT_EQ(estimator.str(), unknown.str());
      EXPECT_EQ(mapper.str(), unknown.str());
   }
   // Starts at 1 because 0 was compared with the unknown text above, and runs up to and including
   // the base's last failure.
   for(std::uint32_t code = 1; code <= Ivra::ClientBase::client_failure_security_blocked; ++code)
   {
      std::ostringstream base, estimator;
      Ivra::ClientBase::format_failure(base, code);
      Ivra::Tdwl::ServerTimeEstimator::format_failure(estimator, code);
      EXPECT_EQ(estimator.str(), base.str());
   }
}

TEST(OutcomeByCode, ReadsTheTableFromItsFirstCodeOnly)
{
   // The entries differ from their indexes and from the fallback 7, so a result shows which path
   // produced it.
   constexpr std::uint32_t table[] = {10, 11, 12};
   struct Case
   {
      std::uint32_t code, first, expected;
   };
   // The entry wanted is the one at code minus first: 3 from 1 gives index 2 and so 12, while 4
   // from 1 gives index 3, past the end, and so 7. Code 0 from far_out must be refused before
   // subtracting, since the difference wraps to 1 and would read 11. For far_out from far_out the
   // index is 0, so 10 is right, but a limit computed as first plus 3 would wrap to 2 and reject
   // it.
   for(auto const &c: std::vector<Case>{{0, 0, 10}, {2, 0, 12}, {3, 0, 7}, {0, 1, 7}, {1, 1, 10}, {3, 1, 12},
          {4, 1, 7}, {far_out, 0, 7}, {far_out, 1, 7}, {0, far_out, 7}, {far_out, far_out, 10}})
   {
      SCOPED_TRACE(std::to_string(c.code) + " from " + std::to_string(c.first));
      EXPECT_EQ(Ivra::outcome_by_code(c.code, c.first, table, 7), c.expected);
   }
}
