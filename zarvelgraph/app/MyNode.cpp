/*
 * Draws one router node of the graph, keeps its place and lock in the settings, and runs the
 * resets, table checks and pings addressed to it. Painting and size follow the canvas scale: full
 * box, shrunken box, then a small mark. Network work runs through transaction objects that call
 * back into the node, and the results go to the host's log and, for pings, to the ping dialog as
 * well. A ping run goes from start_ping through on_ping_complete and the one-shot timer, again and
 * again, until finish_ping prints the statistics and clears the counters. Transaction objects that
 * end inside their own callback are parked in an "ended" member rather than dropped there.
 */
#include "zarvelgraph/app/MyNode.h"

#include "zarvelgraph/app/AppServices.h"
#include "zarvelgraph/app/FailureReport.h"
#include "zarvelgraph/app/FrameIds.h"
#include "zarvelgraph/app/NodeDialogEvents.h"
#include "zarvelgraph/app/NodeFinderDialog.h"
#include "zarvelgraph/app/PingDialog.h"
#include "zarvelgraph/app/PingStatistics.h"
#include "zarvelgraph/app/SettingsDialog.h"
#include "zarvelgraph/app/logic/NetworkModel.h"
#include "zarvelgraph/canvas/CanvasBase.h"

#include "core/LocalStringLoader.h"
#include "core/wx/OwxStringStream.h"

#include <wx/dcgraph.h>

#include <algorithm>
#include <exception>
#include <string>

namespace
{
   // Keys of the values stored per node address; renaming one loses what users have already stored
   // under it.
   char const is_locked_name[] = "is-locked";
   char const locked_x_name[] = "locked-x";
   char const locked_y_name[] = "locked-y";

   // The code picks messages by these ids. Rows 9 to 15 must stay together and in this order,
   // because reason_of adds 7 to an outcome to find its row: outcome 3 gives row 10, "invalid
   // router id".
   Qel::LocalStringLoader::default_type const node_rows[] = {
      {1, "Failed to start resetting router: ", "reset_start_failed", 0},
      {2, "Failed to verify routing table: ", "verify_start_failed", 0},
      {3, "Failed to start resetting router: Transaction already pending", "reset_start_failed_other_pending", 0},
      {4, "Failed to start verify routing tables: Transaction already pending", "verify_start_failed_other_pending", 0},
      {5, "Failed to start pinging: Ping transaction in progress.", "ping_in_progress", 0},
      {6, "Failed to start pinging: ", "failed_to_start_ping", 0},
      {7, "Reset node succeeded", "reset_node_succeeded", 0},
      {8, "Reset Node Failed: ", "reset_node_failed", 0},
      {9, "invalid login", "reset_invalid_login", 0},
      {10, "invalid router id", "reset_invalid_router", 0},
      {11, "invalid server permissions", "reset_invalid_permissions", 0},
      {12, "server session failed", "reset_session_failed", 0},
      {13, "communications failed", "reset_comms_failed", 0},
      {14, "transaction not supported", "reset_unsupported", 0},
      {15, "invalid Zarvel address specified", "reset_invalid_address", 0},
      {16, "unknown failure", "reset_unknown_failure", 0},
      {17, "Verify Routing Tables succeeded", "verify_node_succeeded", 0},
      {18, "Verify Routing Tables failed: ", "verify_node_failed", 0},
      {19, "Pinging ", nullptr, 0},
      {20, "  Ping failed: ", "ping_failed", 0},
      {21, "Reply from ", "ping_reply_from", 0},
      {22, ": bytes=", "ping_bytes", 0},
      {23, " time=", "ping_time", 0},
      {24, " msec", "ping_time_units", 0},
      {25, "Corrupt echo", "ping_corrupt_echo", 0},
      {26, "Failed to start pinging: ", "ping_start_failed", 0},
      {27, "Ping statistics for ", "ping_stats", 0},
      {28, "     Packets: Sent = ", "ping_stats_sent", 0},
      {29, "Received = ", "ping_stats_received", 0},
      {30, "Lost = ", "ping_stats_lost", 0},
      {31, "% loss),\n", "ping_stats_percent_loss", 0},
      {32, "Approximate round trip times in milli-seconds:\n", "ping_stats_round_trip", 0},
      {33, "     Minimum = ", "ping_stats_min", 0},
      {34, "Maximum = ", "ping_stats_max", 0},
      {35, "Average = ", "ping_stats_avg", 0},
      {36, "Started managing router connection.", "managing_conn", 0},
      {37, "Failed to start managing router connection", "managing_conn_failed", 0},
      {38, "Unreachable node", "ping_unreachable", 0},
      {0, nullptr, nullptr, 0}};
   Qel::LocalStringLoader const node_strings(
      ZarvelGraph::product_name, ZarvelGraph::strings_version, "MyNode", node_rows);

