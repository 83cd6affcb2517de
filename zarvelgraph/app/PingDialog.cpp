/*
 * Lets the user set up a run of pings for one node, hands it to the DialogNode and logs the
 * time-stamped lines that come back. Settings are read from AppConfig under the node's address
 * during construction and written back on close and on destruction. Start turns the controls into
 * arguments for the node and, if the node accepts, locks them; later events either add a log line
 * or unlock them again. The originator list is keyed by node address, with 0 for the server.
 * Without a node, start, stop and close reach nobody.
 */
#include "zarvelgraph/app/PingDialog.h"

#include "zarvelgraph/app/DialogNode.h"
#include "zarvelgraph/app/FailureReport.h"
#include "zarvelgraph/app/MessageGrid.h"
#include "zarvelgraph/app/NodeDialogEvents.h"
#include "zarvelgraph/app/PingStatistics.h"

#include "core/LocalStringLoader.h"
#include "core/wx/OwxStringStream.h"
#include "settings/panel/MyCheckBox.h"
#include "settings/panel/MyChoice.h"
#include "settings/panel/MyGrid.h"
#include "settings/panel/MySpinCtrl.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace ZarvelGraph
{
   namespace
   {
      enum strid
      {
         strid_title = 1,
         strid_packet_size = 2,
         strid_count = 3,
         strid_until_stopped = 4,
         strid_delay = 5,
         strid_msec = 6,
         strid_sec = 7,
         strid_min = 8,
         strid_keep_connection = 9,
         strid_start = 10,
         strid_stop = 11,
         strid_messages = 12,
         strid_pinging_title = 13,
         strid_originator = 14,
         strid_from_server = 15
      };

      // Strings are fetched by the id in the first column, so an id added to the enum needs a row
      // here too. Id 0 belongs to the closing row and must not be used for a string.
      Qel::LocalStringLoader::default_type const rows[] = {
         {strid_title, "Ping Setup - Node ", "title", 0},
         {strid_packet_size, "Packet Size (bytes)", "packet_size_caption", 0},
         {strid_count, "Ping Count", "ping_count_caption", 0},
         {strid_until_stopped, "Ping until stopped manually", "ping_stopped_manually_caption", 0},
         {strid_delay, "Ping Delay", "ping_delay_caption", 0},
         {strid_msec, "milli-seconds", "ping_units_msec", 0},
         {strid_sec, "seconds", "ping_units_sec", 0},
         {strid_min, "minutes", "ping_units_min", 0},
         {strid_keep_connection, "Maintain node connection", "maintain_conn_caption", 0},
         {strid_start, "Start", "start_caption", 0},
         {strid_stop, "Stop", "stop_caption", 0},
         {strid_messages, "Ping Messages", "ping_messages_caption", 0},
         {strid_pinging_title, "Pinging - Node ", "pinging_title", 0},
         {strid_originator, "Coming From:", "strid_originator", 0},
         {strid_from_server, "server", "strid_ping_from_server", 0},
         {0, nullptr, nullptr, 0}};

      Qel::LocalStringLoader strings("ZarvelGraph", "2.06", "PingDialog", rows);

      wxString text(std::uint32_t id)
      { return make_wxString(strings.get_string(id)); }

      // Milliseconds per unit, in the unit choice's order.
      std::int32_t const unit_keys[] = {1, 1000, 60000};

      // A stored value that does not read keeps the default.
      template <class Value, class Getter>
      void read_stored(Value &value, Getter &&get)
      {
         // The getter works on a copy, so one that throws after writing part of its result cannot
         // spoil the default.
         Value stored = value;
         try
         {
            get(stored);
            value = stored;
         }
         catch(std::exception &e)
         {
            // a stored value that does not read leaves the default
            trace_failure("a stored ping value", e);
         }
      }
   }

   PingDialog::PingDialog(wxWindow *parent, std::uint16_t address_, DialogNode *node_, Qel::SharedPtr<AppConfig> config_):
      wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
         wxRESIZE_BORDER | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      address(address_),
      node(node_),
      longest_message(0),
      config(config_),
      running(false)
   {
      SetTitle(text(strid_title) + wxString::Format("%u", unsigned(address)));

      auto *originator_label = new wxStaticText(this, wxID_ANY, text(strid_originator));
      originator = new MyChoice(this, id_originator);
      auto *packet_size_label = new wxStaticText(this, wxID_ANY, text(strid_packet_size));
      packet_size = new MySpinCtrl(this, id_packet_size, 12, 1000, 12);
      auto *count_label = new wxStaticText(this, wxID_ANY, text(strid_count));
      count = new MySpinCtrl(this, id_count, 1, 65535, 1);
      until_stopped = new MyCheckBox(this, id_until_stopped, text(strid_until_stopped));
      auto *delay_label = new wxStaticText(this, wxID_ANY, text(strid_delay));
      delay = new MySpinCtrl(this, id_delay, 0, 65535, 0);
      units = new MyChoice(this, id_units);
      keep_connection = new MyCheckBox(this, id_keep_connection, text(strid_keep_connection));
      start = new wxButton(this, id_start, text(strid_start));
      stop = new wxButton(this, id_stop, text(strid_stop));
      grid = new MyGrid(this);
      start->SetDefault();
      stop->Disable();

      // The server's entry goes in first under key 0 and is selected, so there is a valid
      // originator even when there is no node to list others.
      originator->append_item(text(strid_from_server), 0);
      originator->SetSelection(0);
      if(node != nullptr)
         for(auto const &graph_node: node->list_graph_nodes())
            update_originator(graph_node.label, graph_node.address, true);
      // The settings keep the chosen unit as a position in this list, so changing the order would
      // change what stored values mean: 2 is minutes.
      units->append_item(text(strid_msec), unit_keys[0]);
      units->append_item(text(strid_sec), unit_keys[1]);
      units->append_item(text(strid_min), unit_keys[2]);
      units->SetSelection(0);

      MessageGrid::set_up(*grid, text(strid_messages));

      auto *fields = new wxFlexGridSizer(2, 10, 5);
      auto const label_flags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
      fields->Add(originator_label, 0, label_flags);
      fields->Add(originator);
      fields->Add(packet_size_label, 0, label_flags);
      fields->Add(packet_size);
      fields->Add(count_label, 0, label_flags);
      fields->Add(count);
      // An empty cell in the label column; without it the check box would land there and shift
      // every later field by one.
      fields->AddSpacer(0);
      fields->Add(until_stopped);
      fields->Add(delay_label, 0, label_flags);
      auto *delay_row = new wxBoxSizer(wxHORIZONTAL);
      delay_row->Add(delay, 0, wxALIGN_CENTER_VERTICAL);
      delay_row->AddSpacer(5);
      delay_row->Add(units, 0, wxALIGN_CENTER_VERTICAL);
      fields->Add(delay_row);
      fields->AddSpacer(0);
      fields->Add(keep_connection);
      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      buttons->Add(start);
      buttons->AddSpacer(10);
      buttons->Add(stop);
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(fields, 0, wxALL, 10);
      sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
      // This large minimum serves only to measure the window: the sizer's minimum size is taken
      // while it holds, and it is lowered again right after.
      grid->SetMinSize(statistics_room());
      sizer->Add(grid, 1, wxEXPAND | wxALL, 10);
      // Fitted round a run's statistics, yet free to take a stored size even
      // when that is smaller: the grid then scrolls inside it.
      SetSizer(sizer);
      // set at once: the toolkit fits a window not yet shown only when it
      // shows, to the grid's smaller minimum below
      SetSize(ClientToWindowSize(sizer->GetMinSize()));
      grid->SetMinSize(wxSize(300, 150));

      // Comes after the window has been fitted, because the fitted size is the default for a
      // missing stored size, and before the column is fitted, because it may change the window's
      // width.
      load_values();
      MessageGrid::fit_column(*grid);

      Bind(wxEVT_CLOSE_WINDOW, &PingDialog::on_close, this);
      // no Cancel button for the toolkit to press: Escape closes as the close box does
      Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
         // The hook sees a key before the focused control does; without the Skip for other keys,
         // typing in the fields would stop working.
         if(event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
            Close();
         else
            event.Skip();
      });
      Bind(wxEVT_BUTTON, &PingDialog::on_start, this, id_start);
      Bind(wxEVT_BUTTON, &PingDialog::on_stop, this, id_stop);
      // The count has no meaning for an endless run. The check box is itself disabled during a
      // run, so this cannot enable the count then.
      Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) { count->Enable(!until_stopped->GetValue()); }, id_until_stopped);
   }

   wxSize PingDialog::statistics_room() const
   {
      // a long run's statistics, under a time stamp, with the replies above
      PingCounts sample;
      // Numbers of four and five digits make the measured text about as wide as a long run gives;
      // shorter ones leave spare room.
      sample.address = 4094;
      sample.received = 10000;
      sample.minimum = 1000;
      sample.maximum = 10000;
      sample.average = 1000;
      wxClientDC dc(grid);
      // Each text is measured in the font of the grid part it stands for: the statistics in the
      // cell font, the stamp in the label font.
      dc.SetFont(grid->GetDefaultCellFont());
      wxSize const lines = dc.GetMultiLineTextExtent(ping_statistics(sample));
      dc.SetFont(grid->GetLabelFont());
      wxSize const stamp = dc.GetTextExtent("00:00:00.000");
      int const scroll_bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid);
      // the grid's cells and labels keep a few pixels round their text
      int const margins = 24;
      // The width counts the margin twice, for the label and for the cell. With a stamp of 80,
      // text of 200 and a scroll bar of 16 it is 80 + 200 + 48 + 16 = 344; a sum below 300 gives
      // 300. The height also leaves two default rows for replies.
      return wxSize(std::max(300, stamp.x + lines.x + 2 * margins + scroll_bar),
         std::max(150, grid->GetColLabelSize() + lines.y + margins + 2 * grid->GetDefaultRowSize() + scroll_bar));
   }

   PingDialog::~PingDialog()
   {
      // nothing may leave a destructor
      try
      {
         // Covers a dialog destroyed without being closed; after a close it saves a second time.
         // The child controls can still be read here, since the base class destroys them only
         // after this body.
         save_values();
      }
      catch(std::exception &e)
      {
         trace_failure("the ping dialog's stored values", e);
      }
   }

   // Fills the controls from the node's stored settings. Each value is read on its own, so one
   // that fails keeps its default and the rest still load.
   void PingDialog::load_values()
   {
      std::int32_t x = 100;
      std::int32_t y = 100;
      // not stored: at least what the fitted controls need
      std::int32_t width = std::max(265, GetSize().x);
      // A fitted height of 420 stays 420, while one of 300 is raised to 350.
      std::int32_t height = std::max(350, GetSize().y);
      std::int32_t size = 10;
      std::int32_t pings = 10;
      bool manual_stop = false;
      std::int32_t delay_value = 100;
      std::int32_t unit_index = 0;
      bool keep = true;
      auto read_int = [this](std::int32_t &value, char const *name) {
         read_stored(value, [&](std::int32_t &v) { config->get_node_int(v, address, name); });
      };
      auto read_bool = [this](bool &value, char const *name) {
         read_stored(value, [&](bool &v) { config->get_node_bool(v, address, name); });
      };
      read_int(x, "ping_xpos");
      read_int(y, "ping_ypos");
      read_int(width, "ping_w");
      read_int(height, "ping_h");
      read_int(size, "packet_size");
      read_int(pings, "ping_count");
      read_bool(manual_stop, "ping_manual_stop");
      read_int(delay_value, "ping_delay");
      read_int(unit_index, "ping_delay_units");
      read_bool(keep, "ping_maintain_connection");

      Move(x, y);
      SetSize(width, height);
      packet_size->set_value(size);
      count->set_value(pings);
      delay->set_value(delay_value);
      until_stopped->SetValue(manual_stop);
      // Set by hand, because setting a check box from code raises no event, and the handler that
      // does this for the user's clicks is bound only later.
      count->Enable(!manual_stop);
      // The stored index may be -1, saved when nothing was selected, or past the end. Such a value
      // leaves milliseconds, chosen in the constructor. The sign is tested before the cast, which
      // would turn -1 into a huge number.
      if(unit_index >= 0 && static_cast<unsigned>(unit_index) < units->GetCount())
         units->SetSelection(unit_index);
      keep_connection->SetValue(keep);
   }

   // The originator is not among the stored values, so a new dialog starts with the server again.
   void PingDialog::save_values()
   {
      wxPoint const position = GetPosition();
      wxSize const size = GetSize();
      config->set_node_int(position.x, address, "ping_xpos");
      config->set_node_int(position.y, address, "ping_ypos");
      config->set_node_int(size.GetWidth(), address, "ping_w");
      config->set_node_int(size.GetHeight(), address, "ping_h");
      config->set_node_int(packet_size->get_value(), address, "packet_size");
      config->set_node_int(count->get_value(), address, "ping_count");
      config->set_node_bool(until_stopped->GetValue(), address, "ping_manual_stop");
      config->set_node_int(delay->get_value(), address, "ping_delay");
      config->set_node_int(units->GetSelection(), address, "ping_delay_units");
      config->set_node_int(keep_connection->GetValue() ? 1 : 0, address, "ping_maintain_connection");
   }

   // Brings one entry of the originator list up to date. A node that is gone is removed, a new one
   // is appended, and a renamed one is removed and appended under its new label with the selection
   // kept.
   void PingDialog::update_originator(Qel::StrAsc const &label, std::uint16_t node_address, bool present)
   {
      int const index = originator->find_value(node_address);
      wxString const name = make_wxString(label);
      if(!present)
      {
         if(index >= 0)
         {
            // Must be read before the removal, which changes the selection and the positions.
            bool const was_selected = originator->GetSelection() == index;
            originator->remove_item(index);
            // no ping is sent from a node that is gone: the server takes over
            if(was_selected)
               originator->select_key(0);
         }
         return;
      }
      // An unchanged label leaves the list alone, so repeated updates for the same node add no
      // duplicates.
      if(index >= 0 && originator->GetString(index) == name)
         return;
      // The test of index comes first for a reason: GetSelection gives -1 when nothing is
      // selected, which a negative index could match, and a node just added would then be
      // selected.
      bool const was_selected = index >= 0 && originator->GetSelection() == index;
      if(index >= 0)
         originator->remove_item(index);
      originator->append_item(name, node_address);
      if(was_selected)
         originator->select_key(node_address);
   }

   // Takes the node's events: the end of a run unlocks the controls, a log event adds its line,
   // and other types are ignored. The type must be checked before the cast, which does no check of
   // its own.
   void PingDialog::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      if(event->get_type() == NodeDialogEvents::pinging_finished)
         set_running(false);
      else if(event->get_type() == PingLogEvent::event_id)
      {
         auto const *line = static_cast<PingLogEvent const *>(event.get_rep());
         add_log_line(line->time_stamp, line->message);
      }
   }

   // The event is not skipped, so the toolkit's default close handling does not run; the window is
   // only hidden here, and the node learns of the close through a posted event.
   void PingDialog::on_close(wxCloseEvent &)
   {
      Hide();
      save_values();
      if(node != nullptr)
         NodeDialogEvents::post(NodeDialogEvents::ping_dialog_closed, node->get_dialog_receiver());
   }

   void PingDialog::on_start(wxCommandEvent &)
   {
      if(grid->GetNumberRows() > 0)
         grid->DeleteRows(0, grid->GetNumberRows());
      longest_message = 0;
      // Up to 65535 minutes: more than 32 bits of milliseconds.
      std::int64_t const wanted = std::int64_t(delay->get_value()) * std::max(units->get_selected_key(), 0);
      // 5 seconds give 5 * 1000 = 5000. 65535 minutes give 3932100000, above the signed 32-bit
      // limit of 2147483647, so the cap must come before the cast. With no unit selected, a
      // negative key counts as 0 and so does the delay.
      std::int32_t const delay_ms = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, longest_delay));
      // The largest 32-bit number is passed for a run until stopped; the count field ends at
      // 65535, so an entered count cannot be mistaken for it.
      std::uint32_t const pings = until_stopped->GetValue() ? 0xFFFFFFFFu : static_cast<std::uint32_t>(count->get_value());
      std::int32_t const from = originator->get_selected_key();
      // The controls lock only when the node reports that the run started; otherwise they stay
      // open for another try. A negative originator key, as with no selection, falls back to 0,
      // the server.
      if(node != nullptr &&
         node->start_ping(pings, static_cast<std::uint32_t>(packet_size->get_value()), delay_ms,
            keep_connection->GetValue(), static_cast<std::uint16_t>(from < 0 ? 0 : from)))
         set_running(true);
   }

   void PingDialog::on_stop(wxCommandEvent &)
   {
      if(node != nullptr)
         node->stop_ping();
      // Unlocks at once without waiting for the finishing event; if that event still comes, it
      // sets the same state again.
      set_running(false);
   }

   void PingDialog::set_running(bool running_)
   {
      running = running_;
      SetTitle(text(strid_title) + wxString::Format("%u", unsigned(address)));
      bool const idle = !running;
      originator->Enable(idle);
      start->Enable(idle);
      packet_size->Enable(idle);
      // Going idle must not enable the count while the run-until-stopped box is ticked, so both
      // conditions are needed.
      count->Enable(idle && !until_stopped->GetValue());
      delay->Enable(idle);
      until_stopped->Enable(idle);
      keep_connection->Enable(idle);
      units->Enable(idle);
      stop->Enable(running);
   }

   // The longest message so far is kept between calls and starts from 0 again with each run, when
   // the grid is emptied.
   void PingDialog::add_log_line(Qel::StrAsc const &time_stamp, Qel::StrAsc const &message)
   {
      MessageGrid::add_line(*grid, make_wxString(time_stamp), make_wxString(message), longest_message);
   }
}
