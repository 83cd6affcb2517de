/*
 * Registers the event type that reports a session's end and posts it to the host; since BadPost is
 * swallowed, the panel gets no sign that the host was not told.
 */
#include "settings/panel/paneltunewright2/event_session_ended.h"

namespace PanelTunewright2
{
   std::uint32_t const event_session_ended::event_id =
      Qel::Event::registerType("PanelTunewright2::event_session_ended");

   void event_session_ended::cpost(Qel::EventReceiver *receiver, Tunewright *panel, Qel::StrAsc const &message,
      Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &summary, bool security_code_invalid, bool ended_by_cancel)
   {
      try
      {
         (new event_session_ended(receiver, panel, message, summary, security_code_invalid, ended_by_cancel))->post();
      }
      catch(Qel::Event::BadPost &)
      { }
   }
}
