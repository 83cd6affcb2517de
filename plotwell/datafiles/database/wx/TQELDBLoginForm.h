/*
 * Declares the dialog in which a user picks a database type, a data source, a login and a
 * database, and which hands the result back as a TQelDataSource. A caller passes in the connection
 * to start from with SetShownDataSource, lets FormShow run, and after OK reads SelectedDataSource.
 * The connection in tempDB does the trying out, and a loop on the GUI thread waits for it. Two
 * hooks, OnWaitPass and SetTestConnection, let a test hold an attempt open and look at the
 * controls meanwhile.
 */
#ifndef PLOTWELL_DATAFILES_DATABASE_WX_TQELDBLOGINFORM_H
#define PLOTWELL_DATAFILES_DATABASE_WX_TQELDBLOGINFORM_H

#include "plotwell/datafiles/database/DBLoginRules.h"
#include "plotwell/datafiles/database/TQelDBConnection.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// Forward declarations do for the pointers below and spare includers the wxWidgets control
// headers; a source that uses a control has to include that control's header itself.
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxOwnerDrawnComboBox;
class wxStaticText;
class wxTextCtrl;

namespace Plotwell
{
   using TSelectedDataSourceEvent = std::function<void(wxObject *Sender, TQelDataSource &DataSource)>;

   // Choosing a database and its login; OK tests the login on a worker
   // thread before the form closes.
   class TQELDBLoginForm: public TQelForm<wxDialog>
   {
   public:
      explicit TQELDBLoginForm(wxWindow *Owner);
      ~TQELDBLoginForm() override;

      // These pointers own nothing: wxWidgets deletes child controls together with their parent
      // window.
      wxStaticText *LabelType = nullptr;
      wxComboBox *cbDbType = nullptr;
      wxStaticText *LabelDataSource = nullptr;
      wxComboBox *cbDataSource = nullptr;
      // Shown in place of cbDataSource for a SQL Server Compact connection, which names a file and
      // not a data source.
      wxTextCtrl *EditFileName = nullptr;
      wxButton *BtnBrowse = nullptr;
      wxStaticText *LabelAuthentication = nullptr;
      wxComboBox *cbAuthentication = nullptr;
      wxButton *BtnDSA = nullptr;
      wxStaticText *LabelUserName = nullptr;
      wxTextCtrl *EditUserName = nullptr;
      wxStaticText *LabelPassword = nullptr;
      wxTextCtrl *EditPassword = nullptr;
      wxStaticText *LabelDatabase = nullptr;
      wxOwnerDrawnComboBox *cbDatabase = nullptr;
      wxCheckBox *cbRemember = nullptr;
      wxButton *BtnOK = nullptr;
      wxButton *BtnCancel = nullptr;
      wxButton *BtnHelp = nullptr;

      TSelectedDataSourceEvent OnSelectedDataSource;
      std::string InitialBrowseDirectory;
      std::string SQLServerCompactFileName;
      // For tests: runs on the GUI thread in each pass of the wait loop.
      std::function<void()> OnWaitPass;

      void FormShow();
      int ShowModal() override;

      void SetShownDataSource(TSQLConnectionString const &Shown);
      // Dereferences FShownDataSource without a test, so it must hold a connection by then.
      TSQLConnectionString const &GetShownDataSource() const { return *FShownDataSource; }
      void SetSelectedDataSource(TQelDataSource const &Source);
      // The data source of the last login; the caller may take it.
      std::unique_ptr<TQelDataSource> &SelectedDataSource() noexcept { return FSelectedDataSource; }
      void SetRemember(bool Value);
      bool GetRemember() const;
      void SetHelpContextID(std::int32_t Context);
      std::int32_t GetHelpContextID() const noexcept { return FHelpContextID; }
      bool OkClicked() const noexcept { return FOkClicked; }
      void ClearOkClicked() noexcept { FOkClicked = false; }
      // The test connection: tests may give it one of their own.
      void SetTestConnection(std::unique_ptr<TQelDBConnection> Connection);
      // The reference is valid only as long as tempDB keeps the same connection.
      TQelDBConnection &TestConnection() noexcept { return *tempDB; }

      TQelDatabaseType GetSelectedDBType() const;
      TQelDatabaseAuthenticationType GetAuthenticationType() const;
      TDBLoginInput Input() const;
      void WaitForDBConnection(TQelDBConnection &Connection);
      void SetCbDataSourceToItem(std::string const &Name);

      void cbDbTypeChange(wxObject *Sender);
      void cbDataSourceDropDown();
      void cbAuthenticationChange();
      void cbDatabaseDropDown();
      void cbDatabaseSelect();
      void BtnBrowseClick();
      void BtnDSAClick();
      void BtnOKClick();
      void BtnCancelClick();
      void BtnHelpClick();

   private:
      void LoadDatabaseTypes();
      void UpdateDatabaseTypeIndex();
      void SQLConnectionStringToGUI();
      void DatabaseToGUI();
      void FitToControls();
      void GetDSNNames();
      void ResetItems();
      void SelectDatabase(std::string const &Name, bool AddWhenMissing);
      void CloseForm(int Result);
      void OnClose(wxCloseEvent &Event);

      TQelDataSourceList dataSourceList;
      std::unique_ptr<TQelDataSource> FSelectedDataSource;
      // Held by pointer because the shown connection may be of a derived kind, such as
      // TMySQLConnectionString, which a plain member would slice.
      std::unique_ptr<TSQLConnectionString> FShownDataSource;
      std::unique_ptr<TQelDBConnection> tempDB;
      bool FOkClicked = false;
      // Atomic, so that the worker thread and the GUI thread may both touch it without a lock.
      std::atomic<bool> waiting{false};
      std::int32_t FHelpContextID = 400;
   };
}

#endif
