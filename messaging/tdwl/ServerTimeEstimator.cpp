/*
 * Keeps the last server time received together with the local tick at its receipt, and estimates
 * the present server time by adding the ticks passed since. After the start it requests the
 * server's settings; a notice that lists time_setting_id makes it request the time, and the reply
 * fills in the pair. The first reply moves estimator_state from requested to known and posts
 * event_started, and only then does get_server_time answer. Later replies renew the pair without
 * an event.
 */
#include "messaging/tdwl/ServerTimeEstimator.h"

#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include "core/SmallUtils.h"


namespace Ivra::Tdwl
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = ServerTimeEstimatorClient;

      // Turns an age in milliseconds into the nanoseconds added to an LgrDate: 1500 becomes
      // 1500000000.
      constexpr std::int64_t nsec_per_msec = 1000000;
   }

   namespace ServerTimeEstimatorHelpers
   {
      std::uint32_t const event_started::event_id =
         Qel::Event::registerType("Ivra::Tdwl::ServerTimeEstimator::event_started");
      std::uint32_t const event_failure::event_id =
         Qel::Event::registerType("Ivra::Tdwl::ServerTimeEstimator::event_failure");

      event_started::event_started(ServerTimeEstimator *estimator, Client *client_):
         event_base(event_id, estimator, client_)
      { }

      void event_started::notify()
      { client->on_started(transaction); }

      event_failure::event_failure(ServerTimeEstimator *estimator, Client *client_, std::uint32_t failure_):
         event_base(event_id, estimator, client_),
         failure(failure_)
      { }

      void event_failure::notify()
      { client->on_failure(transaction, failure); }
   }

   ServerTimeEstimator::ServerTimeEstimator():
      resync_interval(no_resync),
      client(nullptr),
      estimator_state(estimator_state_standby),
      server_time(0),
      receipt_tick(0)
   { }

   ServerTimeEstimator::~ServerTimeEstimator()
   { ServerTimeEstimator::finish(); }

   void ServerTimeEstimator::set_resync_interval(std::uint32_t interval)
   {
      // The interval can change only in standby. finish leaves it alone, so it holds for later
      // starts too.
      if(estimator_state != estimator_state_standby)
         throw exc_invalid_state();
      resync_interval = interval;
   }

   void ServerTimeEstimator::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      take_client(estimator_state, client, client_, "Invalid client specified");
      ClientBase::start(router);
   }

   void ServerTimeEstimator::start(Client *client_, ClientBase *other_client, bool re_logon)
   {
      take_client(estimator_state, client, client_, "Invalid client specified");
      ClientBase::start(other_client, re_logon);
   }

   void ServerTimeEstimator::finish()
   {
      // server_time and receipt_tick keep their old values, but get_server_time refuses them until
      // a reply after the next start sets the state to known again.
      estimator_state = estimator_state_standby;
      client = nullptr;
      ClientBase::finish();
   }

   Qel::LgrDate ServerTimeEstimator::get_server_time()
   {
      if(estimator_state != estimator_state_known)
         throw exc_invalid_state();
      std::uint32_t const age = Qel::counter_diff(receipt_tick);
      // The request is not waited for: this call still answers from the old pair, and so do later
      // ones, each asking again, until on_time renews receipt_tick. With an interval of 60000 and
      // an age of 60000 it asks and returns server_time plus 60 seconds. An interval of 0 asks on
      // every call.
      if(age >= resync_interval)
         request_time();
      // The product is formed in 64 bits, as 5000 ms already makes 5000000000 ns, more than 32
      // bits hold.
      return server_time + static_cast<std::int64_t>(age) * nsec_per_msec;
   }

   void ServerTimeEstimator::on_started()
   {
      // The time itself is not requested here; that waits for a settings notice naming the time
      // setting.
      auto request = new_message(types::server_settings_enum);
      send_message(request);
      estimator_state = estimator_state_requested;
   }

   void ServerTimeEstimator::request_time()
   {
      auto request = new_message(types::server_time_request);
      request.add_uint4(next_transaction(), true);
      send_message(request);
   }

   void ServerTimeEstimator::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      // In the other states both message types fall through to the base class, so a late reply
      // after finish cannot alter the stored time.
      bool const following = estimator_state == estimator_state_requested || estimator_state == estimator_state_known;
      if(following && message.get_message_type() == types::server_settings_notice)
         on_settings(message);
      else if(following && message.get_message_type() == types::server_time_reply)
         on_time(message);
      else
         ClientBase::on_message(router, message);
   }

   void ServerTimeEstimator::on_settings(Qel::Messaging::Message &message)
   {
      std::uint32_t count = 0;
      if(!message.try_read_uint4(count))
         return;
      // the entries of a message shorter than its count end at the first
      // that cannot be read whole, the value included
      for(std::uint32_t i = 0; i < count; ++i)
      {
         std::uint32_t identifier = 0;
         std::uint32_t length = 0;
         // The value is skipped unread, since the presence of the setting is enough, and the skip
         // brings the next entry's identifier to the front. An entry of identifier 9 and length 4
         // passes over 4 bytes and then asks for the time.
         if(!message.try_read_uint4(identifier) || !message.try_read_uint4(length) || !message.try_skip(length))
            break;
         if(identifier == time_setting_id)
            request_time();
      }
   }

   void ServerTimeEstimator::on_time(Qel::Messaging::Message &message)
   {
      std::uint32_t transaction = 0;
      std::int64_t time = 0;
      // Both reads come before any member is written, so a short reply leaves the former time and
      // tick as a matching pair. The transaction number is read to reach the time behind it.
      if(!message.try_read_uint4(transaction) || !message.try_read_int8(time))
         return;
      server_time = Qel::LgrDate(time);
      // The difference from 0 is the counter's present reading, the base that get_server_time
      // later measures the age from.
      receipt_tick = Qel::counter_diff(0);
      // True for the first reply after a start only; a resync finds the state already known and
      // tells the client nothing.
      if(estimator_state == estimator_state_requested)
      {
         post_event(new ServerTimeEstimatorHelpers::event_started(this, client));
         estimator_state = estimator_state_known;
      }
   }

   void ServerTimeEstimator::on_failure(std::uint32_t failure)
   {
      failure = outcome_by_code(failure, 0, client_failures, client_failure_unknown);
      post_event(new ServerTimeEstimatorHelpers::event_failure(this, client, failure));
   }

   void ServerTimeEstimator::on_session_failure()
   { post_event(new ServerTimeEstimatorHelpers::event_failure(this, client, client_failure_session_failed)); }

   void ServerTimeEstimator::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      using namespace ServerTimeEstimatorHelpers;
      auto const type = event->get_type();
      if(type != event_failure::event_id && type != event_started::event_id)
         return;
      // one still queued for an earlier start reaches nobody
      deliver_event(*this, client, *static_cast<event_base *>(event.get_rep()), type == event_failure::event_id);
   }

   void ServerTimeEstimator::format_failure(std::ostream &out, std::uint32_t failure)
   { ClientBase::format_failure(out, outcome_by_code(failure, 0, client_failures, client_failure_unknown)); }
}