   wxString text(std::uint32_t id)
   { return make_wxString(node_strings.get_string(id)); }

   // The cast makes the argument fit %llu on platforms where the 64-bit type is a plain unsigned
   // long.
   wxString number(std::uint64_t value)
   { return wxString::Format("%llu", static_cast<unsigned long long>(value)); }

   // The reason of a failed reset or ping, outcomes 2 to 8.
   wxString reason_of(std::uint32_t outcome)
   { return text(outcome >= 2 && outcome <= 8 ? outcome + 7 : 16); }

   // Deleted at once: a dialog left for the idle time could still call its
   // node, which is going.
   template <class Dialog>
   void destroy_dialog(Dialog *&dialog)
   {
      if(dialog == nullptr)
         return;
      // The member is cleared before the dialog is hidden and deleted, so code that runs during
      // either step and tests the pointer finds no dialog instead of a dying one.
      Dialog *const going = dialog;
      dialog = nullptr;
      going->Hide();
      delete going;
   }
}

namespace ZarvelGraph
{
   wxString ping_statistics(PingCounts const &counts)
   {
      // The number sent is not counted separately: it is the sum of replies and losses, so a ping
      // still under way is not included.
      std::uint32_t const sent = counts.received + counts.lost;
      // Adding 0.5 before the cast rounds to the nearest whole percent: 1 received and 2 lost give
      // 66.67, then 67.17, shown as 67. With nothing sent the division is skipped and 0 is shown.
      auto const percentage =
         sent == 0 ? 0u : static_cast<std::uint32_t>(static_cast<double>(counts.lost) / sent * 100 + 0.5);
      return text(27) + number(counts.address) + ":\n" + text(28) + number(sent) + ",   " + text(29) +
         number(counts.received) + ",   " + text(30) + number(counts.lost) + " (" + number(percentage) + text(31) +
         text(32) + text(33) + number(counts.minimum) + "ms,   " + text(34) + number(counts.maximum) + "ms,   " +
         text(35) + number(counts.average) + "ms";
   }
}

// The base class takes its canvas from the parameter host_, since the member host is not yet set
// at that point. The minimum starts at the largest signed 32-bit value so that the first reply
// replaces it.
MyNode::MyNode(record_type const &record_, ZarvelGraph::NodeHost *host_):
   ShapeBase(host_->get_node_canvas()),
   pinger(new Ivra::ZvRouter::Pinger),
   settings_dialog(nullptr),
   ping_dialog(nullptr),
   search_dialog(nullptr),
   host(host_),
   locked(false),
   pinging(false),
   count(0),
   received(0),
   lost(0),
   delay(0),
   timer_id(0),
   maximum(0),
   minimum(2147483647),
   total(0),
   keep_connection(false),
   record(record_),
   settings(ZarvelGraph::AppServices::get().config)
{
   // These defaults stand when there are no settings or a value cannot be read: an unlocked node
   // at 0, 0.
   bool stored_lock = false;
   double x = 0;
   double y = 0;
   if(settings.get_rep() != nullptr)
   {
      // a value that does not read keeps its default
      auto const read = [](auto &&get) {
         try
         {
            get();
         }
         catch(std::exception &e)
         {
            ZarvelGraph::trace_failure("a stored node value", e);
         }
      };
      // Each value has its own guarded read, so one that throws does not keep the other two from
      // being loaded.
      read([&] { settings->get_node_bool(stored_lock, record.address, is_locked_name); });
      read([&] { settings->get_node_double(x, record.address, locked_x_name); });
      read([&] { settings->get_node_double(y, record.address, locked_y_name); });
   }
   // This already calls the host's node_placed, so the host must be ready to take calls while its
   // nodes are being constructed. The settings member must also be set by now.
   MyNode::set_position({x, y}, false);
   // Passing false skips the write, as the lock has just come from the settings. The lock comes
   // after the position, so the host is told about the node a second time, now as locked.
   if(stored_lock)
      set_locked(true, false);
}

