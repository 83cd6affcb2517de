// The session through the server: opening, the queue, forwarding and the
// failures. The local answers are in IvraZarvelSessionLocal.cpp.
#include "settings/model/IvraZarvelSession.h"

#include <stdexcept>
#include <utility>

namespace Qel::Prydon
{
   namespace
   {
      using Transaction = IvraZarvelSessionHelpers::Transaction;

      // the value the server's control layer wants right after the type
      constexpr std::uint32_t forwarded_header_code = 2;
      // Each client interface brings its own success value, so each on_complete has to compare
      // with the constant of its own kind.
      constexpr std::uint32_t getter_success = Ivra::ZvRouter::SettingsGetterClient::outcome_success;
      constexpr std::uint32_t setter_success = Ivra::ZvRouter::SettingsSetterClient::outcome_success;
      constexpr std::uint32_t sender_success = Ivra::ZvRouter::ZvCtrlMessageSenderClient::outcome_success;

      // Carries no data: it only asks receive to look at the queue again, outside the callback or
      // call that posted it.
      class event_next: public Event
      {
      public:
         static std::uint32_t const event_id;
         explicit event_next(EventReceiver *receiver):
            Event(event_id, receiver)
         { }
      };

      std::uint32_t const event_next::event_id = Event::registerType("Qel::Prydon::IvraZarvelSession::event_next");

      // Shares ownership of the transaction and the reply, since the transaction has already left
      // the queue when this event is delivered.
      class event_command_complete: public Event
      {
      public:
         static std::uint32_t const event_id;
         event_command_complete(
            EventReceiver *receiver, SharedPtr<Transaction> const &transaction_, SharedPtr<Message> const &reply_):
            Event(event_id, receiver),
            transaction(transaction_),
            reply(reply_)
         { }

         SharedPtr<Transaction> transaction;
         SharedPtr<Message> reply;
      };

      std::uint32_t const event_command_complete::event_id =
         Event::registerType("Qel::Prydon::IvraZarvelSession::event_command_complete");
   }

   // Only stores names and handles. The server is first contacted when add_transaction finds the
   // session closed.
   IvraZarvelSession::IvraZarvelSession(
      SharedPtr<LibraryManager> library_, SharedPtr<Ivra::ClientBase> logon_client_, StrUni const &router_name,
      std::uint16_t node_address):
      resource_manager(new Ivra::ZvRouter::CommResourceManager),
      forward_messages(false),
      library(library_),
      state(state_closed),
      logon_client(logon_client_)
   {
      resource_manager->set_router_name(router_name);
      resource_manager->set_node_address(node_address);
   }

   // Transactions still queued are let go here without a call to on_failure.
   IvraZarvelSession::~IvraZarvelSession()
   {
      resource_manager = SharedPtr<Ivra::ZvRouter::CommResourceManager>();
      settings_setter = SharedPtr<Ivra::ZvRouter::SettingsSetter>();
      settings_getter = SharedPtr<Ivra::ZvRouter::SettingsGetter>();
      settings.clear();
      device_desc = SharedPtr<DeviceDesc>();
      library = SharedPtr<LibraryManager>();
      logon_client = SharedPtr<Ivra::ClientBase>();
      transactions.clear();
      commit_transaction = transaction_handle();
      retired_transactions.clear();
      retired.clear();
   }

