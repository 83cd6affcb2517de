#ifndef SETTINGS_MODEL_CONTROLTRAN_H
#define SETTINGS_MODEL_CONTROLTRAN_H

#include "settings/model/SessionBase.h"
#include "settings/model/TransactionClient.h"

#include "settings/components/Message.h"

#include "core/SharedPtr.h"

#include <cstdint>

namespace Qel::Prydon
{
   // Sends one control request with the action given at construction and
   // hands the device's outcome to the deriving class: 1 to 10 as the device
   // gave it, 0 for anything else, -1 and -2 for session failures 1 and 2.
   // May be started again once it has completed. GUI thread only.
   class ControlTran: public TransactionClient
   {
   public:
      explicit ControlTran(std::uint8_t action_):
         action(action_)
      { }
      ~ControlTran() override = default;

      // Ignored while waiting for a reply.
      virtual void start(SharedPtr<SessionBase> session_, std::uint16_t security_code_);
      virtual void on_complete(std::int32_t outcome) = 0;

      void on_message(SharedPtr<Message> &request, SharedPtr<Message> &reply) override;
      void on_failure(SharedPtr<Message> &request, std::uint32_t failure_code) override;

      bool is_waiting() const
      { return session.get_rep() != nullptr; }
      std::uint8_t get_action() const
      { return action; }

   private:
      void finish(std::int32_t outcome);

      SharedPtr<SessionBase> session;
      std::uint8_t action;
      std::uint16_t security_code = 0;
   };
}

#endif
