/*
 * Runs the settings sessions of one node in a resizable dialog. A posted event leads to
 * start_manager, which may first look up the security code through an enumerator and then starts a
 * settings manager; the embedded panel shows the session, and its events switch the buttons.
 * Apply, Cancel and closing go through the panel, and the end of a session starts a new one,
 * closes the dialog or leaves it as it is. commit_running, close_after_commit and close_timer tie
 * these paths together, so a change to one path must be checked against the others.
 */
#include "zarvelgraph/app/SettingsDialog.h"

#include "zarvelgraph/app/AppServices.h"
#include "zarvelgraph/app/FailureReport.h"
#include "zarvelgraph/app/FrameIds.h"
#include "zarvelgraph/app/IntEntryDialog.h"
#include "zarvelgraph/app/MySettingButton.h"
#include "zarvelgraph/app/NodeDialogEvents.h"
#include "zarvelgraph/app/SecurityCodeSettingFactory.h"

#include "settings/model/IvraZarvelSession.h"
#include "settings/panel/ModalCounter.h"
#include "settings/panel/paneltunewright2/Tunewright.h"
#include "settings/panel/paneltunewright2/event_session_ended.h"
#include "settings/panel/paneltunewright2/event_setting_changed.h"

#include "core/LocalStringLoader.h"
#include "core/RegistryManager.h"
#include "core/StrUni.h"
#include "core/wx/OwxStringStream.h"

#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <climits>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

namespace
{
   // The texts are fetched by number through text(), so a renumbered row must be changed at its
   // callers too.
   Qel::LocalStringLoader::default_type const dialog_rows[] = {
      {1, "Apply && Close", nullptr, 0},
      {2, "Cancel", nullptr, 0},
      {3, "Apply", nullptr, 0},
      {4, "Factory Defaults", nullptr, 0},
      {5, "Settings For [", nullptr, 0},
      {6, "Enter the Nodes Security Code", nullptr, 0},
      {7, "<b>Result:</b><br><br>Settings commit failed.", nullptr, 0},
      {8, "<b>Result:</b><br><br>Settings committed successfully.", nullptr, 0},
      {9, "Read File", nullptr, 0},
      {10, "Summary", nullptr, 0},
      {11, "The settings for this device have been modified.\r\nDo you want to apply your changes?", nullptr, 0},
      {12, "Zarvel Graph Device Settings", nullptr, 0},
      {0, nullptr, nullptr, 0}};
   Qel::LocalStringLoader const dialog_strings(
      ZarvelGraph::product_name, ZarvelGraph::strings_version, "SettingsDialog", dialog_rows);

   Qel::StrAsc text(std::uint32_t id)
   { return dialog_strings.get_string(id); }

   // The constructor reads the values under these names and store_geometry writes them, so a
   // renamed key loses what is already stored.
   char const width_name[] = "width";
   char const height_name[] = "height";
   char const xpos_name[] = "xpos";
   char const ypos_name[] = "ypos";
   char const sash_pos_name[] = "sash_pos";

   // what a node value that is not stored reads as
   constexpr std::int32_t not_stored = INT_MIN;

   // A missing configuration, a missing value and a read that throws all give not_stored, so
   // callers test for one number. Negative coordinates are real ones on a screen left of the main
   // one, which is why -1 would not do as the mark.
   std::int32_t read_node_value(
      Qel::SharedPtr<ZarvelGraph::AppConfig> const &config, std::uint16_t address, char const *name)
   {
      std::int32_t rtn = not_stored;
      if(config.get_rep() != nullptr)
      {
         // a value that does not read is as one not stored
         try { config->get_node_int(rtn, address, name); } catch(std::exception &) { rtn = not_stored; }
      }
      return rtn;
   }
}

// The number is assigned at run time and is no constant expression, so receive() compares types
// with a chain of ifs and not a switch.
std::uint32_t const SettingsDialog::event_start_settings_manager =
   Qel::Event::registerType("SettingsDialog::event_start_settings_manager");