   // Queues the request and sets the session going if it is idle. A closed session is opened; in
   // an open one only the first entry posts an event, because with two or more the head is already
   // due or under way and its completion moves the queue on. The client is kept as a raw pointer,
   // so it is tested with is_valid_instance before each callback.
   void IvraZarvelSession::add_transaction(
      TransactionClient *client, SharedPtr<Message> request, std::uint32_t retries, std::uint32_t timeout_ms,
      bool keep_transaction_number)
   {
      // Thrown before anything is queued, so a refused call leaves the session as it was.
      if(keep_transaction_number)
         throw std::invalid_argument("Cannot specify the server transaction number");
      transaction_handle transaction(new Transaction);
      transaction->client = client;
      transaction->request = request;
      transaction->retries = retries;
      transaction->timeout_ms = timeout_ms;
      transactions.push_back(transaction);
      if(state == state_closed)
      {
         try
         {
            // The state changes before start, because on_comm_resource_started ignores a
            // confirmation that finds the session in any state but opening.
            state = state_opening;
            resource_manager->start(this, logon_client.get_rep());
         }
         catch(std::exception &)
         {
            // The new request is already in the queue, so its client hears of the failure through
            // on_failure before add_transaction returns.
            fail_transactions();
         }
      }
      else if(transactions.size() == 1)
         post_next();
   }

   // A forwarding node is taken to support defaults. For a locally played one, a single setting
   // with a non-empty default is enough; an empty settings list gives false.
   bool IvraZarvelSession::supports_defaults()
   {
      if(forward_messages)
         return true;
      for(auto const &entry: settings)
      {
         if(entry.setting->get_desc()->get_default_value().length() > 0)
            return true;
      }
      return false;
   }

   void IvraZarvelSession::map_model_name(StrAsc &model)
   {
      // find gives a position below the length only on a match, so "PC:" anywhere in the name
      // selects "ivralib3.dll". The names below must match as a whole: "Welmar" becomes "Tobley
      // Series", and a name not listed stays as it is.
      if(model.find("PC:") < model.length())
         model = "ivralib3.dll";
      if(model == "Tobleyxx" || model == "Welmar")
         model = "Tobley Series";
      else if(model == "Mardale")
         model = "Mardale Series";
   }

   void IvraZarvelSession::post_next()
   {
      // without a dispatcher the event is dropped: nothing waits for it
      (new event_next(this))->post(true);
   }

   void IvraZarvelSession::receive(SharedPtr<Event> &event)
   {
      // Objects retired from inside their own callbacks are released here, when the session is
      // back in its event handler. A completed transaction survives this, since its event still
      // holds it.
      retired_transactions.clear();
      retired.clear();
      if(event->get_type() == event_next::event_id)
      {
         // The session may have closed or the queue emptied between the post and this delivery.
         if(state == state_ready && !transactions.empty())
            start_next();
      }
      else if(event->get_type() == event_command_complete::event_id)
      {
         // The cast rests on the type id tested just above.
         auto *complete = static_cast<event_command_complete *>(event.get_rep());
         TransactionClient *const client = complete->transaction->client;
         if(TransactionClient::is_valid_instance(client))
            client->on_message(complete->transaction->request, complete->reply);
      }
   }

   // opening

   void IvraZarvelSession::on_comm_resource_started(Ivra::ZvRouter::CommResourceManager *)
   {
      // the server may confirm the resource again while the list is read
      if(state != state_opening || settings_getter.get_rep() != nullptr)
         return;
      try
      {
         // The member is bound before start, so a repeated confirmation finds it set and does not
         // begin a second read.
         settings_getter.bind(new Ivra::ZvRouter::SettingsGetter);
         settings_getter->set_router_name(resource_manager->get_router_name());
         settings_getter->set_node_address(resource_manager->get_node_address());
         settings_getter->start(this, resource_manager.get_rep());
      }
      catch(std::exception &)
      {
         fail_transactions();
      }
   }

   // A closed session has nothing left to fail, so a late report is ignored.
   void IvraZarvelSession::on_comm_resource_failed(Ivra::ZvRouter::CommResourceManager *, std::uint32_t)
   {
      if(state != state_closed)
         fail_transactions();
   }

