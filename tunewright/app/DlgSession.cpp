#include "tunewright/app/DlgSession.h"

#include "tunewright/app/AppServices.h"
#include "tunewright/app/KeyboardFocus.h"
#include "tunewright/app/art/app_icon.xpm"
#include "tunewright/session/LauncherPort.h"
#include "tunewright/session/StartCommand.h"

#include "core/LocalStringLoader.h"
#include "core/OStrAscStream.h"
#include "core/ScreenPlace.h"
#include "core/html/Text.h"
#include "core/PositionalFormat.h"
#include "core/Trace.h"
#include "core/wx/OwxStringStream.h"
#include "messaging/Router.h"
#include "messaging/SettingStrAsc.h"
#include "messaging/SettingStrUni.h"
#include "messaging/SettingUInt2.h"
#include "messaging/SocketConnection.h"
#include "settings/model/IvraZarvelSession.h"
#include "settings/model/LibraryManager.h"
#include "settings/panel/ModalCounter.h"
#include "settings/panel/MyHtmlWindow.h"
#include "settings/panel/logic/PanelTexts.h"
#include "settings/panel/logic/WidgetryStrings.h"
#include "settings/panel/paneltunewright2/Tunewright.h"
#include "settings/panel/paneltunewright2/event_session_ended.h"

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <vector>

namespace
{
   enum strings_id_type : std::uint32_t
   {
      strid_title = 1,
      strid_connecting = 2,
      strid_failed = 3,
      strid_close_question = 4,
      strid_close_caption = 5,
      strid_no_network = 6,
      strid_no_address = 7,
      strid_reconnect_question = 8,
      strid_reconnect_caption = 9,
      strid_way_on = 10,
      strid_no_help = 11
   };

   Qel::LocalStringLoader::default_type const rows[] = {
      {strid_title, "Settings for %1% (%2%)", nullptr, 0},
      {strid_connecting, "Connecting to the server.  Please wait...", nullptr, 0},
      {strid_failed, "Failed to connect to the server: %1%", nullptr, 0},
      {strid_close_question,
       "One or more settings have been changed.  Do you want to save these changes (yes), cancel the changes (no), "
       "or continue editing (cancel)?",
       nullptr, 0},
      {strid_close_caption, "Confirm Close", nullptr, 0},
      {strid_no_network, "Station \"%1%\" does not belong to a Zarvel network.", nullptr, 0},
      {strid_no_address, "Station \"%1%\" does not have a valid Zarvel address.", nullptr, 0},
      {strid_reconnect_question,
       "One or more settings have been changed but not applied.  Do you want to drop these changes and connect "
       "again?",
       nullptr, 0},
      {strid_reconnect_caption, "Confirm Reconnect", nullptr, 0},
      {strid_no_help, "The help file %1% cannot be opened.", nullptr, 0},
      {strid_way_on,
       "Press F5 to connect to the server again: the changes that were not applied are then dropped, and Summary "
       "can save them to a file first.",
       nullptr, 0},
      {0, nullptr, nullptr, 0}};
   Qel::LocalStringLoader const strings(Tunewright::strings_product, Tunewright::strings_version, "DlgSession", rows);

   // The launcher link's failures, which the session's texts do not name.
   Qel::LocalStringLoader::default_type const launcher_rows[] = {
      {Qel::ToolbarCommunicatorClient::failure_session_lost, "the link with the launcher tool bar has been lost", nullptr, 0},
      {Qel::ToolbarCommunicatorClient::failure_registration_refused, "the launcher tool bar refused the program", nullptr, 0},
      {0, nullptr, nullptr, 0}};
   Qel::LocalStringLoader const launcher_strings(
      Tunewright::strings_product, Tunewright::strings_version, "Tunewright::LauncherLink", launcher_rows);

   constexpr std::uint32_t setting_security_code = 6;
   constexpr std::uint32_t setting_zarvel_address = 55;
   constexpr std::uint32_t setting_network_name = 86;

   // A window whose geometry was never stored.
   constexpr int default_width = 640;
   constexpr int default_height = 640;
   // Less room than this inside the frame shows nothing of use: the toolkit
   // gives a new window a couple of pixels for a moment while it shows it.
   wxSize const least_kept_client(64, 32);

