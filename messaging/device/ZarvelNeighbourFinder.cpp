/*
 * Asks a server to have a device search for neighbours and tells one client that the search
 * started or failed. start checks and stores the client and hands over to DeviceBase;
 * on_device_ready sends the request, and on_message turns the server's notices into posted events
 * that receive delivers. Failures from the server, the device base and the session all pass
 * through post_failure, translated to the client's own codes. finish returns the finder to
 * standby, from which alone it can be started.
 */
#include "messaging/device/ZarvelNeighbourFinder.h"

#include "messaging/ClientTransaction.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include <stdexcept>

namespace Ivra::Device
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = ZarvelNeighbourFinderClient;

      // by the server's reasons 3 to 5
      constexpr std::uint32_t by_reason[] = {
         Client::failure_communication_disabled, Client::failure_link_failed, Client::failure_other_transaction_pending};
      // by the device base's failures 0 to 3
      constexpr std::uint32_t by_failure[] = {
         Client::failure_unknown, Client::failure_invalid_logon, Client::failure_session_failed,
         Client::failure_invalid_device_name};
   }

   namespace ZarvelNeighbourFinderHelpers
   {
      std::uint32_t const event_started::event_id =
         Qel::Event::registerType("Ivra::Device::ZarvelNeighbourFinder::event_started");

      event_started::event_started(ZarvelNeighbourFinder *finder_, ZarvelNeighbourFinderClient *client_):
         event_base(event_id, finder_, client_)
      { }

      void event_started::notify()
      { client->on_started(transaction); }

      std::uint32_t const event_failure::event_id =
         Qel::Event::registerType("Ivra::Device::ZarvelNeighbourFinder::event_failure");

      event_failure::event_failure(
         ZarvelNeighbourFinder *finder_, ZarvelNeighbourFinderClient *client_, std::uint32_t failure_):
         event_base(event_id, finder_, client_),
         failure(failure_)
      { }

      void event_failure::notify()
      { client->on_failure(transaction, failure); }
   }

   ZarvelNeighbourFinder::ZarvelNeighbourFinder():
      client(nullptr),
      finder_state(state_standby)
   { }

   ZarvelNeighbourFinder::~ZarvelNeighbourFinder()
   { ZarvelNeighbourFinder::finish(); }

   void ZarvelNeighbourFinder::check_start(Client *client_)
   {
      // Both checks come before anything is stored, so a start refused here changes nothing: a
      // running search keeps its client, and an idle finder stays idle.
      if(finder_state != state_standby)
         throw exc_invalid_state();
      if(!Qel::InstanceValidator::is_valid_instance<Client>(client_))
         throw std::invalid_argument("invalid client pointer");
      client = client_;
      finder_state = state_starting;
   }

   void ZarvelNeighbourFinder::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      check_start(client_);
      DeviceBase::start(router);
   }

   void ZarvelNeighbourFinder::start(Client *client_, ClientBase *other_client)
   {
      check_start(client_);
      DeviceBase::start(other_client, false);
   }

   void ZarvelNeighbourFinder::finish()
   {
      // Cleared before the base is finished, so a call coming back from there finds no client and
      // a finder on standby.
      client = nullptr;
      finder_state = state_standby;
      DeviceBase::finish();
   }

   void ZarvelNeighbourFinder::on_device_ready()
   {
      auto request = new_device_message(types::neighbour_search);
      request.add_uint4(next_transaction(), true);
      send_message(request);
      // Set after the send, so an exception from sending leaves the finder in state_starting until
      // finish.
      finder_state = state_searching;
   }

   void ZarvelNeighbourFinder::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      auto const type = message.get_message_type();
      // Notices count only while searching; in other states they go to the base like any other
      // message. The state does not change here, so a repeated notice posts another event.
      if(finder_state == state_searching && type == types::neighbour_search_started)
         post(new ZarvelNeighbourFinderHelpers::event_started(this, client));
      else if(finder_state == state_searching && type == types::neighbour_search_failed)
      {
         std::uint32_t transaction = 0;
         std::uint32_t reason = 0;
         // a notice cut short is a failure of unknown reason
         if(!message.try_read_uint4(transaction) || !message.try_read_uint4(reason))
            reason = 0;
         // Reason 4 is the second entry counted from 3 and gives failure_link_failed. Reason 0,
         // whether sent or set above, lies below the table and gives failure_unknown.
         post_failure(outcome_by_code(reason, 3, by_reason, Client::failure_unknown));
      }
      else
         DeviceBase::on_message(router, message);
   }

   void ZarvelNeighbourFinder::on_device_failure(std::uint32_t failure)
   { post_failure(outcome_by_code(failure, 0, by_failure, Client::failure_unknown)); }

   void ZarvelNeighbourFinder::on_device_session_failure()
   { post_failure(Client::failure_session_failed); }

   void ZarvelNeighbourFinder::post_failure(std::uint32_t failure)
   { post(new ZarvelNeighbourFinderHelpers::event_failure(this, client, failure)); }

   void ZarvelNeighbourFinder::post(ZarvelNeighbourFinderHelpers::event_base *event)
   { post_event(event); }

   void ZarvelNeighbourFinder::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      auto const type = event->get_type();
      bool const failed = type == ZarvelNeighbourFinderHelpers::event_failure::event_id;
      // Lets through just the two event types made here, both derived from event_base, which the
      // unchecked cast below depends on.
      if(!failed && type != ZarvelNeighbourFinderHelpers::event_started::event_id)
         return;
      auto *notice = static_cast<ZarvelNeighbourFinderHelpers::event_base *>(event.get_rep());
      // only the client of the current start hears: a notice behind the
      // failure that ended it finds the finder finished
      deliver_notice(*this, client, *notice, failed);
   }
}
