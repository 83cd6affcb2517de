/*
 * Checks how the panel builds its windows and keeps or replaces them over several starts. A
 * library and a manager are made, the panel is given the manager, and a start answered by the
 * simulated device fills pages, editors and chooser. Libraries with tab names use the notebook,
 * those without put a single page in its place. Later starts, with the same or another manager,
 * show which windows stay and which setting objects the editors are bound to.
 */
#include "settings/panel/tests/gui/PanelFixture.h"

#include <gtest/gtest.h>

using namespace panel_fixture;

// The panel can be built before there is a manager. Its windows, ids and shortcuts exist from the
// beginning, the buttons are off and the chooser is empty, while calls that need settings throw.
TEST_F(PanelTest, LayoutBeforeAManager)
{
   panel = new Tunewright(frame.get(), SharedPtr<SettingsManager>(), &host, true, "/work", nullptr);
   EXPECT_EQ(panel->GetName(), "panel");
   EXPECT_TRUE(panel->HasFlag(wxTAB_TRAVERSAL));
   EXPECT_EQ(panel->get_chooser()->GetId(), 10404);
   EXPECT_EQ(panel->get_chooser()->GetName(), "choice");
   EXPECT_EQ(panel->get_chooser()->GetCount(), 0u);
   EXPECT_EQ(panel->get_splitter()->GetId(), 10403);
   EXPECT_EQ(panel->get_splitter()->GetMinimumPaneSize(), 150);
   // With a gravity of 1.0 a change in the window's height goes entirely to the upper pane, so the
   // help pane keeps its size.
   EXPECT_EQ(panel->get_splitter()->GetSashGravity(), 1.0);
   EXPECT_EQ(panel->get_splitter()->GetSplitMode(), wxSPLIT_HORIZONTAL);
   EXPECT_EQ(panel->get_splitter()->GetWindow1(), panel->get_notebook());
   EXPECT_EQ(panel->get_splitter()->GetWindow2(), panel->get_help_pane());
   EXPECT_EQ(panel->get_notebook()->GetId(), 10412);
   EXPECT_EQ(panel->get_help_pane()->GetId(), 10408);
   EXPECT_EQ(panel->get_help_pane()->GetName(), "htmlwindow");
   EXPECT_TRUE(panel->get_uses_tabs());
   EXPECT_TRUE(panel->get_auto_refresh());
   EXPECT_EQ(panel->get_manager().get_rep(), nullptr);

   // The rows follow the order of the buttons on screen, which the loop checks through their
   // positions. The ampersand marks the shortcut letter and is part of what GetLabel returns.
   struct
   {
      MyButton *button;
      int id;
      char const *caption;
   } const buttons[] = {
      {panel->get_apply_button(), 10405, "&Apply"},
      {panel->get_cancel_button(), 10407, "&Cancel"},
      {panel->get_factory_defaults_button(), 10406, "&Factory Defaults"},
      {panel->get_read_file_button(), 10409, "&Read File"},
      {panel->get_summary_button(), 10410, "&Summary"},
   };
   // Below any real position, so that a first button at x = 0 passes as well.
   int last_x = -1;
   frame->Show();
   // Button positions mean something only after the sizers have run.
   frame->Layout();
   for(auto const &b: buttons)
   {
      ASSERT_NE(b.button, nullptr) << b.id;
      EXPECT_EQ(b.button->GetId(), b.id);
      EXPECT_EQ(b.button->GetLabel(), b.caption);
      EXPECT_EQ(b.button->GetName(), "button");
      EXPECT_FALSE(b.button->IsEnabled()) << b.id;
      EXPECT_GT(b.button->GetPosition().x, last_x) << "left to right";
      last_x = b.button->GetPosition().x;
   }
   // GetCommand returns -1 when no entry matches. The last row expects that for a plain Tab, so
   // the key stays free for moving between the controls.
   struct
   {
      int key;
      int modifiers;
      int command;
   } const keys[] = {
      {WXK_F5, wxMOD_NONE, 10401}, {WXK_TAB, wxMOD_CONTROL, 10400}, {WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, 10399},
      {WXK_TAB, wxMOD_NONE, -1},
   };
   for(auto const &k: keys)
   {
      // The event is filled in by hand and handed to the table directly, so no key press has to be
      // simulated.
      wxKeyEvent key(wxEVT_KEY_DOWN);
      key.m_keyCode = k.key;
      key.m_controlDown = (k.modifiers & wxMOD_CONTROL) != 0;
      key.m_shiftDown = (k.modifiers & wxMOD_SHIFT) != 0;
      EXPECT_EQ(panel->GetAcceleratorTable()->GetCommand(key), k.command) << k.key << " " << k.modifiers;
   }
   EXPECT_THROW(panel->can_commit(), std::exception) << "no manager";
   EXPECT_THROW(panel->rebuild(), std::exception);

   // With the button flag false the panel has no buttons, and these getters return null. The frame
   // is the parent and deletes this second panel too.
   auto *bare = new Tunewright(frame.get(), SharedPtr<SettingsManager>(), &host, false, "", nullptr);
   EXPECT_EQ(bare->get_apply_button(), nullptr);
   EXPECT_EQ(bare->get_summary_button(), nullptr);
}

