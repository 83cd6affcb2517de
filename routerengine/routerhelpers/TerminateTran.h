#ifndef ROUTERENGINE_ROUTERHELPERS_TERMINATETRAN_H
#define ROUTERENGINE_ROUTERHELPERS_TERMINATETRAN_H

#include "routerengine/ZarvelTran.h"

namespace Qel::Zarvel::RouterHelpers
{
   // Ends a link that must be ended explicitly once the last transaction to
   // its destination has gone: an empty, replaceable message with nothing
   // more to come, sent when the focus comes and the link is up. Without the
   // focus in 40 seconds it closes unsent.
   class TerminateTran: public ZarvelTran
   {
   public:
      TerminateTran(Router *router, Qel::SharedPtr<OneShot> timer, std::uint16_t destination);
      ~TerminateTran() override;

      void start() override;
      void onOneShotFired(std::uint32_t id) override;
      void on_failure(std::uint32_t reason) override;
      void on_focus_start() override;
      void format_name(std::ostream &out) override;
      bool is_terminator() override { return true; }
      bool bypasses_hello() override { return true; }

   private:
      std::uint32_t give_up_id = 0;
   };
}

#endif
