// The settings manager: its requests, the loading side, the ends of a
// session and the lookups. The writing side is in SettingsManagerCommit.cpp,
// the rules in SettingsManagerRules.cpp.
#include "settings/model/SettingsManager.h"

#include "expression/TokenFactory.h"

#include "core/LocalStringLoader.h"
#include "core/MsgExcept.h"

#include <algorithm>
#include <locale>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace Qel::Prydon
{
   namespace
   {
      // Rows are found by string id, not by position, so the gap at 12 does no harm. The closing
      // row has id 0, which no string uses.
      LocalStringLoader::default_type const rows[] = {
         {SettingsManager::strid_device_type_not_found,
          "The device type was not recognized.\nYou may need to obtain a newer version of the Prydon Utility from\n"
          "Brenmoor Instruments.",
          nullptr, 0},
         {SettingsManager::strid_major_version_not_found,
          "The major version reported by the device cannot be found in the device description.\nYou may need to "
          "obtain a newer version of the Prydon Utility from\nBrenmoor Instruments.",
          nullptr, 0},
         {SettingsManager::strid_load_comm_failed, "Communication failed while loading settings", nullptr, 0},
         {SettingsManager::strid_load_invalid_security_code, "Invalid security code to load settings", nullptr, 0},
         {SettingsManager::strid_load_locked, "The device is locked by another settings client", nullptr, 0},
         {SettingsManager::strid_unrecognised, "An unrecognized error occurred", nullptr, 0},
         {SettingsManager::strid_commit_invalid_security_code, "Invalid security code to commit settings", nullptr, 0},
         {SettingsManager::strid_commit_comm_failed, "Communications error occurred while committing settings", nullptr,
          0},
         {SettingsManager::strid_commit_locked, "The device is locked by another settings client", nullptr, 0},
         {SettingsManager::strid_setting_not_recognised, "One of the settings was not recognized by the device", nullptr,
          0},
         {SettingsManager::strid_setting_malformed,
          "One or more of the settings that were sent was  malformed or out of range", nullptr, 0},
         {SettingsManager::strid_out_of_memory, "The device does not have enough memory to store a setting", nullptr, 0},
         {SettingsManager::strid_system_error,
          "The device is unable to commit setting changes because of an internal system error", nullptr, 0},
         {SettingsManager::strid_setting_read_only, "Setting ID %1%, %2%, has been reported as read only.",
          "%1% is the setting identifier, %2% its name", 0},
         {0, nullptr, nullptr, 0}};

      LocalStringLoader manager_strings("ivratools", "1.9", "Qel::Prydon::SettingsManager", rows);

      // The word before a value holds two flags above a 14-bit length: 0x8005 announces 5 bytes
      // with more pieces to follow, 0x4005 a complete value of 5 bytes that the device reports as
      // read only.
      constexpr std::uint16_t more_pieces = 0x8000;
      constexpr std::uint16_t read_only_bit = 0x4000;
      constexpr std::uint16_t entry_length_bits = 0x3FFF;
      // the manager reads twelve bits of a fragment's length word
      constexpr std::uint16_t fragment_length_bits = 0x0FFF;
      // Marks the id in a follow-up get-settings request: after a reply that ended with id 0x0105
      // the request carries 0x8105. It equals more_pieces in value but belongs to another field.
      constexpr std::uint16_t after_id = 0x8000;
      // The first byte of a reply to a load request when the device accepted it; the load handlers
      // take any other value as a refused security code.
      constexpr std::uint8_t done = 1;

      // Used where the pointer may be null: the dereference then ends in a SharedPtrException
      // instead of undefined behaviour.
      template <class T>
      T &checked(SharedPtr<T> const &ptr)
      { return *ptr; }

      // The form in which values are compared with the device's. load_complete stores it and
      // differs_from_device builds it again, so both must go through this one function or equal
      // values would look different.
      std::string plain_text(Setting const &setting)
      {
         std::ostringstream out;
         out.imbue(std::locale::classic());
         setting.format(out, false);
         return out.str();
      }
   }

   SettingsManager::SettingsManager(SharedPtr<LibraryManager> library_):
      state(state_standby),
      library(library_),
      device_type(0),
      major_version(0),
      minor_version(0),
      forced_changes(false),
      security_code(0),
      first_reply(false)
   { }

   // Clients get no callback from here; the lists are simply dropped.
   SettingsManager::~SettingsManager()
   {
      validate_factory = SharedPtr<Expression::TokenFactory>();
      commit_queue.clear();
      fragment_queue.clear();
      settings.clear();
      clients.clear();
   }

   StrAsc const &SettingsManager::get_string(std::uint32_t id)
   { return manager_strings.get_string(id); }

   // Asks the registry of live instances about the pointer, so it can be used on a client that may
   // already be destroyed.
   bool SettingsManager::is_valid_client(SettingsManagerClient const *client)
   { return InstanceValidator::is_valid_instance<SettingsManagerClient>(client); }

   // A client added while standing by or loading hears on_started from load_complete; in any other
   // state that moment has passed, so it is told here. There is no check for duplicates: a client
   // added twice is called twice for each event.
   void SettingsManager::add_client(SettingsManagerClient *client)
   {
      if(!is_valid_client(client))
         throw MsgExcept("Invalid client pointer");
      clients.push_back(client);
      if(state != state_standby && state != state_loading)
         client->on_started(this);
   }

   // requests

   SharedPtr<Message> SettingsManager::new_request(std::uint8_t type) const
   {
      // Each request starts with the security code; callers append their own fields after it, so
      // the order of the add calls is the layout of the message.
      SharedPtr<Message> rtn(new Message);
      rtn->set_message_type(type);
      rtn->add_uint2(security_code, true);
      return rtn;
   }

   void SettingsManager::send(SharedPtr<Message> const &request, std::uint32_t timeout_ms)
   {
      // held while the session may call back from inside
      SharedPtr<SessionBase> const held(session);
      // The manager is its own transaction client, so the answer arrives in on_message or
      // on_failure, possibly before this call returns. Callers therefore set the state first and
      // send as their last step.
      checked(held).add_transaction(this, request, 3, timeout_ms, false);
   }

   void SettingsManager::send_get_settings()
   {
      // Only a load from the beginning passes here. The follow-up requests in on_get_settings_ack
      // are built there, so their replies do not choose the catalogue again.
      first_reply = true;
      send(new_request(Message::type_get_settings));
   }

   void SettingsManager::send_control(std::uint8_t action, std::uint32_t timeout_ms)
   {
      auto request = new_request(Message::type_control);
      request->add_byte(action);
      send(request, timeout_ms);
   }

   // Asks for the next piece of the setting at the front of fragment_queue, which must not be
   // empty.
   void SettingsManager::request_fragment()
   {
      pending_setting const &front = fragment_queue.front();
      auto request = new_request(Message::type_get_fragment);
      request->add_uint2(front.desc->get_identifier(), true);
      // The offset is the number of value bytes already held. The length of a message includes its
      // header, so with 200 value bytes received the subtraction gives 200.
      request->add_uint4(front.content->length() - Message::header_size, true);
      send(request);
   }

   // the session's exchanges

   void SettingsManager::start(SharedPtr<SessionBase> session_, std::uint16_t security_code_)
   {
      if(state != state_standby)
         throw MsgExcept("SettingsManager already started");
      session = session_;
      security_code = security_code_;
      // a start after a failed one would hold its settings twice
      settings.clear();
      // The texts belong to the previous device or session; load_complete fills the map again.
      device_values.clear();
      state = state_loading;
      forced_changes = false;
      send_get_settings();
   }

   // The settings' own flags are not enough: after a revert they are cleared although the values
   // differ from the saved ones, and forced_changes stands in for them. When standing by, that
   // flag is ignored and only the settings' own flags count.
   bool SettingsManager::has_changes()
   {
      if(forced_changes && state != state_standby)
         return true;
      for(auto const &setting: settings)
      {
         if(setting->has_changed())
            return true;
      }
      return false;
   }

   void SettingsManager::revert()
   {
      if(state != state_ready)
         throw MsgExcept("Revert started in an invalid state");
      // Set before sending, because the state tells the reply and failure handlers which exchange
      // they are ending.
      state = state_reverting;
      send_control(3);
   }

   // The clients are not told here; a communication failure from now on reaches them as a start
   // failure.
   void SettingsManager::cancel(bool forced)
   {
      if(state != state_ready)
         throw MsgExcept("Cancel started in an invalid state");
      state = state_cancelling;
      send_control(forced ? 5 : 2);
   }

   // Loads again over the same session, with the same clients and security code. Should this fail,
   // it ends like a failed start: the session is released and the client list emptied.
   void SettingsManager::refresh()
   {
      if(state != state_ready)
         throw MsgExcept("Refresh started in an invalid state");
      state = state_loading;
      forced_changes = false;
      settings.clear();
      send_get_settings();
   }

   // Sorts replies by their own type, not by the request, and ignores unknown types. The load
   // handlers check the state themselves, so a late reply to a load that has ended does nothing.
   void SettingsManager::on_message(SharedPtr<Message> &, SharedPtr<Message> &reply)
   {
      Message &message = checked(reply);
      switch(message.get_message_type())
      {
      case Message::type_get_settings_ack:
         on_get_settings_ack(message);
         break;
      case Message::type_get_fragment_ack:
         on_get_fragment_ack(message);
         break;
      case Message::type_set_settings_ack:
         on_set_settings_ack(message);
         break;
      case Message::type_set_fragment_ack:
         on_set_fragment_ack(message);
         break;
      case Message::type_control_ack:
         on_control_ack(message);
         break;
      default:
         break;
      }
   }

   // The state alone decides which end the clients hear; the failure code is not used. When ready
   // or standing by there is no exchange to end, so the failure is ignored.
   void SettingsManager::on_failure(SharedPtr<Message> &, std::uint32_t)
   {
      switch(state)
      {
      case state_loading:
      case state_reverting:
      case state_cancelling:
         start_failed(start_outcome_comm_failed);
         break;
      case state_committing:
      case state_cancel_retry:
      case state_cancel_commit:
         commit_failed(commit_outcome_comm_failed);
         break;
      default:
         break;
      }
   }

   // Finds the description by device type, then the catalogue by major version; the minor version
   // plays no part. On false, start_failed has already run and told the clients, so the caller has
   // only to return.
   bool SettingsManager::choose_catalog()
   {
      // the catalogue is chosen again only when the device is another one
      if(catalog.get_rep() != nullptr && device_desc.get_rep() != nullptr &&
         device_desc->get_device_type() == device_type && catalog->get_major_version() == major_version)
         return true;
      auto const found = checked(library).find_device_type(device_type);
      if(found == library->end())
      {
         start_failed(start_outcome_device_type_not_found);
         return false;
      }
      device_desc = *found;
      // Emptied before the search, so that a failure does not leave the last device's catalogue
      // beside the new description.
      catalog = SharedPtr<SettingCatalog>();
      auto const cat = device_desc->find_catalog(major_version);
      if(cat == device_desc->catalogs_end())
      {
         start_failed(start_outcome_major_version_not_found);
         return false;
      }
      catalog = *cat;
      return true;
   }

   // Takes one reply of the settings list: a status byte, device type, versions and a flag for
   // more replies, then entries of id, length word and value bytes. Complete values are read at
   // once; the first piece of a longer one waits in fragment_queue.
   void SettingsManager::on_get_settings_ack(Message &reply)
   {
      if(state != state_loading && state != state_reverting)
         return;
      bool more = false;
      std::uint16_t last_id = 0;
      try
      {
         if(reply.read_byte() != done)
         {
            start_failed(start_outcome_invalid_security_code);
            return;
         }
         device_type = reply.read_uint2(true);
         major_version = reply.read_byte();
         minor_version = reply.read_byte();
         more = reply.read_bool();
         // Only the first reply of a load chooses; the later ones go on with the same catalogue.
         // The flag is lowered before choose_catalog, which may call back into clients.
         bool const choosing = first_reply || catalog.get_rep() == nullptr;
         first_reply = false;
         if(choosing && !choose_catalog())
            return;
         // An entry needs at least the two bytes of its id; a single byte left over is ignored.
         while(reply.remaining() >= 2)
         {
            std::uint16_t const id = reply.read_uint2(true);
            std::uint16_t const word = reply.read_uint2(true);
            SharedPtr<Message> content(new Message);
            // The value bytes are taken out before the id is looked up, so an entry that the
            // catalogue does not know is skipped with the reply standing at the next one.
            reply.read_packet(*content, word & entry_length_bits);
            // Unknown ids count too; otherwise a reply that ends with them would be asked for
            // again.
            last_id = id;
            auto const desc = catalog->find_setting_id(id);
            if(desc == catalog->end())
               continue;
            SharedPtr<Setting> setting(new Setting(*desc));
            // The device can make a setting read only but cannot lift the description's own
            // restriction.
            if(!setting->get_read_only() && (word & read_only_bit) != 0)
               setting->set_read_only(true);
            setting->set_versions(major_version, minor_version);
            // Held even while pieces of its value are outstanding; on_get_fragment_ack finds it
            // again by id.
            settings.push_back(setting);
            if((word & more_pieces) != 0)
               fragment_queue.push_back(pending_setting{*desc, content});
            else
               setting->read(content);
         }
      }
      catch(std::exception &)
      {
         // An exception while reading ends the whole load, so no client is told of a half-read
         // list as started.
         start_failed(start_outcome_comm_failed);
         return;
      }
      // The remaining list comes first, then the long values one piece at a time, and only then
      // load_complete. Just one request is sent from here, so the exchanges never overlap.
      if(more)
      {
         auto request = new_request(Message::type_get_settings);
         request->add_uint2(static_cast<std::uint16_t>(last_id | after_id), true);
         send(request);
      }
      else if(!fragment_queue.empty())
         request_fragment();
      else
         load_complete();
   }

   void SettingsManager::on_get_fragment_ack(Message &reply)
   {
      if((state != state_loading && state != state_reverting) || fragment_queue.empty())
         return;
      bool complete = false;
      try
      {
         if(reply.read_byte() != done)
         {
            start_failed(start_outcome_invalid_security_code);
            return;
         }
         std::uint16_t const word = reply.read_uint2(true);
         pending_setting &front = fragment_queue.front();
         std::uint32_t const piece = word & fragment_length_bits;
         // Checked before the piece is added. With 1,048,000 bytes held, a piece of 600 would make
         // 1,048,600, over the limit of 1,048,576; the exception is caught below and ends the
         // load.
         if(front.content->length() - Message::header_size + piece > max_fragmented_value)
            throw std::length_error("fragmented value too long");
         // Adds to the bytes already there, and this growth is what moves the offset in
         // request_fragment forward.
         reply.read_packet(*front.content, piece);
         if((word & more_pieces) == 0)
         {
            // The queue keeps the description and not the setting, so the setting is looked up by
            // id; if it is no longer held, its value is dropped.
            auto const setting = find_setting(front.desc->get_identifier());
            if(setting != settings.end())
               (*setting)->read(front.content);
            // Ends the life of the reference front, so the value has to be handed over before
            // this.
            fragment_queue.pop_front();
            complete = true;
         }
      }
      catch(std::exception &)
      {
         start_failed(start_outcome_comm_failed);
         return;
      }
      // One call serves both cases: an unfinished value is still at the front, and after a
      // finished one the next setting has moved there.
      if(!complete || !fragment_queue.empty())
         request_fragment();
      else
         load_complete();
   }

   // ends of exchanges

   void SettingsManager::load_complete()
   {
      // Callbacks may add clients or end the session, which changes the list, so the loop runs
      // over a copy. Validity is tested again before each call, since one client's callback may
      // destroy another.
      clients_type const told(clients);
      std::uint32_t const was = state;
      // Ready before any callback, so that a client may commit, revert or refresh from inside
      // on_started.
      state = state_ready;
      if(was == state_loading)
      {
         // list::sort keeps the received order among equal values
         settings.sort([](value_type const &a, value_type const &b) {
            return a->get_desc()->get_sort_order() < b->get_desc()->get_sort_order();
         });
         device_values.clear();
         for(auto const &setting: settings)
         {
            // Reading the values may have marked the settings as changed; what the device sent is
            // the unchanged state.
            setting->clear_changed();
            device_values[setting->get_desc()->get_identifier()] = plain_text(*setting);
         }
         for(auto *client: told)
         {
            if(is_valid_client(client))
               client->on_started(this);
         }
      }
      else if(was == state_reverting)
      {
         for(auto const &setting: settings)
            setting->clear_changed();
         // The values now held came from the revert, so has_changes must report them although the
         // settings' flags are clear. device_values is left alone, so differs_from_device still
         // compares with the values from before the revert.
         forced_changes = true;
         for(auto *client: told)
         {
            if(is_valid_client(client))
               client->on_revert_complete(this);
         }
      }
   }

   // Everything is put back to standby before the first callback, so a client may register and
   // start again from inside it. The settings stay until the next start clears them.
   void SettingsManager::start_failed(std::uint32_t outcome)
   {
      clients_type const told(clients);
      clients.clear();
      state = state_standby;
      commit_queue.clear();
      fragment_queue.clear();
      session = SharedPtr<SessionBase>();
      for(auto *client: told)
      {
         if(is_valid_client(client))
            client->on_start_failure(this, static_cast<start_outcome_type>(outcome));
      }
   }

   // Clears the same state as start_failed before calling the clients. As the manager is now
   // standing by, has_changes goes by the settings' own flags alone.
   void SettingsManager::commit_failed(std::uint32_t outcome)
   {
      clients_type const told(clients);
      state = state_standby;
      session = SharedPtr<SessionBase>();
      clients.clear();
      // the values not applied stay, for a summary of them or a new session
      commit_queue.clear();
      fragment_queue.clear();
      for(auto *client: told)
      {
         if(is_valid_client(client))
            client->on_commit_failure(this, static_cast<commit_outcome_type>(outcome));
      }
   }

   void SettingsManager::session_ended(bool cancelled)
   {
      clients_type const told(clients);
      if(session.get_rep() != nullptr)
      {
         // Copied before the session is released below. The texts are added to those already
         // collected, so clients can read them all in their callback.
         for(auto const &text: session->get_session_messages())
            commit_messages.push_back(text);
      }
      state = state_standby;
      session = SharedPtr<SessionBase>();
      clients.clear();
      // Emptied for a saved and a cancelled session alike; a client that needs a value later must
      // have its own pointer or clone.
      settings.clear();
      commit_queue.clear();
      fragment_queue.clear();
      forced_changes = false;
      for(auto *client: told)
      {
         if(is_valid_client(client))
            client->on_session_ended(this, cancelled);
      }
   }

   // lookups

   SettingsManager::iterator SettingsManager::find_setting(std::uint16_t id)
   {
      // Gives the first match in list order, or the end of the list. This is a linear search, and
      // the iterator holds only until its element is removed.
      return std::find_if(settings.begin(), settings.end(), [id](value_type const &setting) {
         return setting->get_desc()->get_identifier() == id;
      });
   }

   SettingsManager::iterator SettingsManager::find_setting_by_name(StrAsc const &name)
   {
      return std::find_if(settings.begin(), settings.end(), [&name](value_type const &setting) {
         return setting->get_desc()->get_name().compare(name, false) == 0;
      });
   }

   // Returns the held object itself, so a change through this pointer is a change to the manager's
   // setting. The clone methods are for edits that may be thrown away.
   SharedPtr<Setting> SettingsManager::get_setting(std::uint16_t id)
   {
      auto const found = find_setting(id);
      if(found == settings.end())
         throw std::invalid_argument("Invalid setting identifier");
      return *found;
   }

   SharedPtr<Setting> SettingsManager::clone_setting(std::uint16_t id)
   { return get_setting(id)->clone(); }

   SharedPtr<Setting> SettingsManager::clone_setting_by_name(StrAsc const &name)
   {
      auto const found = find_setting_by_name(name);
      if(found == settings.end())
         throw std::invalid_argument("Invalid setting name");
      return (*found)->clone();
   }

   void SettingsManager::set_setting(Setting const &source)
   {
      auto const found = find_setting(source.get_desc()->get_identifier());
      if(found == settings.end())
         throw std::invalid_argument("Invalid setting name");
      (*found)->copy(source);
      // Makes has_changes true whether or not the copy marked the setting itself, even when the
      // values were equal.
      forced_changes = true;
   }

   StrAsc SettingsManager::get_comp_description(StrAsc const &setting_name, StrAsc const &comp_name)
   {
      auto const found = find_setting_by_name(setting_name);
      if(found == settings.end())
         throw std::invalid_argument("Invalid setting name");
      return (*found)->get_desc()->get_comp_description(comp_name);
   }

   StrAsc SettingsManager::get_model_no() const
   {
      // The description is kept when a session ends or fails, so the model number can still be
      // asked for afterwards.
      if(device_desc.get_rep() == nullptr)
         throw MsgExcept("Invalid device description");
      return device_desc->get_model_no();
   }

   bool SettingsManager::supports_defaults()
   {
      // The session is asked first; if it says no, the description is not needed and may be null.
      if(!checked(session).supports_defaults())
         return false;
      return checked(device_desc).get_supports_defaults();
   }

   bool SettingsManager::differs_from_device(Setting const &setting) const
   {
      if(setting.get_read_only())
         return false;
      auto const found = device_values.find(setting.get_desc()->get_identifier());
      // A setting without a stored text counts as different. Because texts are compared, not
      // flags, a value changed from 10 to 12 and back to 10 does not differ.
      return found == device_values.end() || found->second != plain_text(setting);
   }

   bool SettingsManager::uses_tabs() const
   {
      for(auto const &setting: settings)
      {
         // One setting with a tab name is enough.
         if(setting->get_desc()->get_tab_name().length() > 0)
            return true;
      }
      return false;
   }

   void SettingsManager::format_start_outcome(std::ostream &out, std::uint32_t outcome)
   {
      std::uint32_t id = strid_unrecognised;
      // The outcomes 1 to 5 have the same numbers as their string ids, so outcome 3 is string 3.
      // Both enums must keep this match; 0 or anything above 5 gives the unrecognised text.
      if(outcome >= start_outcome_device_type_not_found && outcome <= start_outcome_locked)
         id = outcome;
      out << get_string(id);
   }

   void SettingsManager::format_commit_outcome(std::ostream &out, std::uint32_t outcome)
   {
      // Commit outcomes and string ids do not run in step, so the table goes by outcome order,
      // starting at 1: outcome 5 takes ids[4], the malformed text, whose id is 11. A new outcome
      // needs its entry here and a new upper bound below.
      static std::uint32_t const ids[] = {strid_commit_invalid_security_code, strid_commit_comm_failed,
                                          strid_commit_locked, strid_setting_not_recognised, strid_setting_malformed,
                                          strid_setting_read_only, strid_out_of_memory, strid_system_error};
      std::uint32_t id = strid_unrecognised;
      if(outcome >= commit_outcome_invalid_security_code && outcome <= commit_outcome_system_error)
         id = ids[outcome - 1];
      out << get_string(id);
   }
}
