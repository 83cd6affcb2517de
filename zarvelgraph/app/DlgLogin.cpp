/*
 * Runs a modal logon: the user picks or types a server and credentials, on_connect starts a
 * ServerTimeEstimator with the dialog as its client, and the answer comes back through on_started
 * or on_failure. Success hands the logon to remember_login and ends the dialog with wxID_OK;
 * failure unlocks the entries for another attempt. The stored logins are copied at construction,
 * and both choosing and typing a server look up credentials in that copy. The busy flag marks
 * changes the dialog itself makes to its entries, so that the handlers for user edits ignore them.
 */
#include "zarvelgraph/app/DlgLogin.h"
#include "zarvelgraph/app/logic/RememberLogin.h"

#include "zarvelgraph/app/ConnectionStatus.h"
#include "settings/panel/ModalCounter.h"
#include "zarvelgraph/app/MyComboBox.h"
#include "zarvelgraph/app/WidgetryStrings.h"

#include "messaging/Router.h"
#include "messaging/SocketConnection.h"

#include "core/Ascii.h"
#include "core/FileUtils.h"
#include "core/LocalStringLoader.h"
#include "core/RegistryManager.h"
#include "core/wx/OwxStringStream.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <stdexcept>

namespace ZarvelGraph
{
   namespace
   {
      // The ids select rows of the login dialogue's strings and count up from 1, so strid_title is
      // 13 and strid_help 16. An id inserted in the middle shifts those after it, so enum and rows
      // have to change together.
      enum strings_id_type : std::uint32_t
      {
         strid_server_address = 1,
         strid_user_name,
         strid_password,
         strid_remember,
         strid_automatic,
         strid_please_wait,
         strid_unknown_failure,
         strid_invalid_logon,
         strid_socket_failed,
         strid_unsupported,
         strid_no_permissions,
         strid_retry_advice,
         strid_title,
         strid_failure_intro,
         strid_security_note,
         strid_help
      };

      // the rows are the panel library's
      ::WidgetryContext const strings(::WidgetryStrings::login_dialogue);

      wxString text_of(std::uint32_t id)
      { return make_wxString(strings.get_string(id)); }

      // The UTF-8 buffer is a temporary that lives until the end of the full expression, so the
      // pointer stays valid throughout the StrUni constructor.
      Qel::StrUni uni_of(wxString const &text)
      { return Qel::StrUni(text.utf8_str().data(), true); }

      // Takes the caption as a parameter because the wxDialog initialiser needs the title before
      // the caption member is constructed.
      wxString title_of(Qel::StrAsc const &caption)
      { return make_wxString(caption) + " - " + text_of(strid_title); }
   }

   wxBEGIN_EVENT_TABLE(DlgLogin, wxDialog)
      EVT_BUTTON(wxID_OK, DlgLogin::on_connect)
      EVT_BUTTON(wxID_CANCEL, DlgLogin::on_cancel)
      EVT_BUTTON(DlgLogin::id_help, DlgLogin::on_help)
      EVT_CLOSE(DlgLogin::on_close)
      EVT_COMBOBOX(DlgLogin::id_server, DlgLogin::on_server_selected)
      EVT_CHECKBOX(DlgLogin::id_automatic, DlgLogin::on_automatic_clicked)
      EVT_TEXT(DlgLogin::id_server, DlgLogin::on_text_changed)
      EVT_TEXT(DlgLogin::id_user_name, DlgLogin::on_text_changed)
      EVT_TEXT(DlgLogin::id_password, DlgLogin::on_text_changed)
      EVT_CHAR_HOOK(DlgLogin::on_char_hook)
   wxEND_EVENT_TABLE()