   void IvraZarvelSession::on_complete(
      Ivra::ZvRouter::SettingsGetter *, std::uint32_t outcome, Ivra::ZvRouter::NodeSettings &list)
   {
      // A list that arrives after the opening has failed or ended must not revive the session.
      if(state != state_opening)
         return;
      try
      {
         if(outcome != getter_success)
         {
            fail_transactions();
            return;
         }
         // Nothing from an earlier opening may mix with the new list.
         settings.clear();
         device_desc = SharedPtr<DeviceDesc>();
         forward_messages = false;
         for(auto const &[name, value]: list)
         {
            if(name == "ZvCtrlCodes")
            {
               // The blanks keep longer numbers apart: "1 15 20" matches, "1 115 20" does not.
               if(value.find(" 15 ", 0, true) < value.length())
                  forward_messages = true;
            }
            else if(name == "Model" && device_desc.get_rep() == nullptr && library.get_rep() != nullptr)
            {
               // A copy, because map_model_name rewrites its argument. Once a description is
               // found, further "Model" entries are skipped.
               StrAsc model(value);
               map_model_name(model);
               auto const found = library->find_model_no(model);
               if(found != library->end())
                  device_desc = *found;
            }
         }
         if(!forward_messages)
         {
            // Local answers need a description, so an unknown model ends the opening. A forwarding
            // node gets by without one.
            if(device_desc.get_rep() == nullptr)
            {
               fail_transactions();
               return;
            }
            build_settings(device_desc, list);
         }
      }
      catch(std::exception &)
      {
         fail_transactions();
         return;
      }
      // The state must be ready before the event arrives, or receive would pass over the queue.
      state = state_ready;
      post_next();
   }

   // the queue

   void IvraZarvelSession::start_next()
   {
      if(state != state_ready || transactions.empty())
         return;
      // Held by value, so the transaction outlives its removal from the queue while it is being
      // worked.
      transaction_handle const head = transactions.front();
      // start_next is reached both from event_next and from a finished request; this flag keeps
      // the head from being sent twice.
      if(head->started)
         return;
      head->started = true;
      if(forward_messages)
         forward(head);
      else
         answer_locally(head);
   }

   void IvraZarvelSession::forward(transaction_handle const &transaction)
   {
      try
      {
         Message const &request = *transaction->request;
         SharedPtr<Zarvel::ZvCtrlMessage> command(new Zarvel::ZvCtrlMessage);
         command->set_message_type(request.get_message_type());
         command->set_destination(resource_manager->get_node_address());
         command->set_priority(forwarded_header_code);
         // the whole body, whatever had been read of it
         command->add_bytes(
            request.get_storage() + Message::header_size, request.length() - Message::header_size);
         // The sender is stored in its transaction, where on_complete compares it with the
         // reporting sender to recognise the answer.
         transaction->sender.bind(new Ivra::ZvRouter::ZvCtrlMessageSender);
         transaction->sender->set_router_name(resource_manager->get_router_name());
         transaction->sender->set_command(command);
         transaction->sender->start(this, resource_manager.get_rep());
      }
      catch(std::exception &)
      {
         fail_transactions();
      }
   }

   void IvraZarvelSession::on_complete(
      Ivra::ZvRouter::ZvCtrlMessageSender *sender, std::uint32_t outcome, SharedPtr<Zarvel::ZvCtrlMessage> &answer,
      std::uint32_t)
   {
      // only the answer of the transaction under way counts
      if(transactions.empty() || transactions.front()->sender.get_rep() != sender)
         return;
      if(outcome != sender_success || answer.get_rep() == nullptr)
      {
         fail_transactions();
         return;
      }
      // This runs inside the sender's own callback. The copy and the retired list keep the
      // transaction, and with it the sender, alive after the pop.
      transaction_handle const head = transactions.front();
      transactions.pop_front();
      retired_transactions.push_back(head);
      SharedPtr<Message> reply(new Message);
      reply->set_message_type(answer->get_message_type());
      // The number comes from the original request, since forward puts none on the command.
      reply->set_transaction_no(head->request->get_transaction_no());
      // Only the part of the answer not yet read is copied, unlike the request, which goes out
      // with its whole body.
      reply->add_bytes(answer->get_storage() + answer->get_read_index(), answer->remaining());
      (new event_command_complete(this, head, reply))->post(true);
      start_next();
   }