MyNode::~MyNode()
{
   // The timer goes first so that it cannot fire into a node being destroyed. The service is
   // tested here directly because get_one_shot dereferences it without a test.
   if(timer_id != 0 && ZarvelGraph::AppServices::get().timer.get_rep() != nullptr)
      ZarvelGraph::AppServices::get().timer->disarm(timer_id);
   pinger->finish();
   pinger = decltype(pinger)();
   if(resetter.get_rep() != nullptr)
      resetter->finish();
   resetter = decltype(resetter)();
   ended_resetter = decltype(ended_resetter)();
   // This parks the manager in ended_comm_resource, so that member has to be cleared after this
   // call and not before.
   release_comm_resource();
   ended_comm_resource = decltype(ended_comm_resource)();
   destroy_dialog(ping_dialog);
   destroy_dialog(search_dialog);
   destroy_dialog(settings_dialog);
}

// The box shrinks with the graph but does not grow beyond full size: a canvas scale of 0.5 gives
// 0.5, a scale of 2 gives 1.
double MyNode::box_scale() const
{
   double const scale = canvas->get_scale();
   return scale < 1 ? scale : 1;
}

// Below this scale a box would be too small to hold a label, so the size, drawing, label and
// tooltip code all switch to a mark of fixed size.
bool MyNode::is_mark() const
{
   return canvas->get_scale() < smallest_box_scale;
}

void MyNode::draw(wxDC &dc)
{
   double const scale = box_scale();
   if(scale >= 1)
   {
      ShapeBase::draw(dc);
      return;
   }
   // The changers put the old pen and brush back at the end of the scope, so the next shape is not
   // drawn with this node's colours.
   wxDCPenChanger pen(dc, wxPen(border_colour, border_width, wxPENSTYLE_SOLID));
   wxDCBrushChanger brush(dc, wxBrush(fill_colour, wxBRUSHSTYLE_SOLID));
   wxRect const r = get_screen_rect();
   // The frame is drawn outside the node's rectangle by the border width on each side: a width of
   // 40 with a border of 3 is drawn 46 wide.
   int const b = border_width;
   if(is_mark())
      dc.DrawRectangle(r.x - b, r.y - b, r.width + 2 * b, r.height + 2 * b);
   else
      dc.DrawRoundedRectangle(r.x - b, r.y - b, r.width + 2 * b, r.height + 2 * b, 10.0 * scale);
}

// Unlike draw, this uses the same rounded shape with a corner radius of 10 at every scale, marks
// included.
void MyNode::draw_selected(wxDC &dc)
{
   wxDCPenChanger pen(dc, wxPen(selection_colour, border_width, wxPENSTYLE_SOLID));
   wxDCBrushChanger brush(dc, wxBrush(selected_fill_colour, wxBRUSHSTYLE_SOLID));
   wxRect const r = get_screen_rect();
   int const b = border_width;
   dc.DrawRoundedRectangle(r.x - b, r.y - b, r.width + 2 * b, r.height + 2 * b, 10.0);
}

void MyNode::draw_overlay(wxDC &)
{ }

// The label is centred in a box. On a mark it is drawn to the right, and only if label_beside_mark
// is set.
void MyNode::draw_label(wxDC &dc)
{
   wxRect const r = get_screen_rect();
   dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
   double const scale = box_scale();
   if(scale >= 1)
      dc.DrawText(label, r.x + r.width / 2 - label_width / 2, r.y + r.height / 2 - label_height / 2);
   else if(!is_mark())
   {
      // The font shrinks with the box, so a 10 point font at scale 0.5 becomes 5 points. The label
      // is then measured again with that font, because label_width and label_height would put it
      // off centre.
      wxFont font = dc.GetFont();
      font.SetFractionalPointSize(font.GetFractionalPointSize() * scale);
      wxDCFontChanger smaller(dc, font);
      wxSize const extent = dc.GetTextExtent(label);
      dc.DrawText(label, r.x + r.width / 2 - extent.x / 2, r.y + r.height / 2 - extent.y / 2);
   }
   else if(label_beside_mark)
      dc.DrawText(label, r.GetRight() + 3, r.y + r.height / 2 - label_height / 2);
}

