/*
 * Runs the choice of a database table as two dialogs in a row: a login, left out when the caller
 * is already logged in or passes Remember as true, and then the list of tables. Execute carries
 * the connection string from one to the other and publishes the new one, with the table name, only
 * when the user confirms.
 */
#include "plotwell/datafiles/database/wx/TQelDBTableSelectionDialog.h"

#include "plotwell/runtime/Trace.h"

namespace Plotwell
{
   TQelDBTableSelectionDialog::TQelDBTableSelectionDialog(wxWindow *Owner):
      owner(Owner), FQELDBLoginDialog(std::make_unique<TQELDBLoginDialog>(Owner))
   {
   }

   TQelDBTableSelectionDialog::~TQelDBTableSelectionDialog()
   {
      // The weak reference turns null when wxWidgets has already destroyed the form with its
      // owner, which keeps this from deleting it twice.
      if(FTableSelectionForm)
         delete FTableSelectionForm.get();
   }

   bool TQelDBTableSelectionDialog::Execute(bool &Remember)
   {
      // The form of the previous run stays alive after Execute so that Form() can reach it, and
      // goes at the latest here or in the destructor.
      if(FTableSelectionForm)
         delete FTableSelectionForm.get();
      auto *const form = new TTableSelectionForm(owner, FHelpContextID);
      FTableSelectionForm = form;
      form->SetCreationString(ConnectionString);
      FQELDBLoginDialog->SetHelpContextID(FHelpContextID);
      trace("FQelDBLoginDialog.HelpContextID = " + std::to_string(FHelpContextID));
      if(!AlreadyLoggedIn && !Remember)
      {
         FQELDBLoginDialog->SetShownDataSourceName(*ShownConnectionOf(ConnectionString));
         if(!FQELDBLoginDialog->Execute(false))
            return false;
         form->SetCreationString(FQELDBLoginDialog->GetShownDataSource().GetDataSourceCreationString());
         // The connection is made with what the user typed, the password
         // too: the shown string holds it only when remembered.
         form->SetProtectedCreationString(FQELDBLoginDialog->SelectedDataSource()->GetDataSourceCreationString());
         Remember = FQELDBLoginDialog->GetRemember();
      }
      form->Connect();
      bool result = false;
      // Without a connection no list is shown, and ConnectionString and FTableName stay as they
      // were.
      if(form->Connected())
      {
         form->SetRemember(Remember);
         if(form->ShowModal() == wxID_OK)
         {
            result = true;
            ConnectionString = form->GetCreationString();
            DoOnConnectionStringChanged(ConnectionString);
            FTableName = form->GetSelectedTable();
         }
         Remember = form->GetRemember();
      }
      return result;
   }

   void TQelDBTableSelectionDialog::DoOnConnectionStringChanged(std::string const &CreationString)
   {
      if(OnConnectionStringChanged)
         OnConnectionStringChanged(CreationString);
   }
}
