/*
 * Drives PingDialog from opening through a run to closing, with a FakeNode recording what the
 * dialog asks of it. The tests set controls and click Start or Stop, then read the recorded pings
 * and stops; in the other direction they post log lines and a finish event to the dialog, as a
 * node does during a run. Posted events take effect only once the event loop runs, so checks on
 * them sit behind pump_until. Settings travel through the fixture's config, which outlives a
 * single dialog, so a second one opened in the same test reads what the first stored.
 */
#include "zarvelgraph/app/PingDialog.h"
#include "zarvelgraph/app/PingStatistics.h"

#include "zarvelgraph/app/tests/gui/DialogFixture.h"

#include "settings/panel/MyCheckBox.h"
#include "settings/panel/MyChoice.h"
#include "settings/panel/MyGrid.h"
#include "settings/panel/MySpinCtrl.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdlib>
#include <memory>
#include <set>

using ZarvelGraph::PingDialog;
using ZarvelGraph::PingLogEvent;
namespace NodeDialogEvents = ZarvelGraph::NodeDialogEvents;
using dialog_tests::FakeNode;

namespace
{
   class PingDialogTest: public dialog_tests::DialogTest
   {
   protected:
      // The dialog takes its originator list and stored values as it opens, so a test must fill
      // node.graph_nodes and config before calling this.
      std::unique_ptr<PingDialog, testsupport::WindowCloser> open(std::uint16_t address = 5)
      { return std::unique_ptr<PingDialog, testsupport::WindowCloser>(new PingDialog(frame.get(), address, &node, config)); }

      static std::vector<std::string> texts(MyChoice const *choice)
      {
         std::vector<std::string> rtn;
         for(unsigned i = 0; i < choice->GetCount(); ++i)
            rtn.push_back(choice->GetString(i).utf8_string());
         return rtn;
      }

      // The line is posted, not added directly: the grid gains its row only when the event loop is
      // pumped, in the order of posting.
      void log_line(PingDialog &dialog, std::string const &message)
      { PingLogEvent::post_to(&dialog, "10:00:00.000", Qel::StrAsc(message.c_str())); }

      // The repaint that shows what the window holds now, counted in the
      // window itself; true once it came.
      bool repainted(wxWindow &window)
      {
         // the window outlives this call and paints on
         auto const paints = std::make_shared<int>(0);
         window.Bind(wxEVT_PAINT, [paints](wxPaintEvent &event) {
            ++*paints;
            // Skip passes the event on to the window's own paint handler; without it the count
            // would rise while nothing was drawn.
            event.Skip();
         });
         window.Refresh();
         bool const came = pump_until([&] { return *paints > 0; });
         // The count rises before the window's own handler has drawn, so the loop is pumped once
         // more before a caller reads pixels.
         testsupport::pump_wx();
         return came;
      }
   };
}

TEST_F(PingDialogTest, WithNothingStoredItOpensWithTheDefaults)
{
   node.graph_nodes = {{" [1] ", 1}, {" [5] Logger5 ", 5}};
   auto dialog = open();
   EXPECT_EQ(dialog->GetTitle(), "Ping Setup - Node 5");
   EXPECT_FALSE(dialog->IsShown()) << "the node shows it";
   EXPECT_EQ(dialog->GetPosition(), wxPoint(100, 100));
   // at least the size of old, and what its controls need
   EXPECT_GE(dialog->GetSize().x, 265);
   EXPECT_GE(dialog->GetSize().y, 350);
   EXPECT_EQ(dialog->get_packet_size()->get_value(), 12) << "the stored default 10 is outside the range";
   EXPECT_EQ(dialog->get_count()->get_value(), 10);
   EXPECT_EQ(dialog->get_delay()->get_value(), 100);
   EXPECT_EQ(dialog->get_units()->GetSelection(), 0);
   EXPECT_TRUE(dialog->get_keep_connection()->GetValue());
   EXPECT_FALSE(dialog->get_until_stopped()->GetValue());
   EXPECT_TRUE(dialog->get_count()->IsEnabled());
   EXPECT_TRUE(dialog->get_start()->IsEnabled());
   EXPECT_FALSE(dialog->get_stop()->IsEnabled());
   // The server comes first under key 0, then the graph's nodes in the order given, each keyed by
   // its address.
   EXPECT_EQ(texts(dialog->get_originator()), (std::vector<std::string>{"server", " [1] ", " [5] Logger5 "}));
   EXPECT_EQ(dialog->get_originator()->get_selected_key(), 0);
   EXPECT_EQ(texts(dialog->get_units()), (std::vector<std::string>{"milli-seconds", "seconds", "minutes"}));
   // A fresh dialog already has one row. Start removes it, so the first message of a run lands in
   // row 0.
   EXPECT_EQ(dialog->get_grid()->GetNumberRows(), 1);
   EXPECT_EQ(dialog->get_grid()->GetColLabelValue(0), "Ping Messages");
}

