/*
 * Asks a server for the settings it keeps for one device and turns the answers into events for a
 * single client. start takes the client and hands over to DeviceBase; on_device_ready sends the
 * request, on_message has the answers read with the setting factory, and on_setting makes one
 * event of each setting. The client is not called from the message handling itself: receive takes
 * the posted events and delivers them. enum_state decides which calls and messages are accepted,
 * and finish puts it, the marks and the client back to idle.
 */
#include "messaging/device/SettingsEnumerator.h"

#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include "core/VersionNumber.h"


namespace Ivra::Device
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = SettingsEnumeratorClient;

      // Older servers take the request without a body.
      VersionNumber const first_ranged_version("1.2.1");

      constexpr std::uint8_t all_settings = 255;
      constexpr std::uint32_t unmark_flag = 1;
   }

   namespace SettingsEnumeratorHelpers
   {
      // The ids are handed out by registerType when the program starts, so they are not
      // compile-time constants, and receive has to compare them one by one instead of using a
      // switch.
      std::uint32_t const event_started::event_id =
         Qel::Event::registerType("Ivra::Device::SettingsEnumerator::event_started");
      std::uint32_t const event_failure::event_id =
         Qel::Event::registerType("Ivra::Device::SettingsEnumerator::event_failure");
      std::uint32_t const event_setting_changed::event_id =
         Qel::Event::registerType("Ivra::Device::SettingsEnumerator::event_setting_changed");
      std::uint32_t const event_setting_overridden::event_id =
         Qel::Event::registerType("Ivra::Device::SettingsEnumerator::event_setting_overridden");
      std::uint32_t const event_override_stopped::event_id =
         Qel::Event::registerType("Ivra::Device::SettingsEnumerator::event_override_stopped");

      event_started::event_started(SettingsEnumerator *enumerator, Client *client):
         event_base(event_id, enumerator, client)
      { }

      // notify is the one virtual call through which receive can have any of the five kinds of
      // event told without knowing which it holds.
      void event_started::notify()
      { client->on_started(transaction); }

      // The code travels in the event because the enumerator is already finished when the client
      // hears of the failure and holds nothing about it.
      event_failure::event_failure(SettingsEnumerator *enumerator, Client *client, std::uint32_t failure_):
         event_base(event_id, enumerator, client),
         failure(failure_)
      { }

      void event_failure::notify()
      { client->on_failure(transaction, failure); }

      // The event shares ownership of the setting, which therefore lives at least until the event
      // has been delivered, whatever the message handling does with its own pointer.
      event_setting_changed::event_setting_changed(
         SettingsEnumerator *enumerator, Client *client, Qel::SharedPtr<Setting> const &setting_):
         event_base(event_id, enumerator, client),
         setting(setting_)
      { }

      void event_setting_changed::notify()
      { client->on_setting_changed(transaction, setting); }

      event_setting_overridden::event_setting_overridden(
         SettingsEnumerator *enumerator, Client *client, Qel::SharedPtr<Setting> const &setting_):
         event_base(event_id, enumerator, client),
         setting(setting_)
      { }

      void event_setting_overridden::notify()
      { client->on_setting_overridden(transaction, setting); }

      event_override_stopped::event_override_stopped(SettingsEnumerator *enumerator, Client *client):
         event_base(event_id, enumerator, client)
      { }

      void event_override_stopped::notify()
      { client->on_override_stopped(transaction); }
   }

   SettingsEnumerator::SettingsEnumerator():
      setting_factory(new DeviceSettingFactory),
      enum_state(enum_state_standby),
      client(nullptr)
   { }

   // The call is qualified because virtual dispatch in a destructor does not reach a derived class
   // anyway; a class derived from this one has to finish its own part itself.
   SettingsEnumerator::~SettingsEnumerator()
   { SettingsEnumerator::finish(); }

   void SettingsEnumerator::set_setting_factory(Qel::SharedPtr<DeviceSettingFactory> factory)
   {
      // Settings messages are read with *setting_factory, so the factory changes only between runs
      // and has to point to an object by the time the first answer comes.
      if(enum_state != enum_state_standby)
         throw exc_invalid_state();
      setting_factory = factory;
   }

   void SettingsEnumerator::set_setting_factory(DeviceSettingFactory *factory)
   {
      // owned from here, so that a refusal does not lose it
      set_setting_factory(Qel::SharedPtr<DeviceSettingFactory>(factory));
   }

   void SettingsEnumerator::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      // The client has to be in place before the base starts, since the failures the base reports
      // are posted with this member.
      take_client(enum_state, client, client_, "Invalid client pointer");
      DeviceBase::start(router);
   }

   void SettingsEnumerator::start(Client *client_, ClientBase *other_client)
   {
      take_client(enum_state, client, client_, "Invalid client pointer");
      DeviceBase::start(other_client, false);
   }

   void SettingsEnumerator::finish()
   {
      // Marks belong to one run: a later start begins with none until the server sends them again.
      // The own state is reset before the base is finished, so a call coming back from there finds
      // the enumerator idle.
      marked_settings.clear();
      enum_state = enum_state_standby;
      client = nullptr;
      DeviceBase::finish();
   }

   bool SettingsEnumerator::is_setting_marked(std::uint32_t identifier) const
   {
      // Marks are taken in these two states only, so an answer given earlier would be a false "not
      // marked". The exception keeps that apart from a real no.
      if(enum_state != enum_state_requested && enum_state != enum_state_started)
         throw exc_invalid_state();
      return marked_settings.count(identifier) != 0;
   }

   void SettingsEnumerator::on_device_ready()
   {
      // Set before the request is sent, so that on_message already accepts the answer whenever it
      // comes.
      enum_state = enum_state_requested;
      // A server at 1.2.0 gets the first form, one at 1.2.1 or later the second. The two forms of
      // answer differ as well, but on_message goes by the type of the answer and not by what was
      // asked here.
      if(get_interface_version() < first_ranged_version)
      {
         auto request = new_device_message(types::device_settings_enum_v1);
         send_request(request);
      }
      else
      {
         auto request = new_device_message(types::device_settings_enum);
         request.add_uint4(next_transaction(), true);
         request.add_byte(all_settings);
         request.add_byte(all_settings);
         send_request(request);
      }
   }

   void SettingsEnumerator::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      // Until the request is out, and again after finish, each message belongs to the device base,
      // even one of a type listed below.
      if(enum_state != enum_state_requested && enum_state != enum_state_started)
      {
         DeviceBase::on_message(router, message);
         return;
      }
      // Comes before the type is looked at, so a message that the default branch passes on to the
      // base counts as an answer too.
      answer_heard();
      switch(message.get_message_type())
      {
      // This older form has no transaction number in front of the settings; take_settings must not
      // try to read one, or it would swallow the first four bytes of the settings.
      case types::device_settings_v1:
         take_settings(message, false, types::device_settings_v1);
         break;
      case types::device_settings:
         take_settings(message, true, types::device_settings);
         break;
      case types::device_settings_overridden:
      {
         // The number is read only to get past it to the settings; its value is not compared with
         // anything. An override does not move the state to started, which is left to the two
         // messages above.
         std::uint32_t transaction = 0;
         if(message.try_read_uint4(transaction))
            read_settings(message, *setting_factory, context_overridden);
         break;
      }
      case types::device_override_stopped:
         post_event(new SettingsEnumeratorHelpers::event_override_stopped(this, client));
         break;
      case types::device_settings_ended:
         // The end of the settings from the server's side reaches the client as a lost connection.
         // The state stays as it is until receive handles the event.
         post_event(new SettingsEnumeratorHelpers::event_failure(this, client, Client::failure_connection_failed));
         break;
      case types::device_settings_marks:
         take_marks(message);
         break;
      default:
         DeviceBase::on_message(router, message);
         break;
      }
   }

   void SettingsEnumerator::take_settings(Qel::Messaging::Message &message, bool with_transaction, std::uint32_t context)
   {
      std::uint32_t transaction = 0;
      if(!with_transaction || message.try_read_uint4(transaction))
         read_settings(message, *setting_factory, context);
      // Only the first settings message of a run posts event_started. It is posted after the
      // settings were read, so the events of that first batch are queued ahead of it, and later
      // messages bring changes alone.
      if(enum_state == enum_state_requested)
      {
         post_event(new SettingsEnumeratorHelpers::event_started(this, client));
         enum_state = enum_state_started;
      }
   }

   void SettingsEnumerator::take_marks(Qel::Messaging::Message &message)
   {
      std::uint32_t transaction = 0;
      std::uint32_t count = 0;
      if(!message.try_read_uint4(transaction) || !message.try_read_uint4(count))
         return;
      // Pairs are applied in order and at once: (7, 0), (9, 0), (7, 1) leaves only 9 marked. A
      // message that ends before its count is reached keeps the marks applied so far. Marking
      // twice or unmarking an unmarked setting changes nothing.
      for(std::uint32_t i = 0; i < count; ++i)
      {
         std::uint32_t identifier = 0;
         std::uint32_t flag = 0;
         if(!message.try_read_uint4(identifier) || !message.try_read_uint4(flag))
            return;
         if(flag == unmark_flag)
            marked_settings.erase(identifier);
         else
            marked_settings.insert(identifier);
      }
   }

   void SettingsEnumerator::on_setting(Qel::SharedPtr<Setting> &setting, std::uint32_t context)
   {
      // The context is the one take_settings or on_message gave to read_settings. Both plain
      // settings messages end in the else branch, so the client gets the initial settings through
      // on_setting_changed too.
      if(context == context_overridden)
         post_event(new SettingsEnumeratorHelpers::event_setting_overridden(this, client, setting));
      else
         post_event(new SettingsEnumeratorHelpers::event_setting_changed(this, client, setting));
   }

   void SettingsEnumerator::on_device_failure(std::uint32_t failure)
   {
      // by device-base failure, from 1
      static constexpr std::uint32_t by_device_failure[] = {
         Client::failure_invalid_logon, Client::failure_connection_failed, Client::failure_invalid_device_name};
      // Failure 1 takes the first entry, failure_invalid_logon, and 3 the last,
      // failure_invalid_device_name. A code outside 1 to 3, such as 0, becomes failure_unknown.
      // The order of the table must follow the base's numbering, not the client's.
      post_event(new SettingsEnumeratorHelpers::event_failure(
         this, client, outcome_by_code(failure, 1, by_device_failure, Client::failure_unknown)));
   }

   void SettingsEnumerator::on_device_session_failure()
   { post_event(new SettingsEnumeratorHelpers::event_failure(this, client, Client::failure_connection_failed)); }

   void SettingsEnumerator::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      using namespace SettingsEnumeratorHelpers;
      auto const type = event->get_type();
      // The cast below is unchecked, so an event of any other type has to be turned away here.
      if(type != event_started::event_id && type != event_failure::event_id &&
         type != event_setting_changed::event_id && type != event_setting_overridden::event_id &&
         type != event_override_stopped::event_id)
         return;
      // The client member is that of the current run. The last argument marks the failure as the
      // event that ends the run, with the enumerator finished before the client is told.
      deliver_event(*this, client, *static_cast<event_base *>(event.get_rep()), type == event_failure::event_id);
   }

   void SettingsEnumerator::format_failure(std::ostream &out, std::uint32_t failure)
   {
      // The client's codes have their own numbering, so each is translated to the base class's
      // constant before the base writes the text; passing the number straight on could pick
      // another text.
      switch(failure)
      {
      case Client::failure_unknown:
         ClientBase::format_failure(out, client_failure_unknown);
         break;
      case Client::failure_connection_failed:
         ClientBase::format_failure(out, client_failure_session_failed);
         break;
      case Client::failure_invalid_logon:
         ClientBase::format_failure(out, client_failure_invalid_logon);
         break;
      case Client::failure_server_security_blocked:
         ClientBase::format_failure(out, client_failure_security_blocked);
         break;
      case Client::failure_invalid_device_name:
         DeviceBase::format_failure(out, failure_invalid_device_name);
         break;
      default:
         break;
      }
   }
}
