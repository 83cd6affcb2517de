// The session's local answers for a node that does not speak the
// device-configuration protocol: the settings come from the server's list of
// names and values, and a commit goes back to the server as such a list.
#include "settings/model/IvraZarvelSession.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace Qel::Prydon
{
   namespace
   {
      // Status bytes of the replies: done opens the reply to a get or a set and also marks an
      // entry that was stored.
      constexpr std::uint8_t done = 1;
      constexpr std::uint8_t setting_unknown = 2;
      constexpr std::uint8_t no_fragments = 3;

      // The action comes from a control request and the outcome is what answer_control returns for
      // it. The two are numbered apart: action 2 gives outcome 4. No outcome is negative, which
      // leaves -1 free for a commit that is still to run.
      constexpr std::uint8_t action_apply = 1;
      constexpr std::uint8_t action_leave = 2;
      constexpr std::uint8_t action_defaults = 3;
      constexpr std::uint8_t action_4 = 4;
      constexpr std::uint8_t action_leave_forced = 5;
      constexpr std::uint8_t outcome_applied = 1;
      constexpr std::uint8_t outcome_nothing_applied = 3;
      constexpr std::uint8_t outcome_left = 4;
      constexpr std::uint8_t outcome_defaults = 5;
      constexpr std::uint8_t outcome_4 = 6;
      constexpr std::uint8_t outcome_unknown_action = 7;

      // The reply repeats the request's transaction number and adds 128 to its type, so a request
      // of type 2 is answered with type 130.
      SharedPtr<Message> reply_to(Message const &request)
      {
         SharedPtr<Message> rtn(new Message);
         rtn->set_message_type(static_cast<std::uint8_t>(request.get_message_type() + 128));
         rtn->set_transaction_no(request.get_transaction_no());
         return rtn;
      }

      // A reader over the request's body that leaves the request as it is.
      Message reader_of(Message const &request)
      { return Message(request.get_storage(), request.length(), false); }

      // The classic locale keeps a region's grouping marks and decimal comma out of the text sent
      // to the server.
      StrAsc plain_text(Setting const &setting)
      {
         std::ostringstream out;
         out.imbue(std::locale::classic());
         setting.format(out, false);
         return StrAsc(out.str().c_str());
      }
   }

   // Listed settings are built first, the catalogue's remaining ones after them, and all are then
   // sorted: listed 7 and 3 with an unlisted 5 end as 3, 5, 7. The work is done on a local list
   // swapped in last, so an exception on the way leaves the settings list as it was.
   void IvraZarvelSession::build_settings(SharedPtr<DeviceDesc> const &desc_, Ivra::ZvRouter::NodeSettings const &list)
   {
      device_desc = desc_;
      auto const found = device_desc->find_catalog(0);
      if(found == device_desc->catalogs_end())
         throw std::invalid_argument("no catalogue of major version 0");
      SettingCatalog &catalog = **found;
      settings_type built;
      for(auto const &[name, value]: list)
      {
         auto const desc = catalog.find_setting_name(name, true);
         SharedPtr<Setting> setting(new Setting(*desc));
         setting->input_text(value, false);
         // A value that came from the server is not an edit, so it must not count as changed.
         setting->clear_changed();
         built.push_back(setting_entry{false, setting});
      }
      for(auto const &desc: catalog)
      {
         // Such a setting appears only when the server listed it, and then the loop above has
         // added it.
         if(desc->get_ignore_not_present())
            continue;
         bool listed = false;
         for(auto const &pair: list)
            listed = listed || pair.first == desc->get_name();
         if(listed)
            continue;
         SharedPtr<Setting> setting(new Setting(desc));
         setting->clear_changed();
         built.push_back(setting_entry{false, setting});
      }
      // list::sort keeps the order of equal identifiers
      built.sort([](setting_entry const &a, setting_entry const &b) {
         return a.setting->get_desc()->get_identifier() < b.setting->get_desc()->get_identifier();
      });
      settings.swap(built);
   }

   // Answers with the identifiers from first up to, but not including, end. With 3, 5 and 7 held,
   // first 4 and end 7, it skips 3, writes 5, and at 7 sets the flag for more and stops. Stopping
   // there relies on the order build_settings gave the list.
   SharedPtr<Message> IvraZarvelSession::answer_get_settings(Message const &request)
   {
      Message in = reader_of(request);
      in.read_uint2(true);
      std::uint32_t first = 0;
      std::uint32_t end = 0xFFFF;
      if(in.remaining() > 1)
         first = in.read_uint2(true);
      if(in.remaining() > 1)
         end = in.read_uint2(true);
      auto reply = reply_to(request);
      reply->add_byte(done);
      reply->add_uint2(device_desc.get_rep() == nullptr ? 0 : device_desc->get_device_type(), true);
      reply->add_byte(0);
      reply->add_byte(0);
      // Whether more settings follow is known only later, so the place of the flag is kept and its
      // byte overwritten then.
      std::uint32_t const more_at = reply->length();
      reply->add_byte(0);
      for(auto const &entry: settings)
      {
         std::uint16_t const id = entry.setting->get_desc()->get_identifier();
         if(id < first)
            continue;
         if(id >= end)
         {
            reply->replace_byte(1, more_at);
            break;
         }
         // The value is written to a message of its own because its length has to stand before it
         // in the reply.
         SharedPtr<Message> value(new Message);
         // Writing clears the components' changed marks but not the entry's, so an edit that is
         // read back before the commit is still sent.
         entry.setting->write(value);
         std::uint32_t const length = value->remaining();
         // Checked before the length is narrowed to two bytes. The exception reaches
         // answer_locally, which fails the request, so no partial reply goes out.
         if(length > max_local_value)
            throw std::length_error("setting value too long for a reply");
         reply->add_uint2(id, true);
         reply->add_uint2(static_cast<std::uint16_t>(length), true);
         value->read_packet(*reply, length);
      }
      return reply;
   }

   // An entry is an identifier, a length and that many bytes. Each is answered with its identifier
   // and a status, so an unknown setting does not stop those behind it.
   SharedPtr<Message> IvraZarvelSession::answer_set_settings(Message const &request)
   {
      Message in = reader_of(request);
      in.read_uint2(true);
      auto reply = reply_to(request);
      reply->add_byte(done);
      // an entry of an empty value is four bytes long
      while(in.remaining() >= 4)
      {
         std::uint16_t const id = in.read_uint2(true);
         std::uint16_t const length = in.read_uint2(true);
         SharedPtr<Message> value(new Message);
         // The value is taken out before the lookup, so that the reader stands at the next entry
         // even when the identifier is unknown.
         in.read_packet(*value, length);
         reply->add_uint2(id, true);
         setting_entry *found = nullptr;
         for(auto &entry: settings)
         {
            if(entry.setting->get_desc()->get_identifier() == id)
            {
               found = &entry;
               break;
            }
         }
         if(found == nullptr)
         {
            reply->add_byte(setting_unknown);
            continue;
         }
         found->setting->read(value);
         // Set only after read has returned, so a value that throws does not mark the entry for
         // the commit.
         found->changed = true;
         reply->add_byte(done);
      }
      return reply;
   }

   SharedPtr<Message> IvraZarvelSession::answer_fragment(Message const &request)
   {
      auto reply = reply_to(request);
      reply->add_byte(no_fragments);
      return reply;
   }

   // Returns the outcome, or -1 when it has prepared a commit that answer_locally must start.
   int IvraZarvelSession::answer_control(transaction_handle const &transaction)
   {
      Message in = reader_of(*transaction->request);
      in.read_uint2(true);
      std::uint8_t const action = in.read_byte();
      switch(action)
      {
      case action_apply:
      {
         SharedPtr<Ivra::ZvRouter::SettingsSetter> setter(new Ivra::ZvRouter::SettingsSetter);
         setter->set_router_name(resource_manager->get_router_name());
         setter->set_node_address(resource_manager->get_node_address());
         bool any = false;
         for(auto const &entry: settings)
         {
            // Only edited settings that can be written go to the server; when none is left, no
            // setter is kept and the outcome says so.
            if(!entry.changed || entry.setting->get_read_only())
               continue;
            setter->add_setting(entry.setting->get_desc()->get_name(), plain_text(*entry.setting));
            any = true;
         }
         if(!any)
            return outcome_nothing_applied;
         settings_setter = setter;
         commit_transaction = transaction;
         // answer_locally has taken the transaction off the queue; it goes back on because its
         // answer is still owed.
         transactions.push_back(transaction);
         return -1;
      }
      case action_leave:
      case action_leave_forced:
         return outcome_left;
      case action_defaults:
         // Nothing is sent here: a setting put to its default is marked, and a later apply sends
         // it.
         for(auto &entry: settings)
         {
            if(entry.setting->set_to_default())
               entry.changed = true;
         }
         return outcome_defaults;
      case action_4:
         return outcome_4;
      default:
         return outcome_unknown_action;
      }
   }

   // Takes the transaction off the queue, works out its answer and makes the callback, then moves
   // on with post_next. A commit and an outcome that ends the session leave by their own paths.
   void IvraZarvelSession::answer_locally(transaction_handle const &transaction)
   {
      // The transaction must be the one at the front, since the front is what gets removed.
      transactions.pop_front();
      retired_transactions.push_back(transaction);
      Message const &request = *transaction->request;
      SharedPtr<Message> reply;
      int control_outcome = 0;
      bool answered = true;
      try
      {
         switch(request.get_message_type())
         {
         case Message::type_get_settings:
            reply = answer_get_settings(request);
            break;
         case Message::type_set_settings:
            reply = answer_set_settings(request);
            break;
         case Message::type_get_fragment:
         case Message::type_set_fragment:
            reply = answer_fragment(request);
            break;
         case Message::type_control:
            control_outcome = answer_control(transaction);
            break;
         default:
            answered = false; // a type nobody answers: no callback
            break;
         }
      }
      catch(std::exception &)
      {
         // this request fails; the ones behind it go on
         if(TransactionClient::is_valid_instance(transaction->client))
            transaction->client->on_failure(transaction->request, TransactionClient::failure_session);
         post_next();
         return;
      }
      if(request.get_message_type() == Message::type_control && answered)
      {
         if(control_outcome < 0)
         {
            try
            {
               settings_setter->start(this, resource_manager.get_rep());
            }
            catch(std::exception &)
            {
               // The commit is already back in the queue at this point, and this path does not go
               // on to post_next.
               fail_transactions();
               return;
            }
            post_next();
            return;
         }
         std::uint8_t const outcome = static_cast<std::uint8_t>(control_outcome);
         // These outcomes close the session, so post_next is not called. The outcomes 5 and 6 get
         // an ordinary reply below and the session goes on.
         if(outcome == outcome_applied || outcome == outcome_nothing_applied || outcome == outcome_left ||
            outcome == outcome_unknown_action)
         {
            end_session(transaction, outcome);
            return;
         }
         reply = reply_to(request);
         reply->add_byte(outcome);
      }
      // The reply is null for a type that nobody answers. The client is checked right before its
      // use because the session does not own it.
      if(reply.get_rep() != nullptr && TransactionClient::is_valid_instance(transaction->client))
         transaction->client->on_message(transaction->request, reply);
      post_next();
   }
}
