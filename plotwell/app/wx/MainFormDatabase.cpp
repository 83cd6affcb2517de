// The main window's database command.
#include "plotwell/app/wx/MainForm.h"

#include "plotwell/app/DatabaseLogins.h"
#include "plotwell/datafiles/database/TQelDataSource.h"
#include "plotwell/datafiles/database/wx/TQelDBTableSelectionDialog.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/runtime/Trace.h"

namespace Plotwell
{
   namespace
   {
      constexpr std::int32_t TableSelectionHelpContext = 700;
   }

   // Without a controller or a data source the command ends before the dialog is shown. A
   // cancelled dialog leaves the open windows and the remember setting as they were.
   void TMainForm::TidewellDatabase1Click()
   {
      trace("DB - TidewellDatabase1Click");
      if(FController == nullptr)
         return;
      TQelDBTableSelectionDialog dialog(this);
      dialog.SetHelpContextID(TableSelectionHelpContext);
      // The connecting shows the busy cursor, a login the normal one.
      TQelDataSource *const source = FController->GetDataSource(FController->GetConnectionString());
      if(source == nullptr)
         return;
      dialog.SetConnectionString(source->GetDataSourceCreationString());
      dialog.AlreadyLoggedIn = true;
      bool remember = FController->GetRememberConnection();
      if(dialog.Execute(remember))
      {
         CloseAllIfOpen();
         FController->SetConnectionString(dialog.ConnectionString);
         // Table and connection are joined by a semicolon: Readings over DSN=Plant gives
         // Readings;DSN=Plant. It needs a variable of its own because CreateMDIChild takes the
         // name by non-const reference.
         std::string name = dialog.GetTableName() + ";" + dialog.ConnectionString;
         CreateMDIChild(name, vmDBGrid, ftTWDB);
         // Has to precede the check below, which reads the setting back from the controller, so
         // that a new choice governs this very connection.
         FController->SetRememberConnection(remember);
         SetSelectedToNone();
      }
      // Cancelled or not, no login stays that is not to be remembered.
      if(!FController->GetRememberConnection())
         FController->SetConnectionString(WithoutLogin(FController->GetConnectionString()));
      UpdateCommands();
   }
}