// EVT_CHAR_HOOK sees a key before the focused child does, which is what lets on_char_hook hold
// back Enter.
wxBEGIN_EVENT_TABLE(SettingsDialog, wxDialog)
   EVT_CLOSE(SettingsDialog::on_close_event)
   EVT_BUTTON(SettingsDialog::id_apply_and_close, SettingsDialog::on_apply_and_close)
   EVT_BUTTON(SettingsDialog::id_cancel, SettingsDialog::on_cancel)
   EVT_BUTTON(SettingsDialog::id_apply, SettingsDialog::on_apply)
   EVT_BUTTON(SettingsDialog::id_factory_defaults, SettingsDialog::on_factory_defaults)
   EVT_BUTTON(SettingsDialog::id_read_file, SettingsDialog::on_read_file)
   EVT_BUTTON(SettingsDialog::id_summary, SettingsDialog::on_summary)
   EVT_CHAR_HOOK(SettingsDialog::on_char_hook)
wxEND_EVENT_TABLE()

SettingsDialog::SettingsDialog(wxWindow *parent_, std::uint16_t node_address_, ZarvelGraph::SettingsNode *node_):
   wxDialog(parent_, -1, wxEmptyString, wxDefaultPosition, wxDefaultSize,
      wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxCLIP_CHILDREN, "dialog"),
   commit_running(false),
   node_address(node_address_),
   node(node_),
   parent(parent_),
   panel(nullptr),
   apply_and_close_button(nullptr),
   cancel_button(nullptr),
   apply_button(nullptr),
   factory_defaults_button(nullptr),
   read_file_button(nullptr),
   summary_button(nullptr),
   security_code(0),
   close_timer(0),
   close_after_commit(false),
   configuration(ZarvelGraph::AppServices::get().config),
   start_failed(false),
   commit_failed(false),
   managers_made(0)
{
   // the session starts from the event loop, once the window is built
   post_start();

   auto *const main_sizer = new wxBoxSizer(wxVERTICAL);
   auto *const button_sizer = new wxFlexGridSizer(3, 10, 10);

   Qel::StrAsc work_folder;
   try
   {
      Qel::get_work_dir(work_folder, "Prydon", "1.0");
   }
   catch(std::exception &e)
   {
      // without it the panel's summary files go to the current directory
      ZarvelGraph::trace_failure("the settings work folder", e);
   }
   // The dialog can be made without a node: the panel then gets no printer, and start_manager does
   // nothing.
   PanelTunewright2::HtmlPrinter *const printing = node == nullptr ? nullptr : node->get_panel_printer();
   // The panel begins with an empty manager; start_manager hands it the real one through
   // set_manager().
   panel = new PanelTunewright2::Tunewright(
      this, Qel::SharedPtr<Qel::Prydon::SettingsManager>(), this, false, work_folder, printing);
   main_sizer->Add(panel, 1, wxEXPAND | wxALL, 5);
   main_sizer->SetItemMinSize(panel, 400, 400);

   // The sizer has three columns and fills row by row, so the order of the calls below is the
   // order on screen: Apply & Close, Cancel and Apply above Factory Defaults, Read File and
   // Summary. Only Cancel starts enabled, as it works without a session.
   auto make_button = [&](int id, std::uint32_t label, bool enabled) {
      auto *const rtn = new MySettingButton(this, id, make_wxString(text(label)));
      if(!enabled)
         rtn->Enable(false);
      button_sizer->Add(rtn, 0, 0, 0);
      return rtn;
   };
   apply_and_close_button = make_button(id_apply_and_close, 1, false);
   cancel_button = make_button(id_cancel, 2, true);
   apply_button = make_button(id_apply, 3, false);
   factory_defaults_button = make_button(id_factory_defaults, 4, false);
   // both read the started session's settings
   read_file_button = make_button(id_read_file, 9, false);
   summary_button = make_button(id_summary, 10, false);
   main_sizer->Add(button_sizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 0);
   main_sizer->Add(10, 10);
   // the default size is what the panel's minimum needs
   SetSizerAndFit(main_sizer);

   // Read after the sizer has fitted the window, so that a stored size replaces the fitted one.
   std::int32_t const width = read_node_value(configuration, node_address, width_name);
   std::int32_t const height = read_node_value(configuration, node_address, height_name);
   std::int32_t const xpos = read_node_value(configuration, node_address, xpos_name);
   std::int32_t const ypos = read_node_value(configuration, node_address, ypos_name);
   std::int32_t const sash_pos = read_node_value(configuration, node_address, sash_pos_name);
   // -1 tells SetSize() that this dimension is not given.
   int const w = width == not_stored ? -1 : width;
   int const h = height == not_stored ? -1 : height;
   size_stored = width != not_stored && height != not_stored;
   position_stored = xpos != not_stored && ypos != not_stored;
   if(xpos == not_stored || ypos == not_stored)
      CentreOnScreen(wxBOTH);
   else
   {
      // A corner on a monitor that has gone finds no display: with one screen 1920 pixels wide, a
      // stored xpos of 2500 gives wxNOT_FOUND. The dialog then keeps its stored size and is
      // centred.
      if(wxDisplay::GetFromPoint(wxPoint(xpos, ypos)) == wxNOT_FOUND)
      {
         SetSize(w, h);
         Centre(wxBOTH);
      }
      else
         SetSize(xpos, ypos, w, h, wxSIZE_AUTO);
      // A sash position of 0 or below is treated like one that is not stored.
      if(sash_pos != not_stored && sash_pos > 0)
         panel->set_sash_pos(sash_pos);
   }
   update_title();
}

