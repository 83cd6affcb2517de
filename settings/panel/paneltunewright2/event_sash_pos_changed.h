#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_EVENT_SASH_POS_CHANGED_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_EVENT_SASH_POS_CHANGED_H

#include "messaging/Event.h"

#include <cstdint>

namespace PanelTunewright2
{
   class Tunewright;

   // Posted by the settings panel to its host when the user moved the sash
   // between its pages and its help pane.
   class event_sash_pos_changed: public Qel::Event
   {
   public:
      static std::uint32_t const event_id;

      Tunewright *const panel;
      // Pixels from the top.
      std::int32_t const sash_pos;

      // Posts one; a failed post is swallowed.
      static void cpost(Qel::EventReceiver *receiver, Tunewright *panel, std::int32_t sash_pos);

   private:
      event_sash_pos_changed(Qel::EventReceiver *receiver, Tunewright *panel_, std::int32_t sash_pos_):
         Event(event_id, receiver),
         panel(panel_),
         sash_pos(sash_pos_)
      { }
   };
}

#endif