// Only a mark adds its label to the tooltip; a box already shows it.
void MyNode::write_tooltip(std::ostream &out)
{
   if(!is_mark())
      return;
   // Going byte by byte works for UTF-8, since the bytes of a multi-byte character are all 0x80 or
   // above and cannot match the three escaped characters.
   for(char const c: std::string(label.utf8_str()))
   {
      switch(c)
      {
      case '<':
         out << "&lt;";
         break;
      case '>':
         out << "&gt;";
         break;
      case '&':
         out << "&amp;";
         break;
      default:
         out << c;
      }
   }
}

void MyNode::on_right_click(wxPoint const &point)
{
   host->popup_node_menu(this, point);
}

void MyNode::on_left_up(wxPoint const &)
{
   host->on_node_clicked(this);
}

void MyNode::set_position(Shapes::WorldPoint const &point, bool refresh)
{
   // A copy is needed because the base call changes the member, and the comparison below would
   // then find no difference.
   Shapes::WorldPoint const old = position;
   ShapeBase::set_position(point, refresh);
   // Settings are written only for a real move, while the host is told on every call, since links
   // and layout may depend on it.
   if(settings.get_rep() != nullptr && (old.x != point.x || old.y != point.y))
   {
      settings->set_node_double(point.x, record.address, locked_x_name);
      settings->set_node_double(point.y, record.address, locked_y_name);
   }
   host->node_placed(record.address, locked, position);
}

int MyNode::get_width()
{
   if(is_mark())
      return mark_size;
   // The 10 leaves 5 pixels on either side of the label before scaling: a label 50 wide at scale
   // 0.5 gives 30. The lower limit of 1 keeps the rectangle from vanishing.
   return std::max(1, static_cast<int>((label_width + 10) * box_scale()));
}

int MyNode::get_height()
{
   if(is_mark())
      return mark_size;
   return std::max(1, static_cast<int>((label_height + 10) * box_scale()));
}

bool MyNode::is_line()
{ return false; }

double MyNode::get_margin()
{ return 0; }

int MyNode::next_free_side()
{ return 240; }

bool MyNode::on_mouse(wxMouseEvent &)
{ return false; }

// Only the record is replaced; label, place and lock stay as they are. Later settings writes and
// router requests use the new record's address.
void MyNode::set_record(record_type const &record_)
{
   record = record_;
}

Qel::StrAsc MyNode::get_node_label() const
{
   return ZarvelGraph::node_label(record);
}

// The lock shows as a border of 3 instead of 1. The flag is recorded and passed to the host, but
// set_position does not test it, so code can still move a locked node.
void MyNode::set_locked(bool locked_, bool save)
{
   locked = locked_;
   set_border_colour(*wxBLACK);
   set_border_width(locked ? 3 : 1);
   if(save && settings.get_rep() != nullptr)
      settings->set_node_bool(locked, record.address, is_locked_name);
   host->node_placed(record.address, locked, position);
}

// A dialog that exists but is hidden does not count.
bool MyNode::has_shown_dialog()
{
   return (settings_dialog != nullptr && settings_dialog->IsShown()) ||
      (ping_dialog != nullptr && ping_dialog->IsShown()) || (search_dialog != nullptr && search_dialog->IsShown());
}

// A node stays while the user has one of its dialogs open or while the host still knows links to
// its address.
bool MyNode::can_remove()
{
   return !has_shown_dialog() && !host->node_has_links(record.address);
}

void MyNode::rename_in_ping_dialog(Qel::StrAsc const &label, std::uint16_t address, bool present)
{
   if(ping_dialog != nullptr)
      ping_dialog->update_originator(label, address, present);
}

void MyNode::main_log(wxString const &line)
{
   host->add_log_at(Qel::LgrDate::local(), line);
}