TEST_F(PingDialogTest, AtItsFirstSizeEveryControlShows)
{
   node.graph_nodes = {{" [1] ", 1}, {" [5] Logger5 ", 5}};
   auto dialog = open();
   dialog->Show();
   wxSize const first = dialog->GetSize();
   // Showing a window is asynchronous: until it is mapped at the size asked for, measurements
   // could be of a layout about to change.
   ASSERT_TRUE(pump_until([&] { return dialog->IsShownOnScreen() && dialog->GetSize() == first; }));
   dialog->Layout();
   // Comparing with an empty list, not a flag, makes a failure print what was found cut.
   EXPECT_EQ(dialog_tests::cut_controls(*dialog), std::vector<std::string>{});
   // the grid shows more than its header
   EXPECT_GT(dialog->get_grid()->GetClientSize().y, dialog->get_grid()->GetColLabelSize() + 40);
}

// A run of ten as the node ends it, with its statistics last: at the
// dialog's first size every line shows whole, after the repaint that shows it.
TEST_F(PingDialogTest, AtItsFirstSizeARunsStatisticsShowWhole)
{
   node.graph_nodes = {{" [1] ", 1}, {" [4094] North ", 4094}};
   auto dialog = open(4094);
   dialog->Show();
   wxSize const first = dialog->GetSize();
   ASSERT_TRUE(pump_until([&] { return dialog->IsShownOnScreen() && dialog->GetSize() == first; }));
   click(dialog->get_start());
   // The times run from 12 msec at i = 0 to 912 msec at i = 9. The statistics below carry their
   // own figures, such as a maximum of 1234, and are not computed from these lines.
   for(int i = 0; i < 10; ++i)
      log_line(*dialog, "Reply from 4094: bytes=1000 time=" + std::to_string(12 + 100 * i) + " msec");
   ZarvelGraph::PingCounts counts;
   counts.address = 4094;
   counts.received = 10;
   counts.minimum = 12;
   counts.maximum = 1234;
   counts.average = 250;
   log_line(*dialog, ZarvelGraph::ping_statistics(counts).utf8_string());
   // Posted last, so the ten replies and the statistics are ahead of it in the queue. Those eleven
   // lines are the 11 rows awaited below.
   NodeDialogEvents::post(NodeDialogEvents::pinging_finished, dialog.get());
   wxGrid *const grid = dialog->get_grid();
   ASSERT_TRUE(pump_until([&] { return !dialog->is_running() && grid->GetNumberRows() == 11; }));
   EXPECT_EQ(dialog->GetSize(), first) << "the run does not resize the dialog";

   wxWindow *const cells = grid->GetGridWindow();
   ASSERT_TRUE(repainted(*cells));
   int const last = grid->GetNumberRows() - 1;
   // CellToRect counts from the top of the whole grid; CalcScrolledPosition turns that into a
   // place in the visible cell window. With the grid scrolled down by 200 pixels, a cell at y =
   // 260 is seen at y = 60.
   wxRect cell = grid->CellToRect(last, 0);
   cell.SetPosition(grid->CalcScrolledPosition(cell.GetPosition()));
   wxClientDC dc(grid);
   // The text must be measured in the font the cells are drawn with, or its extent says nothing
   // about whether it fits.
   dc.SetFont(grid->GetDefaultCellFont());
   wxSize const text = dc.GetMultiLineTextExtent(grid->GetCellValue(last, 0));
   EXPECT_GE(cell.GetWidth(), text.x);
   EXPECT_GE(cell.GetHeight(), text.y);
   // Contains holds only if the whole cell lies inside, so a last row scrolled half out of view
   // fails.
   EXPECT_TRUE(wxRect(cells->GetClientSize()).Contains(cell))
      << "the statistics at " << cell.x << "," << cell.y << " " << cell.width << "x" << cell.height
      << " in cells of " << cells->GetClientSize().x << "x" << cells->GetClientSize().y;
   dialog_tests::keep_picture(*dialog, "ping_dialog");
}