   // Moves the getter and setter to the retired list instead of destroying them, because the
   // caller may be running inside one of their callbacks. The resource manager stays, as the next
   // opening starts it again.
   void IvraZarvelSession::drop_clients()
   {
      if(settings_getter.get_rep() != nullptr)
         retired.push_back(SharedPtr<Ivra::ClientBase>(settings_getter));
      if(settings_setter.get_rep() != nullptr)
         retired.push_back(SharedPtr<Ivra::ClientBase>(settings_setter));
      settings_getter = SharedPtr<Ivra::ZvRouter::SettingsGetter>();
      settings_setter = SharedPtr<Ivra::ZvRouter::SettingsSetter>();
   }

   void IvraZarvelSession::fail_transactions()
   {
      std::list<transaction_handle> failed;
      // The queue is emptied before any client is told. A client may call add_transaction from
      // on_failure, and its new request then lands in a fresh queue and reopens the session
      // without disturbing the loop below.
      failed.swap(transactions);
      resource_manager->finish();
      drop_clients();
      commit_transaction = transaction_handle();
      // closed, so that the next request opens the session again
      state = state_closed;
      settings.clear();
      device_desc = SharedPtr<DeviceDesc>();
      for(auto const &transaction: failed)
      {
         retired_transactions.push_back(transaction);
         // Tested anew for each entry, because an earlier on_failure may have destroyed a later
         // client.
         if(TransactionClient::is_valid_instance(transaction->client))
            transaction->client->on_failure(transaction->request, TransactionClient::failure_session);
      }
   }

   // Closes the session after a control request: its client gets an ordinary acknowledgement with
   // the outcome byte, the others a session failure. The caller must take the transaction out of
   // the queue first, or its client would be told both.
   void IvraZarvelSession::end_session(transaction_handle const &transaction, std::uint8_t outcome)
   {
      // As in fail_transactions, the session is closed and cleared before the callbacks, so that a
      // client can start anew from within them.
      state = state_closed;
      drop_clients();
      std::list<transaction_handle> left;
      left.swap(transactions);
      settings.clear();
      resource_manager->finish();
      device_desc = SharedPtr<DeviceDesc>();
      commit_transaction = transaction_handle();
      retired_transactions.push_back(transaction);
      if(TransactionClient::is_valid_instance(transaction->client))
      {
         SharedPtr<Message> reply(new Message);
         reply->set_message_type(Message::type_control_ack);
         reply->set_transaction_no(transaction->request->get_transaction_no());
         reply->add_byte(outcome);
         transaction->client->on_message(transaction->request, reply);
      }
      // the requests behind the end are told that the session went
      for(auto const &queued: left)
      {
         retired_transactions.push_back(queued);
         if(TransactionClient::is_valid_instance(queued->client))
            queued->client->on_failure(queued->request, TransactionClient::failure_session);
      }
   }

   void IvraZarvelSession::on_complete(Ivra::ZvRouter::SettingsSetter *, std::uint32_t outcome, std::uint32_t)
   {
      // A copy, because both ways out clear commit_transaction.
      transaction_handle const commit = commit_transaction;
      // Null means that the commit was already settled, for instance by a failure that closed the
      // session.
      if(commit.get_rep() == nullptr)
         return;
      if(outcome != setter_success)
      {
         // The commit request is still in the queue here, so its client is told along with the
         // rest.
         fail_transactions();
         return;
      }
      // Removed by identity, so end_session does not also fail the request it acknowledges. A
      // ControlTran waiting for it receives the byte 1 and completes with 1.
      Transaction const *const raw = commit.get_rep();
      transactions.remove_if([raw](transaction_handle const &t) { return t.get_rep() == raw; });
      end_session(commit, 1);
   }
}