void MyNode::ping_log(wxString const &line)
{
   ping_log_at(Qel::LgrDate::local(), line);
}

void MyNode::ping_log_at(Qel::LgrDate const &time, wxString const &line)
{
   // The stamp returned by the main log goes on to the ping dialog, so both show the same time for
   // the same line.
   Qel::StrAsc const stamp = host->add_log_at(time, line);
   ZarvelGraph::PingLogEvent::post_to(ping_dialog, stamp, make_StrAsc(line));
}

// One transaction class serves both jobs: true resets the node, false verifies its routing tables.
// A bound resetter means one is pending, so a second request of either kind is refused with a log
// line.
void MyNode::reset_node(bool reset)
{
   if(resetter.get_rep() != nullptr)
   {
      main_log(text(reset ? 3 : 4));
      return;
   }
   try
   {
      resetter.bind(new Ivra::ZvRouter::RouterResetter);
      resetter->set_node_address(record.address);
      resetter->set_router_name(Qel::StrUni(make_StrAsc(host->get_selected_router())));
      resetter->set_reset_node(reset);
      resetter->start(this, get_logged_on_client());
   }
   catch(std::exception &e)
   {
      main_log(text(reset ? 1 : 2) + wxString::FromUTF8(e.what()));
      // After a failed start the resetter must be cleared, or every later request would be refused
      // as already pending.
      resetter->finish();
      resetter = decltype(resetter)();
   }
}

void MyNode::on_complete(Ivra::ZvRouter::RouterResetter *ended, std::uint32_t outcome)
{
   bool const reset = ended->get_reset_node();
   if(outcome == Ivra::ZvRouter::RouterResetterClient::outcome_success)
      main_log(text(reset ? 7 : 17));
   else
      main_log(text(reset ? 8 : 18) + reason_of(outcome));
   if(ended == resetter.get_rep())
   {
      // The ended object is the one making this call, so dropping its last reference here could
      // delete it under its own feet. It is kept until the next one ends or the node goes, while
      // the empty resetter allows a new request at once.
      ended_resetter = resetter;
      resetter = decltype(resetter)();
   }
}

void MyNode::open_settings_dialog()
{
   if(settings_dialog == nullptr)
      settings_dialog = new SettingsDialog(host->get_node_canvas(), record.address, this);
   else
   {
      // An existing dialog is reused, and the event tells it to start its settings session again.
      try
      {
         (new Qel::Event(SettingsDialog::event_start_settings_manager, settings_dialog))->post();
      }
      catch(std::exception &e)
      {
         // only once the dispatcher has gone, when there is nothing to start
         ZarvelGraph::trace_failure("the settings session's restart", e);
      }
   }
   settings_dialog->Show();
   settings_dialog->Raise();
   settings_dialog->SetFocus();
}

void MyNode::open_ping_dialog()
{
   if(ping_dialog == nullptr)
      ping_dialog = new ZarvelGraph::PingDialog(host->get_node_canvas(), record.address, this, settings);
   ping_dialog->Show();
   ping_dialog->Raise();
}

void MyNode::open_search_dialog()
{
   // The router name is read only when the dialog is created; raising an existing one keeps the
   // name it was given.
   if(search_dialog == nullptr)
      search_dialog = new ZarvelGraph::NodeFinderDialog(
         settings, host->get_node_canvas(), make_StrAsc(host->get_selected_router()), this);
   search_dialog->Show();
   search_dialog->Raise();
}

void MyNode::receive(Qel::SharedPtr<Qel::Event> &event)
{
   std::uint32_t const type = event->get_type();
   if(type == ZarvelGraph::NodeDialogEvents::ping_dialog_closed)
   {
      if(ping_dialog != nullptr)
      {
         // The run is stopped while the dialog still exists, because finish_ping posts its last
         // lines and the finished event to it.
         stop_ping();
         destroy_dialog(ping_dialog);
      }
   }
   else if(type == ZarvelGraph::NodeDialogEvents::search_dialog_closed)
      destroy_dialog(search_dialog);
   else if(type == ZarvelGraph::NodeDialogEvents::setting_dialog_closed)
   {
      if(settings_dialog != nullptr && Qel::EventReceiver::is_valid_instance(settings_dialog))
         destroy_dialog(settings_dialog);
   }
}