TEST_F(PingDialogTest, ItsValuesAreKeptPerNodeAndReadBack)
{
   {
      // This block ends the first dialog before the second opens, so the values read back below
      // can only have come through the config.
      auto dialog = open();
      dialog->get_packet_size()->set_value(200);
      dialog->get_count()->set_value(3);
      dialog->get_delay()->set_value(7);
      dialog->get_units()->SetSelection(2);
      dialog->get_keep_connection()->SetValue(false);
      dialog->get_until_stopped()->SetValue(true);
      dialog->SetSize(300, 400);
      dialog->Move(30, 40);
   }
   // Starting at 0 means a lookup that finds nothing cannot pass for the stored 3.
   std::int32_t stored_count = 0;
   config->get_node_int(stored_count, 5, "ping_count");
   EXPECT_EQ(stored_count, 3);
   auto dialog = open();
   EXPECT_EQ(dialog->get_packet_size()->get_value(), 200);
   EXPECT_EQ(dialog->get_count()->get_value(), 3);
   EXPECT_EQ(dialog->get_delay()->get_value(), 7);
   EXPECT_EQ(dialog->get_units()->GetSelection(), 2);
   EXPECT_FALSE(dialog->get_keep_connection()->GetValue());
   EXPECT_TRUE(dialog->get_until_stopped()->GetValue());
   // The count is disabled because until-stopped was read back as checked: the dependent state is
   // restored along with the value, without a checkbox event.
   EXPECT_FALSE(dialog->get_count()->IsEnabled());
   EXPECT_EQ(dialog->GetSize(), wxSize(300, 400));

   auto other = open(6);
   EXPECT_EQ(other->get_count()->get_value(), 10) << "another node keeps its own";
}

TEST_F(PingDialogTest, UnreadableOrOutOfRangeStoredValuesKeepTheDefaults)
{
   // set_node_int can store only numbers, so the unreadable texts are written straight into the
   // stored elements.
   ZarvelGraph::AppConfig::find_node_value(config->networks, "North", 5, "ping_count", true)->set_cdata_str("lots");
   ZarvelGraph::AppConfig::find_node_value(config->networks, "North", 5, "ping_maintain_connection", true)->set_cdata_str("maybe");
   // 70000 is beyond the spin's range and 9 is no index into the three units. The two end
   // differently: the units fall back to their default, while the delay spin stays at 0 and not at
   // the default 100.
   config->set_node_int(70000, 5, "ping_delay");
   config->set_node_int(9, 5, "ping_delay_units");
   auto dialog = open();
   EXPECT_EQ(dialog->get_count()->get_value(), 10);
   EXPECT_TRUE(dialog->get_keep_connection()->GetValue());
   EXPECT_EQ(dialog->get_delay()->get_value(), 0) << "outside the spin's range: the spin keeps its value";
   EXPECT_EQ(dialog->get_units()->GetSelection(), 0);
}