SettingsDialog::~SettingsDialog()
{
   // The panel is a child window and is destroyed later, by the base class, so its sash position
   // can still be read here.
   store_geometry(true);
   // The timer was armed with this dialog as its target and must not fire once the dialog is gone.
   if(close_timer != 0 && ZarvelGraph::AppServices::get().timer.get_rep() != nullptr)
      ZarvelGraph::AppServices::get().timer->disarm(close_timer);
   // Released by hand while the dialog is still whole, because the enumerators and the manager
   // have it as their client.
   configuration = decltype(configuration)();
   enumerator = decltype(enumerator)();
   ended_enumerator = decltype(ended_enumerator)();
   manager = decltype(manager)();
}

MySettingButton *SettingsDialog::get_button(control_id id) const
{
   switch(id)
   {
   case id_apply_and_close:
      return apply_and_close_button;
   case id_cancel:
      return cancel_button;
   case id_apply:
      return apply_button;
   case id_factory_defaults:
      return factory_defaults_button;
   case id_read_file:
      return read_file_button;
   case id_summary:
      return summary_button;
   }
   return nullptr;
}

// With the default texts, node 17 and a device named Lab give "Settings For [17] Lab "; without a
// device the title ends after the bracket and its space.
void SettingsDialog::update_title()
{
   Qel::StrAsc title(text(5));
   title += std::to_string(node_address).c_str();
   title += "] ";
   if(node != nullptr && node->get_record().device.get_rep() != nullptr)
   {
      title += node->get_record().device->get_name().to_utf8();
      title += " ";
   }
   SetTitle(make_wxString(title));
}

// Queues the start and does not call start_manager, so a caller that is itself handling a report
// or an event returns before the manager is replaced.
void SettingsDialog::post_start()
{
   try
   {
      (new Qel::Event(event_start_settings_manager, this))->post();
   }
   catch(std::exception &e)
   {
      // only once the dispatcher has gone, when there is nothing to start
      ZarvelGraph::trace_failure("the settings session's start", e);
   }
}

