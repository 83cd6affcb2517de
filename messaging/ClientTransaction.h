#ifndef MESSAGING_CLIENTTRANSACTION_H
#define MESSAGING_CLIENTTRANSACTION_H

#include "messaging/ClientBase.h"
#include "messaging/Event.h"
#include "messaging/InstanceValidator.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

// What the client transactions with a callback interface share: the checks of
// a start, the posting of their events and the delivery of those events to
// the client. GUI thread only.
namespace Ivra
{
   // An event a transaction posts to itself for its client; notify makes the
   // client's call.
   template <class Transaction, class Client>
   class ClientEvent: public Qel::Event
   {
   public:
      ClientEvent(std::uint32_t type, Transaction *transaction_, Client *client_):
         Qel::Event(type, transaction_),
         transaction(transaction_),
         client(client_)
      { }
      virtual void notify() = 0;

      Transaction *const transaction;
      Client *const client;
   };

   // How a transaction turns a code it is given (a server's outcome, a base's
   // failure) into its own: table[i] is the outcome of code first + i;
   // otherwise that of every code outside the table.
   template <std::size_t Count>
   constexpr std::uint32_t outcome_by_code(
      std::uint32_t code, std::uint32_t first, std::uint32_t const (&table)[Count], std::uint32_t otherwise)
   { return code >= first && code - first < Count ? table[code - first] : otherwise; }

   // The client base's failures, each passed on as it is.
   inline constexpr std::uint32_t client_failures[] = {
      ClientBase::client_failure_unknown, ClientBase::client_failure_invalid_logon,
      ClientBase::client_failure_session_failed, ClientBase::client_failure_unsupported,
      ClientBase::client_failure_security_blocked};

   // Takes the client of a start: exc_invalid_state unless the state is 0
   // (standing by), std::invalid_argument with the text for a client that is
   // not a live one; then state 1 (starting).
   template <class Client>
   void take_client(std::uint32_t &state, Client *&client, Client *candidate, char const *invalid_client_text)
   {
      if(state != 0)
         throw ClientBase::exc_invalid_state();
      if(!Qel::InstanceValidator::is_valid_instance<Client>(candidate))
         throw std::invalid_argument(invalid_client_text);
      client = candidate;
      state = 1;
   }

   // Posts the event; one whose receiver is gone is dropped.
   inline void post_event(Qel::Event *event)
   {
      try
      {
         event->post(true);
      }
      catch(Qel::Event::BadPost &)
      { }
   }

   // Delivers an event of the transaction to its client: one still queued
   // for the client of an earlier start reaches nobody; a failure finishes
   // the transaction first; a client that is gone finishes it instead.
   template <class Client, class Event, class Transaction>
   void deliver_event(Transaction &transaction, Client *current, Event &event, bool is_failure)
   {
      if(event.client != current)
         return;
      if(is_failure)
         transaction.finish();
      if(Qel::InstanceValidator::is_valid_instance<Client>(event.client))
         event.notify();
      else
         transaction.finish();
   }

   // Delivers a notice of the transaction, finishing it first when
   // finishing: only the client of the current start, still live, is told (a
   // notice behind the one that finished the start finds nobody).
   template <class Client, class Event, class Transaction>
   void deliver_notice(Transaction &transaction, Client *current, Event &event, bool finishing)
   {
      bool const ours = current != nullptr && event.client == current;
      if(finishing)
         transaction.finish();
      if(ours && Qel::InstanceValidator::is_valid_instance<Client>(event.client))
         event.notify();
   }

   // The one outcome of a start: the transaction is finished, then its client told.
   template <class Client, class Event, class Transaction>
   void deliver_outcome(Transaction &transaction, Client *current, Event &event)
   { deliver_notice(transaction, current, event, true); }
}

#endif
