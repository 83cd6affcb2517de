/*
 * Builds the login form, fills it from a shown connection and tests what the user entered by
 * really connecting. The control states drive everything: DatabaseToGUI shows the fields that fit
 * the selected type and authentication, and Input takes a snapshot of them for the checks and
 * builders. Both the OK button and the drop-down of the database list open tempDB through
 * WaitForDBConnection, which keeps the window alive while a worker thread connects. Only a
 * successful OK sets FOkClicked and replaces the shown connection; tempDB is closed again after
 * each successful use.
 */
#include "plotwell/datafiles/database/wx/TQELDBLoginForm.h"

#include "plotwell/datafiles/database/wx/TDBConnectThread.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/PlainMessage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/odcombo.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace Plotwell
{
   namespace
   {
      char const Context[] = "QELDBLoginForm";

      wxString Wx(std::string const &s) { return wxString::FromUTF8(s); }
      std::string Utf8(wxString const &s) { return s.utf8_string(); }

      // The error_code overload returns false where the other would throw, so a path that cannot
      // be examined counts as missing. An empty name and a directory do too.
      bool FileExists(std::string const &Name)
      {
         std::error_code error;
         return !Name.empty() && std::filesystem::is_regular_file(Name, error);
      }

      // The hourglass and the disabled controls of one attempt.
      struct TWaitScope
      {
         std::vector<wxWindow *> windows;
         // Pass only windows that may be enabled afterwards: the destructor enables each one
         // without looking at the state it had before.
         explicit TWaitScope(std::vector<wxWindow *> w): windows(std::move(w))
         {
            wxBeginBusyCursor();
            for(auto *window: windows)
               window->Enable(false);
         }
         ~TWaitScope()
         {
            for(auto *window: windows)
               window->Enable(true);
            wxEndBusyCursor();
         }
      };
   }

   TQELDBLoginForm::TQELDBLoginForm(wxWindow *Owner):
      TQelForm<wxDialog>(Owner, wxID_ANY, "Select Database", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
         "QELDBLoginForm"),
      FShownDataSource(std::make_unique<TSQLServerCompactConnectionString>("")),
      tempDB(std::make_unique<TQelDBConnection>())
   {
      auto *const group = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
      wxWindow *const box = group->GetStaticBox();
      auto *const grid = new wxFlexGridSizer(2, wxSize(8, 6));
      grid->AddGrowableCol(1);
      // Adds itself to the grid, unlike combo and edit, whose controls the caller places. The grid
      // has two columns and fills in the order of the Add calls, so each label must be followed by
      // exactly one item for its row.
      auto label = [&](char const *name, char const *text) {
         auto *const l = new wxStaticText(box, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name);
         grid->Add(l, 0, wxALIGN_CENTER_VERTICAL);
         return l;
      };
      auto combo = [&](char const *name, long style) {
         return new wxComboBox(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, style,
            wxDefaultValidator, name);
      };
      auto edit = [&](char const *name, long style) {
         return new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator,
            name);
      };

      LabelType = label("LabelType", "Type");
      cbDbType = combo("cbDbType", wxCB_READONLY);
      grid->Add(cbDbType, 1, wxEXPAND);

      LabelDataSource = label("LabelDataSource", "Data Source");
      // The server box and the file name with its browse button share one grid cell; DatabaseToGUI
      // decides which of them show.
      auto *const sourceRow = new wxBoxSizer(wxHORIZONTAL);
      cbDataSource = combo("cbDataSource", 0);
      EditFileName = edit("EditFileName", 0);
      BtnBrowse = new wxButton(box, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
         wxDefaultValidator, "BtnBrowse");
      sourceRow->Add(cbDataSource, 1, wxEXPAND);
      sourceRow->Add(EditFileName, 1, wxEXPAND);
      sourceRow->Add(BtnBrowse, 0, wxLEFT, 4);
      grid->Add(sourceRow, 1, wxEXPAND);

      LabelAuthentication = label("LabelAuthentication", "Authentication");
      auto *const authenticationRow = new wxBoxSizer(wxHORIZONTAL);
      cbAuthentication = combo("cbAuthentication", wxCB_READONLY);
      BtnDSA = new wxButton(box, wxID_ANY, "ODBC Data Source Administrator", wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "BtnDSA");
      authenticationRow->Add(cbAuthentication, 1, wxEXPAND);
      authenticationRow->Add(BtnDSA, 0);
      grid->Add(authenticationRow, 1, wxEXPAND);

      LabelUserName = label("LabelUserName", "Login ID");
      EditUserName = edit("EditUserName", 0);
      grid->Add(EditUserName, 1, wxEXPAND);
      LabelPassword = label("LabelPassword", "Password");
      EditPassword = edit("EditPassword", wxTE_PASSWORD);
      grid->Add(EditPassword, 1, wxEXPAND);
      LabelDatabase = label("LabelDatabase", "Database");
      // The toolkit's own list opens sized for the entries it had before its
      // drop-down fetched the server's: this one asks before it opens.
      cbDatabase = new wxOwnerDrawnComboBox(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
         wxCB_READONLY, wxDefaultValidator, "cbDatabase");
      grid->Add(cbDatabase, 1, wxEXPAND);
      group->Add(grid, 1, wxEXPAND | wxALL, 8);

      cbRemember = new wxCheckBox(this, wxID_ANY, "Remember and Automatically Login", wxDefaultPosition,
         wxDefaultSize, 0, wxDefaultValidator, "cbRemember");
      BtnOK = new wxButton(this, wxID_OK, "&OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "BtnOK");
      BtnCancel = new wxButton(this, wxID_CANCEL, "&Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "BtnCancel");
      BtnHelp = new wxButton(this, wxID_HELP, "&Help", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "BtnHelp");
      BtnOK->SetDefault();

      auto *const buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->AddStretchSpacer();
      buttons->Add(BtnOK, 0, wxRIGHT, 6);
      buttons->Add(BtnCancel, 0, wxRIGHT, 6);
      buttons->Add(BtnHelp, 0);
      auto *const top = new wxBoxSizer(wxVERTICAL);
      top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
      top->Add(cbRemember, 0, wxLEFT | wxRIGHT | wxTOP, 14);
      top->AddStretchSpacer();
      top->Add(buttons, 0, wxEXPAND | wxALL, 10);
      SetSizer(top);

      // The administrator is a Windows program: there is none to start here.
      BtnDSA->Hide();

      cbDbType->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent &) { cbDbTypeChange(cbDbType); });
      cbDataSource->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent &e) {
         cbDataSourceDropDown();
         // Skipping lets the toolkit go on and open the list, by now filled with fresh entries.
         e.Skip();
      });
      cbAuthentication->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent &) { cbAuthenticationChange(); });
      cbDatabase->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent &e) {
         cbDatabaseDropDown();
         e.Skip();
      });
      cbDatabase->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent &) { cbDatabaseSelect(); });
      BtnBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { BtnBrowseClick(); });
      BtnDSA->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { BtnDSAClick(); });
      // The handler does not skip the event, so the dialog's standard reaction to wxID_OK, which
      // is to close, does not run. BtnOKClick closes the form itself, and only after a successful
      // connection.
      BtnOK->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { BtnOKClick(); });
      BtnCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { BtnCancelClick(); });
      BtnHelp->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { BtnHelpClick(); });
      Bind(wxEVT_CLOSE_WINDOW, &TQELDBLoginForm::OnClose, this);
      // Escape would end the form past the disabled Cancel during an attempt;
      // with the database list open it closes the list alone.
      Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &e) {
         if(e.GetKeyCode() == WXK_ESCAPE && cbDatabase->IsPopupShown())
            cbDatabase->Dismiss();
         else if(!(waiting && e.GetKeyCode() == WXK_ESCAPE))
            e.Skip();
      });
      OnAfterFormShow = [this](wxObject *) { cbDbType->SetFocus(); };

      SetHelpContextID(FHelpContextID);
      SetClientSize(wxSize(442, 326));
      // The lists must have their entries and selections before DatabaseToGUI, which reads the
      // selected type and the authentication text.
      LoadDatabaseTypes();
      DatabaseToGUI();
      CentreOnParent();
   }

   TQELDBLoginForm::~TQELDBLoginForm() = default;

   int TQELDBLoginForm::ShowModal()
   {
      FormShow();
      return TQelForm<wxDialog>::ShowModal();
   }

   // The order matters. GetDSNNames empties the source box and may write the file name, so it runs
   // before SQLConnectionStringToGUI puts the shown values there. LoadDatabaseTypes goes back to
   // the first type, so UpdateDatabaseTypeIndex has to select the shown one again before the
   // values are copied. The last DatabaseToGUI picks up the authentication that the copying may
   // have changed.
   void TQELDBLoginForm::FormShow()
   {
      FOkClicked = false;
      GetDSNNames();
      LoadDatabaseTypes();
      UpdateDatabaseTypeIndex();
      SQLConnectionStringToGUI();
      DatabaseToGUI();
   }

   void TQELDBLoginForm::LoadDatabaseTypes()
   {
      cbDbType->Set(wxArrayString());
      // UpdateDatabaseTypeIndex relies on this order: 0 is SQLServerCompact, 1 is SQLServer and 2
      // is MySQL. Change both together.
      for(auto type: {SQLServerCompact, SQLServer, MySQL})
         cbDbType->Append(Wx(TQelDataSource::GetDBTypeDisplayName(type)));
      cbDbType->SetSelection(0);
      cbAuthentication->Set(wxArrayString());
      cbAuthentication->Append(Wx(WindowsAuthenticationText()));
      cbAuthentication->Append(Wx(SQLServerAuthenticationText()));
      cbAuthentication->SetSelection(0);
      cbDatabase->Set(wxArrayString());
      cbDatabase->Append(Wx(DefaultDatabaseText()));
      cbDatabase->SetSelection(0);
   }

   // SetSelection sends no wxEVT_COMBOBOX, so cbDbTypeChange does not run here and clears neither
   // the user fields nor the remember box.
   void TQELDBLoginForm::UpdateDatabaseTypeIndex()
   {
      switch(FShownDataSource->DBType)
      {
      case MySQL: cbDbType->SetSelection(2); break;
      case SQLServer: cbDbType->SetSelection(1); break;
      // A connection of a further type shows as the first entry. SQLConnectionStringToGUI then
      // finds that the types differ and copies nothing.
      default: cbDbType->SetSelection(0); break;
      }
      DatabaseToGUI();
   }

   // The search respects case. If the name is missing and may not be added, the index stays
   // wxNOT_FOUND and the box ends up with no selection.
   void TQELDBLoginForm::SelectDatabase(std::string const &Name, bool AddWhenMissing)
   {
      int at = cbDatabase->FindString(Wx(Name), true);
      if(at == wxNOT_FOUND && AddWhenMissing)
         at = cbDatabase->Append(Wx(Name));
      cbDatabase->SetSelection(at);
   }

   void TQELDBLoginForm::SQLConnectionStringToGUI()
   {
      auto const &shown = *FShownDataSource;
      auto const type = GetSelectedDBType();
      if(type != shown.DBType)
         return;
      if(type == MySQL || type == SQLServer)
      {
         // The list may hold just the default entry until the server has been asked, so the saved
         // database is added if it is not there. An empty catalog leaves the default selected.
         if(!shown.InitialCatalog.empty())
            SelectDatabase(shown.InitialCatalog, true);
         cbDataSource->SetValue(Wx(shown.DataSource));
         // SetValue has already put the text in, so a source that is not in the list still shows.
         // This call also selects the entry if there is one, which Input reports as
         // DataSourceSelected.
         SetCbDataSourceToItem(shown.DataSource);
         EditUserName->SetValue(Wx(shown.UserID));
         EditPassword->SetValue(Wx(shown.Password));
         // A user name counts as server authentication even if the stored type says Windows:
         // atWindows with UserID "anna" selects entry 1, atWindows with an empty UserID selects
         // entry 0.
         if(type == SQLServer)
            cbAuthentication->SetSelection(shown.AuthenticationType != atWindows || !shown.UserID.empty() ? 1 : 0);
      }
      else
         EditFileName->SetValue(Wx(shown.DataSource));
      cbRemember->SetValue(shown.AutoLogin);
   }

   void TQELDBLoginForm::DatabaseToGUI()
   {
      // The function of the same name outside the class decides from the type and the
      // authentication what is visible; this method only applies the answer. Call it after each
      // change to either selection.
      auto const shown =
         Plotwell::DatabaseToGUI(GetSelectedDBType(), Utf8(cbAuthentication->GetValue()) == SQLServerAuthenticationText());
      cbDataSource->Show(shown.DataSource);
      EditFileName->Show(shown.FileName);
      BtnBrowse->Show(shown.FileName);
      LabelAuthentication->Show(shown.Authentication);
      cbAuthentication->Show(shown.Authentication);
      for(wxWindow *w: std::initializer_list<wxWindow *>{LabelUserName, EditUserName, LabelPassword, EditPassword})
      {
         w->Show(shown.UserFields);
         // This is more than looks: Input reads the enabled state of EditUserName back as
         // UserFieldsEnabled.
         w->Enable(shown.UserFieldsEnabled);
      }
      // Disabled fields take the button face, as the form shows them.
      wxColour const face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
      for(wxTextCtrl *e: {EditUserName, EditPassword})
         e->SetBackgroundColour(shown.UserFieldsEnabled ? wxNullColour : face);
      LabelDatabase->Show(shown.Database);
      cbDatabase->Show(shown.Database);
      FitToControls();
   }

   void TQELDBLoginForm::FitToControls()
   {
      // The form's own size is a minimum: the toolkit's controls may need more.
      wxSize const need = GetSizer()->GetMinSize();
      wxSize const client = GetClientSize();
      // The window only grows, each side on its own: with a client area of 442 x 326 and a need of
      // 460 x 300 it becomes 460 x 326. Layout runs in either case, because controls may have been
      // shown or hidden.
      if(client.GetWidth() < need.GetWidth() || client.GetHeight() < need.GetHeight())
         SetClientSize(wxSize(std::max(client.GetWidth(), need.GetWidth()), std::max(client.GetHeight(), need.GetHeight())));
      Layout();
   }

   // User name, password and database list belong to the source or authentication chosen before,
   // so a change of either drops them all. The database box is left with its default entry,
   // selected.
   void TQELDBLoginForm::ResetItems()
   {
      EditUserName->Clear();
      EditPassword->Clear();
      cbDatabase->Set(wxArrayString());
      cbDatabase->Append(Wx(DefaultDatabaseText()));
      cbDatabase->SetSelection(0);
   }

   void TQELDBLoginForm::GetDSNNames()
   {
      dataSourceList.ClearDataSources();
      auto const type = GetSelectedDBType();
      TQelDataSource::GetSystemDSNList(dataSourceList, TQelDatabaseTypes{type});
      cbDataSource->Set(wxArrayString());
      for(std::size_t i = 0; i < dataSourceList.Count(); ++i)
      {
         cbDataSource->Append(Wx(dataSourceList.Name(i)));
         if(dataSourceList.Item(i).GetDBType() == SQLServerCompact)
         {
            // A compact file chosen in an earlier login stays in the field as long as it still
            // exists. Otherwise each listed name overwrites the one before: with "a.sdf" and
            // "b.sdf" in the list, "b.sdf" remains.
            bool const own = FSelectedDataSource && FileExists(FSelectedDataSource->GetName());
            EditFileName->SetValue(Wx(own ? FSelectedDataSource->GetName() : dataSourceList.Name(i)));
         }
      }
      // The placeholder also keeps the list from being empty, so that it can still be opened.
      if(dataSourceList.Count() == 0)
         cbDataSource->Append(Wx(NoDataSourcesText()));
   }

   void TQELDBLoginForm::cbDbTypeChange(wxObject *Sender)
   {
      // Automatic login was agreed to for the previous type, so picking another one in the box
      // withdraws it.
      if(Sender == cbDbType)
         cbRemember->SetValue(false);
      ResetItems();
      cbDataSource->Set(wxArrayString());
      cbDataSource->SetValue(wxString());
      DatabaseToGUI();
      // GTK opens no list that has no entries: the kind's sources are there
      // before the user opens it.
      GetDSNNames();
   }

   // Opening the list starts the choice afresh: user name, password and database are cleared even
   // if the user then picks the same source again.
   void TQELDBLoginForm::cbDataSourceDropDown()
   {
      ResetItems();
      cbDataSource->Set(wxArrayString());
      cbDataSource->SetValue(wxString());
      DatabaseToGUI();
      GetDSNNames();
   }

   void TQELDBLoginForm::cbAuthenticationChange()
   {
      DatabaseToGUI();
      ResetItems();
   }

   void TQELDBLoginForm::SetCbDataSourceToItem(std::string const &Name)
   {
      // The loop does not stop at a match, so among several matching entries the last one ends up
      // selected. With no match the box keeps its text.
      for(unsigned i = 0; i < cbDataSource->GetCount(); ++i)
         if(SameText(Utf8(cbDataSource->GetString(i)), Name))
            cbDataSource->SetSelection(static_cast<int>(i));
   }

   // Copies the state of the controls into a plain structure, so the checks and builders that
   // receive it need no window. It is a snapshot: edits made during a later wait do not reach it.
   TDBLoginInput TQELDBLoginForm::Input() const
   {
      TDBLoginInput input;
      input.DbTypeIndex = cbDbType->GetSelection();
      input.DataSourceText = Utf8(cbDataSource->GetValue());
      input.DataSourceSelected = cbDataSource->GetSelection() != wxNOT_FOUND;
      input.FileName = Utf8(EditFileName->GetValue());
      input.AuthenticationText = Utf8(cbAuthentication->GetValue());
      input.AuthenticationEnabled = cbAuthentication->IsEnabled();
      input.UserName = Utf8(EditUserName->GetValue());
      input.Password = Utf8(EditPassword->GetValue());
      input.UserFieldsEnabled = EditUserName->IsEnabled();
      input.DatabaseText = Utf8(cbDatabase->GetValue());
      return input;
   }

   TQelDatabaseType TQELDBLoginForm::GetSelectedDBType() const
   {
      return Plotwell::GetSelectedDBType(cbDbType->GetSelection());
   }

   TQelDatabaseAuthenticationType TQELDBLoginForm::GetAuthenticationType() const
   {
      return Plotwell::GetAuthenticationType(Input());
   }

   void TQELDBLoginForm::BtnBrowseClick()
   {
      auto const chosen = Chart::DialogRunner::OpenFile(this,
         getStr("STR_CompactFiles", Context, "SQL Server Compact Files"), InitialBrowseDirectory,
         "SDF Files (*.sdf)|*.sdf");
      // Without a chosen file the field keeps the name it had.
      if(chosen)
         EditFileName->SetValue(Wx(*chosen));
   }

   void TQELDBLoginForm::BtnDSAClick()
   {
      // Hidden: the administrator of the data sources is a Windows program.
   }

   void TQELDBLoginForm::BtnHelpClick() { HelpShowContext(FHelpContextID); }

   // Returns when the attempt is over, whether it succeeded or not; the caller asks Connected()
   // for the outcome. Events are handled during the wait, so other handlers of this form can run
   // before it returns.
   void TQELDBLoginForm::WaitForDBConnection(TQelDBConnection &Connection)
   {
      // The database box joins the three the attempt disables: choosing in
      // it would change the connection the worker is opening.
      TWaitScope scope({cbRemember, BtnOK, BtnCancel, cbDatabase});
      std::string reason;
      {
         TDBConnectThread thread(Connection);
         // Must be set before Start. A quick worker could otherwise clear the flag first, and
         // setting it afterwards would leave the loop waiting forever.
         waiting = true;
         thread.Start([this] { waiting = false; });
         // The flag is looked at once per pass, and a pass takes at least 100 ms: an attempt of
         // 250 ms is noticed after the third, at about 300 ms. Yield lets the window repaint and
         // handle input in between.
         while(waiting)
         {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            wxTheApp->Yield(true);
            if(OnWaitPass)
               OnWaitPass();
         }
         // Leaving the scope joins the thread, which has ended its attempt.
         reason = thread.Reason();
      }
      // The thread object is gone by now, so the connection has its own OnError back and belongs
      // to this thread again before the message opens.
      if(!reason.empty())
         ShowPlainMessage(reason);
   }

   // EndModal is valid only during ShowModal. An automatic login gets here without it, and then
   // hiding is enough.
   void TQELDBLoginForm::CloseForm(int Result)
   {
      if(IsModal())
         EndModal(Result);
      else
         Hide();
   }

   void TQELDBLoginForm::OnClose(wxCloseEvent &Event)
   {
      // Closing is refused during an attempt, because WaitForDBConnection is still running further
      // up the stack and the worker is using tempDB. A close that cannot be vetoed goes on.
      if(waiting && Event.CanVeto())
      {
         Event.Veto();
         return;
      }
      FOkClicked = false;
      Event.Skip();
   }

   // Also called directly for an automatic login, so it must work while the form is not shown. The
   // flag is cleared first and set only after a connection, which leaves OkClicked() false on each
   // of the failing paths.
   void TQELDBLoginForm::BtnOKClick()
   {
      FOkClicked = false;
      auto const input = Input();
      // Incomplete input ends here with its message, before the selected data source is replaced
      // or a connection is tried.
      auto const message = CheckLoginInput(input, FileExists(input.FileName));
      if(!message.empty())
      {
         ShowPlainMessage(message);
         return;
      }
      FSelectedDataSource = BuildDataSourceFromUserInput(input);
      tempDB->SetDataSource(*FSelectedDataSource);
      FSelectedDataSource->GetConnectionString().AutoLogin = cbRemember->GetValue();
      WaitForDBConnection(*tempDB);
      if(tempDB->Connected())
      {
         FOkClicked = true;
         FSelectedDataSource->GetConnectionString().AuthenticationType = GetAuthenticationType();
         // Replaced only after a success, so a failed attempt leaves the previously shown
         // connection for the next FormShow.
         FShownDataSource = ShownConnectionAfterLogin(FSelectedDataSource->GetConnectionString(), cbRemember->GetValue());
         if(OnSelectedDataSource)
            OnSelectedDataSource(this, *FSelectedDataSource);
         // The connection served only to prove the login. OnSelectedDataSource has run while it
         // was still open; what remains for the caller is the data source.
         tempDB->Close();
         CloseForm(wxID_OK);
         return;
      }
      // Follows the message with the connection's own reason, if WaitForDBConnection had one to
      // show. The form stays as it is, so the user can correct the input.
      ShowPlainMessage(getStr("STR_CouldNotConnect", Context, "Could not connect to:") + " " + input.DataSourceText);
   }

   void TQELDBLoginForm::BtnCancelClick()
   {
      FOkClicked = false;
      CloseForm(wxID_CANCEL);
   }

   void TQELDBLoginForm::cbDatabaseDropDown()
   {
      // The input is checked before the box loses its entries.
      std::string message;
      auto source = DatabaseListSource(Input(), message);
      if(!source)
      {
         ShowPlainMessage(message);
         return;
      }
      // Emptying the box loses the current choice, so its text is kept to be selected again once
      // the server's names have arrived.
      std::string const kept = Utf8(cbDatabase->GetValue());
      cbDatabase->Set(wxArrayString());
      tempDB->SetDataSource(*source);
      // Added before the attempt, so the box has an entry to fall back on if the connection fails.
      cbDatabase->Append(Wx(DefaultDatabaseText()));
      WaitForDBConnection(*tempDB);
      if(tempDB->Connected())
      {
         std::vector<std::string> names;
         tempDB->GetInitialCatalog(names, false);
         tempDB->Close();
         auto entries = DatabaseBoxEntries(std::move(names));
         // Starts at 1 because the default entry is already in the box.
         for(std::size_t i = 1; i < entries.size(); ++i)
            cbDatabase->Append(Wx(entries[i]));
         // A database the server no longer lists is not added again; the box then has no
         // selection.
         SelectDatabase(kept, false);
      }
      else
         cbDatabase->SetSelection(0);
   }

   void TQELDBLoginForm::cbDatabaseSelect()
   {
      // Works on a copy of the data source and then hands it back whole, so tempDB takes the new
      // catalog through SetDataSource. The default entry is only a display text and is stored as
      // an empty catalog.
      TQelDataSource source(tempDB->DataSource().GetConnectionString());
      auto text = Utf8(cbDatabase->GetValue());
      source.GetConnectionString().InitialCatalog = text == DefaultDatabaseText() ? std::string() : text;
      tempDB->SetDataSource(source);
   }

   void TQELDBLoginForm::SetShownDataSource(TSQLConnectionString const &Shown)
   {
      // NewConnectionString makes an object of the matching type, and Clone then fills it. The
      // form keeps this copy, so it does not depend on how long the caller's object lives.
      auto copy = NewConnectionString(Shown.DBType, Shown.DataSource);
      Shown.Clone(copy);
      FShownDataSource = std::move(copy);
   }

   void TQELDBLoginForm::SetSelectedDataSource(TQelDataSource const &Source)
   {
      FSelectedDataSource = std::make_unique<TQelDataSource>(Source.GetConnectionString());
   }

   void TQELDBLoginForm::SetRemember(bool Value) { cbRemember->SetValue(Value); }
   bool TQELDBLoginForm::GetRemember() const { return cbRemember->GetValue(); }

   void TQELDBLoginForm::SetHelpContextID(std::int32_t Context)
   {
      // Kept as well as applied to the window, since BtnHelpClick opens the help with the stored
      // number.
      FHelpContextID = Context;
      SetHelpContext(this, Context);
   }

   // Takes ownership and releases the previous connection, so do not call it during an attempt.
   // The new one must not be null: the login and the database list use tempDB without checking it.
   void TQELDBLoginForm::SetTestConnection(std::unique_ptr<TQelDBConnection> Connection)
   {
      tempDB = std::move(Connection);
   }
}