// A new dialog usually passes here twice. With no enumerator, no security code and a known device,
// the first pass only starts the enumerator; its on_started calls back, finds the enumerator bound
// and goes on to make the manager. A known code skips the first pass.
void SettingsDialog::start_manager()
{
   auto const &library = ZarvelGraph::AppServices::get().library;
   if(library.get_rep() == nullptr || node == nullptr)
      return;
   Qel::SharedPtr<Ivra::ClientBase> const client = node->get_session_client();
   try
   {
      auto const &device = node->get_record().device;
      if(enumerator.get_rep() == nullptr && security_code == 0 && device.get_rep() != nullptr)
      {
         enumerator.bind(new Ivra::Device::SettingsEnumerator);
         enumerator->set_device_name(device->get_name());
         enumerator->set_setting_factory(new SecurityCodeSettingFactory);
         try
         {
            enumerator->start(static_cast<Ivra::Device::SettingsEnumeratorClient *>(this), client.get_rep());
         }
         catch(std::exception &)
         {
            enumerator = decltype(enumerator)();
         }
         return;
      }
      // start_manager never runs inside a manager's report, so the one
      // replaced goes at once and reports nothing more
      manager.bind(new Qel::Prydon::SettingsManager(library));
      ++managers_made;
      // The dialog and the panel are both connected before start(), so neither misses a report
      // made during that call.
      manager->add_client(this);
      panel->set_manager(manager);
      Qel::StrUni const network(node->get_network_name());
      Qel::SharedPtr<Qel::Prydon::SessionBase> session(
         new Qel::Prydon::IvraZarvelSession(library, client, network, node_address));
      // Cleared before start(), so that a failure reported from within the call is not wiped out.
      start_failed = false;
      manager->start(session, security_code);
   }
   catch(std::exception &e)
   {
      // the panel tells what went wrong with a started manager; a manager
      // that would not start is the same as no session
      ZarvelGraph::trace_failure("the settings manager's start", e);
   }
}

void SettingsDialog::on_started(Ivra::Device::SettingsEnumerator *enumerator_)
{
   // A report from an enumerator that has been replaced or dropped is ignored.
   if(enumerator_ != enumerator.get_rep())
      return;
   start_manager();
}

void SettingsDialog::on_failure(Ivra::Device::SettingsEnumerator *enumerator_, std::uint32_t)
{
   if(enumerator_ != enumerator.get_rep())
      return;
   // The failed enumerator is making this very call, so its reference is moved and not dropped; it
   // lives until another failure replaces it or the dialog goes. With enumerator empty, the next
   // start can try the lookup again.
   ended_enumerator = enumerator;
   enumerator = decltype(enumerator)();
}

void SettingsDialog::on_setting_changed(Ivra::Device::SettingsEnumerator *, Qel::SharedPtr<Ivra::Setting> &setting)
{
   if(setting.get_rep() == nullptr || setting->get_identifier() != SecurityCodeSettingFactory::security_code_id)
      return;
   std::ostringstream value;
   setting->format(value);
   // The code is taken from the formatted text and cut to 16 bits: "1234" gives 1234, "65537"
   // gives 1, and text that does not begin with a number gives 0, which start_manager treats as no
   // code known.
   security_code = static_cast<std::uint16_t>(std::strtoul(value.str().c_str(), nullptr, 10) & 0xFFFF);
}

// start_failed keeps the panel's end-of-session event from starting again at once, which could
// fail in a circle. An invalid security code is left out because that event then asks the user for
// another one.
void SettingsDialog::on_start_failure(Qel::Prydon::SettingsManager *manager_,
   Qel::Prydon::SettingsManager::start_outcome_type reason)
{
   if(!is_current(manager_))
      return;
   enable_session_commands(false);
   if(reason != Qel::Prydon::SettingsManager::start_outcome_invalid_security_code)
      start_failed = true;
}

void SettingsDialog::enable_session_commands(bool enable)
{
   read_file_button->Enable(enable);
   summary_button->Enable(enable);
}

// The standby state counts as no session, just like a missing manager; on_cancel then closes the
// dialog directly.
bool SettingsDialog::has_session() const
{
   return manager.get_rep() != nullptr && manager->get_state() != Qel::Prydon::SettingsManager::state_standby;
}

void SettingsDialog::on_started(Qel::Prydon::SettingsManager *manager_)
{
   if(!is_current(manager_))
      return;
   factory_defaults_button->Enable(manager->supports_defaults());
   enable_session_commands(true);
   // once the panel has built the pages of the started session
   CallAfter([this] { grow_to_pages(); });
}

