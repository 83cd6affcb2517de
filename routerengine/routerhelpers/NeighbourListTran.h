#ifndef ROUTERENGINE_ROUTERHELPERS_NEIGHBOURLISTTRAN_H
#define ROUTERENGINE_ROUTERHELPERS_NEIGHBOURLISTTRAN_H

#include "routerengine/ZarvelTran.h"
#include "routerengine/routerhelpers/router_type.h"

#include "core/SharedPtr.h"

namespace Qel::Zarvel::RouterHelpers
{
   // What fetching and sending a neighbour list with one remote router have
   // in common: the record, the description, the check that the router can
   // be reached now, and a failure that stamps the record so that the
   // router's maintenance times the next attempt.
   class NeighbourListTran: public ZarvelTran
   {
   public:
      // Throws the null-pointer exception of router_type without a record.
      NeighbourListTran(
         Router *router, Qel::SharedPtr<OneShot> timer, Qel::SharedPtr<router_type> router_record,
         char const *description);

      void on_failure(std::uint32_t reason) override;
      void start() override;
      bool bypasses_hello() override { return true; }

      Qel::SharedPtr<router_type> const &get_router_record() const { return router_record; }

   protected:
      // False, with the record stamped, when there is no route or its link
      // is open but not up.
      bool can_exchange();
      // The first answer only: later ones reach a closing transaction.
      bool takes_answer() const { return router != nullptr && !is_closing(); }

      Qel::SharedPtr<router_type> router_record;

   private:
      char const *description;
   };
}

#endif