   DlgLogin::DlgLogin(ConnectionStatus *status_bar_, Qel::SharedPtr<Qel::LoginManager> logins_, Qel::StrAsc const &caption_,
      wxWindow *parent):
      wxDialog(parent, wxID_ANY, title_of(caption_), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      logins(logins_),
      status_bar(status_bar_),
      caption(caption_),
      current_login("localhost"),
      saved_status_state(status_bar_ != nullptr ? status_bar_->get_state() : ConnectionStatus::state_disconnected),
      busy(true)
   {
      // These values fill the fields only until the loop below reaches a first stored login and
      // replaces them.
      Qel::LoginManager::login_type const &first = logins->get_default_login();
      auto *const server_label = new wxStaticText(this, wxID_ANY, text_of(strid_server_address));
      server_combo = new MyComboBox(this, id_server);
      auto *const user_name_label = new wxStaticText(this, wxID_ANY, text_of(strid_user_name));
      user_name_text = new wxTextCtrl(this, id_user_name, make_wxString(first.user_name));
      auto *const password_label = new wxStaticText(this, wxID_ANY, text_of(strid_password));
      password_text = new wxTextCtrl(this, id_password, make_wxString(first.password), wxDefaultPosition,
         wxDefaultSize, wxTE_PASSWORD);
      remember_check = new wxCheckBox(this, id_remember, text_of(strid_remember));
      automatic_check = new wxCheckBox(this, id_automatic, text_of(strid_automatic));
      ok_button = new wxButton(this, wxID_OK,
         make_wxString(WidgetryStrings::common().get_string(WidgetryStrings::common_ok)));
      auto *const cancel_button = new wxButton(this, wxID_CANCEL,
         make_wxString(WidgetryStrings::common().get_string(WidgetryStrings::common_cancel)));
      auto *const help_button = new wxButton(this, id_help, text_of(strid_help));
      auto *const note = new wxStaticText(this, wxID_ANY, text_of(strid_security_note));
      ok_button->SetDefault();
      if(logins->automatic)
      {
         remember_check->SetValue(true);
         automatic_check->SetValue(true);
         remember_check->Enable(false);
      }

      logins->load();
      bool first_login = true;
      for(auto const &login: *logins)
      {
         // Filled in step with the combo box, one entry for each line, so that on_server_selected
         // can use the selection index for both.
         stored_logins.push_back(login);
         server_combo->Append(make_wxString(login.server));
         if(first_login)
         {
            // SetValue sends a text event, unlike ChangeValue. As busy is still true,
            // on_text_changed leaves the check boxes and the credentials alone.
            server_combo->SetValue(make_wxString(login.server));
            user_name_text->ChangeValue(make_wxString(login.user_name));
            password_text->ChangeValue(make_wxString(login.password));
            if(!logins->automatic && login.save)
               remember_check->SetValue(true);
            first_login = false;
         }
      }
      busy = false;

      auto *const grid = new wxFlexGridSizer(2, 10, 5);
      grid->AddGrowableCol(1);
      int const label_flags = wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL;
      grid->Add(server_label, 0, label_flags);
      grid->Add(server_combo, 1, wxEXPAND);
      grid->Add(user_name_label, 0, label_flags);
      grid->Add(user_name_text, 1, wxEXPAND);
      grid->Add(password_label, 0, label_flags);
      grid->Add(password_text, 1, wxEXPAND);
      // An empty cell under the labels, which puts the check box in the second column; the two
      // spacers further down do the same.
      grid->AddSpacer(0);
      grid->Add(remember_check);
      grid->AddSpacer(0);
      grid->Add(automatic_check);
      grid->AddSpacer(0);
      grid->Add(note);
      grid->SetMinSize(350, -1);
      auto *const box = new wxStaticBoxSizer(wxVERTICAL, this);
      box->Add(grid, 1, wxEXPAND | wxALL, 5);
      auto *const buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->Add(ok_button);
      buttons->AddSpacer(5);
      buttons->Add(cancel_button);
      buttons->AddSpacer(5);
      buttons->Add(help_button);
      auto *const column = new wxBoxSizer(wxVERTICAL);
      column->Add(box, 1, wxEXPAND | wxALL, 10);
      column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
      SetSizerAndFit(column);
      if(parent != nullptr)
         CentreOnParent(wxBOTH);

      wxAcceleratorEntry help_key(wxACCEL_NORMAL, WXK_F1, id_help);
      SetAcceleratorTable(wxAcceleratorTable(1, &help_key));
   }

   DlgLogin::~DlgLogin()
   {
      // The estimator is the first member declared and would be destroyed last, after the logins
      // and the current login. Letting go of it here does so while the other members still exist.
      // A caller who wants to keep it has to copy the pointer before this.
      estimator.bind(nullptr);
   }

   void DlgLogin::on_connect(wxCommandEvent &)
   {
      // The attempt works from this copy: the socket, the estimator, the status texts and
      // remember_login all take their values from current_login.
      current_login.server = make_StrAsc(server_combo->GetValue());
      current_login.user_name = uni_of(user_name_text->GetValue());
      current_login.password = uni_of(password_text->GetValue());
      current_login.save = remember_check->GetValue();
      if(status_bar != nullptr)
         status_bar->set_status(ConnectionStatus::state_connecting, current_login.get_host());
      wxBeginBusyCursor();
      try
      {
         Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(
            new Qel::Win32::SocketConnection(current_login.get_host(), current_login.get_port())));
         ok_button->Enable(false);
         estimator.bind(new Ivra::Tdwl::ServerTimeEstimator);
         // Name, password and application name are set before start(), which begins the logon with
         // this dialog as the client to call back.
         estimator->set_logon_name(current_login.user_name);
         estimator->set_logon_password(current_login.password);
         estimator->set_application_name(Qel::StrUni(caption));
         estimator->start(this, router);
         // Locked while the answer is outstanding, so that the fields go on showing what is being
         // tried. The cancel button stays usable.
         server_combo->Enable(false);
         user_name_text->Enable(false);
         password_text->Enable(false);
         remember_check->Enable(false);
         automatic_check->Enable(false);
      }
      catch(std::exception &)
      {
         wxEndBusyCursor();
         // The exception may come before or after the button was disabled, so it is enabled either
         // way. The other entries are locked only once start() has returned and need nothing here.
         ok_button->Enable(true);
      }
   }

