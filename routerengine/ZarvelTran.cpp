/*
 * Provides the common life of a transaction: sending, waiting under a watchdog, failing and
 * closing. A message is queued, handed to the router and, once on_message_sent reports it gone,
 * the watchdog is armed. The watchdog, unroutable and close timers all return through
 * onOneShotFired, which tells them apart by id, with 0 meaning none. Closing is also left to a
 * timer, so a transaction can call close() from its own handlers before the router lets go of it.
 */
#include "routerengine/ZarvelTran.h"

#include "routerengine/Router.h"

#include "core/OStrAscStream.h"
#include "core/SmallUtils.h"

namespace Qel::Zarvel
{
   namespace
   {
      std::uint32_t constexpr closing_delay = 10;
      std::uint32_t constexpr unroutable_delay = 50;
      std::uint32_t constexpr limited_interval = 35000;
   }

   ZarvelTran::ZarvelTran(Router *router_, Qel::SharedPtr<OneShot> timer_, std::uint32_t priority_, std::uint16_t destination_):
      router(router_),
      timer(timer_),
      destination(destination_),
      priority(priority_)
   {
      // Later code uses the timer without checking it, so a null one is refused here.
      if(timer.get_rep() == nullptr)
         throw Qel::SharedPtrException<OneShot>();
   }

   // Pending timers hold this object as their target, so they are disarmed before it goes.
   ZarvelTran::~ZarvelTran()
   {
      if(watchdog_id != 0)
         timer->disarm(watchdog_id);
      if(close_id != 0)
         timer->disarm(close_id);
      if(unroutable_id != 0)
         timer->disarm(unroutable_id);
      queued_messages.clear();
   }

   void ZarvelTran::log(char const *source, std::initializer_list<std::uint32_t> values)
   {
      if(router == nullptr)
         return;
      Qel::OStrAscStream text;
      format_name(text);
      for(std::uint32_t value: values)
         text << Router::separator << value;
      router->log_debug(source, text.str().c_str());
   }

   void ZarvelTran::onOneShotFired(std::uint32_t id)
   {
      if(router == nullptr || id == 0)
         return;
      if(id == watchdog_id)
      {
         log("ZarvelTran timeout", {transaction_no});
         // Cleared before on_failure, which would otherwise disarm a timer that has already fired.
         waiting = false;
         watchdog_id = 0;
         on_failure(FailureCodes::timed_out);
      }
      else if(id == unroutable_id)
      {
         log("ZarvelTran unroutable", {transaction_no});
         unroutable_id = 0;
         on_failure(FailureCodes::unreachable_destination);
      }
      else if(id == close_id)
      {
         log("ZarvelTran closing", {transaction_no});
         // The router may drop the last reference to this object here.
         router->close_transaction(destination, transaction_no);
      }
   }

   void ZarvelTran::on_failure(std::uint32_t)
   {
      if(watchdog_id != 0)
         timer->disarm(watchdog_id);
      waiting = false;
   }

   // Only messages still queued here count, matched by pointer. A further message sent during a
   // wait resets the running watchdog instead of arming a second one; a time-out of 0 waits with
   // no watchdog.
   void ZarvelTran::on_message_sent(Qel::SharedPtr<Message> const &message)
   {
      if(router == nullptr)
         return;
      auto it = queued_messages.begin();
      while(it != queued_messages.end() && it->get_rep() != message.get_rep())
         ++it;
      if(it == queued_messages.end())
      {
         log("message not queued for this transaction");
         return;
      }
      queued_messages.erase(it);
      sent_tick = Qel::counter_diff(0);
      std::uint32_t const interval = watchdog_interval();
      message->set_response_time(interval);
      if(waiting && watchdog_id != 0)
      {
         log("reset transaction watchdog");
         timer->reset(watchdog_id);
         return;
      }
      waiting = true;
      if(time_out == 0)
         return;
      watchdog_id = timer->arm(this, interval);
      log("arm transaction watchdog", {interval, watchdog_id});
      if(report_id >= 0)
         router->log_tran_time_out(report_id, interval);
   }

