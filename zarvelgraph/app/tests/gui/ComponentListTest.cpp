/*
 * Tests the list control that shows the nodes of a graph view: its labels, icons, order, layout,
 * selection and context menu. A fake view supplies the entries and records what the list asks of
 * it. Items are made from the view's nodes on refresh and stay until the next one, so an item can
 * outlive its node. The tests therefore set the nodes, refresh, and then send list or mouse events
 * and look at what reached the view.
 */
#include "zarvelgraph/app/ComponentList.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace
{
   using ZarvelGraph::ComponentList;
   using ZarvelGraph::NodeListEntry;

   // A graph view of a few nodes, as the list sees it.
   class FakeView: public ZarvelGraph::NodeListView, public wxEvtHandler
   {
   public:
      void list_nodes(std::vector<NodeListEntry> &out) override
      { out = nodes; }
      // Forgets the previous node first, so a failed lookup leaves none behind and returns false.
      bool set_menu_node(std::uint16_t address) override
      {
         menu_node.reset();
         for(auto const &node: nodes)
            if(node.address == address)
               menu_node = address;
         return menu_node.has_value();
      }
      void add_node_menu_items(wxMenu &menu) override
      {
         menu.Append(6001, "Ping Node");
         ++menus_filled;
      }
      // Needs a set_menu_node that returned true before it, as it reads the address without a
      // check.
      void select_menu_node() override
      { selected.push_back(*menu_node); }
      wxEvtHandler *get_command_handler() override
      { return this; }

      // Records the menu commands that arrive at this handler, which get_command_handler gives to
      // the list.
      FakeView()
      { Bind(wxEVT_MENU, [this](wxCommandEvent &event) { commands.push_back(event.GetId()); }); }

      std::vector<NodeListEntry> nodes;
      std::optional<std::uint16_t> menu_node;
      std::vector<std::uint16_t> selected;
      std::vector<int> commands;
      int menus_filled = 0;
   };

   class TestList: public ComponentList
   {
   public:
      using ComponentList::ComponentList;
      int menus_shown = 0;

   protected:
      // Counts instead of opening a popup, which would wait for a user.
      void show_menu(wxMenu &, wxPoint const &) override
      { ++menus_shown; }
   };

   NodeListEntry node(std::uint16_t address, bool router, bool device, wchar_t const *name, std::int32_t type)
   {
      NodeListEntry rtn;
      rtn.address = address;
      rtn.is_router = router;
      rtn.has_device = device;
      rtn.name = Qel::StrUni(name);
      rtn.type = type;
      return rtn;
   }

   class ComponentListTest: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         frame.reset(new wxFrame(nullptr, wxID_ANY, "list", wxDefaultPosition, wxSize(400, 300)));
         list = new TestList(&view, frame.get());
         frame->Show();
         testsupport::pump_wx();
         // The graph's order, which the tests rely on by item index: item 1 is node 7, item 3 is
         // node 12. The entries cover a router, a node without a device, a type without a picture
         // and a device without a name.
         view.nodes = {
            node(1, true, true, L"Router One", 43),
            node(7, false, true, L"Zulu", 44),
            node(5, false, false, L"", 0),
            node(12, false, true, L"alpha", 1234),
            node(3, false, true, L"Mike", 46),
            node(9, false, true, L"", 41),
         };
      }

      std::vector<wxString> labels() const
      {
         std::vector<wxString> rtn;
         for(long i = 0; i < list->GetItemCount(); ++i)
            rtn.push_back(list->GetItemText(i));
         return rtn;
      }

      // Each item carries its node's address as item data, so the order can be checked apart from
      // the label texts.
      std::vector<std::uint16_t> addresses() const
      {
         std::vector<std::uint16_t> rtn;
         for(long i = 0; i < list->GetItemCount(); ++i)
            rtn.push_back(static_cast<std::uint16_t>(list->GetItemData(i)));
         return rtn;
      }

      int image_at(long item) const
      {
         // GetItem fills in only the fields named in the mask, so the image has to be asked for.
         wxListItem info;
         info.SetId(item);
         info.SetMask(wxLIST_MASK_IMAGE);
         list->GetItem(info);
         return info.GetImage();
      }

      // Sends the event as if the control had raised it for that item. ProcessEvent runs the
      // handlers before it returns, so the effects can be checked at once.
      void send(wxEventType type, long item)
      {
         wxListEvent event(type, list->GetId());
         event.SetEventObject(list);
         event.m_itemIndex = item;
         list->GetEventHandler()->ProcessEvent(event);
      }

      // Declared before the frame, so it is destroyed after it: the list in the frame keeps a
      // pointer to this view.
      FakeView view;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      TestList *list = nullptr;
   };

   TEST_F(ComponentListTest, LabelsInBothOrders)
   {
      // The address form puts a space after the name even when the name is empty, hence two spaces
      // for a device without one. The name form falls back to the bare address then. Without a
      // device the name is ignored, as for node 4.
      struct
      {
         NodeListEntry entry;
         char const *by_address;
         char const *by_name;
      } const cases[] = {
         {node(5, false, false, L"", 0), " [5] ", " [5] "},
         {node(5, false, true, L"", 0), " [5]  ", " [5] "},
         {node(12, false, true, L"alpha", 1), " [12] alpha ", "alpha  [12] "},
         {node(65535, true, true, L"R", 1), " [65535] R ", "R  [65535] "},
         {node(4, false, false, L"ignored", 1), " [4] ", " [4] "},
      };
      for(auto const &c: cases)
      {
         EXPECT_EQ(c.by_address, ComponentList::make_label(c.entry, false));
         EXPECT_EQ(c.by_name, ComponentList::make_label(c.entry, true));
      }
   }

   TEST_F(ComponentListTest, IconsByRouterAndDeviceType)
   {
      list->refresh();
      ASSERT_EQ(6, list->GetItemCount());
      // Item 0 has the device type 43, but being a router decides its icon.
      EXPECT_EQ(list->image_of(ComponentList::key_router), image_at(0));
      EXPECT_EQ(list->image_of(44), image_at(1));
      EXPECT_EQ(list->image_of(ComponentList::key_unknown), image_at(2));
      // Type 1234 has no picture: image_of gives -1 for it, and the item gets the icon for
      // unknown.
      EXPECT_EQ(list->image_of(ComponentList::key_unknown), image_at(3));
      EXPECT_EQ(list->image_of(46), image_at(4));
      EXPECT_EQ(list->image_of(41), image_at(5));
      // Eleven pictures; the two radio types have their own indexes.
      EXPECT_NE(list->image_of(46), list->image_of(47));
      EXPECT_EQ(10, list->image_of(ComponentList::key_unknown));
      EXPECT_EQ(-1, list->image_of(1234));
      // The router is recognised even without a device, so that test comes before the one for a
      // device.
      EXPECT_EQ(ComponentList::key_router, list->icon_key(node(1, true, false, L"", 0)));
   }

   TEST_F(ComponentListTest, OrderOfTheGraphOrOfTheNames)
   {
      list->refresh();
      EXPECT_EQ((std::vector<std::uint16_t>{1, 7, 5, 12, 3, 9}), addresses());
      EXPECT_EQ(" [7] Zulu ", labels()[1]);
      list->set_sort_by_name(true);
      list->refresh();
      // Sorted by label: the unnamed ones (" [...") come first.
      std::vector<wxString> const sorted(labels());
      ASSERT_EQ(6u, sorted.size());
      EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
         [](wxString const &a, wxString const &b) { return a.CmpNoCase(b) < 0; }));
      // The space that begins an unnamed label sorts before letters, so nodes 5 and 9 precede
      // alpha.
      EXPECT_EQ(" [5] ", sorted[0]);
      EXPECT_EQ(" [9] ", sorted[1]);
      EXPECT_EQ("Zulu  [7] ", sorted.back());
      view.nodes.clear();
      list->refresh();
      EXPECT_EQ(0, list->GetItemCount());
   }

   TEST_F(ComponentListTest, SelectionBothWays)
   {
      list->refresh();
      // Takes a node's address, not an item's index: node 12 is found at item 3.
      list->select_node(12);
      EXPECT_EQ(wxLIST_STATE_SELECTED, list->GetItemState(3, wxLIST_STATE_SELECTED));
      EXPECT_EQ(std::optional<std::uint16_t>(12), list->get_selected_node());
      EXPECT_TRUE(view.selected.empty()) << "the view is not told what it told";
      list->select_node(std::nullopt);
      EXPECT_EQ(-1, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
      EXPECT_FALSE(list->get_selected_node());
      // A node without an item is remembered, nothing is highlighted.
      list->select_node(444);
      EXPECT_EQ(-1, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));

      // The other direction: a selection in the list reaches the view as node 7, the address of
      // item 1. The view records it only here, not for the select_node calls above.
      send(wxEVT_LIST_ITEM_SELECTED, 1);
      EXPECT_EQ(std::vector<std::uint16_t>{7}, view.selected);
   }

   TEST_F(ComponentListTest, ItemsWrapIntoColumnsSoThatAllShowInAPaneThatHoldsThem)
   {
      // the frame's one child fills it: room for six rows
      list->refresh();
      // Lets the pending layout happen first, as the item rectangles are measured next.
      testsupport::pump_wx();
      wxRect const client(list->GetClientSize());
      wxRect previous;
      for(long item = 0; item < list->GetItemCount(); ++item)
      {
         wxRect rect;
         ASSERT_TRUE(list->GetItemRect(item, rect));
         EXPECT_TRUE(client.Contains(rect)) << item << " " << rect.x << "," << rect.y << " in " << client.width << "x"
                                            << client.height;
         if(item > 0)
         {
            // An item wrapped into a second column would have another x. GetBottom is the last row
            // of pixels inside: for y 0 and height 20 it is 19, and the next item at 20 passes.
            EXPECT_EQ(rect.x, previous.x) << item << ": one column";
            EXPECT_GE(rect.y, previous.GetBottom()) << item << ": below the one before";
         }
         previous = rect;
      }
   }

   TEST_F(ComponentListTest, TheFirstRightClickOpensTheMenuOfTheItemUnderThePointer)
   {
      list->refresh();
      testsupport::pump_wx();
      wxRect item;
      ASSERT_TRUE(list->GetItemRect(3, item));
      // as the toolkit gets it, before any item had the focus
      // the window of the items, the list's only child in list mode
      ASSERT_EQ(1u, list->GetChildren().size());
      wxWindow *const inner = list->GetChildren().front();
      // A raw mouse press rather than a finished list event, so finding the item under the pointer
      // is tested too. The point lies 4 pixels into item 3, at half its height.
      wxMouseEvent down(wxEVT_RIGHT_DOWN);
      down.SetPosition(wxPoint(item.x + 4, item.y + item.height / 2));
      down.SetEventObject(inner);
      inner->GetEventHandler()->ProcessEvent(down);
      EXPECT_EQ(1, list->menus_shown);
      EXPECT_EQ(std::optional<std::uint16_t>(12), view.menu_node);
   }

   TEST_F(ComponentListTest, MenuOnlyForANodeStillInTheGraphAndCommandsGoToTheView)
   {
      list->refresh();
      send(wxEVT_LIST_ITEM_RIGHT_CLICK, 1);
      EXPECT_EQ(1, list->menus_shown);
      EXPECT_EQ(1, view.menus_filled);
      // Node 7 leaves the graph without a refresh, so item 1 still stands for it. The view no
      // longer finds the address, and neither a menu nor a selection may follow.
      view.nodes.erase(view.nodes.begin() + 1);
      send(wxEVT_LIST_ITEM_RIGHT_CLICK, 1);
      EXPECT_EQ(1, list->menus_shown);
      send(wxEVT_LIST_ITEM_SELECTED, 1);
      EXPECT_TRUE(view.selected.empty());

      wxCommandEvent command(wxEVT_MENU, 6001);
      list->GetEventHandler()->ProcessEvent(command);
      EXPECT_TRUE(view.commands.empty()) << "queued, not sent at once";
      // Delivers what the list queued for the view, without running the whole event loop.
      view.ProcessPendingEvents();
      EXPECT_EQ(std::vector<int>{6001}, view.commands);
      wxCommandEvent below(wxEVT_MENU, 5999);
      list->GetEventHandler()->ProcessEvent(below);
      EXPECT_EQ(1u, view.commands.size());
   }
}
