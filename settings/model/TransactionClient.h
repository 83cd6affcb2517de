#ifndef SETTINGS_MODEL_TRANSACTIONCLIENT_H
#define SETTINGS_MODEL_TRANSACTIONCLIENT_H

#include "settings/components/Message.h"

#include "messaging/InstanceValidator.h"

#include "core/SharedPtr.h"

#include <cstdint>

namespace Qel::Prydon
{
   // Everything that hands device-configuration requests to a session: the
   // session calls it back once per request, with the reply or a failure,
   // on the GUI thread and only while it is still a live instance. An object
   // may hold two of these bases (a poller and a control transaction): each
   // is registered and called back on its own.
   class TransactionClient: public InstanceValidator
   {
   public:
      // The session failed: its server link, the reserved resource or one of
      // its server clients.
      static constexpr std::uint32_t failure_session = 1;

      ~TransactionClient() override = default;

      // The reply's type is the request's + 128; reading starts at its body.
      virtual void on_message(SharedPtr<Message> &request, SharedPtr<Message> &reply) = 0;
      virtual void on_failure(SharedPtr<Message> &request, std::uint32_t failure_code) = 0;
      // No session calls it.
      virtual void on_hook(std::uint32_t)
      { }

      static bool is_valid_instance(TransactionClient const *client)
      { return InstanceValidator::is_valid_instance<TransactionClient>(client); }
   };
}

#endif