void SettingsDialog::grow_to_pages()
{
   // Grows once, and only when no size was stored, so that a size the user has chosen is kept.
   if(size_stored || grown)
      return;
   grown = true;
   wxSize size = GetSize();
   size.IncTo(GetBestSize());
   // the pages scroll, so their own best size says nothing of their settings
   wxSize extra;
   if(wxNotebook *const notebook = panel->get_notebook(); notebook != nullptr)
   {
      int const scroll_bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
      for(std::size_t i = 0; i < notebook->GetPageCount(); ++i)
      {
         wxWindow *const page = notebook->GetPage(i);
         if(page->GetSizer() == nullptr)
            continue;
         // The shortfall is taken per direction: a page that needs 500 x 700 and has 400 x 380
         // asks for 100 x 320. IncTo() keeps the largest over all pages and ignores the negative
         // numbers of a page with room to spare.
         wxSize const needed = page->GetSizer()->GetMinSize() + wxSize(scroll_bar, 0);
         extra.IncTo(needed - page->GetClientSize());
      }
   }
   size += extra;
   int const display = wxDisplay::GetFromWindow(this);
   // The dialog never grows beyond the work area of its display; a window that lies on none is
   // measured against display 0.
   size.DecTo(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea().GetSize());
   if(size == GetSize())
      return;
   SetSize(size);
   // Growing shifts the middle of the window, so it is centred again unless its place was stored.
   if(!position_stored)
      CentreOnScreen(wxBOTH);
}

void SettingsDialog::on_commit_failure(Qel::Prydon::SettingsManager *manager_,
   Qel::Prydon::SettingsManager::commit_outcome_type)
{
   if(!is_current(manager_))
      return;
   apply_and_close_button->Enable(false);
   apply_button->Enable(false);
   commit_running = false;
   // on_panel_session_ended reads this and then starts no new session.
   commit_failed = true;
   panel->show_help(text(7), false);
   // the user sees the failure: a close that waited for the commit is off
   close_after_commit = false;
   if(ZarvelGraph::AppServices::get().timer.get_rep() != nullptr)
      ZarvelGraph::AppServices::get().timer->disarm(close_timer);
   // No armed timer has the number 0, so a shot that still arrives is ignored by onOneShotFired.
   close_timer = 0;
   // close_dialog may have hidden the window while the commit ran; it comes back so that the
   // failure text can be read.
   if(!IsShown())
   {
      Show();
      Raise();
   }
}

void SettingsDialog::on_session_ended(Qel::Prydon::SettingsManager *manager_, bool)
{
   if(!is_current(manager_))
      return;
   panel->show_help(text(8), false);
   apply_and_close_button->Enable(false);
   apply_button->Enable(false);
   enable_session_commands(false);
   // the panel's end-of-session event that follows starts the new session
   // (or closes the dialog): a start here as well made two sessions
   commit_running = false;
}

void SettingsDialog::receive(Qel::SharedPtr<Qel::Event> &event)
{
   std::uint32_t const type = event->get_type();
   if(type == event_start_settings_manager)
      start_manager();
   else if(type == PanelTunewright2::event_setting_changed::event_id)
      on_panel_setting_changed();
   else if(type == PanelTunewright2::event_session_ended::event_id)
      on_panel_session_ended(*event);
}

void SettingsDialog::on_panel_setting_changed()
{
   bool const can_commit = panel->can_commit();
   // The state of this button also serves as the mark of unapplied changes, which close_dialog and
   // has_unapplied_changes read.
   apply_button->Enable(can_commit);
   apply_and_close_button->Enable(can_commit);
   factory_defaults_button->Enable(true);
}

