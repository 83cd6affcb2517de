/*
 * Registers the sash event's type under its name during static initialisation and posts heap-made
 * instances, dropping any that the messaging refuses with BadPost.
 */
#include "settings/panel/paneltunewright2/event_sash_pos_changed.h"

namespace PanelTunewright2
{
   std::uint32_t const event_sash_pos_changed::event_id =
      Qel::Event::registerType("PanelTunewright2::sash_pos_changed");

   void event_sash_pos_changed::cpost(Qel::EventReceiver *receiver, Tunewright *panel, std::int32_t sash_pos)
   {
      try
      {
         (new event_sash_pos_changed(receiver, panel, sash_pos))->post();
      }
      catch(Qel::Event::BadPost &)
      { }
   }
}