   char const *const launcher_host = "127.0.0.1";
   char const *const application_name = "tunewright";

   wxString text(std::uint32_t id, std::initializer_list<char const *> args = {})
   { return wxString::FromUTF8(Qel::format_positional(strings.get_string(id), args).c_str()); }

   std::string utf8(Qel::StrUni const &value)
   { return value.to_utf8().c_str(); }

   // The session's texts are plain, and the names and failure texts from
   // outside stay text; spaces and line ends show as they stand.
   Qel::StrAsc plain_to_html(wxString const &text)
   {
      Qel::StrAsc const escaped = Qel::Html::Text::escape(Qel::StrAsc(text.utf8_str().data()));
      Qel::StrAsc rtn;
      for(std::uint32_t i = 0; i < escaped.length(); ++i)
      {
         char const ch = escaped[i];
         if(ch == ' ' && i > 0 && escaped[i - 1] == ' ')
            rtn += "&nbsp;";
         else if(ch == '\n')
            rtn += "<br>";
         else
            rtn.append_char(ch);
      }
      return rtn;
   }

   std::uint16_t decimal_low_16(Qel::StrAsc const &value)
   { return static_cast<std::uint16_t>(std::strtoul(value.c_str(), nullptr, 10) & 0xFFFF); }
}

wxBEGIN_EVENT_TABLE(DlgSession, wxDialog)
   EVT_CLOSE(DlgSession::on_close_event)
   EVT_SIZE(DlgSession::on_size_event)
   EVT_MOVE(DlgSession::on_move_event)
   EVT_ACTIVATE(DlgSession::on_activate_event)
   EVT_IDLE(DlgSession::on_idle_event)
   EVT_MENU(wxID_HELP, DlgSession::on_help_command)
wxEND_EVENT_TABLE()

DlgSession::DlgSession(Session *session_):
   wxDialog(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
      wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX, "dialog"),
   session(session_),
   panel(nullptr),
   zarvel_address(0),
   security_code(0),
   closing(false),
   closing_by_commit(false),
   session_over(false),
   commit_on_connect(false)
{
   auto &services = Tunewright::AppServices::get();
   Qel::StrAsc work_folder;
   int width = -1;
   int height = -1;
   int xpos = -1;
   int ypos = -1;
   if(services.config.get_rep() != nullptr)
   {
      work_folder = services.config->get_work_dir();
      if(auto const params = services.config->find_session(session->get_key()); params.get_rep() != nullptr)
      {
         width = params->width;
         height = params->height;
         xpos = params->xpos;
         ypos = params->ypos;
      }
   }
   SetIcon(wxIcon(app_icon_xpm));
   SetTitle(text(strid_title, {utf8(session->get_station()).c_str(), session->get_server_address().c_str()}));

   panel = new PanelTunewright2::Tunewright(this, Qel::SharedPtr<Qel::Prydon::SettingsManager>(),
      static_cast<Qel::ToolbarCommunicatorClient *>(this), true, work_folder, services.printing);
   panel->set_reconnect([this] { return reconnect(); });
   auto *const sizer = new wxBoxSizer(wxVERTICAL);
   sizer->Add(panel, 1, wxEXPAND | wxALL, 10);
   SetSizer(sizer);
   // the panel's keys are its own; F1 is the program's, from anywhere in
   // the window
   wxAcceleratorEntry help_key(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
   SetAcceleratorTable(wxAcceleratorTable(1, &help_key));
   // the empty panel's own size is too small for the pages to come; GTK's
   // widgets may want more than the default, a stored size stays as stored
   wxSize const best = GetBestSize();
   wxSize const size(width == -1 ? std::max(default_width, best.GetWidth()) : width,
      height == -1 ? std::max(default_height, best.GetHeight()) : height);
   std::optional<Qel::DesktopRect> place;
   if(xpos != -1 && ypos != -1)
   {
      std::vector<Qel::DesktopRect> areas;
      for(unsigned i = 0; i < wxDisplay::GetCount(); ++i)
      {
         wxRect const area = wxDisplay(i).GetClientArea();
         areas.push_back({area.x, area.y, area.width, area.height});
      }
      place = Qel::keep_on_screen({xpos, ypos, size.GetWidth(), size.GetHeight()}, areas);
   }
   if(place)
      SetSize(place->x, place->y, place->width, place->height, wxSIZE_ALLOW_MINUS_ONE);
   else
   {
      // a new window, or one whose screen has gone, opens in the middle
      // of the screen, wholly on it
      SetSize(size);
      CentreOnScreen();
   }
   placing = GetPosition();

   if(auto const port = Tunewright::launcher_port(std::getenv("ToolbarPort")))
   {
      try
      {
         Qel::SharedPtr<Qel::Messaging::Router> router(
            new Qel::Messaging::Router(new Qel::Win32::SocketConnection(launcher_host, *port)));
         launcher.bind(new Qel::ToolbarCommunicator);
         launcher->set_application_name(application_name);
         launcher->start(this, router);
      }
      catch(std::exception const &e)
      {
         // without the launcher the window connects at once, as when none is set
         Qel::trace("launcher link not started: %s", e.what());
         launcher = Qel::SharedPtr<Qel::ToolbarCommunicator>();
      }
   }
   if(launcher.get_rep() == nullptr)
      start_connection();
}

DlgSession::~DlgSession()
{
   if(session != nullptr)
      session->forget_dialog();
}

void DlgSession::start_connection()
{
   try
   {
      Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(
         new Qel::Win32::SocketConnection(session->get_server_address(), session->get_server_port())));
      resource_manager.bind(new Ivra::Device::CommResourceManager);
      resource_manager->set_logon_name(session->get_user_name());
      resource_manager->set_logon_password(session->get_password());
      resource_manager->set_device_name(session->get_station());
      resource_manager->set_application_name(Qel::StrUni(application_name));
      resource_manager->start(static_cast<Ivra::Device::CommResourceManagerClient *>(this), router);
      show_help(text(strid_connecting));
   }
   catch(std::exception const &e)
   {
      show_failure(wxString::FromUTF8(e.what()));
   }
}