// Chooses what follows a session. An invalid code asks for another one, a failed start or commit
// leaves the dialog as it is, a cancel or a close that waited closes it, and any other end starts
// a new session.
void SettingsDialog::on_panel_session_ended(Qel::Event &event)
{
   // The cast holds because receive() has already compared the event's type.
   auto const &ended = static_cast<PanelTunewright2::event_session_ended const &>(event);
   apply_button->Enable(false);
   if(ended.security_code_invalid)
   {
      start_failed = false;
      // the node may destroy the dialog, and the question with it, while
      // the question is shown
      wxWeakRef<SettingsDialog> const self(this);
      wxWeakRef<IntEntryDialog> const question(
         new IntEntryDialog(this, make_wxString(text(6)), make_wxString(ended.message), security_code, 0, 65535));
      int result;
      {
         // The inner block ends the count as soon as the question is answered, before anything
         // else is done.
         ModalCounter counter;
         result = run_modal(modal_runner, *question);
      }
      // When either has gone, no member may be touched any more, so this test comes before all
      // other work.
      if(self.get() == nullptr || question.get() == nullptr)
         return;
      std::int32_t const value = question->get_value();
      question->Destroy();
      if(result == wxID_OK)
      {
         // The question accepts 0 to 65535, so the cast to 16 bits loses nothing.
         security_code = static_cast<std::uint16_t>(value);
         post_start();
      }
      // Without OK the dialog stays open with no new session; F5 makes another attempt.
      return;
   }
   if(start_failed || commit_failed)
   {
      // Both marks are used up here, so one failure holds back one restart and not the later ones.
      start_failed = false;
      commit_failed = false;
      return;
   }
   if(!ended.ended_by_cancel && !close_after_commit)
      post_start();
   else
      close_dialog();
}

void SettingsDialog::apply()
{
   commit_failed = false;
   panel->commit_changes();
   // Set only once commit_changes() has returned, so an exception leaves the flag as it was.
   commit_running = true;
}

void SettingsDialog::on_apply_and_close(wxCommandEvent &)
{
   // Kept so that the handler below can put the code back when the commit could not be started.
   std::uint16_t const code = security_code;
   try
   {
      security_code = 0;
      // Set before the commit begins, so that the end of the session finds it and closes the
      // dialog where it would otherwise start anew.
      close_after_commit = true;
      apply();
   }
   catch(std::exception &e)
   {
      // no commit runs: the dialog stays as it was
      security_code = code;
      close_after_commit = false;
      ZarvelGraph::report_failure("the settings dialog's Apply & Close button", e);
   }
}

// While a session runs this only asks the panel to cancel; the dialog closes when the panel
// reports the end with ended_by_cancel.
void SettingsDialog::on_cancel(wxCommandEvent &)
{
   try
   {
      // a session that failed to start or has ended has nothing to cancel,
      // and the manager would refuse to: the dialog closes at once
      if(!has_session())
         close_dialog();
      else
         panel->cancel_session();
   }
   catch(std::exception &e)
   {
      ZarvelGraph::report_failure("the settings dialog's Cancel button", e);
   }
}

void SettingsDialog::on_apply(wxCommandEvent &)
{
   // An exception must not travel through the toolkit's event dispatch, so each button handler
   // ends it with a report.
   try
   {
      apply();
   }
   catch(std::exception &e)
   {
      ZarvelGraph::report_failure("the settings dialog's Apply button", e);
   }
}

void SettingsDialog::on_factory_defaults(wxCommandEvent &)
{
   try
   {
      panel->load_factory_defaults();
   }
   catch(std::exception &e)
   {
      ZarvelGraph::report_failure("the settings dialog's Factory Defaults button", e);
   }
}

void SettingsDialog::on_read_file(wxCommandEvent &)
{
   try
   {
      panel->read_summary_file();
   }
   catch(std::exception &e)
   {
      ZarvelGraph::report_failure("the settings dialog's Read File button", e);
   }
}

void SettingsDialog::on_summary(wxCommandEvent &)
{
   try
   {
      panel->show_summary();
   }
   catch(std::exception &e)
   {
      ZarvelGraph::report_failure("the settings dialog's Summary button", e);
   }
}