   void ZarvelTran::on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &)
   {
      if(watchdog_id != 0)
         timer->reset(watchdog_id);
   }

   void ZarvelTran::on_bmp5_message(Qel::SharedPtr<Bmp5Message> const &)
   {
      if(watchdog_id != 0)
         timer->reset(watchdog_id);
   }

   // Takes effect at once during a wait by arming a new watchdog; otherwise the value is used at
   // the next send. Zero leaves the watchdog off.
   void ZarvelTran::set_time_out(std::uint32_t milliseconds)
   {
      if(watchdog_id != 0)
         timer->disarm(watchdog_id);
      time_out = milliseconds;
      if(waiting && milliseconds != 0)
         watchdog_id = timer->arm(this, watchdog_interval());
   }

   void ZarvelTran::disarm_watchdog()
   {
      if(watchdog_id != 0)
      {
         waiting = false;
         timer->disarm(watchdog_id);
      }
   }

   void ZarvelTran::flush_messages()
   {
      if(router == nullptr)
         return;
      while(!queued_messages.empty())
      {
         // The message leaves the queue before it is cancelled, so a call back into this object
         // finds the queue consistent, and the handle keeps the message alive.
         Qel::SharedPtr<Message> const message = queued_messages.front();
         queued_messages.pop_front();
         router->cancel_message(message);
      }
   }

   void ZarvelTran::request_focus()
   {
      if(router != nullptr)
         router->request_transaction_focus(destination, transaction_no);
   }

   // Releasing the focus first lets the next transaction start now instead of after the closing
   // delay.
   void ZarvelTran::finish()
   {
      release_focus();
      close();
   }

   // False for a transaction that is waiting with neither a watchdog nor a close pending.
   bool ZarvelTran::is_focus_valid()
   {
      return !(waiting && watchdog_id == 0 && close_id == 0);
   }

   // Repeated calls do not postpone the close, as a close_id once set is kept. The watchdog is
   // stopped so that it cannot report a failure during the delay.
   void ZarvelTran::close()
   {
      if(close_id == 0)
         close_id = timer->arm(this, closing_delay);
      if(watchdog_id != 0)
         timer->disarm(watchdog_id);
   }

   // The wait ends with the old number, since the router finds transactions by number; the next
   // message sent starts a new one.
   void ZarvelTran::set_transaction_id(std::uint8_t number)
   {
      transaction_no = number;
      disarm_watchdog();
   }

   void ZarvelTran::release_focus()
   {
      if(router == nullptr)
         return;
      if(watchdog_id != 0)
      {
         log("ZarvelTran release focus", {watchdog_id});
         timer->disarm(watchdog_id);
      }
      // The router may start the next transaction before this call returns.
      router->release_transaction_focus(destination, transaction_no);
   }

   // Adds a quarter to the router's expected time, then the time-out: 2000 expected and 1000
   // time-out give 2000 + 500 + 1000 = 3500. With 30000 expected the sum is 38500, cut to 35000 if
   // the router limits time-outs for the destination.
   std::uint32_t ZarvelTran::watchdog_interval()
   {
      if(time_out == 0 || router == nullptr)
         return 0;
      std::uint32_t const expected = router->expected_response_time(destination);
      std::uint32_t const interval = expected + expected / 4 + time_out;
      if(interval > limited_interval && router->limits_time_out(destination))
         return limited_interval;
      return interval;
   }

   bool ZarvelTran::send_message(Qel::SharedPtr<Message> const &message, std::uint32_t expect_more)
   {
      if(router == nullptr)
         return false;
      message->set_priority(priority);
      message->set_destination(destination);
      message->set_expect_more(expect_more);
      // Queued before the router sees it, so on_message_sent finds it even when called from within
      // router->send_message.
      queued_messages.push_back(message);
      if(router->send_message(message))
         return true;
      // One timer covers repeated refusals, each restarting the delay. The failure thus reaches
      // on_failure after this method has returned false, not from inside it.
      if(unroutable_id != 0)
         timer->disarm(unroutable_id);
      unroutable_id = timer->arm(this, unroutable_delay);
      return false;
   }

   bool ZarvelTran::send_zvctrl(Qel::SharedPtr<ZvCtrlMessage> const &message)
   {
      if(router == nullptr)
         return false;
      // Stamped at each send, so a renumbered transaction uses its current number.
      message->set_transaction_number(transaction_no);
      return send_message(message, ExpectMore::more);
   }

   bool ZarvelTran::send_bmp5(Qel::SharedPtr<Bmp5Message> const &message)
   {
      if(router == nullptr)
         return false;
      message->set_transaction_no(transaction_no);
      return send_message(message, ExpectMore::more);
   }
}