// Pages come in the order of their first editors, "Main" where the first
// setting without a tab comes; tab names match whatever their letter case.
TEST_F(PanelTest, MixedTabNames)
{
   open(library_xml(true));
   ASSERT_EQ(manager->get_state(), SettingsManager::state_ready);
   EXPECT_TRUE(panel->get_uses_tabs());
   EXPECT_EQ(panel->get_splitter()->GetWindow1(), panel->get_notebook());
   // "More" comes first because the first setting, with x and y, belongs to it.
   EXPECT_EQ(page_captions(), (std::vector<std::string>{"More", "Main"}));
   // The tabs split the order x, y, a, lo, hi, x, which a library without them shows on one page:
   // a and the last x go to "Main", the rest to "More".
   EXPECT_EQ(page_editors(), (std::vector<std::vector<std::string>>{{"x", "y", "lo", "hi"}, {"a", "x"}}))
      << "no editor for the hidden bit field or the setting not displayable";
   EXPECT_EQ(chooser_items(), (std::vector<std::string>{"a", "hi", "lo", "x", "x", "y"}))
      << "sorted; both components named x";
   // Setting 3 is not displayable and so has no editor at all.
   EXPECT_EQ(editor_of(3, 0), nullptr);
   EXPECT_EQ(editor_of(4, 1), nullptr) << "hidden";
   ASSERT_NE(editor_of(4, 2), nullptr);
   EXPECT_EQ(editor_of(4, 2)->get_name(), "hi");

   // after a start: the values shown, buttons as a fresh session has them
   auto *x = dynamic_cast<IntegerEditor *>(editor_of(1, 0));
   ASSERT_NE(x, nullptr);
   ASSERT_NE(x->get_spin(), nullptr);
   // The 3 is the first of the two numbers that the device holds for setting 1.
   EXPECT_EQ(x->get_spin()->get_value(), 3);
   EXPECT_EQ(x->get_spin()->GetParent(), panel->get_pages().front());
   EXPECT_TRUE(panel->IsEnabled());
   // Apply and cancel need a change first; the other three buttons work as soon as the session is
   // ready.
   EXPECT_FALSE(panel->get_apply_button()->IsEnabled());
   EXPECT_TRUE(panel->get_factory_defaults_button()->IsEnabled());
   EXPECT_FALSE(panel->get_cancel_button()->IsEnabled());
   EXPECT_TRUE(panel->get_read_file_button()->IsEnabled());
   EXPECT_TRUE(panel->get_summary_button()->IsEnabled());
   ASSERT_NE(panel->get_summary().get_rep(), nullptr);
   // The summary counts settings, not editors, so those without an editor are included.
   EXPECT_EQ(panel->get_summary()->size(), manager->settings_size());
   EXPECT_TRUE(host.events.empty());
}

// When the device offers no defaults, the start leaves the button for them off, while the summary
// button comes on as usual.
TEST_F(PanelTest, WithoutDefaultsTheirButtonStaysOff)
{
   // Set before open, because the state of the button is checked as the start left it.
   session->defaults = false;
   open(library_xml(true));
   EXPECT_FALSE(panel->get_factory_defaults_button()->IsEnabled());
   EXPECT_TRUE(panel->get_summary_button()->IsEnabled());
}