// Enter goes on only when Apply & Close, Cancel or Apply has the focus. Elsewhere it is swallowed,
// so that Enter typed into a field cannot press a default button. F5 asks for a new session, and
// other keys pass through Skip().
void SettingsDialog::on_char_hook(wxKeyEvent &event)
{
   int const key = event.GetKeyCode();
   if(key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
   {
      wxWindow const *const focus = wxWindow::FindFocus();
      if(focus != nullptr &&
         (focus == apply_and_close_button || focus == cancel_button || focus == apply_button))
         event.Skip();
   }
   else if(key == WXK_F5)
      post_start();
   else
      event.Skip();
}

// The event is neither skipped nor answered with Destroy(), so the window goes on existing after
// it is hidden, and its removal is left to the node.
void SettingsDialog::on_close_event(wxCloseEvent &)
{
   close_dialog();
}

// Changes whose commit is running no longer count, nor do those of a hidden dialog.
bool SettingsDialog::has_unapplied_changes() const
{
   return IsShown() && !commit_running && apply_button->IsEnabled();
}

// False when panel->cancel_session() answered true, since close_dialog then returns before it
// hides the window. A hidden dialog that still waits for its commit counts as closed.
bool SettingsDialog::close_asking()
{
   close_dialog();
   return !IsShown();
}

// Has three outcomes: the dialog stays shown, it is hidden and waits for a commit, or it is hidden
// and the node is told at once.
void SettingsDialog::close_dialog()
{
   // a close while a commit runs ends with it: no new session is started
   if(commit_running)
      close_after_commit = true;
   else if(apply_button->IsEnabled())
   {
      if(panel->cancel_session())
         return;
      // the user's answer started a commit or a cancel: wait for its end
      if(manager.get_rep() != nullptr)
      {
         std::uint32_t const state = manager->get_state();
         if(state != Qel::Prydon::SettingsManager::state_standby && state != Qel::Prydon::SettingsManager::state_ready)
         {
            commit_running = true;
            close_after_commit = true;
         }
      }
   }
   Hide();
   store_geometry(false);
   if(commit_running)
   {
      // The node hears of the close from the session's end or from this timer, whichever comes
      // first. Without a timer service it is told straight away.
      auto &timer = ZarvelGraph::AppServices::get().timer;
      if(timer.get_rep() != nullptr)
      {
         // Closing again during the wait replaces the timer, so only one is armed at a time.
         if(close_timer != 0)
            timer->disarm(close_timer);
         close_timer = timer->arm(this, close_wait_ms);
         return;
      }
   }
   tell_node_closed();
}

void SettingsDialog::onOneShotFired(std::uint32_t id)
{
   // 0 stands for no timer, and any other number that differs belongs to one that has since been
   // replaced.
   if(id == 0 || id != close_timer)
      return;
   // The wait is renewed for as long as the commit runs, so that the node does not remove the
   // dialog in the middle of it.
   if(commit_running)
   {
      close_timer = ZarvelGraph::AppServices::get().timer->arm(this, close_wait_ms);
      return;
   }
   close_timer = 0;
   tell_node_closed();
}

// The node is told by a posted event and not by a direct call; without a node the receiver is
// null.
void SettingsDialog::tell_node_closed()
{
   ZarvelGraph::NodeDialogEvents::post(
      ZarvelGraph::NodeDialogEvents::setting_dialog_closed, node == nullptr ? nullptr : node->get_dialog_receiver());
}

// Position and size are written together, in the screen coordinates that the constructor passes
// back to SetSize(). The sash is stored only by the destructor.
void SettingsDialog::store_geometry(bool with_sash)
{
   if(configuration.get_rep() == nullptr)
      return;
   wxRect const rect = GetRect();
   configuration->set_node_int(rect.width, node_address, width_name);
   configuration->set_node_int(rect.height, node_address, height_name);
   configuration->set_node_int(rect.x, node_address, xpos_name);
   configuration->set_node_int(rect.y, node_address, ypos_name);
   if(with_sash)
      configuration->set_node_int(panel->get_sash_pos(), node_address, sash_pos_name);
}
