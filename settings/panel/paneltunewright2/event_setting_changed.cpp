/*
 * Registers the change event's type and posts it carrying just the panel, so a host learns from
 * the panel what changed.
 */
#include "settings/panel/paneltunewright2/event_setting_changed.h"

namespace PanelTunewright2
{
   std::uint32_t const event_setting_changed::event_id =
      Qel::Event::registerType("PanelTunewright2::event_setting_changed");

   void event_setting_changed::cpost(Qel::EventReceiver *receiver, Tunewright *panel)
   {
      try
      {
         (new event_setting_changed(receiver, panel))->post();
      }
      catch(Qel::Event::BadPost &)
      { }
   }
}
