#ifndef ROUTERENGINE_ROUTERHELPERS_SENDNEIGHBOURSTRAN_H
#define ROUTERENGINE_ROUTERHELPERS_SENDNEIGHBOURSTRAN_H

#include "routerengine/routerhelpers/NeighbourListTran.h"

namespace Qel::Zarvel::RouterHelpers
{
   // Tells a remote router about this router's neighbours: the whole list
   // when the record asks for it again, else the last change. The body is
   // written as the command leaves, from the table of that moment. Without a
   // way to the router it reports "skipped".
   class SendNeighboursTran: public NeighbourListTran
   {
   public:
      SendNeighboursTran(Router *router, Qel::SharedPtr<OneShot> timer, Qel::SharedPtr<router_type> router_record);

      void on_message_sent(Qel::SharedPtr<Message> const &message) override;
      void on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &message) override;
      void on_focus_start() override;
      void format_name(std::ostream &out) override;
   };
}

#endif
