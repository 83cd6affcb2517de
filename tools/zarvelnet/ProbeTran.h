#ifndef TOOLS_ZARVELNET_PROBETRAN_H
#define TOOLS_ZARVELNET_PROBETRAN_H

#include "routerengine/ZarvelTran.h"

#include <cstdint>
#include <vector>

namespace zarvelnet
{
   // A transaction for tests: it asks for the focus when started and, given
   // it, sets its time-out and sends one control command; it records failures,
   // answers and focus starts, and closes on a failure or an answer unless
   // told not to.
   class ProbeTran: public Qel::Zarvel::ZarvelTran
   {
   public:
      ProbeTran(
         Qel::Zarvel::Router *router, Qel::SharedPtr<OneShot> timer, std::uint32_t priority, std::uint16_t destination,
         std::uint32_t time_out = 1000, std::uint8_t command_type = 1);

      void start() override;
      void on_focus_start() override;
      void on_failure(std::uint32_t reason) override;
      void on_zvctrl_message(Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> const &message) override;
      void format_name(std::ostream &out) override;

      // One more command now; false when the router refused it.
      bool send_command();

      std::uint32_t command_time_out;
      std::uint8_t command_type;
      bool send_on_focus = true;
      bool close_on_failure = true;
      bool close_on_answer = true;
      // Extra bytes of each command after its two header bytes.
      std::vector<std::uint8_t> payload;

      std::vector<std::uint32_t> failures;
      std::vector<Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage>> answers;
      std::vector<Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage>> commands;
      int focus_starts = 0;
   };
}

#endif
