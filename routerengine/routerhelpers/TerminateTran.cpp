/*
 * Sends a last, empty message to a destination and closes without waiting for an answer. The
 * give-up timer is armed in start and dropped when the focus comes; onOneShotFired passes other
 * ids to the base class. If the link is not up when the focus comes, the transaction closes with
 * nothing sent.
 */
#include "routerengine/routerhelpers/TerminateTran.h"

#include "routerengine/Router.h"

namespace Qel::Zarvel::RouterHelpers
{
   namespace
   {
      std::uint32_t constexpr give_up_delay = 40000;
      std::uint32_t constexpr response_wait = 10000;
      std::uint32_t constexpr terminate_priority = 3;
   }

   TerminateTran::TerminateTran(Router *router_, Qel::SharedPtr<OneShot> timer_, std::uint16_t destination_):
      ZarvelTran(router_, timer_, terminate_priority, destination_)
   { }

   TerminateTran::~TerminateTran()
   {
      if(give_up_id != 0)
         timer->disarm(give_up_id);
   }

   void TerminateTran::start()
   {
      // Counted from here, so the 40000 ms cover the whole wait for the focus.
      give_up_id = timer->arm(this, give_up_delay);
      request_focus();
   }

   void TerminateTran::onOneShotFired(std::uint32_t id)
   {
      if(id != 0 && id == give_up_id)
      {
         // The timer has fired, so the 0 keeps the destructor from disarming an id that is spent.
         give_up_id = 0;
         close();
      }
      else
         ZarvelTran::onOneShotFired(id);
   }

   void TerminateTran::on_failure(std::uint32_t reason)
   {
      ZarvelTran::on_failure(reason);
      close();
   }

   void TerminateTran::on_focus_start()
   {
      if(give_up_id != 0)
         timer->disarm(give_up_id);
      if(router != nullptr && router->link_is_up(destination))
      {
         Qel::SharedPtr<Message> const last(new Message(0));
         last->set_response_time(response_wait);
         last->set_link_must_be_up(true);
         send_message(last, ExpectMore::last);
         // Too short to be reported sent.
         queued_messages.clear();
      }
      close();
   }

   void TerminateTran::format_name(std::ostream &out)
   {
      out << "Terminate" << Router::separator << destination;
   }
}