TEST_F(PingDialogTest, StartHandsTheParametersToTheNode)
{
   node.graph_nodes = {{" [7] ", 7}};
   auto dialog = open();
   // The first three fields are what the user sets; the last two are what the node must receive
   // for them.
   struct Case
   {
      std::int32_t delay;
      int unit;
      bool until_stopped;
      std::int32_t delay_ms;
      std::uint32_t count;
   };
   // Unit 1 multiplies by 1000 and unit 2 by 60000, so 2 seconds give 2000 and 3 minutes give
   // 180000. 65535 minutes would be 3932100000 ms, more than an int32 holds, and are capped at
   // 2147483647. Until-stopped is passed as the largest uint32 in place of the count of 10.
   for(auto const &c: {Case{100, 0, false, 100, 10}, Case{2, 1, false, 2000, 10}, Case{3, 2, true, 180000, 4294967295u},
          Case{65535, 2, false, 2147483647, 10}, Case{0, 1, false, 0, 10}})
   {
      dialog->get_delay()->set_value(c.delay);
      dialog->get_units()->SetSelection(c.unit);
      dialog->get_until_stopped()->SetValue(c.until_stopped);
      dialog->get_originator()->select_key(7);
      // Emptied in each round so that the one new ping is found at index 0.
      node.pings.clear();
      click(dialog->get_start());
      ASSERT_EQ(node.pings.size(), 1u);
      EXPECT_EQ(node.pings[0], (FakeNode::PingStart{c.count, 12, c.delay_ms, true, 7})) << c.delay << " " << c.unit;
      EXPECT_TRUE(dialog->is_running());
      // Stop makes the dialog idle without waiting for a finish event, which lets the next round
      // click Start. One stop per case gives the five counted below.
      click(dialog->get_stop());
   }
   EXPECT_EQ(node.stops, 5);
}

TEST_F(PingDialogTest, RunningLocksTheSettingsUntilThePingingEnds)
{
   auto dialog = open();
   dialog->get_until_stopped()->SetValue(true);
   // SetValue changes the box without sending an event, so the event a user's click would cause is
   // sent by hand.
   wxCommandEvent checked(wxEVT_CHECKBOX, PingDialog::id_until_stopped);
   dialog->GetEventHandler()->ProcessEvent(checked);
   EXPECT_FALSE(dialog->get_count()->IsEnabled());

   node.accept_ping = false;
   click(dialog->get_start());
   EXPECT_FALSE(dialog->is_running()) << "a refusing node leaves the dialog idle";
   EXPECT_TRUE(dialog->get_start()->IsEnabled());

   node.accept_ping = true;
   click(dialog->get_start());
   for(wxWindow *control: std::initializer_list<wxWindow *>{dialog->get_originator(), dialog->get_start(),
          dialog->get_packet_size(), dialog->get_count(), dialog->get_delay(), dialog->get_until_stopped(),
          dialog->get_keep_connection(), dialog->get_units()})
      EXPECT_FALSE(control->IsEnabled());
   EXPECT_TRUE(dialog->get_stop()->IsEnabled());
   EXPECT_EQ(dialog->GetTitle(), "Ping Setup - Node 5");

   // Here the run ends from the node's side, with no click on Stop.
   NodeDialogEvents::post(NodeDialogEvents::pinging_finished, dialog.get());
   ASSERT_TRUE(pump_until([&] { return !dialog->is_running(); }));
   EXPECT_TRUE(dialog->get_start()->IsEnabled());
   // Unlocking is not a blanket enable: the count returns to the state its checkbox dictates.
   EXPECT_FALSE(dialog->get_count()->IsEnabled()) << "until stopped is still checked";
   EXPECT_FALSE(dialog->get_stop()->IsEnabled());
}

TEST_F(PingDialogTest, TheOriginatorListFollowsTheGraph)
{
   node.graph_nodes = {{" [1] ", 1}, {" [5] ", 5}, {" [9] ", 9}};
   auto dialog = open();
   // The key, not the label, identifies an entry. Node 5 is listed with another label, so its
   // entry is removed and added at the end; node 1 has the same label and keeps its place; node 12
   // is new and appended.
   dialog->update_originator(" [5] Logger5 ", 5, true);
   dialog->update_originator(" [1] ", 1, true);
   dialog->update_originator(" [12] ", 12, true);
   EXPECT_EQ(texts(dialog->get_originator()), (std::vector<std::string>{"server", " [1] ", " [9] ", " [5] Logger5 ", " [12] "}))
      << "a new label moves to the end, the same label stays put";
   dialog->update_originator(" [9] ", 9, false);
   // Removing a node that is not listed changes nothing.
   dialog->update_originator(" [44] ", 44, false);
   EXPECT_EQ(texts(dialog->get_originator()), (std::vector<std::string>{"server", " [1] ", " [5] Logger5 ", " [12] "}));

   // the selection stays with its node while it is listed
   dialog->get_originator()->select_key(5);
   // Relabelling takes the selected entry out and adds it again, so the selection has to be
   // restored by key.
   dialog->update_originator(" [5] North5 ", 5, true);
   EXPECT_EQ(dialog->get_originator()->get_selected_key(), 5);
   dialog->update_originator(" [5] North5 ", 5, false);
   EXPECT_EQ(dialog->get_originator()->get_selected_key(), 0) << "the server, not a node that is gone";
}

