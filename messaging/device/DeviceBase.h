#ifndef MESSAGING_DEVICE_DEVICEBASE_H
#define MESSAGING_DEVICE_DEVICEBASE_H

#include "messaging/ClientBase.h"
#include "messaging/Message.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>
#include <iosfwd>

namespace Ivra::Device
{
   // Base of the clients that work on one device of the server's network
   // map: after the logon (or the shared logon of another client) it opens a
   // second session on the same messaging router, names the device to the
   // server on the logon session, and hands the derived transaction the
   // device session at once, since the server does not answer. GUI thread
   // only.
   class DeviceBase: public ClientBase
   {
   public:
      enum failure_type : std::uint32_t
      {
         failure_unknown = 0,
         failure_invalid_logon = 1,
         failure_session_failed = 2,
         failure_invalid_device_name = 3,
         failure_unsupported = 4,
         failure_server_security_blocked = 5
      };

      DeviceBase();
      ~DeviceBase() override;

      // The server's name of the device. exc_invalid_state unless idle.
      void set_device_name(Qel::StrUni const &name);
      Qel::StrUni const &get_device_name() const noexcept
      { return device_name; }
      // As the server last told it (message 392); 5000 until then.
      std::uint32_t get_device_access_level() const noexcept
      { return device_access_level; }
      std::uint32_t get_device_session() const noexcept
      { return device_session; }

      void on_session_closed(
         Qel::Messaging::Router *router, std::uint32_t session_no, std::uint32_t reason,
         Qel::StrAsc const &reason_text) override;
      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;

      // Both starts: exc_invalid_state unless idle; std::invalid_argument
      // "Invalid device name" without a device name; then the client base's
      // start and its exceptions.
      void start(ClientBase *other_client, bool re_logon = false) override;
      void start(Qel::SharedPtr<Qel::Messaging::Router> router) override;

      // Closes the device session, then the base's.
      void finish() override;

      // Opens the device session and names the device.
      void on_started() override;
      void on_failure(std::uint32_t failure) override;
      // The device session carries the transaction: the loss of the logon
      // session alone ends nothing.
      void on_session_failure() override
      { }

      // The device session is open: send the first request on it.
      virtual void on_device_ready() = 0;
      virtual void on_device_failure(std::uint32_t failure) = 0;
      // Both sessions end, told as the device session's loss.
      void on_request_unanswered() override;
      // The device session was closed for a reason other than an unknown device.
      virtual void on_device_session_failure()
      { on_device_failure(failure_session_failed); }

      // The localised text of a failure code; nothing for an unknown code.
      static void format_failure(std::ostream &out, std::uint32_t failure);

   protected:
      // A message on the device session.
      Qel::Messaging::Message new_device_message(std::uint32_t type) const
      { return Qel::Messaging::Message(device_session, type); }

   private:
      void check_start() const;
      void close_device_session();

      Qel::StrUni device_name;
      std::uint32_t device_access_level;
      std::uint32_t device_session;
   };
}

#endif
