#ifndef ROUTERENGINE_ROUTERHELPERS_GETNEIGHBOURSTRAN_H
#define ROUTERENGINE_ROUTERHELPERS_GETNEIGHBOURSTRAN_H

#include "routerengine/routerhelpers/NeighbourListTran.h"

namespace Qel::Zarvel::RouterHelpers
{
   // Fetches a remote router's whole neighbour list and hands it to the
   // router's merge. Without a way to the router it closes silently.
   class GetNeighboursTran: public NeighbourListTran
   {
   public:
      GetNeighboursTran(Router *router, Qel::SharedPtr<OneShot> timer, Qel::SharedPtr<router_type> router_record);

      void on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &message) override;
      void on_focus_start() override;
      void format_name(std::ostream &out) override;
   };
}

#endif
