#ifndef SETTINGS_MODEL_SESSIONBASE_H
#define SETTINGS_MODEL_SESSIONBASE_H

#include "settings/model/TransactionClient.h"

#include "settings/components/Message.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <list>

namespace Qel::Prydon
{
   // The channel through which device-configuration requests reach one
   // device. Each request added ends with one callback to its client, from
   // the session's own event handling after add_transaction has returned
   // (a session whose first step fails at once may fail it from inside).
   // Shared by its users; GUI thread only.
   class SessionBase
   {
   public:
      typedef std::list<StrAsc> messages_type;

      SessionBase() = default;
      SessionBase(SessionBase const &) = delete;
      SessionBase &operator=(SessionBase const &) = delete;
      virtual ~SessionBase();

      // The client is not owned and is checked before every callback.
      virtual void add_transaction(
         TransactionClient *client, SharedPtr<Message> request, std::uint32_t retries, std::uint32_t timeout_ms,
         bool keep_transaction_number) = 0;

      // Whether the device can be set back to its factory defaults here.
      virtual bool supports_defaults()
      { return true; }

      // Part of the interface with no use yet.
      virtual void on_hook()
      { }
      virtual bool query_hook()
      { return false; }

      // Texts the session gathered about its work; the settings manager
      // takes them over when the session ends.
      messages_type const &get_session_messages() const
      { return session_messages; }

   protected:
      messages_type session_messages;
   };
}

#endif
