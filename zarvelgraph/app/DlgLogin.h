#ifndef ZARVELGRAPH_APP_DLGLOGIN_H
#define ZARVELGRAPH_APP_DLGLOGIN_H

#include "messaging/tdwl/ServerTimeEstimator.h"

#include "core/LoginManager.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <wx/dialog.h>

#include <cstdint>
#include <vector>

class MyComboBox;
class wxButton;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

namespace ZarvelGraph
{
   class ConnectionStatus;

   // The modal dialog that chooses a server and a logon and proves the logon
   // with a server time estimator before it closes with OK (5100). The
   // started estimator stays in `estimator` for the caller to copy; the
   // logon joins the login store as its newest. GUI thread only.
   class DlgLogin: public wxDialog, public Ivra::Tdwl::ServerTimeEstimatorClient
   {
   public:
      enum control_id_type
      {
         id_server = 13499,
         id_user_name = 13500,
         id_password = 13501,
         id_remember = 13502,
         id_automatic = 13503,
         id_help = 13505
      };

      // Throws std::logic_error "No logins available" for an empty store.
      // With a parent, the dialog stays in front of it, centred on it.
      DlgLogin(ConnectionStatus *status_bar_, Qel::SharedPtr<Qel::LoginManager> logins_, Qel::StrAsc const &caption_,
         wxWindow *parent = nullptr);
      ~DlgLogin() override;

      void on_started(Ivra::Tdwl::ServerTimeEstimator *estimator) override;
      void on_failure(Ivra::Tdwl::ServerTimeEstimator *estimator, std::uint32_t failure) override;

      // The logged-on client after a result of 5100; empty before a connect.
      Qel::SharedPtr<Ivra::Tdwl::ServerTimeEstimator> estimator;

      // The text of the failure's message ("\n", reason, "\n\n", the advice).
      static wxString failure_message(std::uint32_t failure);
      // The help file beside the server's installation, or beside the program.
      static Qel::StrAsc help_file_name();

   protected:
      // Shows the refused logon's message, modally; tests replace it.
      virtual void show_failure(wxString const &message);
      // Opens the help file when it exists.
      virtual void show_help();

      Qel::SharedPtr<Qel::LoginManager> logins;
      ConnectionStatus *status_bar;
      MyComboBox *server_combo;
      wxTextCtrl *user_name_text;
      wxTextCtrl *password_text;
      wxCheckBox *remember_check;
      wxCheckBox *automatic_check;
      wxButton *ok_button;
      Qel::StrAsc caption;
      std::vector<Qel::LoginManager::login_type> stored_logins;
      Qel::LoginManager::login_type current_login;
      std::int32_t saved_status_state;
      bool busy;

   private:
      void on_connect(wxCommandEvent &event);
      void on_cancel(wxCommandEvent &event);
      void on_close(wxCloseEvent &event);
      void on_help(wxCommandEvent &event);
      void on_server_selected(wxCommandEvent &event);
      void on_automatic_clicked(wxCommandEvent &event);
      void on_text_changed(wxCommandEvent &event);
      void on_char_hook(wxKeyEvent &event);
      void cancel();
      void enable_entries();
      void fill_credentials(Qel::LoginManager::login_type const &login);

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
