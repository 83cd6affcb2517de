#ifndef MESSAGING_ZVROUTER_ROUTERTRANSACTION_H
#define MESSAGING_ZVROUTER_ROUTERTRANSACTION_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"
#include "messaging/zvrouter/ZvRouterBase.h"

#include "core/SharedPtr.h"

#include <cstdint>
#include <stdexcept>

namespace Ivra::ZvRouter
{
   // What the clients of one request on a Zarvel router share: their client,
   // their state, the checks of a start, and the delivery of an outcome to
   // the client of the start it belongs to. GUI thread only.
   template <class Client>
   class RouterTransaction: public ZvRouterBase, public Qel::EventReceiver
   {
   public:
      enum state_type : std::uint32_t
      {
         state_standby = 0,
         state_starting = 1,
         state_waiting = 2 // the request is out
      };

      std::uint32_t get_transaction_state() const noexcept
      { return transaction_state; }
      Client *get_client() const noexcept
      { return client; }

      // exc_invalid_state unless standing by; std::invalid_argument "Invalid
      // client pointer" for a client that is not live; then the router
      // base's checks. After an exception the transaction keeps its state and
      // client until finish.
      void start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
      {
         check_start(client_);
         ZvRouterBase::start(router);
      }
      void start(Client *client_, ClientBase *other_client)
      {
         check_start(client_);
         ZvRouterBase::start(other_client, false);
      }

      void finish() override
      {
         // the failure that made the base finish is still to be delivered
         if(!is_finishing_after_refusal())
            client = nullptr;
         transaction_state = state_standby;
         ZvRouterBase::finish();
      }

   protected:
      RouterTransaction():
         client(nullptr),
         transaction_state(state_standby)
      { }

      ~RouterTransaction() override = default;

      void check_standby() const
      {
         if(transaction_state != state_standby)
            throw exc_invalid_state();
      }

      void check_start(Client *client_)
      {
         check_standby();
         if(!Qel::InstanceValidator::is_valid_instance<Client>(client_))
            throw std::invalid_argument("Invalid client pointer");
         client = client_;
         transaction_state = state_starting;
      }

      bool is_waiting() const noexcept
      { return transaction_state == state_waiting; }
      void set_waiting() noexcept
      { transaction_state = state_waiting; }

      // The request goes out: the state changes before the router has it.
      void send_request(Qel::Messaging::Message &request)
      {
         set_waiting();
         send_message(request);
      }

      // Posts to this receiver; an event nobody can take is dropped.
      static void post(Qel::Event *event)
      { post_event(event); }

   private:
      // Started only with a client of its own.
      using ZvRouterBase::start;

      Client *client;
      std::uint32_t transaction_state;
   };
}

#endif
