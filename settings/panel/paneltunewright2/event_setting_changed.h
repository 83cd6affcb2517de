#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_EVENT_SETTING_CHANGED_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_EVENT_SETTING_CHANGED_H

#include "messaging/Event.h"

#include <cstdint>

namespace PanelTunewright2
{
   class Tunewright;

   // Posted by the settings panel to its host each time a setting changed.
   class event_setting_changed: public Qel::Event
   {
   public:
      static std::uint32_t const event_id;

      Tunewright *const panel;

      // Posts one; a failed post is swallowed.
      static void cpost(Qel::EventReceiver *receiver, Tunewright *panel);

   private:
      event_setting_changed(Qel::EventReceiver *receiver, Tunewright *panel_):
         Event(event_id, receiver),
         panel(panel_)
      { }
   };
}

#endif
