#ifndef MESSAGING_TDWL_SERVERTIMEESTIMATOR_H
#define MESSAGING_TDWL_SERVERTIMEESTIMATOR_H

#include "messaging/ClientBase.h"
#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"

#include "core/LgrDate.h"
#include "core/SharedPtr.h"

#include <cstdint>
#include <iosfwd>

namespace Ivra::Tdwl
{
   class ServerTimeEstimator;

   // Hears that the server's time is known, or that the estimator failed,
   // on the GUI thread.
   class ServerTimeEstimatorClient: public Qel::InstanceValidator
   {
   public:
      ~ServerTimeEstimatorClient() override = default;

      // The first server time has arrived.
      virtual void on_started(ServerTimeEstimator *)
      { }
      // The estimator has been finished before this is called.
      virtual void on_failure(ServerTimeEstimator *estimator, std::uint32_t failure) = 0;
   };

   namespace ServerTimeEstimatorHelpers
   {
      using event_base = ClientEvent<ServerTimeEstimator, ServerTimeEstimatorClient>;

      class event_started: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_started(ServerTimeEstimator *estimator, ServerTimeEstimatorClient *client);
         void notify() override;
      };

      class event_failure: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_failure(ServerTimeEstimator *estimator, ServerTimeEstimatorClient *client, std::uint32_t failure);
         void notify() override;

         std::uint32_t const failure;
      };
   }

   // Learns the server's clock and estimates the server's time from the
   // local tick count: it follows the server's setting notifications and
   // asks for the time whenever one carries the server-time setting. GUI
   // thread only.
   class ServerTimeEstimator: public ClientBase, public Qel::EventReceiver
   {
   public:
      enum estimator_state_type : std::uint32_t
      {
         estimator_state_standby = 0,
         estimator_state_starting = 1,
         estimator_state_requested = 2,
         estimator_state_known = 3 // a server time has arrived
      };

      // The setting whose notice asks for a new time.
      static constexpr std::uint32_t time_setting_id = 9;
      // Never ask again of itself unless told an interval.
      static constexpr std::uint32_t no_resync = 0xFFFFFFFF;

      ServerTimeEstimator();
      ~ServerTimeEstimator() override;

      // Age of the last server time, in milliseconds, after which an
      // estimate first asks the server again. exc_invalid_state unless idle.
      void set_resync_interval(std::uint32_t interval);
      std::uint32_t get_resync_interval() const noexcept
      { return resync_interval; }

      // exc_invalid_state unless idle; std::invalid_argument "Invalid client
      // specified" for a client that is not live; then the client base's start.
      void start(ServerTimeEstimatorClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(ServerTimeEstimatorClient *client, ClientBase *other_client, bool re_logon = false);

      void finish() override;

      // The server's time now: the last one received plus the time since it
      // came. exc_invalid_state until a server time has arrived.
      Qel::LgrDate get_server_time();

      std::uint32_t get_estimator_state() const noexcept
      { return estimator_state; }
      ServerTimeEstimatorClient *get_client() const noexcept
      { return client; }

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_started() override;
      void on_failure(std::uint32_t failure) override;
      void on_session_failure() override;

      // The client base's text of 1 to 4, that of 0 for every other code.
      static void format_failure(std::ostream &out, std::uint32_t failure);

   private:
      // Started only with a client of its own.
      using ClientBase::start;

      void request_time();
      void on_settings(Qel::Messaging::Message &message);
      void on_time(Qel::Messaging::Message &message);

      std::uint32_t resync_interval;
      ServerTimeEstimatorClient *client;
      std::uint32_t estimator_state;
      Qel::LgrDate server_time;
      std::uint32_t receipt_tick;
   };
}

#endif
