/*
 * Lets the user search for neighbors on one port and shows the progress as time-stamped lines.
 * Start creates a finder for the selected port and gives it the dialog as its client; the finder's
 * reports, and a one-shot timer armed again at each firing, add lines through log(), which feeds
 * both the node's log and the grid. Stop and closing both end in do_stop(), which drops the
 * finder. The idle flag and the finder list change together: while the dialog waits idle for the
 * user, the list is empty.
 */
#include "zarvelgraph/app/NodeFinderDialog.h"

#include "zarvelgraph/app/DialogNode.h"
#include "zarvelgraph/app/MessageGrid.h"
#include "zarvelgraph/app/NodeDialogEvents.h"
#include "zarvelgraph/app/logic/LogLines.h"

#include "core/LgrDate.h"
#include "core/LocalStringLoader.h"
#include "core/wx/OwxStringStream.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace ZarvelGraph
{
   namespace
   {
      // The ids tie the rows below to text(). They start at 1, as 0 is the id of the table's
      // closing row.
      enum strid
      {
         strid_title = 1,
         strid_select_port = 2,
         strid_start = 3,
         strid_stop = 4,
         strid_messages = 5,
         strid_failed = 6,
         strid_stopped = 7,
         strid_started = 8,
         strid_conn_failed = 9,
         strid_invalid_logon = 10,
         strid_invalid_device_name = 11,
         strid_comms_disabled = 12,
         strid_link_failed = 13,
         strid_other_pending = 14,
         strid_invalid_permissions = 15,
         strid_unsupported = 16,
         strid_unknown = 17,
         strid_continuing = 18,
         strid_on = 19
      };

      Qel::LocalStringLoader::default_type const rows[] = {
         {strid_title, "Search For Neighbors", "title", 0},
         {strid_select_port, "\n    Select a port to search on:", "select_port", 0},
         {strid_start, "Start", "start_caption", 0},
         {strid_stop, "Stop", "stop_caption", 0},
         {strid_messages, "Search Messages", "search_messages_caption", 0},
         {strid_failed, "Search For Neighbors Failed on ", "search_failed", 0},
         {strid_stopped, "Search For Neighbors Stopped on ", "search_stopped", 0},
         {strid_started, "Search For Neighbors Started on ", "search_started", 0},
         {strid_conn_failed, "Connection Failed", "error_conn_failed", 0},
         {strid_invalid_logon, "Invalid Logon", "error_invalid_login", 0},
         {strid_invalid_permissions, "Invalid server permissions", nullptr, 0},
         {strid_invalid_device_name, "invalid device name", "error_invalid_device_name", 0},
         {strid_comms_disabled, "Communication Disabled", "error_comms_disabled", 0},
         {strid_link_failed, "Link Failed", "error_link_failed", 0},
         {strid_other_pending, "Other Transaction Pending", "error_other_pending", 0},
         {strid_unsupported, "Unsupported Transaction", "error_unsupported", 0},
         {strid_unknown, "Unknown", "error_unknown", 0},
         {strid_continuing, "... continuing search for neighbors ", "continuing", 0},
         {strid_on, "on ", "on", 0},
         {0, nullptr, nullptr, 0}};

      Qel::LocalStringLoader strings("ZarvelGraph", "2.06", "NodeFinderDialog", rows);

      Qel::StrAsc const &text(std::uint32_t id)
      { return strings.get_string(id); }

      Qel::StrAsc device_of(Ivra::Device::ZarvelNeighbourFinder const *finder)
      { return finder->get_device_name().to_utf8(); }

      // The reason a failure line ends with; nothing for code 0 and codes
      // the dialog does not know.
      Qel::StrAsc failure_reason(std::uint32_t failure)
      {
         using Client = Ivra::Device::ZarvelNeighbourFinderClient;
         // on_failure() puts this after the device name and a colon. With the default strings,
         // failure_link_failed on a device COM1 reads "Search For Neighbors Failed on COM1: Link
         // Failed"; an unknown code leaves the line ending after the colon.
         switch(failure)
         {
         case Client::failure_session_failed:
            return text(strid_conn_failed);
         case Client::failure_invalid_logon:
            return text(strid_invalid_logon);
         case Client::failure_invalid_device_name:
            return text(strid_invalid_device_name);
         case Client::failure_communication_disabled:
            return text(strid_comms_disabled);
         case Client::failure_link_failed:
            return text(strid_link_failed);
         case Client::failure_other_transaction_pending:
            return text(strid_other_pending);
         default:
            return Qel::StrAsc();
         }
      }
   }

   // Position and size come from the shared configuration, which is kept as a member because the
   // destructor writes the final values back to it.
   NodeFinderDialog::NodeFinderDialog(Qel::SharedPtr<AppConfig> config_, wxWindow *parent,
      Qel::StrAsc const &network_name, DialogNode *node_):
      wxDialog(parent, wxID_ANY, wxEmptyString, wxPoint(config_->search_xpos, config_->search_ypos),
         wxSize(config_->search_width, config_->search_height),
         wxRESIZE_BORDER | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      node(node_),
      longest_message(0),
      timer_id(0),
      idle(true),
      config(config_)
   {
      SetTitle(make_wxString(text(strid_title)));

      auto *label = new wxStaticText(this, wxID_ANY, make_wxString(text(strid_select_port)));
      ports = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
      start = new wxButton(this, id_start, make_wxString(text(strid_start)));
      stop = new wxButton(this, id_stop, make_wxString(text(strid_stop)));
      grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_SIMPLE);

      // This name stands for no single port, so the node is asked for its list; any other network
      // name is itself the one entry to search on.
      if(network_name == Qel::StrAsc("__global__"))
      {
         if(node != nullptr)
            for(auto const &port: node->get_port_names())
               ports->Append(make_wxString(port));
      }
      else
         ports->Append(make_wxString(network_name));
      if(ports->GetCount() > 0)
         ports->SetSelection(0);

      MessageGrid::set_up(*grid, make_wxString(text(strid_messages)));
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->Add(start, 0, wxALL, 10);
      buttons->Add(stop, 0, wxALL, 10);
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(label);
      sizer->Add(ports, 1, wxEXPAND | wxALL, 10);
      sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
      sizer->Add(grid, 1, wxEXPAND | wxALL, 10);
      SetSizer(sizer);
      // The first size shows the controls and several of the grid's rows: a
      // stored size that does not (the settings file holds the default size
      // until the dialog has been closed once) grows to it.
      grid->SetMinSize(wxSize(-1, grid->GetColLabelSize() + 5 * grid->GetDefaultRowSize() + 4));
      // The sizer's minimum is a client size, so it is converted to a window size before
      // comparing. IncTo() raises width and height separately: a stored 200 by 500 with a minimum
      // of 300 by 400 becomes 300 by 500.
      wxSize size = GetSize();
      size.IncTo(ClientToWindowSize(sizer->GetMinSize()));
      SetSize(size);
      // Laid out explicitly, since SetSize() may leave the size as it was and then cause no
      // layout; the grid's column is fitted only afterwards.
      Layout();
      MessageGrid::fit_column(*grid);
      set_idle(true);

      Bind(wxEVT_CLOSE_WINDOW, &NodeFinderDialog::on_close, this);
      // no Cancel button for the toolkit to press: Escape closes as the close box does
      Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
         // Close() sends the close event, so Escape also runs on_close(). Escape with a modifier
         // and other keys are skipped to reach the focused control.
         if(event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
            Close();
         else
            event.Skip();
      });
      Bind(wxEVT_BUTTON, &NodeFinderDialog::on_start, this, id_start);
      Bind(wxEVT_BUTTON, &NodeFinderDialog::on_stop, this, id_stop);
      ports->Bind(wxEVT_LISTBOX, [this](wxCommandEvent &event) {
         start->Enable(idle && ports->GetSelection() != wxNOT_FOUND);
         event.Skip();
      });
   }

   // Writes the geometry back when the dialog is destroyed, not when it is closed. The finders
   // hold this dialog as their client, so the references to them are dropped here, while its
   // members still exist.
   NodeFinderDialog::~NodeFinderDialog()
   {
      wxPoint const position = GetPosition();
      wxSize const size = GetSize();
      config->search_xpos = position.x;
      config->search_ypos = position.y;
      config->search_width = size.GetWidth();
      config->search_height = size.GetHeight();
      config->search_size_stored = true;
      config->save_needed = true;
      finders.clear();
   }

   // Adds only a line: the switch to the running state is made by on_start(), not by this report.
   void NodeFinderDialog::on_started(Ivra::Device::ZarvelNeighbourFinder *finder)
   {
      log(text(strid_started) + device_of(finder));
   }

   void NodeFinderDialog::on_failure(Ivra::Device::ZarvelNeighbourFinder *finder, std::uint32_t failure)
   {
      // the finder stays listed and the dialog running until the user stops
      log(text(strid_failed) + device_of(finder) + ": " + failure_reason(failure));
   }

   void NodeFinderDialog::onOneShotFired(std::uint32_t id)
   {
      // A timer may fire after its run has ended. If the first run armed timer 7 and a quick
      // restart armed 8, the firing of 7 finds the dialog running but does not match, so the new
      // run does not get two chains of lines.
      if(idle || id != timer_id)
         return;
      Qel::StrAsc line = text(strid_continuing);
      // With the default strings and a device COM1 the line becomes "... continuing search for
      // neighbors on COM1 ... ".
      if(!finders.empty())
         line += text(strid_on) + device_of(finders.front().get_rep()) + " ... ";
      log(line);
      // A one-shot fires once, so the next line needs a new timer, whose id replaces the old one
      // for the check above.
      timer_id = node->get_one_shot().arm(this, continuing_interval);
   }

   void NodeFinderDialog::on_close(wxCloseEvent &)
   {
      // The dialog is hidden first and the search stopped before the node hears of the closing,
      // because the node destroys the dialog in answer to that event.
      Hide();
      do_stop();
      if(node != nullptr)
         NodeDialogEvents::post(NodeDialogEvents::search_dialog_closed, node->get_dialog_receiver());
   }

   void NodeFinderDialog::on_start(wxCommandEvent &)
   {
      if(grid->GetNumberRows() > 0)
         grid->DeleteRows(0, grid->GetNumberRows());
      longest_message = 0;
      int const selected = ports->GetSelection();
      // Without a selection no finder is made and the dialog stays idle, though the lines of the
      // last run are already cleared.
      if(selected != wxNOT_FOUND)
      {
         wxString const port = ports->GetString(selected);
         try
         {
            Qel::SharedPtr<Ivra::Device::ZarvelNeighbourFinder> finder(new Ivra::Device::ZarvelNeighbourFinder);
            finder->set_device_name(Qel::StrUni(Qel::StrAsc(port.utf8_str().data())));
            finder->start(this, node == nullptr ? nullptr : node->get_logged_on_client());
            // Reached only if start() did not throw. After an exception the list stays empty, the
            // dialog remains idle and the user can press Start again.
            finders.push_back(finder);
         }
         catch(std::exception &e)
         {
            log(text(strid_failed) + Qel::StrAsc(port.utf8_str().data()) + ": " + Qel::StrAsc(e.what()));
         }
      }
      if(!finders.empty())
      {
         set_idle(false);
         timer_id = node->get_one_shot().arm(this, continuing_interval);
      }
   }

   void NodeFinderDialog::on_stop(wxCommandEvent &)
   {
      do_stop();
   }

   void NodeFinderDialog::do_stop()
   {
      // Going idle is what ends the timer chain. The stop lines must be logged before the list is
      // cleared, since they take the device names from the finders; when nothing runs, the loop
      // adds no line.
      set_idle(true);
      for(auto const &finder: finders)
         log(text(strid_stopped) + device_of(finder.get_rep()));
      // The armed timer is left: it finds the dialog idle.
      finders.clear();
   }

   // Start and the port list are enabled together and Stop is their opposite. A second search
   // therefore cannot be started during a run, which keeps the list at one finder at most.
   void NodeFinderDialog::set_idle(bool idle_)
   {
      idle = idle_;
      start->Enable(idle);
      ports->Enable(idle);
      stop->Enable(!idle);
   }

   void NodeFinderDialog::log(Qel::StrAsc const &message)
   {
      // The time is read once, so that the node's log and the grid show the same moment for a
      // line.
      Qel::LgrDate const now = Qel::LgrDate::local();
      if(node != nullptr)
         node->add_log_at(now, message);
      MessageGrid::add_line(*grid, make_wxString(LogLines::time_stamp_of(now)), make_wxString(message), longest_message);
   }
}