void DlgSession::show_help(wxString const &text_)
{ panel->show_help(plain_to_html(text_), false); }

void DlgSession::show_failure(wxString const &argument)
{
   session_over = true;
   // a reconnect that failed leaves the panel to F5 again
   panel->Enable(true);
   auto const bytes = argument.utf8_str();
   wxString shown = text(strid_failed, {bytes.data()});
   if(commit_on_connect)
   {
      // the close that was to commit them keeps the window and the values
      commit_on_connect = false;
      carried.clear();
      closing = false;
      closing_by_commit = false;
      shown += "\n\n" + text(strid_way_on);
   }
   show_help(shown);
}

void DlgSession::show_program_help()
{
   Qel::StrAsc const page = Tunewright::AppServices::get().get_help_file();
   if(wxFileName::FileExists(wxString::FromUTF8(page.c_str())))
      panel->show_help(page, true);
   else
      show_help(text(strid_no_help, {page.c_str()}));
}

void DlgSession::on_help_command(wxCommandEvent &)
{ show_program_help(); }

wxString DlgSession::get_help_text() const
{
   wxString rtn = panel->get_help_pane()->ToText();
   rtn.Replace(wxString(wxUniChar(0xA0)), " ");
   return rtn.Trim().Trim(false);
}

Qel::SharedPtr<Qel::Prydon::SettingsManager> DlgSession::get_manager() const
{ return panel->get_manager(); }

void DlgSession::on_started(Ivra::Device::CommResourceManager *)
{
   try
   {
      enumerator.bind(new Ivra::Device::SettingsEnumerator);
      enumerator->set_device_name(session->get_station());
      enumerator->start(static_cast<Ivra::Device::SettingsEnumeratorClient *>(this), resource_manager.get_rep());
   }
   catch(std::exception const &e)
   {
      show_failure(wxString::FromUTF8(e.what()));
   }
}

void DlgSession::on_failure(Ivra::Device::CommResourceManager *, std::uint32_t failure)
{
   std::ostringstream out;
   Ivra::Device::CommResourceManager::format_failure(out, failure);
   show_failure(wxString::FromUTF8(out.str()));
}