// No tab names: one page in the notebook's place, kept by the next start
// with the same editors and controls, showing the new values; the chooser
// is not filled again.
TEST_F(PanelTest, NoTabsOnePageKeptByTheNextStart)
{
   open(library_xml(false));
   EXPECT_FALSE(panel->get_uses_tabs());
   ASSERT_EQ(panel->get_pages().size(), 1u);
   SettingsPanel *page = panel->get_pages().front();
   // The page sits in the splitter directly, not inside the notebook, which is hidden and has no
   // pages.
   EXPECT_EQ(panel->get_splitter()->GetWindow1(), page);
   EXPECT_EQ(page->GetName(), "panel");
   EXPECT_EQ(page->get_tab_name(), "");
   EXPECT_FALSE(panel->get_notebook()->IsShown());
   EXPECT_EQ(panel->get_notebook()->GetPageCount(), 0u);
   EXPECT_EQ(page_editors(), (std::vector<std::vector<std::string>>{{"x", "y", "a", "lo", "hi", "x"}}));

   auto *alpha = dynamic_cast<IntegerEditor *>(editor_of(2, 0));
   ASSERT_NE(alpha, nullptr);
   // This and the next values record the controls, the setting object and the counts before the
   // refresh, for comparison afterwards.
   MySpinCtrl *spin = alpha->get_spin();
   auto const old_setting = alpha->get_setting();
   std::size_t const children = page->GetChildren().size();
   std::size_t const editors = panel->get_editors().size();
   // A marker for the check at the end: filling the chooser again would lose this selection.
   panel->get_chooser()->SetSelection(2);

   // The value changes on the device behind the panel's back, so a 5 in the control can only have
   // come through the refresh.
   session->device.settings[2].value = int4_value(5);
   manager->refresh();
   session->answer_all();
   testsupport::deliver_posted();

   EXPECT_EQ(panel->get_pages().front(), page);
   EXPECT_EQ(panel->get_splitter()->GetWindow1(), page);
   EXPECT_EQ(page->GetChildren().size(), children) << "no new windows";
   EXPECT_EQ(panel->get_editors().size(), editors);
   EXPECT_EQ(editor_of(2, 0), alpha);
   EXPECT_EQ(alpha->get_spin(), spin);
   // The refresh gives the manager new setting objects. An editor still bound to the old one would
   // show and change a value that the manager no longer uses.
   EXPECT_NE(alpha->get_setting().get_rep(), old_setting.get_rep()) << "bound to the new setting object";
   EXPECT_EQ(alpha->get_setting().get_rep(), manager->get_setting(2).get_rep());
   EXPECT_EQ(alpha->get_comp().get_rep(), manager->get_setting(2)->get_comp(0).get_rep());
   EXPECT_EQ(spin->get_value(), 5);
   EXPECT_EQ(panel->get_chooser()->GetSelection(), 2) << "the chooser was not filled again";
}

// A device that now names tabs after a session without them, and back.
TEST_F(PanelTest, TabsComeAndGo)
{
   open(library_xml(false));
   SettingsPanel *single = panel->get_pages().front();

   std::string const tabbed = library_xml(true);
   SharedPtr<Qel::Prydon::LibraryManager> library(
      new Qel::Prydon::LibraryManager(tabbed.data(), tabbed.size(), "/lib"));
   // The shared pointer now holds another manager, but the panel still has the old one until
   // set_manager is called. That comes before start, so that the panel follows this start from its
   // beginning.
   manager.bind(new SettingsManager(library));
   panel->set_manager(manager);
   manager->start(session, 0);
   session->answer_all();
   EXPECT_TRUE(panel->get_uses_tabs());
   EXPECT_EQ(panel->get_splitter()->GetWindow1(), panel->get_notebook());
   EXPECT_TRUE(panel->get_notebook()->IsShown());
   // The former single page is hidden but still exists, as the pointer is used here.
   EXPECT_FALSE(single->IsShown());
   EXPECT_EQ(page_captions(), (std::vector<std::string>{"More", "Main"}));
   EXPECT_EQ(page_editors(), (std::vector<std::vector<std::string>>{{"x", "y", "lo", "hi"}, {"a", "x"}}));

   std::string const plain = library_xml(false);
   library.bind(new Qel::Prydon::LibraryManager(plain.data(), plain.size(), "/lib"));
   manager.bind(new SettingsManager(library));
   // The same exchange in the other direction: the notebook has to give up its pages and its place
   // in the splitter.
   panel->set_manager(manager);
   manager->start(session, 0);
   session->answer_all();
   EXPECT_FALSE(panel->get_uses_tabs());
   EXPECT_EQ(panel->get_notebook()->GetPageCount(), 0u);
   EXPECT_FALSE(panel->get_notebook()->IsShown());
   ASSERT_EQ(panel->get_pages().size(), 1u);
   EXPECT_EQ(panel->get_splitter()->GetWindow1(), panel->get_pages().front());
   EXPECT_EQ(page_editors(), (std::vector<std::vector<std::string>>{{"x", "y", "a", "lo", "hi", "x"}}));
   auto *x = dynamic_cast<IntegerEditor *>(editor_of(1, 0));
   ASSERT_NE(x, nullptr);
   // The controls must belong to the page now shown and not to one of the notebook's former pages.
   EXPECT_EQ(x->get_spin()->GetParent(), panel->get_pages().front());
}

// A manager that has started already shows its settings as the panel takes
// it.
TEST_F(PanelTest, GivenAStartedManager)
{
   std::string const xml = library_xml(true);
   SharedPtr<Qel::Prydon::LibraryManager> library(new Qel::Prydon::LibraryManager(xml.data(), xml.size(), "/lib"));
   manager.bind(new SettingsManager(library));
   manager->start(session, 0);
   // Completes the start while there is no panel yet, so the constructor finds a manager that is
   // ready.
   session->answer_all();
   panel = new Tunewright(frame.get(), manager, &host, false, "", nullptr);
   EXPECT_EQ(panel->get_manager().get_rep(), manager.get_rep());
   // Four editors on "More" and two on "Main".
   EXPECT_EQ(panel->get_editors().size(), 6u);
   EXPECT_EQ(page_captions(), (std::vector<std::string>{"More", "Main"}));
}