// Returns true when a run is under way on return. The settings of a run already going are not
// touched by a refused call.
bool MyNode::start_ping(std::uint32_t count_, std::uint32_t packet_size, std::int32_t delay_, bool keep_connection_,
   std::uint16_t control_destination)
{
   if(pinging)
   {
      ping_log(text(5));
      return false;
   }
   try
   {
      count = count_;
      delay = std::max<std::int32_t>(delay_, 0);
      keep_connection = keep_connection_;
      pinger->set_node_address(record.address);
      pinger->set_router_name(Qel::StrUni(make_StrAsc(host->get_selected_router())));
      // Limited before the cast, which would otherwise wrap: 70000 becomes 65535 and not 4464.
      pinger->set_packet_size(static_cast<std::uint16_t>(std::min<std::uint32_t>(packet_size, 65535)));
      pinger->set_control_destination(control_destination);
      // Set before anything starts, since the callbacks ignore results that arrive while it is
      // false.
      pinging = true;
      if(keep_connection)
         start_managed_ping();
      else
         pinger->start(this, get_logged_on_client());
      // Not simply true: when the managed start falls back to start_pinger and that fails too,
      // finish_ping has already cleared the flag.
      return pinging;
   }
   catch(std::exception &)
   {
      ping_log(text(6));
      finish_ping();
      return false;
   }
}

// Catches its own exceptions because it is also called from the timer and from the connection
// callbacks, where no caller here would handle them.
void MyNode::start_pinger()
{
   try
   {
      pinger->start(this, get_logged_on_client());
   }
   catch(std::exception &e)
   {
      ping_log(text(26) + wxString::FromUTF8(e.what()));
      finish_ping();
   }
}

// Asks for a managed connection first and leaves the first ping to on_comm_resource_started. If
// the request cannot be started, the run goes on without the hold.
void MyNode::start_managed_ping()
{
   try
   {
      ended_comm_resource = decltype(ended_comm_resource)();
      comm_resource.bind(new Ivra::ZvRouter::CommResourceManager);
      comm_resource->set_router_name(Qel::StrUni(make_StrAsc(host->get_selected_router())));
      comm_resource->set_node_address(record.address);
      comm_resource->set_resource_option(1);
      comm_resource->start(this, get_logged_on_client());
   }
   catch(std::exception &)
   {
      main_log(text(37));
      release_comm_resource();
      start_pinger();
   }
}

// A released manager no longer equals comm_resource, so its late calls are ignored.
void MyNode::on_comm_resource_started(Ivra::ZvRouter::CommResourceManager *manager)
{
   // the server confirms again and again; the run starts on the first
   if(manager != comm_resource.get_rep() || !pinging || !pinger_idle())
      return;
   main_log(text(36));
   start_pinger();
}

void MyNode::on_comm_resource_failed(Ivra::ZvRouter::CommResourceManager *manager, std::uint32_t)
{
   if(manager != comm_resource.get_rep() || !pinging)
      return;
   main_log(text(37));
   // a failure once the run goes on ends the hold only
   if(pinger_idle())
      start_pinger();
}

bool MyNode::pinger_idle() const
{
   // All three are needed: the counts cover the time after the first result, the timer the pause
   // between pings, and the state a ping already on its way.
   return received + lost == 0 && timer_id == 0 &&
      pinger->get_transaction_state() == Ivra::ZvRouter::Pinger::state_standby;
}

void MyNode::release_comm_resource()
{
   if(comm_resource.get_rep() == nullptr)
      return;
   comm_resource->finish();
   // Parked rather than dropped, because this can run inside the manager's own callback, for
   // example when on_comm_resource_started calls start_pinger and that fails. A second call finds
   // nothing bound and returns.
   ended_comm_resource = comm_resource;
   comm_resource = decltype(comm_resource)();
}

