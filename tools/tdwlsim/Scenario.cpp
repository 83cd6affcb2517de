#include "tools/tdwlsim/Scenario.h"

#include "core/VersionNumber.h"

#include <algorithm>
#include <stdexcept>

namespace tdwlsim
{
   namespace
   {
      // The last interface that names routers by address.
      VersionNumber const last_address_version("1.3.4.7");
   }

   TimedChange TimedChange::adding(std::chrono::milliseconds after, ZarvelRouter const &router)
   {
      TimedChange rtn;
      rtn.after = after;
      rtn.kind = Kind::add_router;
      rtn.router = router;
      return rtn;
   }

   TimedChange TimedChange::removing(std::chrono::milliseconds after, Qel::StrUni const &router_name)
   {
      TimedChange rtn;
      rtn.after = after;
      rtn.kind = Kind::remove_router;
      rtn.router.name = router_name;
      return rtn;
   }

   void TimedChange::apply(Scenario &scenario) const
   {
      auto &routers = scenario.routers;
      routers.erase(
         std::remove_if(routers.begin(), routers.end(), [&](ZarvelRouter const &known) { return known.name == router.name; }),
         routers.end());
      if(kind == Kind::add_router)
         routers.push_back(router);
   }

   Account const *Scenario::find_account(Qel::StrUni const &name) const
   {
      for(auto const &account: accounts)
         if(account.name == name)
            return &account;
      return nullptr;
   }

   ZarvelRouter const *Scenario::find_router(Qel::StrUni const &name) const
   {
      for(auto const &router: routers)
         if(router.name == name)
            return &router;
      return nullptr;
   }

   ZarvelRouter const *Scenario::find_router_at(std::uint16_t address) const
   {
      for(auto const &router: routers)
         if(router.address == address)
            return &router;
      return nullptr;
   }

   bool Scenario::names_routers() const
   {
      VersionNumber version;
      try
      {
         version = interface_version.to_utf8().c_str();
      }
      catch(std::invalid_argument &)
      {
         // a malformed version keeps the parts read before the fault
      }
      return version > last_address_version;
   }
}