void DlgSession::on_setting_changed(Ivra::Device::SettingsEnumerator *, Qel::SharedPtr<Ivra::Setting> &setting)
{
   switch(setting->get_identifier())
   {
   case setting_zarvel_address:
      if(auto const *value = dynamic_cast<Ivra::SettingUInt2 const *>(setting.get_rep()))
         zarvel_address = value->get_value();
      break;
   case setting_network_name:
      if(auto const *value = dynamic_cast<Ivra::SettingStrUni const *>(setting.get_rep()))
         network_name = value->get_value();
      break;
   case setting_security_code:
      if(auto const *value = dynamic_cast<Ivra::SettingStrAsc const *>(setting.get_rep()))
         security_code = decimal_low_16(value->get_value());
      break;
   default:
      break;
   }
}

void DlgSession::on_started(Ivra::Device::SettingsEnumerator *)
{
   enumerator = Qel::SharedPtr<Ivra::Device::SettingsEnumerator>();
   std::string const station = utf8(session->get_station());
   if(zarvel_address == 0)
      show_failure(text(strid_no_address, {station.c_str()}));
   else if(network_name.length() == 0)
      show_failure(text(strid_no_network, {station.c_str()}));
   else
      start_manager();
}

void DlgSession::start_manager()
{
   auto const &library = Tunewright::AppServices::get().library;
   if(library.get_rep() == nullptr)
   {
      // without a library there is nothing to show the settings by
      show_help(wxString::FromUTF8(Tunewright::app_strings().get_string(Tunewright::app_library_error_2).c_str()));
      return;
   }
   try
   {
      Qel::SharedPtr<Qel::Prydon::SettingsManager> manager(new Qel::Prydon::SettingsManager(library));
      panel->set_manager(manager);
      // after the panel, which shows the settings first
      manager->add_client(static_cast<Qel::Prydon::SettingsManagerClient *>(this));
      Qel::SharedPtr<Qel::Prydon::SessionBase> zarvel_session(new Qel::Prydon::IvraZarvelSession(
         library, Qel::SharedPtr<Ivra::ClientBase>(resource_manager), network_name, zarvel_address));
      manager->start(zarvel_session, security_code);
   }
   catch(std::exception const &e)
   {
      show_failure(wxString::FromUTF8(e.what()));
   }
}

void DlgSession::on_started(Qel::Prydon::SettingsManager *manager)
{
   if(!commit_on_connect)
      return;
   commit_on_connect = false;
   auto const values = std::move(carried);
   carried.clear();
   for(auto const &setting: values)
   {
      try
      {
         manager->set_setting(*setting);
      }
      catch(std::exception const &e)
      {
         // a setting the device's new description lacks cannot be written
         Qel::trace("carried setting not set: %s", e.what());
      }
   }
   try
   {
      panel->rebuild();
      panel->commit_changes();
   }
   catch(std::exception const &e)
   {
      closing = false;
      closing_by_commit = false;
      show_help(wxString::FromUTF8(e.what()));
   }
}

void DlgSession::on_commit_failure(
   Qel::Prydon::SettingsManager *, Qel::Prydon::SettingsManager::commit_outcome_type outcome)
{
   Qel::OStrAscStream reason;
   Qel::Prydon::SettingsManager::format_commit_outcome(reason, outcome);
   Qel::StrAsc const failed = Qel::format_positional(
      WidgetryStrings::get_string(WidgetryStrings::tunewright, PanelTunewright2::text_commit_failed),
      {reason.str().c_str()});
   wxString shown = wxString::FromUTF8(failed.c_str());
   shown.Trim();
   show_help(shown + "\n\n" + text(strid_way_on));
}

void DlgSession::on_failure(Ivra::Device::SettingsEnumerator *, std::uint32_t failure)
{
   std::ostringstream out;
   Ivra::Device::SettingsEnumerator::format_failure(out, failure);
   show_failure(wxString::FromUTF8(out.str()));
}

void DlgSession::on_registered(Qel::ToolbarCommunicator *)
{ start_connection(); }

