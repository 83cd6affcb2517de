#ifndef MESSAGING_DEVICE_ZARVELNEIGHBOURFINDER_H
#define MESSAGING_DEVICE_ZARVELNEIGHBOURFINDER_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"
#include "messaging/device/DeviceBase.h"

#include "core/SharedPtr.h"

#include <cstdint>

namespace Ivra::Device
{
   class ZarvelNeighbourFinder;

   // Hears that the search started (each time the server says so) and the
   // one failure that ends it, on the GUI thread.
   class ZarvelNeighbourFinderClient: public Qel::InstanceValidator
   {
   public:
      enum failure_type : std::uint32_t
      {
         failure_unknown = 0,
         failure_session_failed = 1,
         failure_invalid_logon = 2,
         failure_invalid_device_name = 4,
         failure_communication_disabled = 5,
         failure_link_failed = 6,
         failure_other_transaction_pending = 7
      };

      ~ZarvelNeighbourFinderClient() override = default;

      virtual void on_started(ZarvelNeighbourFinder *)
      { }
      // The finder has been finished before this is called.
      virtual void on_failure(ZarvelNeighbourFinder *finder, std::uint32_t failure) = 0;
   };

   namespace ZarvelNeighbourFinderHelpers
   {
      using event_base = ClientEvent<ZarvelNeighbourFinder, ZarvelNeighbourFinderClient>;

      class event_started: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_started(ZarvelNeighbourFinder *finder, ZarvelNeighbourFinderClient *client);
         void notify() override;
      };

      class event_failure: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_failure(ZarvelNeighbourFinder *finder, ZarvelNeighbourFinderClient *client, std::uint32_t failure);
         void notify() override;

         std::uint32_t const failure;
      };
   }

   // Has the server make one of its devices search for Zarvel neighbours,
   // until finish; what it finds comes through network tracking. GUI thread
   // only.
   class ZarvelNeighbourFinder: public DeviceBase, public Qel::EventReceiver
   {
   public:
      enum state_type : std::uint32_t
      {
         state_standby = 0,
         state_starting = 1,
         state_searching = 2 // the request is out
      };

      ZarvelNeighbourFinder();
      ~ZarvelNeighbourFinder() override;

      std::uint32_t get_finder_state() const noexcept
      { return finder_state; }
      ZarvelNeighbourFinderClient *get_client() const noexcept
      { return client; }

      // exc_invalid_state unless standing by; std::invalid_argument "invalid
      // client pointer" for a client that is not live; then the device base's
      // checks. After an exception the finder keeps its state and client
      // until finish.
      void start(ZarvelNeighbourFinderClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(ZarvelNeighbourFinderClient *client, ClientBase *other_client);

      void finish() override;

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_device_ready() override;
      void on_device_failure(std::uint32_t failure) override;
      void on_device_session_failure() override;

   private:
      // Started only with a client of its own.
      using DeviceBase::start;

      void check_start(ZarvelNeighbourFinderClient *client);
      void post(ZarvelNeighbourFinderHelpers::event_base *event);
      void post_failure(std::uint32_t failure);

      ZarvelNeighbourFinderClient *client;
      std::uint32_t finder_state;
   };
}

#endif