   void DlgLogin::on_started(Ivra::Tdwl::ServerTimeEstimator *)
   {
      // Runs only once the estimator has started, so a refused logon is not passed on from here. A
      // text that is not empty tells why the logon was not remembered.
      Qel::StrAsc const not_remembered = remember_login(*logins, current_login.server, current_login.user_name,
         current_login.password, current_login.save, automatic_check->GetValue());
      wxEndBusyCursor();
      if(status_bar != nullptr)
         status_bar->set_status(ConnectionStatus::state_connected, current_login.server);
      // The result is set before the message below, so a logon that could not be remembered still
      // counts as a successful one.
      EndModal(wxID_OK);
      if(not_remembered.length() != 0)
         show_failure(make_wxString(not_remembered));
   }

   // Puts the dialog back into a state where the user can correct the entries and connect again;
   // it does not end the dialog. Only an invalid logon brings up a message box, while other
   // failures show in the status bar.
   void DlgLogin::on_failure(Ivra::Tdwl::ServerTimeEstimator *, std::uint32_t failure)
   {
      wxEndBusyCursor();
      enable_entries();
      if(status_bar != nullptr)
         status_bar->set_status(ConnectionStatus::state_disconnected, logins->get_default_login().server);
      if(failure == Ivra::ClientBase::client_failure_invalid_logon)
         show_failure(failure_message(failure));
   }

   // Failures without a case of their own keep the unknown-failure text that reason starts with.
   // Two codes share one text: client_failure_security_blocked gives strid_unsupported, just as
   // client_failure_unsupported does.
   wxString DlgLogin::failure_message(std::uint32_t failure)
   {
      std::uint32_t reason = strid_unknown_failure;
      switch(failure)
      {
      case Ivra::ClientBase::client_failure_invalid_logon:
         reason = strid_invalid_logon;
         break;
      case Ivra::ClientBase::client_failure_session_failed:
         reason = strid_socket_failed;
         break;
      case Ivra::ClientBase::client_failure_unsupported:
      case Ivra::ClientBase::client_failure_security_blocked:
         reason = strid_unsupported;
         break;
      default:
         break;
      }
      return "\n" + text_of(reason) + "\n\n" + text_of(strid_retry_advice);
   }

   void DlgLogin::show_failure(wxString const &message)
   {
      // Declared ahead of the box, so that it exists for the whole of ShowModal and goes away
      // after the box has closed.
      ModalCounter counter;
      wxMessageDialog box(nullptr, message, wxEmptyString, wxOK | wxICON_ERROR);
      box.ShowModal();
   }

   void DlgLogin::enable_entries()
   {
      ok_button->Enable(true);
      server_combo->Enable(true);
      user_name_text->Enable(true);
      password_text->Enable(true);
      // Stays locked while automatic is ticked, because automatic logon implies remembering;
      // on_automatic_clicked keeps the same rule.
      remember_check->Enable(!automatic_check->GetValue());
      automatic_check->Enable(true);
   }

   // Shared by the cancel button and the window's close box. The status bar gets back the state it
   // had when the dialog was constructed, since a connect may have changed it in the meantime.
   void DlgLogin::cancel()
   {
      if(status_bar != nullptr)
         status_bar->set_status(saved_status_state, logins->get_default_host());
      EndModal(wxID_CANCEL);
   }

   void DlgLogin::on_cancel(wxCommandEvent &)
   { cancel(); }

   // The event is not skipped, so wxDialog's own close handling does not run as well and EndModal
   // is called once.
   void DlgLogin::on_close(wxCloseEvent &)
   { cancel(); }

   // The AppDir registry value comes first, and the program's path is used only when that leaves
   // dir empty.
   Qel::StrAsc DlgLogin::help_file_name()
   {
      Qel::StrAsc dir;
      Qel::Win32::RegistryManager registry("Tidewell", "4.0");
      registry.read_string(dir, "AppDir", Qel::Win32::HKEY_LOCAL_MACHINE);
      if(dir.empty())
         Qel::get_program_path(dir);
      // The empty test comes first, so last() is not asked of an empty string. "/opt/t" becomes
      // "/opt/t/Tidewell.html", and "/opt/t/" gets no second slash.
      if(dir.empty() || dir.last() != '/')
         dir.append("/");
      dir.append("Tidewell.html");
      return dir;
   }

