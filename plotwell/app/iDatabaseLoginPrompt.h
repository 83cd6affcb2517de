#ifndef PLOTWELL_APP_IDATABASELOGINPROMPT_H
#define PLOTWELL_APP_IDATABASELOGINPROMPT_H

#include <cstdint>
#include <optional>
#include <string>

namespace Plotwell
{
   class TSQLConnectionString;

   // A login the user confirmed: the creation string of its data source
   // (the password enciphered) and the state of the remember box.
   struct TDatabaseLogin
   {
      std::string CreationString;
      bool Remember = false;
   };

   // Where the controller's database logins come from: the window layer
   // shows its login dialog, with the normal cursor even while the caller
   // is busy; tests answer. GUI thread only.
   class iDatabaseLoginPrompt
   {
   public:
      // The dialog shows the data source and user of Shown, the remember box
      // set to Remember; none when the user cancels.
      virtual std::optional<TDatabaseLogin> PromptForLogin(
         TSQLConnectionString const &Shown, bool Remember, std::int32_t HelpContext) = 0;

   protected:
      ~iDatabaseLoginPrompt() = default;
   };
}

#endif
