#ifndef TDWLSIM_SCENARIO_H
#define TDWLSIM_SCENARIO_H

#include "core/StrUni.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tdwlsim
{
   struct Account
   {
      Qel::StrUni name;     // compared without case, as the server's accounts are
      Qel::StrUni password; // compared exactly
      // Sent in message 189 before the logon is accepted, when set.
      std::optional<std::uint32_t> access_level;
   };

   // The simulated server's world. Later transactions add their parts here.
   struct Scenario
   {
      Qel::StrUni server_name{L"TdwlSim"};
      Qel::StrUni interface_version{L"1.3.13.1"};
      std::vector<Account> accounts{Account{Qel::StrUni(L"admin"), Qel::StrUni(L"secret"), std::nullopt}};
      bool refuse_logons = false;

      Account const *find_account(Qel::StrUni const &name) const;
   };
}

#endif