bool DlgSession::on_hide(Qel::ToolbarCommunicator *)
{ return Hide(); }

bool DlgSession::on_show(Qel::ToolbarCommunicator *)
{ return Show(); }

bool DlgSession::on_restore(Qel::ToolbarCommunicator *)
{
   bring_to_front();
   return true;
}

bool DlgSession::on_close(Qel::ToolbarCommunicator *)
{
   Close(false);
   return true;
}

void DlgSession::on_failure(Qel::ToolbarCommunicator *, std::uint32_t failure)
{
   // a link that fails after the server connection started changes nothing
   if(resource_manager.get_rep() != nullptr)
      return;
   show_failure(wxString::FromUTF8(launcher_strings.get_string(failure).c_str()));
   // without the launcher's leave the program does not connect
   session_over = false;
}

void DlgSession::bring_to_front()
{
   if(IsIconized())
      Iconize(false);
   if(!IsShown())
      Show();
   if(IsActive())
      return;
   Raise();
   RequestUserAttention();
}

void DlgSession::start_again(Session const &later)
{
   // a session that goes on keeps the logon it has
   if(!session_over)
      return;
   if(&later != session)
      session->take_logon(later);
   reconnect();
}

bool DlgSession::reconnect()
{
   if(!session_over)
      return false;
   auto const manager = panel->get_manager();
   if(manager.get_rep() != nullptr && manager->has_changes())
   {
      wxMessageDialog question(
         this, text(strid_reconnect_question), text(strid_reconnect_caption), wxYES_NO | wxNO_DEFAULT);
      ModalCounter counter;
      if(run_modal(modal_runner, question) != wxID_YES)
         return true;
      counter.release();
   }
   connect_again();
   return true;
}

void DlgSession::connect_again()
{
   session_over = false;
   enumerator = Qel::SharedPtr<Ivra::Device::SettingsEnumerator>();
   resource_manager = Qel::SharedPtr<Ivra::Device::CommResourceManager>();
   network_name = Qel::StrUni();
   zarvel_address = 0;
   security_code = 0;
   // nothing is edited or applied until the new session has read the settings
   panel->Enable(false);
   start_connection();
}

bool DlgSession::close_ended_session()
{
   wxMessageDialog question(this, text(strid_close_question), text(strid_close_caption), wxYES_NO | wxCANCEL);
   int answer;
   {
      ModalCounter const counter;
      answer = run_modal(modal_runner, question);
   }
   if(answer == wxID_NO)
      return true;
   if(answer == wxID_YES)
   {
      // saving needs a session: the next one gets the values and commits them
      carried.clear();
      auto const manager = panel->get_manager();
      for(auto it = manager->settings_begin(); it != manager->settings_end(); ++it)
         if((*it)->has_changed())
            carried.push_back((*it)->clone());
      commit_on_connect = true;
      closing = true;
      closing_by_commit = true;
      connect_again();
   }
   return false;
}

bool DlgSession::leave_table()
{
   auto &services = Tunewright::AppServices::get();
   Qel::StrAsc const key = session->get_key();
   session->forget_dialog();
   session = nullptr;
   services.sessions.erase(key);
   if(!services.sessions.empty())
      return false;
   if(services.exit_main_loop)
      services.exit_main_loop();
   return true;
}

void DlgSession::on_close_event(wxCloseEvent &event)
{
   auto const manager = panel->get_manager();
   bool const changes = event.CanVeto() && manager.get_rep() != nullptr && !closing && manager->has_changes();
   // the values an ended session kept go only when the user says so
   if(changes && session_over)
   {
      if(!close_ended_session())
      {
         event.Veto();
         return;
      }
   }
   else if(changes && manager->get_state() == Qel::Prydon::SettingsManager::state_ready)
   {
      wxMessageDialog question(this, text(strid_close_question), text(strid_close_caption), wxYES_NO | wxCANCEL);
      int answer;
      {
         ModalCounter const counter;
         answer = run_modal(modal_runner, question);
      }
      if(answer != wxID_YES && answer != wxID_NO)
      {
         event.Veto();
         return;
      }
      try
      {
         if(answer == wxID_YES)
            manager->commit();
         else
            manager->cancel(true);
         closing = true;
         closing_by_commit = answer == wxID_YES;
      }
      catch(std::exception const &e)
      {
         // a manager busy with a command of the panel's cannot end the
         // session now: the window stays for the user
         show_help(wxString::FromUTF8(e.what()));
         event.Veto();
         return;
      }
   }
   if(closing && event.CanVeto())
   {
      event.Veto();
      return;
   }
   launcher = Qel::SharedPtr<Qel::ToolbarCommunicator>();
   resource_manager = Qel::SharedPtr<Ivra::Device::CommResourceManager>();
   enumerator = Qel::SharedPtr<Ivra::Device::SettingsEnumerator>();
   // the session record is not used once it has left the table
   if(session != nullptr)
      leave_table();
   Destroy();
}

