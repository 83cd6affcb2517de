#include "tools/tdwlsim/Scenario.h"

namespace tdwlsim
{
   Account const *Scenario::find_account(Qel::StrUni const &name) const
   {
      for(auto const &account: accounts)
         if(account.name == name)
            return &account;
      return nullptr;
   }

   Device *Scenario::find_device(Qel::StrUni const &name)
   {
      for(auto &device: devices)
         if(device.name == name)
            return &device;
      return nullptr;
   }
}
