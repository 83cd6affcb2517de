#include "plotwell/app/wx/DatabaseLoginPrompt.h"

#include "plotwell/datafiles/database/wx/TQELDBLoginDialog.h"
#include "plotwell/widgets/wx/ScreenCursor.h"

namespace Plotwell
{
   std::optional<TDatabaseLogin> TDatabaseLoginPrompt::PromptForLogin(
      TSQLConnectionString const &Shown, bool Remember, std::int32_t HelpContext)
   {
      // The table window's hourglass too; the caller's busy scopes pause.
      SetScreenCursor(TScreenCursor::crDefault);
      TQELDBLoginDialog dialog(FOwner);
      dialog.SetHelpContextID(HelpContext);
      dialog.SetShownDataSourceName(Shown);
      // After the shown source, whose automatic login would set it.
      dialog.SetRemember(Remember);
      if(!dialog.Execute(false) || dialog.SelectedDataSource() == nullptr)
         return std::nullopt;
      return TDatabaseLogin{dialog.SelectedDataSource()->GetDataSourceCreationString(), dialog.GetRemember()};
   }
}
