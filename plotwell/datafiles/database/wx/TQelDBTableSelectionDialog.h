#ifndef PLOTWELL_DATAFILES_DATABASE_WX_TQELDBTABLESELECTIONDIALOG_H
#define PLOTWELL_DATAFILES_DATABASE_WX_TQELDBTABLESELECTIONDIALOG_H

#include "plotwell/datafiles/database/wx/TTableSelectionForm.h"

#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>

namespace Plotwell
{
   using TOnConnectionStringChangedEvent = std::function<void(std::string const &CreationString)>;

   // Asks for one table of a TWDB database, logging in first when needed.
   class TQelDBTableSelectionDialog
   {
   public:
      explicit TQelDBTableSelectionDialog(wxWindow *Owner = nullptr);
      ~TQelDBTableSelectionDialog();
      TQelDBTableSelectionDialog(TQelDBTableSelectionDialog const &) = delete;
      TQelDBTableSelectionDialog &operator=(TQelDBTableSelectionDialog const &) = delete;

      // True when a table was chosen: TableName and ConnectionString hold
      // it. Remember goes in and comes back as the user left it.
      bool Execute(bool &Remember);

      bool AlreadyLoggedIn = false;
      std::string ConnectionString;
      std::string const &GetTableName() const noexcept { return FTableName; }
      void SetConnectionString(std::string const &Value) { ConnectionString = Value; }
      std::int32_t GetHelpContextID() const noexcept { return FHelpContextID; }
      void SetHelpContextID(std::int32_t Value) noexcept { FHelpContextID = Value; }
      TOnConnectionStringChangedEvent OnConnectionStringChanged;
      void DoOnConnectionStringChanged(std::string const &CreationString);

      // The form of the last Execute; none before.
      TTableSelectionForm *Form() const noexcept { return FTableSelectionForm.get(); }
      TQELDBLoginDialog &LoginDialog() noexcept { return *FQELDBLoginDialog; }

   private:
      wxWindow *owner;
      std::string FTableName;
      std::int32_t FHelpContextID = 400;
      wxWeakRef<TTableSelectionForm> FTableSelectionForm;
      std::unique_ptr<TQELDBLoginDialog> FQELDBLoginDialog;
   };
}

#endif