TEST_F(PingDialogTest, TheMessageGridKeepsAtMost1001Rows)
{
   auto dialog = open();
   click(dialog->get_start());
   EXPECT_EQ(dialog->get_grid()->GetNumberRows(), 0) << "Start empties the grid";
   // 1001 lines fill the grid exactly to its limit, and none is dropped yet.
   for(int i = 1; i <= 1001; ++i)
      log_line(*dialog, "Reply from 5: bytes=12 time=" + std::to_string(i) + " msec");
   ASSERT_TRUE(pump_until([&] { return dialog->get_grid()->GetNumberRows() == 1001; }));
   EXPECT_EQ(dialog->get_grid()->GetRowLabelValue(0), "10:00:00.000");
   EXPECT_EQ(dialog->get_grid()->GetCellValue(1000, 0), "Reply from 5: bytes=12 time=1001 msec");
   log_line(*dialog, "Ping statistics for 5:\n     Packets: Sent = 1002");
   // Waits for a change from 1001 and not for 902, so that a wrong count shows up in the
   // comparison below instead of as a time-out.
   ASSERT_TRUE(pump_until([&] { return dialog->get_grid()->GetNumberRows() != 1001; }));
   // One line over the limit drops the oldest 100 rows at once: 1001 - 100 + 1 = 902. The first
   // row left is therefore message 101, and the new line sits at index 901.
   EXPECT_EQ(dialog->get_grid()->GetNumberRows(), 902);
   EXPECT_EQ(dialog->get_grid()->GetCellValue(0, 0), "Reply from 5: bytes=12 time=101 msec");
   EXPECT_EQ(dialog->get_grid()->GetCellValue(901, 0), "Ping statistics for 5:\n     Packets: Sent = 1002");
}

TEST_F(PingDialogTest, ClosingHidesSavesAndTellsTheNode)
{
   auto dialog = open();
   dialog->Show();
   dialog->get_count()->set_value(44);
   dialog->Close();
   EXPECT_FALSE(dialog->IsShown());
   std::int32_t stored = 0;
   config->get_node_int(stored, 5, "ping_count");
   EXPECT_EQ(stored, 44);
   // Hiding and saving are complete when Close returns, but the node hears of it through an event,
   // which needs the loop to run.
   ASSERT_TRUE(pump_until([&] { return !node.events.empty(); }));
   EXPECT_EQ(node.events, std::vector<std::uint32_t>{NodeDialogEvents::ping_dialog_closed});
   // Registering the same name again yields the same number, so a receiver that registers it by
   // its text gets this event.
   EXPECT_EQ(NodeDialogEvents::ping_dialog_closed, Qel::Event::registerType("MyNode::event_ping_dialog_closed"));

   // a line for a dialog that is gone finds nothing
   PingDialog *gone = dialog.get();
   dialog.reset();
   PingLogEvent::post_to(gone, "10:00:00.000", "late");
   pump_posted();
}

TEST_F(PingDialogTest, EscapeClosesItAsItsCloseBoxDoes)
{
   auto dialog = open();
   dialog->Show();
   ASSERT_TRUE(pump_until([&] { return dialog->IsShownOnScreen(); }));
   // 45 differs from the default of 10, so finding it stored shows that Escape takes the saving
   // path and does not merely hide the window.
   dialog->get_count()->set_value(45);
   ASSERT_TRUE(dialog_tests::escape_hides(*dialog, *dialog->get_count()));
   std::int32_t stored = 0;
   config->get_node_int(stored, 5, "ping_count");
   EXPECT_EQ(stored, 45);
   ASSERT_TRUE(pump_until([&] { return !node.events.empty(); }));
   EXPECT_EQ(node.events, std::vector<std::uint32_t>{NodeDialogEvents::ping_dialog_closed});
}