void DlgSession::receive(Qel::SharedPtr<Qel::Event> &event)
{
   auto const *ended = dynamic_cast<PanelTunewright2::event_session_ended const *>(event.get_rep());
   if(ended == nullptr || ended->panel != panel)
      return;
   bool const was_closing = closing;
   bool const by_commit = closing_by_commit;
   closing = false;
   closing_by_commit = false;
   commit_on_connect = false;
   carried.clear();
   // a commit that succeeded brings its summary; one that failed keeps the
   // window with the failure and the values shown, and the next close asks
   // again
   bool const commit_failed = by_commit && !ended->ended_by_cancel && ended->summary.get_rep() == nullptr;
   if(!(was_closing && !commit_failed) && !ended->ended_by_cancel)
   {
      // an Apply that saved goes on with a new session on the same
      // resource, showing what the device now holds; after any other end
      // F5 or a new start connects again
      if(!was_closing && ended->summary.get_rep() != nullptr && resource_manager.get_rep() != nullptr)
         start_manager();
      else
         session_over = true;
      return;
   }
   if(session != nullptr && leave_table())
      return;
   Close(false);
}

bool DlgSession::showing_nothing() const
{
   wxSize const client = GetClientSize();
   return client.GetWidth() < least_kept_client.GetWidth() || client.GetHeight() < least_kept_client.GetHeight();
}

void DlgSession::store_geometry(wxPoint const &position, wxSize const &size)
{
   if(showing_nothing())
      return;
   auto &services = Tunewright::AppServices::get();
   if(services.config.get_rep() != nullptr && session != nullptr)
      services.config->set_session_geometry(
         session->get_key(), position.x, position.y, size.GetWidth(), size.GetHeight(), IsMaximized());
}

void DlgSession::on_size_event(wxSizeEvent &event)
{
   // while the toolkit shows a new window it gives it, for a moment, next
   // to no room inside its frame: that size is neither kept nor laid out
   // (the controls would be squeezed below their least size)
   if(showing_nothing())
      return;
   store_geometry(GetPosition(), event.GetSize());
   event.Skip();
}

void DlgSession::take_place()
{
   if(!placing || !IsShown())
      return;
   wxPoint const wanted = *placing;
   placing.reset();
   if(GetPosition() != wanted)
      Move(wanted);
}

void DlgSession::on_move_event(wxMoveEvent &event)
{
   // the window manager puts a new window where it likes, whatever was
   // asked before it showed: the first move it reports after the showing
   // brings the window to its place
   take_place();
   store_geometry(GetPosition(), GetSize());
   event.Skip();
}

void DlgSession::on_idle_event(wxIdleEvent &event)
{
   // GTK leaves the window without a focused control when the one that had
   // it is disabled (Apply, once applied) or when a disabled one was given
   // it (the pages of a session that connects again), and then the window
   // hears no key: the help pane, which says what happened, takes the
   // focus, so that F5 and F1 keep working
   if(IsActive() && !Tunewright::has_keyboard_focus(*this))
   {
      auto *const pane = panel->get_help_pane();
      if(pane->IsEnabled())
         pane->SetFocus();
   }
   event.Skip();
}

void DlgSession::on_activate_event(wxActivateEvent &event)
{
   // active, it has been placed: a manager that kept the place reports no move
   if(event.GetActive())
      take_place();
   event.Skip();
}
