#ifndef ROUTERENGINE_ZARVELTRAN_H
#define ROUTERENGINE_ZARVELTRAN_H

#include "messaging/OneShot.h"
#include "messaging/zarvel/Bmp5Message.h"
#include "messaging/zarvel/Message.h"
#include "messaging/zarvel/ZvCtrlMessage.h"

#include "core/SharedPtr.h"

#include <cstdint>
#include <list>
#include <ostream>

namespace Qel::Zarvel
{
   class Router;

   // One exchange of the router with one other node. The router numbers it,
   // keeps it under (number << 24 | destination), hands it the focus when its
   // turn comes and removes it once it has closed. A watchdog guards each
   // answer and runs again from every message reported sent. Everything runs
   // on the router's thread.
   class ZarvelTran: public OneShotClient
   {
   public:
      // Throws the null-pointer exception of OneShot without a timer service.
      ZarvelTran(Router *router, Qel::SharedPtr<OneShot> timer, std::uint32_t priority, std::uint16_t destination);
      ~ZarvelTran() override;

      void onOneShotFired(std::uint32_t id) override;

      // The exchange failed: a delivery-failure code (3 when the watchdog
      // ran out, 1 when a message could not be routed).
      virtual void on_failure(std::uint32_t reason);

      virtual void on_message_sent(Qel::SharedPtr<Message> const &message);
      virtual void on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &message);
      virtual void on_bmp5_message(Qel::SharedPtr<Bmp5Message> const &message);

      // 0 means no watchdog.
      virtual void set_time_out(std::uint32_t milliseconds);
      virtual void disarm_watchdog();
      // Withdraws every message not yet reported sent.
      virtual void flush_messages();
      virtual void start() {}
      virtual void on_focus_start() {}
      virtual void request_focus();
      virtual void format_name(std::ostream &out) = 0;
      virtual void finish();
      virtual void detach_router() { router = nullptr; }
      // False while an answer is awaited with neither watchdog nor closing timer.
      virtual bool is_focus_valid();
      virtual bool is_terminator() { return false; }
      virtual bool depends_on(ZarvelTran *) { return false; }
      virtual bool bypasses_hello() { return false; }
      // Removal 10 ms from now.
      virtual void close();

      void set_transaction_id(std::uint8_t number);
      void release_focus();
      // The answer's time: the route's expected response T, plus T/4, plus
      // the time-out; capped at 35000 where the route limits time-outs.
      std::uint32_t watchdog_interval();

      // Queue the message with the router: false when it could not be
      // routed, and 50 ms later the transaction fails with 1.
      bool send_message(Qel::SharedPtr<Message> const &message, std::uint32_t expect_more);
      // With the transaction number written into the message; more expected.
      bool send_zvctrl(Qel::SharedPtr<ZvCtrlMessage> const &message);
      bool send_bmp5(Qel::SharedPtr<Bmp5Message> const &message);

      std::uint16_t get_destination() const { return destination; }
      std::uint8_t get_transaction_no() const { return transaction_no; }
      std::uint32_t get_priority() const { return priority; }
      bool matches(std::uint16_t address, std::uint8_t number) const
      { return destination == address && transaction_no == number; }
      bool is_closing() const { return close_id != 0; }
      bool get_hello_requested() const { return hello_requested; }
      void set_hello_requested() { hello_requested = true; }
      std::int64_t get_report_id() const { return report_id; }
      std::uint32_t get_sent_tick() const { return sent_tick; }
      bool is_waiting() const { return waiting; }
      std::uint32_t get_watchdog_id() const { return watchdog_id; }
      Router *get_router() const { return router; }
      std::list<Qel::SharedPtr<Message>> const &get_queued_messages() const { return queued_messages; }

      // The router's key for a number and an address.
      static std::uint32_t key_of(std::uint8_t number, std::uint16_t address)
      { return (std::uint32_t(number) << 24) | address; }

   protected:
      // The name, then each value after the field separator; to log_debug.
      void log(char const *source, std::initializer_list<std::uint32_t> values = {});

      Router *router;
      Qel::SharedPtr<OneShot> timer;
      std::uint16_t destination;
      std::uint8_t transaction_no = 0;
      std::uint32_t priority;
      std::uint32_t sent_tick = 0;
      std::uint32_t time_out = 0;
      std::uint32_t watchdog_id = 0;
      bool waiting = false;
      std::list<Qel::SharedPtr<Message>> queued_messages;
      // Stays set once armed, so that a closing transaction stays known.
      std::uint32_t close_id = 0;
      std::uint32_t unroutable_id = 0;
      bool hello_requested = false;
      std::int64_t report_id = -1;
   };
}

#endif