// A later device without tabs and with more settings: the single page is
// laid out once more, each editor's controls on it once.
TEST_F(PanelTest, MoreSettingsOnTheSinglePage)
{
   open(library_xml(false));
   SettingsPanel *page = panel->get_pages().front();
   std::size_t const children = page->GetChildren().size();

   // Gives the device a value for the additional setting that the new library declares.
   session->device.settings[6].value = int4_value(2);
   std::string const xml =
      library_xml(false, 30, 1, "<setting name=\"Late\" id=\"6\" sort-order=\"50\"><int4 name=\"late\"/></setting>");
   SharedPtr<Qel::Prydon::LibraryManager> library(new Qel::Prydon::LibraryManager(xml.data(), xml.size(), "/lib"));
   manager.bind(new SettingsManager(library));
   panel->set_manager(manager);
   manager->start(session, 0);
   session->answer_all();

   EXPECT_EQ(panel->get_pages().front(), page);
   EXPECT_EQ(page_editors(), (std::vector<std::vector<std::string>>{{"x", "y", "a", "lo", "hi", "x", "late"}}));
   // The six editors put equally many controls on the page, so a seventh adds one more share. With
   // 18 children at first, 18 / 6 * 7 gives 21; controls left over from the first layout would
   // make it more.
   EXPECT_EQ(page->GetChildren().size(), children / 6 * 7) << "no controls left from the first layout";
   // Unlike a start with the same settings, this one fills the chooser again, with "late" sorted
   // in between "hi" and "lo".
   EXPECT_EQ(chooser_items(), (std::vector<std::string>{"a", "hi", "late", "lo", "x", "x", "y"}));
}

namespace
{
   // The flag that the factory-defaults command sets.
   class DefaultsPanel: public Tunewright
   {
   public:
      using Tunewright::Tunewright;

      // Reaches the inherited flag, so that a test can put the panel in this state without running
      // the command.
      void set_loading_defaults()
      { loading_defaults = true; }
   };
}

// With the flag set, a completed revert updates the panel. It is enabled again, says that the
// defaults are loaded, rebinds its editors and tells the host of one change.
TEST_F(PanelTest, DefaultsLoaded)
{
   session->device.settings[2].default_value = int4_value(1);
   std::string const xml = library_xml(true);
   SharedPtr<Qel::Prydon::LibraryManager> library(new Qel::Prydon::LibraryManager(xml.data(), xml.size(), "/lib"));
   manager.bind(new SettingsManager(library));
   // Kept under its own type as well, because set_loading_defaults is not known to the base class
   // that panel points to.
   auto *defaults = new DefaultsPanel(frame.get(), SharedPtr<SettingsManager>(), &host, true, "", nullptr);
   panel = defaults;
   panel->set_manager(manager);
   manager->start(session, 0);
   session->answer_all();
   auto *alpha = dynamic_cast<IntegerEditor *>(editor_of(2, 0));
   ASSERT_NE(alpha, nullptr);
   defaults->set_loading_defaults();
   // Disabled by hand, so that the check below proves that the panel enables itself once the
   // revert is complete.
   panel->Enable(false);
   manager->revert();
   session->answer_all();
   testsupport::deliver_posted();

   EXPECT_TRUE(panel->IsEnabled());
   EXPECT_EQ(pane_text(), "Default setting values loaded.");
   // The editor is the same object as before but is now bound to the manager's new setting, and
   // its control shows the default of 1.
   EXPECT_EQ(editor_of(2, 0), alpha);
   EXPECT_EQ(alpha->get_setting().get_rep(), manager->get_setting(2).get_rep());
   EXPECT_EQ(alpha->get_spin()->get_value(), 1);
   // Loaded defaults count as changes not yet saved, so they can be applied or cancelled like an
   // edit.
   EXPECT_TRUE(panel->get_apply_button()->IsEnabled());
   EXPECT_TRUE(panel->get_cancel_button()->IsEnabled());
   EXPECT_TRUE(panel->get_summary_button()->IsEnabled());
   EXPECT_EQ(host.of<event_setting_changed>().size(), 1u);

   // only once
   host.events.clear();
   // The flag is not set again, so this second revert must pass without a notice: the first one
   // has used it up.
   manager->revert();
   session->answer_all();
   testsupport::deliver_posted();
   EXPECT_TRUE(host.events.empty());
}