// As the user sees a run: the lines of a run of three, with one reply and
// two failures, and the statistics. The picture is read from the grid's own
// window after the repaint that follows the run; with
// ZARVELGRAPH_SCREENSHOT_DIR set the dialog is also kept there as ping_run.png.
TEST_F(PingDialogTest, APingRunAsTheUserSeesIt)
{
   // Stored before opening because the dialog takes its size from the config then; this gives the
   // rows more room than the default size.
   config->set_node_int(560, 5, "ping_w");
   config->set_node_int(520, 5, "ping_h");
   node.graph_nodes = {{" [1] ", 1}, {" [5] Logger5 ", 5}};
   auto dialog = open();
   dialog->Show();
   dialog->Raise();
   click(dialog->get_start());
   // Adjacent literals join, so the statistics are a single message of four text lines: four
   // messages and four rows in all.
   for(char const *line: {"Reply from 5: bytes=12 time=20 msec", "Pinging 5  Ping failed: communications failed",
          "Pinging 5  Ping failed: Unreachable node",
          "Ping statistics for 5:\n     Packets: Sent = 3,   Received = 1,   Lost = 2 (67% loss),\n"
          "Approximate round trip times in milli-seconds:\n     Minimum = 20ms,   Maximum = 20ms,   Average = 20ms"})
      log_line(*dialog, line);
   NodeDialogEvents::post(NodeDialogEvents::pinging_finished, dialog.get());
   ASSERT_TRUE(pump_until([&] { return !dialog->is_running() && dialog->get_grid()->GetNumberRows() == 4; }));
   wxGrid *const grid = dialog->get_grid();
   EXPECT_GT(grid->GetRowSize(3), grid->GetRowSize(0)) << "the statistics row is sized to its lines";
   // a picture needs a true-colour screen (scripts/test gives one)
   if(wxDisplayDepth() < 24)
      GTEST_SKIP() << "the screen has " << wxDisplayDepth() << " bits a pixel";
   ASSERT_TRUE(pump_until([&] { return dialog->IsShownOnScreen(); }));

   // the repaint that shows the run
   wxWindow *const cells = grid->GetGridWindow();
   ASSERT_TRUE(repainted(*cells));
   wxImage const picture = testsupport::client_picture(*cells);

   // text is dark: each row's cell holds some, the grid below the rows none
   auto dark_in = [&](wxRect const &area) {
      int rtn = 0;
      // Clipping to the picture keeps the pixel reads in range. If nothing overlaps, the loops do
      // not run and the count is 0.
      wxRect const inside = area.Intersect(wxRect(picture.GetSize()));
      for(int y = inside.GetTop(); y <= inside.GetBottom(); ++y)
         for(int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
            rtn += picture.GetRed(x, y) < 100 && picture.GetGreen(x, y) < 100 && picture.GetBlue(x, y) < 100;
      return rtn;
   };
   int bottom = 0;
   for(int row = 0; row < grid->GetNumberRows(); ++row)
   {
      wxRect cell = grid->CellToRect(row, 0);
      cell.SetPosition(grid->CalcScrolledPosition(cell.GetPosition()));
      bottom = std::max(bottom, cell.GetBottom());
      // A row cut off by the picture's lower edge is not judged, since its text may be out of
      // sight.
      if(cell.GetBottom() < picture.GetHeight())
      {
         // Trimming 2 pixels from each side keeps the cell's borders from counting as text.
         // Deflate changes cell itself here, so bottom has to be taken before it.
         EXPECT_GT(dark_in(cell.Deflate(2)), 20) << "row " << row << " shows its text";
      }
   }
   if(bottom + 4 < picture.GetHeight())
   {
      // The gap of 4 pixels keeps the last row's border out. In a picture 400 high with bottom at
      // 150, the strip starts at y = 154 and is 246 high.
      EXPECT_EQ(dark_in(wxRect(0, bottom + 4, picture.GetWidth(), picture.GetHeight() - bottom - 4)), 0)
         << "nothing is drawn below the rows";
   }
   if(char const *dir = std::getenv("ZARVELGRAPH_SCREENSHOT_DIR"))
   {
      // The handler is added only if none is registered; wxImage then owns it.
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      EXPECT_TRUE(testsupport::client_picture(*dialog).SaveFile(wxString::FromUTF8(dir) + "/ping_run.png", wxBITMAP_TYPE_PNG));
   }
}
