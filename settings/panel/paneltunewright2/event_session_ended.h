#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_EVENT_SESSION_ENDED_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_EVENT_SESSION_ENDED_H

#include "settings/model/ConfigSummary.h"

#include "messaging/Event.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>

namespace PanelTunewright2
{
   class Tunewright;

   // Posted by the settings panel to its host when its session ended or
   // cannot go on.
   class event_session_ended: public Qel::Event
   {
   public:
      static std::uint32_t const event_id;

      Tunewright *const panel;
      Qel::StrAsc const message;
      // The values after a commit; empty otherwise.
      Qel::SharedPtr<Qel::Prydon::ConfigSummary> const summary;
      // The host may ask for another code and start again.
      bool const security_code_invalid;
      bool const ended_by_cancel;

      // Posts one; a failed post is swallowed.
      static void cpost(Qel::EventReceiver *receiver, Tunewright *panel, Qel::StrAsc const &message,
         Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &summary, bool security_code_invalid, bool ended_by_cancel);

   private:
      event_session_ended(Qel::EventReceiver *receiver, Tunewright *panel_, Qel::StrAsc const &message_,
         Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &summary_, bool security_code_invalid_,
         bool ended_by_cancel_):
         Event(event_id, receiver),
         panel(panel_),
         message(message_),
         summary(summary_),
         security_code_invalid(security_code_invalid_),
         ended_by_cancel(ended_by_cancel_)
      { }
   };
}

#endif
