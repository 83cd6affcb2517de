/*
 * Connects to a database and lists its tables for the user to pick one. Connect takes the stored
 * creation string or asks for a login, ConnectWith opens the connection, CheckAndLoadTables looks
 * for the program's own tables and LoadTables fills the list. A failure, or the wish for another
 * database, leads through DataSourceButtonClick to the login dialog and from there back into
 * Connect, until a connection succeeds or the user cancels. FCreationString is what callers read
 * back, while FProtectedCreationString is what the connection is made with.
 */
#include "plotwell/datafiles/database/wx/TTableSelectionForm.h"

#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/Trace.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <exception>

namespace Plotwell
{
   namespace
   {
      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }
   }

   TTableSelectionForm::TTableSelectionForm(wxWindow *Owner, std::int32_t HelpContext):
      TQelForm<wxDialog>(Owner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW, "TableSelectionForm"),
      FQELDBLoginDialog(std::make_unique<TQELDBLoginDialog>(this))
   {
      TableListBox = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
         wxDefaultValidator, "TableListBox");
      BtnOK = new wxButton(this, wxID_OK, "&OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "BtnOK");
      BtnCancel = new wxButton(this, wxID_CANCEL, "&Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "BtnCancel");
      DataSourceButton = new wxButton(this, wxID_ANY, "Change Database ...", wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "DataSourceButton");
      BtnOK->SetDefault();
      auto *const buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->Add(DataSourceButton, 0, wxRIGHT, 12);
      buttons->AddStretchSpacer();
      buttons->Add(BtnOK, 0, wxRIGHT, 6);
      buttons->Add(BtnCancel, 0);
      auto *const top = new wxBoxSizer(wxVERTICAL);
      top->Add(TableListBox, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
      top->Add(buttons, 0, wxEXPAND | wxALL, 8);
      SetSizer(top);
      wxSize const need = top->GetMinSize();
      // The client area is at least 322 by 285 and grows when the controls need more: a minimum of
      // 400 by 120 gives 400 by 285.
      SetClientSize(wxSize(std::max(322, need.GetWidth()), std::max(285, need.GetHeight())));
      SetMinClientSize(need);
      CentreOnParent();

      TableListBox->Bind(wxEVT_LISTBOX, [this](wxCommandEvent &) { TableListBoxClick(); });
      BtnOK->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_OK); });
      BtnCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CANCEL); });
      DataSourceButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { DataSourceButtonClick(); });

      FQELDBLoginDialog->SetHelpContextID(HelpContext);
      SetHelpContext(this, HelpContext);
      TQelDataSource::GetSystemDSNList(FDataSourceList, TQelDatabaseTypes{MySQL, SQLServer, SQLServerCompact});
      // Take moves the first source out of the list, so FDataSource keeps it when the list is
      // cleared below.
      if(FDataSourceList.Count() > 0)
         FDataSource = FDataSourceList.Take(0);
      FDataSourceList.ClearDataSources();
      if(!FDataSource)
         FQELDBLoginDialog->Execute(false);
      NewConnection();
      // OK starts disabled; LoadTables enables it once it has at least one name to offer.
      BtnOK->Enable(false);
   }

   // The pending one-shot call refers to this form and would otherwise run on a deleted object.
   TTableSelectionForm::~TTableSelectionForm()
   {
      // A login still waiting to follow a database without tables.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TTableSelectionForm::ChangeDatabase));
   }

   // Starts over with an unopened connection and FConnected false, so a form whose next attempt
   // fails does not pass for connected. The error handler is set later, in ConnectWith.
   void TTableSelectionForm::NewConnection()
   {
      FDBConnection = std::make_unique<TQelDBConnection>();
      if(FDataSource)
         FDBConnection->SetDataSource(*FDataSource);
      SetTitle(wxString());
      FConnected = false;
   }

   void TTableSelectionForm::SetCreationString(std::string const &Value)
   {
      FCreationString = Value;
      FCreationStringChanged = false;
   }

   void TTableSelectionForm::Connect()
   {
      if(IsCreationString(FCreationString))
      {
         // Falls back to the plain string when the caller gave no separate one, as when the login
         // step was skipped.
         if(FProtectedCreationString.empty())
            FProtectedCreationString = FCreationString;
         ConnectWith(FProtectedCreationString);
         return;
      }
      if(!FQELDBLoginDialog->Execute(false))
         return;
      FCreationString = FQELDBLoginDialog->SelectedDataSource()->GetDataSourceCreationString();
      FProtectedCreationString = FCreationString;
      FCreationStringChanged = true;
      ConnectWith(FCreationString);
   }

   void TTableSelectionForm::ConnectWith(std::string const &CreationString)
   {
      std::unique_ptr<TQelDataSource> source;
      try
      {
         source = std::make_unique<TQelDataSource>(CreationString);
      }
      catch(std::exception const &error)
      {
         // A stored creation string that does not read: as a failed connection.
         ShowPlainMessage(error.what());
         DataSourceButtonClick();
         return;
      }
      // Cleared before the attempt because DBConnectionError sets it while Connect or the table
      // queries run.
      failed = false;
      FDBConnection->SetDataSource(*source);
      FDBConnection->OnError = [this](TQelDBStatus, std::string const &Reason) { DBConnectionError(Reason); };
      FDBConnection->Connect();
      FConnected = FDBConnection->Connected();
      if(FConnected)
         CheckAndLoadTables();
      // The login opens only now, after the calls on FDBConnection have returned:
      // DataSourceButtonClick replaces that connection through NewConnection, and from inside the
      // error handler it would destroy an object still at work.
      if(failed)
      {
         failed = false;
         DataSourceButtonClick();
      }
   }

   void TTableSelectionForm::CheckAndLoadTables()
   {
      std::vector<std::string> tables;
      FDBConnection->GetTables(tables, false);
      if(!HasTableMeta(tables))
      {
         ShowPlainMessage("Unable to find any Tidewell tables in the selected database");
         // The login follows by a one-shot call, so this method and Connect return first.
         // FConnected is already true, and TQelDBTableSelectionDialog::Execute goes on to show the
         // form over which the login then opens.
         TQelOneShot::start(TQelOneShotMethod(this, &TTableSelectionForm::ChangeDatabase), 50);
         return;
      }
      LoadTables();
   }

   void TTableSelectionForm::LoadTables()
   {
      std::vector<std::string> registered, tables;
      FDBConnection->GetTablesFromMetaTable(registered, false);
      FDBConnection->GetTables(tables, false);
      // The qualifier is needed: inside the class the plain name finds the member LoadTables,
      // which hides the free function.
      auto const names = Plotwell::LoadTables(std::move(registered), tables);
      TableListBox->Clear();
      for(auto const &name: names)
         TableListBox->Append(Wx(name));
      if(!names.empty())
      {
         // SetSelection sends no event, so FSelectedTable is set by hand.
         TableListBox->SetSelection(0);
         FSelectedTable = names.front();
         SetTitle(Wx(getStrFormat("TableSelect_Caption", "QelTableSelectionForm", "Select Database Table - %s",
            {TFormatArg(FDBConnection->DataSource().GetName())})));
      }
      BtnOK->Enable(!names.empty());
   }

   void TTableSelectionForm::TableListBoxClick()
   {
      int const at = TableListBox->GetSelection();
      if(at != wxNOT_FOUND)
         FSelectedTable = TableListBox->GetString(static_cast<unsigned>(at)).utf8_string();
   }

   void TTableSelectionForm::DBConnectionError(std::string const &Reason)
   {
      ShowPlainMessage(Reason);
      failed = true;
   }

   void TTableSelectionForm::DataSourceButtonClick()
   {
      FQELDBLoginDialog->SetShownDataSourceName(*ShownConnectionOf(FCreationString));
      auto const context = HelpContext(this);
      FQELDBLoginDialog->SetHelpContextID(context);
      trace("TQelDBTableSelectionDialog(Owner).HelpContextID = " + std::to_string(context));
      if(!FQELDBLoginDialog->Execute(false))
         return;
      // From here the old connection is given up; a cancel above leaves it and both creation
      // strings untouched.
      FCreationString = FQELDBLoginDialog->SelectedDataSource()->GetDataSourceCreationString();
      FProtectedCreationString = FCreationString;
      FCreationStringChanged = true;
      // Dropped so that NewConnection does not give the new connection the old source.
      FDataSource.reset();
      NewConnection();
      FRemember = FQELDBLoginDialog->GetRemember();
      Connect();
   }
}
