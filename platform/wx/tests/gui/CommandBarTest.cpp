/*
 * Tests on a real wxWidgets frame that one table of command records yields the expected menus,
 * tool bar, key handling and calls. The suite starts the toolkit once, and SetUp gives each test a
 * new frame and a new table. The handlers push their record's id into ran, or throw in the case of
 * 108, so that a test sees what was run. Each test builds its own CommandBar from the table and
 * makes the menu bar first, then fills a tool bar, applies the rules or binds the frame as it
 * needs.
 */
#include "platform/wx/CommandBar.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
   using platform::CommandRecord;
   using platform::CommandStyle;

   struct View
   {
      bool open = false;
   };

   bool is_open(View const &v) { return v.open; }

   class CommandBarTest: public ::testing::Test
   {
   protected:
      static void SetUpTestSuite()
      {
         // Set before wxEntryStart, which uses the application object it finds; wxEntryCleanup
         // deletes it at the end of the suite.
         wxApp::SetInstance(new wxApp);
         static char name[] = "platform_wx_gui_tests";
         static char *argv[] = {name, nullptr};
         int argc = 1;
         if(!wxEntryStart(argc, argv))
         {
            std::fputs("the toolkit could not start: no display\n", stderr);
            // Ends the whole process at once, without static destructors, because no test of the
            // suite can run without the toolkit.
            std::_Exit(1);
         }
         ASSERT_TRUE(wxTheApp->CallOnInit());
      }

      static void TearDownTestSuite()
      {
         wxTheApp->OnExit();
         wxEntryCleanup();
      }

      void SetUp() override
      {
         frame = new wxFrame(nullptr, wxID_ANY, "commands");
         records = {
            {.id = 101, .caption = {"", "&Open"}, .hint = {"", "Open"}, .shortcut = "Ctrl+O", .picture = "open",
               .menu = 0, .tool = 1, .run = [this] { ran.push_back(101); }},
            {.id = 102, .caption = {"", "Recent"}, .menu = 0, .style = CommandStyle::submenu},
            {.id = 103, .caption = {"", "E&xit"}, .menu = 0, .separator_before_item = true,
               .run = [this] { ran.push_back(103); }},
            {.id = 104, .caption = {"", "Row Shading"}, .menu = 1, .style = CommandStyle::check,
               .run = [this] { ran.push_back(104); }},
            // Before Open on the tool bar, though after it in the table.
            {.id = 105, .hint = {"", "Refresh"}, .picture = "refresh", .tool = 0, .enabled = is_open,
               .run = [this] { ran.push_back(105); }},
            {.id = 106, .caption = {"help", "&Help"}, .shortcut = "F1", .key_anywhere = true, .menu = 1,
               .run = [this] { ran.push_back(106); }},
            {.id = 107, .shortcut = "F8", .key_anywhere = true, .run = [this] { ran.push_back(107); }},
            {.id = 108, .hint = {"", "Print"}, .tool = 2, .separator_before_tool = true, .enabled = is_open,
               .run = [] { throw std::runtime_error("no printer"); }},
         };
      }

      void TearDown() override
      {
         // Destroy only queues a top-level window for deletion. The idle pass deletes it here, so
         // that no frame is carried into the next test or past wxEntryCleanup.
         frame->Destroy();
         wxTheApp->ProcessIdle();
      }

      wxFrame *frame = nullptr;
      std::vector<CommandRecord<View>> records;
      std::vector<int> ran;
   };

   TEST_F(CommandBarTest, MenusHoldTheirItemsInTableOrderWithTheirKindsAndKeys)
   {
      // The translator puts a text's id in brackets, which shows where it was asked: "view" comes
      // back as "[view]", while a text without an id keeps its own wording, as "&File" does.
      platform::CommandBar bar(records, [](platform::CommandText const &t) { return "[" + std::string(t.id) + "]"; });
      platform::MenuRecord const menus[] = {{{"", "&File"}}, {{"view", "&View"}}};
      wxMenuBar *const menu_bar = bar.make_menu_bar(menus);
      frame->SetMenuBar(menu_bar);

      ASSERT_EQ(menu_bar->GetMenuCount(), 2u);
      EXPECT_EQ(menu_bar->GetMenuLabel(0), "&File");
      EXPECT_EQ(menu_bar->GetMenuLabel(1), "[view]");
      wxMenu *const file = bar.menu(0);
      // Records 101, 102 and 103 name menu 0, and the separator before 103 is an item of its own,
      // so 3 + 1 = 4.
      ASSERT_EQ(file->GetMenuItemCount(), 4u);
      EXPECT_EQ(file->FindItemByPosition(0)->GetId(), 101);
      EXPECT_EQ(file->FindItemByPosition(0)->GetItemLabel(), "&Open\tCtrl+O");
      EXPECT_EQ(file->FindItemByPosition(1)->GetSubMenu(), bar.submenu(102));
      // Two null pointers would also pass the comparison above.
      ASSERT_NE(bar.submenu(102), nullptr);
      EXPECT_TRUE(file->FindItemByPosition(2)->IsSeparator());
      EXPECT_EQ(file->FindItemByPosition(3)->GetId(), 103);
      wxMenu *const view = bar.menu(1);
      ASSERT_EQ(view->GetMenuItemCount(), 2u);
      EXPECT_TRUE(view->FindItemByPosition(0)->IsCheckable());
      EXPECT_EQ(view->FindItemByPosition(1)->GetItemLabel(), "[help]\tF1");
      EXPECT_EQ(bar.menu(2), nullptr);
      EXPECT_EQ(bar.submenu(101), nullptr);
   }

   TEST_F(CommandBarTest, ToolsComeByPlaceAndFollowTheRules)
   {
      platform::CommandBar bar(records);
      platform::MenuRecord const menus[] = {{{"", "&File"}}, {{"", "&View"}}};
      wxMenuBar *const menu_bar = bar.make_menu_bar(menus);
      frame->SetMenuBar(menu_bar);
      auto *const tools = new wxToolBar(frame, wxID_ANY);
      std::vector<std::string> drawn;
      bar.fill_tool_bar(*tools, [&drawn](std::string_view name) {
         drawn.emplace_back(name);
         return wxBitmap(16, 16);
      });
      tools->Realize();

      // Sorted by tool number, not by table order: 105 has 0, 101 has 1, 108 has 2. Record 108
      // names no picture, and the drawing function is still called for it.
      EXPECT_EQ(drawn, (std::vector<std::string>{"refresh", "open", ""}));
      ASSERT_EQ(tools->GetToolsCount(), 4u);
      EXPECT_EQ(tools->GetToolByPos(0)->GetId(), 105);
      EXPECT_EQ(tools->GetToolByPos(1)->GetId(), 101);
      EXPECT_TRUE(tools->GetToolByPos(2)->IsSeparator());
      EXPECT_EQ(tools->GetToolByPos(3)->GetId(), 108);
      EXPECT_EQ(tools->GetToolShortHelp(105), "Refresh");

      // Goes from closed to open, so the second pass also shows that a tool disabled by the first
      // is enabled again.
      for(bool open: {false, true})
      {
         SCOPED_TRACE(open);
         bar.apply(platform::enabled_commands<View>(records, View{open}), menu_bar, tools);
         EXPECT_EQ(tools->GetToolEnabled(105), open);
         EXPECT_EQ(tools->GetToolEnabled(108), open);
         // No rule: left as it was.
         EXPECT_TRUE(tools->GetToolEnabled(101));
         EXPECT_TRUE(menu_bar->IsEnabled(101));
      }
   }

   TEST_F(CommandBarTest, MenuEventsKeysAndRunByIdReachTheHandlersThroughTheRunner)
   {
      platform::CommandBar bar(records);
      platform::MenuRecord const menus[] = {{{"", "&File"}}, {{"", "&View"}}};
      frame->SetMenuBar(bar.make_menu_bar(menus));
      std::vector<std::string> told;
      // What a handler throws gets no further than this runner, which keeps the message for the
      // check of told.
      bar.bind(*frame, [&told](std::function<void()> const &work) {
         try
         {
            work();
         }
         catch(std::exception const &error)
         {
            told.emplace_back(error.what());
         }
      });

      wxCommandEvent menu(wxEVT_MENU, 104);
      frame->ProcessWindowEvent(menu);
      EXPECT_TRUE(bar.run(103));
      // True says that a handler was found and called, not that it succeeded: 108 throws. 102 has
      // a record but no handler and 999 has no record, so both give false.
      EXPECT_TRUE(bar.run(108));
      EXPECT_FALSE(bar.run(102));
      EXPECT_FALSE(bar.run(999));
      EXPECT_EQ(told, std::vector<std::string>{"no printer"});

      struct
      {
         int key;
         int modifiers;
         int runs;
      } const keys[] = {
         {WXK_F8, wxMOD_NONE, 107},
         {WXK_F1, wxMOD_NONE, 106},
         // Only the keys marked to run anywhere: Ctrl+O stays the menu's.
         {'O', wxMOD_CONTROL, 0},
         {WXK_F8, wxMOD_SHIFT, 0},
      };
      for(auto const &k: keys)
      {
         // 104 and 103 are still in ran from the calls above, and later rows would see the row
         // before.
         ran.clear();
         wxKeyEvent key(wxEVT_CHAR_HOOK);
         key.m_keyCode = k.key;
         key.m_controlDown = (k.modifiers & wxMOD_CONTROL) != 0;
         key.m_shiftDown = (k.modifiers & wxMOD_SHIFT) != 0;
         frame->ProcessWindowEvent(key);
         // The whole list is compared, so a handler that ran twice for one key fails as well.
         EXPECT_EQ(ran, k.runs == 0 ? std::vector<int>{} : std::vector<int>{k.runs}) << k.key;
      }
   }
}