   void DlgLogin::show_help()
   {
      Qel::StrAsc const name(help_file_name());
      if(wxFileName::FileExists(make_wxString(name)))
         wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(make_wxString(name))));
   }

   void DlgLogin::on_help(wxCommandEvent &)
   { show_help(); }

   // Uses ChangeValue, which sends no text event, so filling the fields is not taken for the
   // user's typing.
   void DlgLogin::fill_credentials(Qel::LoginManager::login_type const &login)
   {
      user_name_text->ChangeValue(make_wxString(login.user_name));
      password_text->ChangeValue(make_wxString(login.password));
   }

   void DlgLogin::on_server_selected(wxCommandEvent &)
   {
      int const selection = server_combo->GetSelection();
      // GetSelection gives -1 when nothing is selected; the upper bound keeps the index inside
      // stored_logins.
      if(busy || selection < 0 || static_cast<std::size_t>(selection) >= stored_logins.size())
         return;
      busy = true;
      Qel::LoginManager::login_type const &login = stored_logins[static_cast<std::size_t>(selection)];
      server_combo->ChangeValue(make_wxString(login.server));
      if(login.save)
      {
         fill_credentials(login);
         remember_check->SetValue(true);
      }
      else
      {
         // A login stored without save shows no credentials and clears the remember box, unless
         // automatic is ticked, which requires it.
         if(!automatic_check->GetValue())
            remember_check->SetValue(false);
         user_name_text->ChangeValue(wxEmptyString);
         password_text->ChangeValue(wxEmptyString);
      }
      busy = false;
   }

   // Ticking automatic also ticks and locks remember. Unticking it only unlocks remember, which
   // keeps its tick until the user changes it.
   void DlgLogin::on_automatic_clicked(wxCommandEvent &)
   {
      if(busy)
         return;
      if(automatic_check->GetValue())
      {
         remember_check->SetValue(true);
         remember_check->Enable(false);
      }
      else
         remember_check->Enable(true);
   }

   void DlgLogin::on_char_hook(wxKeyEvent &event)
   {
      // GTK puts the combo box's drop-down button in the Tab order between
      // its text and the next field, where typing is lost: Tab goes from the
      // server address to the user name and back, as the rows stand.
      if(event.GetKeyCode() == WXK_TAB && (event.GetModifiers() & ~wxMOD_SHIFT) == 0)
      {
         wxWindow *const focus = FindFocus();
         bool const back = event.ShiftDown();
         // The focus may be on the combo box itself or on a child window inside it, so both are
         // tested. Returning without Skip() uses up the key, so the usual Tab navigation does not
         // move the focus a second time.
         if(!back && focus != nullptr && (focus == server_combo || server_combo->IsDescendant(focus)))
         {
            user_name_text->SetFocus();
            user_name_text->SelectAll();
            return;
         }
         if(back && focus == user_name_text)
         {
            server_combo->SetFocus();
            server_combo->SelectAll();
            return;
         }
      }
      // Other keys go on as usual, among them Tab with Ctrl or Alt, Tab from the user name and
      // Shift+Tab from the server address.
      event.Skip();
   }

   // An edit in any of the three fields withdraws both check boxes, so changed credentials are
   // remembered only if the user asks again. An edited server address also replaces the user name
   // and password with those of the matching stored login.
   void DlgLogin::on_text_changed(wxCommandEvent &event)
   {
      if(!busy)
      {
         busy = true;
         remember_check->SetValue(false);
         automatic_check->SetValue(false);
         remember_check->Enable(true);
         if(event.GetId() == id_server)
         {
            Qel::StrAsc const text(make_StrAsc(server_combo->GetValue()));
            Qel::LoginManager::login_type const *found = nullptr;
            for(auto const &login: stored_logins)
            {
               // Upper and lower case count as equal, so typing "LOCALHOST" finds a stored
               // "localhost". With several matches the first in store order wins.
               if(Qel::Ascii::equal_no_case(login.server.c_str(), text.c_str()))
               {
                  found = &login;
                  break;
               }
            }
            if(found != nullptr)
            {
               fill_credentials(*found);
               // Only remember can come back by itself; automatic stays off after an edit until
               // the user ticks it.
               if(found->save)
                  remember_check->SetValue(true);
            }
            else
               fill_credentials(Qel::LoginManager::login_type());
         }
         busy = false;
      }
      event.Skip();
   }
}
