/*
 * Runs a second messaging session, for one device, beside the logon session of the client base.
 * After the logon, on_started opens it, names the device to the server and calls on_device_ready
 * without waiting for an answer; a refusal shows up later as the closing of that session. Failures
 * of the logon and of the device session both end in on_device_failure, in this class's own codes.
 * device_session is 0 whenever no session is open, and the closing code relies on that.
 */
#include "messaging/device/DeviceBase.h"

#include "messaging/ClientTransaction.h"
#include "messaging/MessageTypes.h"
#include "messaging/Router.h"

#include "core/LocalStringLoader.h"

#include <iterator>
#include <ostream>
#include <stdexcept>

namespace Ivra::Device
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      namespace reasons = Qel::Messaging::CloseReasons;

      enum strings_id_type
      {
         // Starts at 1, as id 0 is taken by the closing row of the table.
         strid_invalid_device_name = 1
      };

      Qel::LocalStringLoader::default_type const rows[] = {
         {strid_invalid_device_name, "Specified device is not defined", nullptr, 0},
         {0, nullptr, nullptr, 0}};

      Qel::LocalStringLoader device_base_strings("ivratools", "1.9", "Ivra::Device::DeviceBase", rows);

      // by the client base's failure code
      std::uint32_t const by_client_failure[] = {
         DeviceBase::failure_unknown, DeviceBase::failure_invalid_logon, DeviceBase::failure_session_failed,
         DeviceBase::failure_unsupported, DeviceBase::failure_server_security_blocked};
   }

   DeviceBase::DeviceBase():
      device_access_level(5000),
      device_session(0)
   { }

   DeviceBase::~DeviceBase()
   { DeviceBase::finish(); }

   void DeviceBase::set_device_name(Qel::StrUni const &name)
   {
      if(get_state() != state_standby)
         throw exc_invalid_state();
      device_name = name;
   }

   // Shared by both starts and run before the client base is touched, so a refused start changes
   // nothing.
   void DeviceBase::check_start() const
   {
      if(get_state() != state_standby)
         throw exc_invalid_state();
      if(device_name.length() == 0)
         throw std::invalid_argument("Invalid device name");
   }

   void DeviceBase::start(Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      check_start();
      ClientBase::start(router);
   }

   void DeviceBase::start(ClientBase *other_client, bool re_logon)
   {
      check_start();
      ClientBase::start(other_client, re_logon);
   }

   // Can be called repeatedly: the number is set to 0, so a second call closes nothing.
   void DeviceBase::close_device_session()
   {
      auto const &router = get_router();
      if(router.get_rep() != nullptr && device_session != 0)
         router->close_session(device_session);
      device_session = 0;
   }

   void DeviceBase::finish()
   {
      // Goes first because closing the device session needs the router the client base holds.
      close_device_session();
      ClientBase::finish();
   }

   void DeviceBase::on_started()
   {
      device_session = get_router()->open_session(this);
      if(device_session == 0)
      {
         // no session can be opened beside the logon's: the link is gone
         on_device_failure(failure_session_failed);
         return;
      }
      // This goes out on the logon session and carries the new session's number, which ties the
      // device name to it.
      auto request = new_message(types::open_device_session);
      request.add_wstr(device_name);
      request.add_uint4(device_session, true);
      send_message(request);
      on_device_ready();
   }

   void DeviceBase::on_session_closed(
      Qel::Messaging::Router *router, std::uint32_t session_no, std::uint32_t reason, Qel::StrAsc const &reason_text)
   {
      if(device_session != 0 && session_no == device_session)
      {
         // Cleared before the failure is told, so that a finish called from there does not close
         // the session again.
         device_session = 0;
         if(reason == reasons::no_such_object)
            on_device_failure(failure_invalid_device_name);
         else
            on_device_session_failure();
      }
      else
         ClientBase::on_session_closed(router, session_no, reason, reason_text);
   }

   void DeviceBase::on_request_unanswered()
   {
      // The device session is closed before the base handles its own, and the failure is told
      // last, when both are done.
      close_device_session();
      ClientBase::on_request_unanswered();
      on_device_session_failure();
   }

   void DeviceBase::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      if(message.get_message_type() == types::device_access_level)
      {
         // Reads from the first field, wherever earlier reading left off.
         message.rewind();
         message.try_read_uint4(device_access_level);
      }
      else
         ClientBase::on_message(router, message);
   }

   // Translates by position in by_client_failure: the client base's 3 becomes failure_unsupported,
   // which is 4 here.
   void DeviceBase::on_failure(std::uint32_t failure)
   { on_device_failure(outcome_by_code(failure, 0, by_client_failure, failure_unknown)); }

   void DeviceBase::format_failure(std::ostream &out, std::uint32_t failure)
   {
      if(failure == failure_invalid_device_name)
      {
         out << device_base_strings.get_string(strid_invalid_device_name);
         return;
      }
      // the others have the texts of the client-base failures they come from
      for(std::uint32_t client_failure = 0; client_failure < std::size(by_client_failure); ++client_failure)
         if(by_client_failure[client_failure] == failure)
            ClientBase::format_failure(out, client_failure);
   }
}
