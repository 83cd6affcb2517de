#ifndef PLOTWELL_DATAFILES_DATABASE_WX_TTABLESELECTIONFORM_H
#define PLOTWELL_DATAFILES_DATABASE_WX_TTABLESELECTIONFORM_H

#include "plotwell/datafiles/database/wx/TQELDBLoginDialog.h"

#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

class wxButton;
class wxListBox;

namespace Plotwell
{
   // The tables of one TWDB database to choose from; "Change Database ..."
   // logs in to another.
   class TTableSelectionForm: public TQelForm<wxDialog>
   {
   public:
      TTableSelectionForm(wxWindow *Owner, std::int32_t HelpContext);
      ~TTableSelectionForm() override;

      wxListBox *TableListBox = nullptr;
      wxButton *BtnOK = nullptr;
      wxButton *BtnCancel = nullptr;
      wxButton *DataSourceButton = nullptr;

      void Connect();
      void ChangeDatabase() { DataSourceButtonClick(); }
      std::string const &GetSelectedTable() const noexcept { return FSelectedTable; }
      std::string const &GetCreationString() const noexcept { return FCreationString; }
      // Clears CreationStringChanged.
      void SetCreationString(std::string const &Value);
      // The creation string to connect with when it holds more than the
      // one shown (the password of a login not remembered).
      void SetProtectedCreationString(std::string const &Value) { FProtectedCreationString = Value; }
      bool GetCreationStringChanged() const noexcept { return FCreationStringChanged; }
      bool GetRemember() const noexcept { return FRemember; }
      void SetRemember(bool Value) noexcept { FRemember = Value; }
      bool Connected() const noexcept { return FConnected; }
      TQELDBLoginDialog &LoginDialog() noexcept { return *FQELDBLoginDialog; }
      TQelDBConnection &Connection() noexcept { return *FDBConnection; }

      void DBConnectionError(std::string const &Reason);
      void TableListBoxClick();
      void DataSourceButtonClick();

   private:
      void ConnectWith(std::string const &CreationString);
      void CheckAndLoadTables();
      void LoadTables();
      void NewConnection();

      std::vector<std::string> FColumns;
      std::string FSelectedTable;
      std::string FCreationString;
      std::string FProtectedCreationString;
      bool FCreationStringChanged = false;
      std::unique_ptr<TQelDBConnection> FDBConnection;
      std::unique_ptr<TQelDataSource> FDataSource;
      std::unique_ptr<TQELDBLoginDialog> FQELDBLoginDialog;
      TQelDataSourceList FDataSourceList;
      bool FRemember = false;
      bool FConnected = false;
      // A failure reported during an attempt: the login follows once it returned.
      bool failed = false;
   };
}

#endif