void MyNode::on_ping_complete(
   Ivra::ZvRouter::Pinger *ended, std::uint32_t outcome, std::uint32_t round_trip_ms, std::uint16_t bytes)
{
   // A result that comes in after the run was stopped must not count towards the next one.
   if(!pinging)
      return;
   wxString line;
   if(outcome == Ivra::ZvRouter::PingerClient::outcome_success)
   {
      ++received;
      line = text(21) + number(ended->get_node_address()) + text(22) + number(bytes) + text(23) +
         number(round_trip_ms) + text(24);
      maximum = std::max(maximum, round_trip_ms);
      minimum = std::min(minimum, round_trip_ms);
      total += round_trip_ms;
   }
   else
   {
      wxString reason;
      if(outcome == Ivra::ZvRouter::PingerClient::outcome_corrupt_echo)
         reason = text(25);
      else if(outcome == Ivra::ZvRouter::PingerClient::outcome_unreachable)
         reason = text(38);
      else
         reason = reason_of(outcome);
      line = text(19) + number(ended->get_node_address()) + text(20) + reason;
      ++lost;
   }
   ping_log_at(Qel::LgrDate::local(), line);
   // With a count of 4, the third result arms the timer and the fourth ends the run. The count is
   // tested after a result, so a count of 0 still sends one ping. Even a delay of 0 goes through
   // the timer, which starts the next ping outside this callback.
   if(received + lost < count)
      timer_id = get_one_shot().arm(this, static_cast<std::uint32_t>(delay));
   else
      finish_ping();
}

void MyNode::onOneShotFired(std::uint32_t id)
{
   if(id == 0 || id != timer_id)
      return;
   // Cleared before the next start, so that a failure there does not make finish_ping disarm a
   // timer that has already fired.
   timer_id = 0;
   pinger->finish();
   start_pinger();
}

void MyNode::stop_ping()
{
   release_comm_resource();
   pinger->finish();
   finish_ping();
}

void MyNode::finish_ping()
{
   // The statistics must be built before the counters are cleared below. A run that ended without
   // any result prints none.
   std::uint32_t const sent = received + lost;
   if(sent > 0)
   {
      ZarvelGraph::PingCounts counts;
      counts.address = record.address;
      counts.received = received;
      counts.lost = lost;
      // Without a reply the minimum still holds its large starting value, so 0 is shown; the
      // average avoids dividing by zero in the same way.
      counts.minimum = received == 0 ? 0 : minimum;
      counts.maximum = maximum;
      counts.average = received == 0 ? 0 : total / received;
      ping_log(ZarvelGraph::ping_statistics(counts));
   }
   if(timer_id != 0)
      get_one_shot().disarm(timer_id);
   // Everything goes back to the constructor's values, which start_ping relies on: it sets the
   // count and delay but does not clear the results.
   pinging = false;
   count = 0;
   delay = 0;
   received = 0;
   lost = 0;
   maximum = 0;
   minimum = 2147483647;
   total = 0;
   timer_id = 0;
   pinger->finish();
   release_comm_resource();
   // Sent last, when the node can already accept a new start_ping.
   if(ping_dialog != nullptr)
      ZarvelGraph::NodeDialogEvents::post(ZarvelGraph::NodeDialogEvents::pinging_finished, ping_dialog);
}

std::vector<ZarvelGraph::GraphNodeName> MyNode::list_graph_nodes()
{
   return host->list_graph_nodes();
}

// The raw pointer holds no reference of its own; get_session_client is for callers that need to
// keep the client.
Ivra::ClientBase *MyNode::get_logged_on_client()
{
   return host->get_logged_on_client().get_rep();
}

Qel::SharedPtr<Ivra::ClientBase> MyNode::get_session_client()
{
   return host->get_logged_on_client();
}

Qel::StrAsc MyNode::get_network_name()
{
   return make_StrAsc(host->get_selected_router());
}

std::vector<Qel::StrUni> MyNode::get_port_names()
{
   return host->get_port_names();
}

// Expects the timer service to exist, so it must outlive any ping run.
OneShot &MyNode::get_one_shot()
{
   return *ZarvelGraph::AppServices::get().timer;
}

// Writes to the host's log only and drops the returned stamp; lines meant for the ping dialog too
// go through ping_log_at.
void MyNode::add_log_at(Qel::LgrDate const &time, Qel::StrAsc const &message)
{
   host->add_log_at(time, make_wxString(message));
}
