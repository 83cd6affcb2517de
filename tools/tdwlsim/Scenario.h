#ifndef TDWLSIM_SCENARIO_H
#define TDWLSIM_SCENARIO_H

#include "core/StrUni.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace tdwlsim
{
   struct Scenario;

   struct Account
   {
      Qel::StrUni name;     // compared without case, as the server's accounts are
      Qel::StrUni password; // compared exactly
      // Sent in message 189 before the logon is accepted, when set.
      std::optional<std::uint32_t> access_level;
   };

   // A Zarvel router the server knows: the network a client follows.
   struct ZarvelRouter
   {
      Qel::StrUni name;          // compared without case
      std::uint16_t address = 0; // how older interfaces name it
      // Told to a session attached to the router; the session's own level
      // (else 5000) when not set.
      std::optional<std::uint32_t> access_level;
      // The answer to a reset of a valid node address.
      std::uint32_t reset_result = 1;
   };

   // A change of the world at a time after the server was made.
   struct TimedChange
   {
      enum class Kind
      {
         add_router,   // the router, replacing one of the same name
         remove_router // the router of the name
      };

      std::chrono::milliseconds after{0};
      Kind kind = Kind::add_router;
      ZarvelRouter router;

      static TimedChange adding(std::chrono::milliseconds after, ZarvelRouter const &router);
      static TimedChange removing(std::chrono::milliseconds after, Qel::StrUni const &router_name);

      void apply(Scenario &scenario) const;
   };

   // The simulated server's world. Later transactions add their parts here.
   struct Scenario
   {
      Qel::StrUni server_name{L"TdwlSim"};
      Qel::StrUni interface_version{L"1.3.13.1"};
      std::vector<Account> accounts{Account{Qel::StrUni(L"admin"), Qel::StrUni(L"secret"), std::nullopt}};
      bool refuse_logons = false;
      std::vector<ZarvelRouter> routers;
      // Applied in time order as the server runs.
      std::vector<TimedChange> timed_changes;

      Account const *find_account(Qel::StrUni const &name) const;
      ZarvelRouter const *find_router(Qel::StrUni const &name) const;
      ZarvelRouter const *find_router_at(std::uint16_t address) const;
      // Servers up to this interface name routers by address.
      bool names_routers() const;
   };
}

#endif
