#ifndef PLOTWELL_APP_WX_DATABASELOGINPROMPT_H
#define PLOTWELL_APP_WX_DATABASELOGINPROMPT_H

#include "plotwell/app/iDatabaseLoginPrompt.h"

class wxWindow;

namespace Plotwell
{
   // The controller's database login: the login dialog, child of the
   // owner, with the normal cursor. GUI thread only.
   class TDatabaseLoginPrompt: public iDatabaseLoginPrompt
   {
   public:
      explicit TDatabaseLoginPrompt(wxWindow *owner): FOwner(owner) {}

      std::optional<TDatabaseLogin> PromptForLogin(
         TSQLConnectionString const &Shown, bool Remember, std::int32_t HelpContext) override;

   private:
      wxWindow *FOwner;
   };
}

#endif
