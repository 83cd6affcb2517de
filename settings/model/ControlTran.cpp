/*
 * Runs one control exchange: start queues the request with the session, which calls back with a
 * reply or a failure, and finish reports the outcome. A held session is the mark of waiting, so a
 * callback that comes after completion is dropped.
 */
#include "settings/model/ControlTran.h"

#include <exception>

namespace Qel::Prydon
{
   void ControlTran::start(SharedPtr<SessionBase> session_, std::uint16_t security_code_)
   {
      if(is_waiting())
         return;
      session = session_;
      security_code = security_code_;
      SharedPtr<Message> request(new Message);
      request->set_message_type(Message::type_control);
      request->add_uint2(security_code, true);
      request->add_byte(action);
      // add_transaction can fail the request before it returns, and finish then clears session;
      // this copy keeps the object alive until the call ends.
      SharedPtr<SessionBase> const held(session);
      held->add_transaction(this, request, 1, 10000, false);
   }

   void ControlTran::on_message(SharedPtr<Message> &, SharedPtr<Message> &reply)
   {
      if(!is_waiting())
         return;
      std::int32_t outcome = 0;
      try
      {
         reply->rewind();
         std::uint8_t const code = reply->read_byte();
         if(code >= 1 && code <= 10)
            outcome = code;
      }
      catch(std::exception &)
      {
         outcome = 0;
      }
      finish(outcome);
   }

   void ControlTran::on_failure(SharedPtr<Message> &, std::uint32_t failure_code)
   {
      if(!is_waiting())
         return;
      if(failure_code == 1)
         finish(-1);
      else if(failure_code == 2)
         finish(-2);
      else
         finish(0);
   }

   void ControlTran::finish(std::int32_t outcome)
   {
      // Cleared first, so that on_complete may call start again.
      session = SharedPtr<SessionBase>();
      on_complete(outcome);
   }
}
