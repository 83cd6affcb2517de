#ifndef ROUTERENGINE_ROUTERHELPERS_HELLOTRAN_H
#define ROUTERENGINE_ROUTERHELPERS_HELLOTRAN_H

#include "routerengine/ZarvelTran.h"
#include "routerengine/routerhelpers/neighbour_type.h"

#include "core/SharedPtr.h"

namespace Qel::Zarvel::RouterHelpers
{
   // Confirms one neighbour by a hello exchange on its own port and hands the
   // answer to the router's neighbour table. A failed hello is not repeated
   // here: the record is left for the router's maintenance to time the next.
   class HelloTran: public ZarvelTran
   {
   public:
      // Forced: started by the focus hand-out for a waiting transaction (the
      // router gives it the focus itself), and sent even while the port's
      // link is open but not up. Throws the null-pointer exception of
      // neighbour_type without a neighbour.
      HelloTran(
         Router *router, Qel::SharedPtr<OneShot> timer, Qel::SharedPtr<neighbour_type> neighbour, bool forced,
         ZarvelTran *for_transaction);

      void on_failure(std::uint32_t reason) override;
      void on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &message) override;
      void start() override;
      void on_focus_start() override;
      void format_name(std::ostream &out) override;
      bool depends_on(ZarvelTran *transaction) override { return transaction == for_transaction; }
      bool bypasses_hello() override { return true; }

      Qel::SharedPtr<neighbour_type> const &get_neighbour() const { return neighbour; }
      bool is_forced() const { return forced; }

   private:
      Qel::SharedPtr<neighbour_type> neighbour;
      bool forced;
      ZarvelTran *for_transaction;
   };
}

#endif
