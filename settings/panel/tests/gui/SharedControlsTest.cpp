/*
 * Drives the panel's shared wxWidgets controls with hand-made events and checks their state and
 * what they tell their parent. Controls are built on a Listener panel, which turns the notices it
 * is bound to into short strings such as "text 7 #7"; a test then compares take() with the exact
 * sequence it expects. Since take() also empties the list, a comparison covers what was heard
 * since the call before it. Beeps go to a counter in the fixture. The frame owns the listener and
 * its controls, so the raw pointers to them are dead once the frame is reset.
 */
#include "settings/panel/Beep.h"
#include "settings/panel/MyCheckBox.h"
#include "settings/panel/MyChoice.h"
#include "settings/panel/MyGrid.h"
#include "settings/panel/MySpinCtrl.h"
#include "settings/panel/TextFit.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
   // A parent that writes down what its controls tell it.
   class Listener: public wxPanel
   {
   public:
      explicit Listener(wxWindow *parent): wxPanel(parent)
      {
         // These are command events, which climb from a control to its parents until one handles
         // them; that is how a child's notice gets here without any registration. No handler calls
         // Skip(), so the notices end at this panel.
         Bind(wxEVT_COMMAND_SET_FOCUS, [this](wxCommandEvent &e) { note("set-focus", e); });
         Bind(wxEVT_COMMAND_KILL_FOCUS, [this](wxCommandEvent &e) { note("kill-focus", e); });
         Bind(wxEVT_TEXT, [this](wxCommandEvent &e) { note("text " + e.GetString().utf8_string(), e); });
         Bind(myEVT_SPIN_CTRL_CHANGED, [this](MySpinCtrlChangedEvent &e) {
            note(e.valid ? "changed valid" : "changed invalid", e);
         });
      }

      void note(std::string const &what, wxCommandEvent &event)
      {
         // The id is what tells the senders apart: the controls put the parent in as the event
         // object, as the next check demands, so the object cannot name the control.
         heard.push_back(what + " #" + std::to_string(event.GetId()));
         EXPECT_EQ(event.GetEventObject(), this) << what;
      }

      std::vector<std::string> take()
      {
         auto rtn = std::move(heard);
         // A moved-from vector is valid but its contents are unspecified, so it is cleared to make
         // sure the next notices start an empty list.
         heard.clear();
         return rtn;
      }

      std::vector<std::string> heard;
   };

   class SharedControls: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         frame.reset(new wxFrame(nullptr, wxID_ANY, "controls", wxDefaultPosition, wxSize(400, 300)));
         listener = new Listener(frame.get());
         // The hook is shared by the whole program and this lambda holds the fixture's address, so
         // TearDown has to replace it before the fixture is destroyed.
         set_beep_function([this] { ++beeps; });
      }

      void TearDown() override
      {
         set_beep_function(nullptr);
         // After a test that has already destroyed the frame itself, the pointer is empty and this
         // reset does nothing.
         frame.reset();
      }

      // The id is fixed at 7, hence the "#7" in the expected notices. Anything reported during
      // construction is thrown away, so a test sees just the results of its own actions.
      MySpinCtrl *make_spin(std::int32_t minimum, std::int32_t maximum, std::int32_t value)
      {
         auto *spin = new MySpinCtrl(listener, 7, minimum, maximum, value);
         listener->take();
         return spin;
      }

      // As the user typing or pasting: the text field tells of the change.
      static void type(MySpinCtrl *spin, wxString const &text)
      { spin->get_text_part()->SetValue(text); }

      // Sends one key-down straight to the window's handlers and returns when they are done. No
      // real focus is needed, and no character event follows, so a text field's content changes
      // only if a handler changes it.
      static void press(wxWindow *window, int key, bool shift = false, bool control = false)
      {
         wxKeyEvent down(wxEVT_KEY_DOWN);
         down.m_keyCode = key;
         down.m_shiftDown = shift;
         down.m_controlDown = control;
         down.SetEventObject(window);
         window->GetEventHandler()->ProcessEvent(down);
      }

      // Runs the window's focus handlers without moving the real keyboard focus, which keeps the
      // tests independent of the window manager.
      static void focus(wxWindow *window, wxEventType type)
      {
         wxFocusEvent event(type, window->GetId());
         event.SetEventObject(window);
         window->GetEventHandler()->ProcessEvent(event);
      }

      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      Listener *listener = nullptr;
      int beeps = 0;
   };
}

TEST_F(SharedControls, AChoiceKeepsAKeyPerItem)
{
   auto *choice = new MyChoice(listener, 3);
   EXPECT_EQ(choice->get_selected_key(), -1) << "empty";
   choice->append_item("zero", 40);
   choice->append_text("plain");
   choice->append_item("two", -5);
   EXPECT_EQ(choice->get_selected_key(), -1) << "nothing selected is not item 0's key";
   // The keys now stand as 40, no_key, -5: an item appended without a key still takes a place in
   // the list, or the key of "two" would be found at index 1.
   EXPECT_EQ(choice->find_value(MyChoice::no_key), 1);
   EXPECT_EQ(choice->find_value(-5), 2);
   EXPECT_EQ(choice->find_value(41), -1);
   choice->select_key(-5);
   EXPECT_EQ(choice->GetSelection(), 2);
   choice->select_key(99);
   EXPECT_EQ(choice->GetSelection(), 2) << "an unknown key changes nothing";
   choice->remove_item(0);
   EXPECT_EQ(choice->GetCount(), 2u);
   EXPECT_EQ(choice->find_value(MyChoice::no_key), 0) << "keys move with their items";
   // With "zero" gone, -5 belongs to index 1; selecting by index must find the same key that
   // select_key would use.
   choice->SetSelection(1);
   EXPECT_EQ(choice->get_selected_key(), -5);
   choice->Clear();
   EXPECT_EQ(choice->GetCount(), 0u);
   EXPECT_EQ(choice->find_value(-5), -1);
}

TEST_F(SharedControls, AChoiceRemovesItemsBeyondItsKeys)
{
   wxArrayString items;
   items.Add("given");
   // Items handed to the constructor get no keys, so after the next append there are two items but
   // a single key, and the two lists are out of step by one.
   auto *choice = new MyChoice(listener, 3, wxDefaultPosition, wxDefaultSize, items);
   choice->append_item("keyed", 8);
   // the keys start empty: item 1's key stands at index 0
   choice->remove_item(1);
   EXPECT_EQ(choice->GetCount(), 1u);
   EXPECT_EQ(choice->find_value(8), 0) << "the keys are left as they were";
   // Index 5 lies past both the one item and the one key that are left, so the call must change
   // nothing.
   choice->remove_item(5);
   EXPECT_EQ(choice->GetCount(), 1u);
}

TEST_F(SharedControls, AChoiceIsAsWideAsItsWidestItem)
{
   auto *choice = new MyChoice(listener, 3);
   choice->SetSize(-1, 31);
   choice->append_text("a");
   choice->append_text("a much longer item");
   int const widest = choice->GetTextExtent("a much longer item").GetWidth();
   // wxWidgets caches a window's best size; without this the next call could return a width worked
   // out before the long item was added.
   choice->InvalidateBestSize();
   EXPECT_GE(choice->GetBestSize().GetWidth(), widest + 25);
   EXPECT_EQ(choice->GetBestSize().GetHeight(), 31) << "the control's own height";
}

TEST_F(SharedControls, ControlsTellTheirParentOfFocusChanges)
{
   auto *check = new MyCheckBox(listener, 4, "check");
   auto *choice = new MyChoice(listener, 6);
   auto *grid = new MyGrid(listener, 9);
   grid->CreateGrid(1, 1);
   listener->take();
   focus(check, wxEVT_SET_FOCUS);
   focus(check, wxEVT_KILL_FOCUS);
   focus(choice, wxEVT_SET_FOCUS);
   // The cells' window inside the grid is what gets the focus, yet the notice must carry the
   // grid's own id, 9.
   focus(grid->GetGridWindow(), wxEVT_SET_FOCUS);
   EXPECT_EQ(listener->take(), (std::vector<std::string>{"set-focus #4", "kill-focus #4", "set-focus #6", "set-focus #9"}));
}

TEST_F(SharedControls, ASpinControlReportsEveryEditAndItsValidity)
{
   MySpinCtrl *spin = make_spin(1, 10, 5);
   type(spin, "7");
   EXPECT_EQ(spin->get_value(), 7);
   EXPECT_EQ(listener->take(), (std::vector<std::string>{"text 7 #7", "changed valid #7"}));
   type(spin, "-");
   EXPECT_EQ(spin->get_value(), 7) << "a lone minus reads as 0, outside the range";
   // A valid edit sends two notices, the text and then the change; an invalid one sends just the
   // change, so a listener to text events does not hear of a number that was not taken over.
   EXPECT_EQ(listener->take(), std::vector<std::string>{"changed invalid #7"});

   // leaving the field corrects 0 to the minimum, beeps once and reports it
   focus(spin->get_text_part(), wxEVT_KILL_FOCUS);
   EXPECT_EQ(spin->get_value(), 1);
   EXPECT_EQ(spin->get_text_part()->GetValue(), "1");
   EXPECT_EQ(beeps, 1);
   EXPECT_EQ(listener->take(), (std::vector<std::string>{"text 1 #7", "changed valid #7"}))
      << "no focus-loss event passes on";

   struct Case
   {
      char const *typed;
      std::int32_t value;
      bool valid;
   };
   // The cases run in order on one control, and a refused text leaves the value of the case before
   // it. Leading digits count and the rest is ignored: "12ab" fails because 12 is above 10, while
   // "1e3" passes as 1 and "  3x" as 3. "abc" reads as 0, below the minimum, and the last number
   // does not fit 32 bits.
   for(auto const &c: {Case{"12ab", 1, false}, Case{"1e3", 1, true}, Case{"  3x", 3, true}, Case{"11", 3, false},
          Case{"abc", 3, false}, Case{"99999999999", 3, false}})
   {
      type(spin, c.typed);
      EXPECT_EQ(spin->get_value(), c.value) << c.typed;
      auto const heard = listener->take();
      // Calling back() on an empty vector is undefined, so the test stops here if nothing was
      // heard.
      ASSERT_FALSE(heard.empty());
      EXPECT_EQ(heard.back(), c.valid ? "changed valid #7" : "changed invalid #7") << c.typed;
   }
}

TEST_F(SharedControls, ASpinControlCorrectsToTheNearestBoundOnFocusLoss)
{
   MySpinCtrl *spin = make_spin(-20, 10, 0);
   type(spin, "55");
   focus(spin->get_text_part(), wxEVT_KILL_FOCUS);
   EXPECT_EQ(spin->get_value(), 10);
   EXPECT_EQ(spin->get_text_part()->GetValue(), "10");
   type(spin, "-300");
   focus(spin->get_text_part(), wxEVT_KILL_FOCUS);
   EXPECT_EQ(spin->get_value(), -20);
   EXPECT_EQ(beeps, 2);
   // Drops the notices of both corrections, so the last check shows that leaving the field with a
   // good 4 adds nothing to the two notices from typing it.
   listener->take();
   type(spin, "4");
   focus(spin->get_text_part(), wxEVT_KILL_FOCUS);
   EXPECT_EQ(beeps, 2) << "a good text is left alone";
   EXPECT_EQ(listener->take(), (std::vector<std::string>{"text 4 #7", "changed valid #7"}));
}

TEST_F(SharedControls, ASpinControlStepsWithArrowsAndKeys)
{
   MySpinCtrl *spin = make_spin(1, 3, 2);
   wxSpinButton *arrow = spin->get_arrow_part();
   // The event is made by hand and does not move the arrow's own position, so the checks of
   // arrow->GetValue() show that the spin control writes its value back into the arrow.
   auto spin_event = [&](wxEventType type) {
      wxSpinEvent event(type, arrow->GetId());
      event.SetEventObject(arrow);
      arrow->GetEventHandler()->ProcessEvent(event);
   };
   spin_event(wxEVT_SPIN_UP);
   EXPECT_EQ(spin->get_value(), 3);
   EXPECT_EQ(arrow->GetValue(), 3);
   EXPECT_EQ(listener->take(), (std::vector<std::string>{"text 3 #7", "changed valid #7"}));
   spin_event(wxEVT_SPIN_UP);
   EXPECT_EQ(spin->get_value(), 3);
   EXPECT_TRUE(listener->take().empty()) << "at the maximum nothing changes and nothing is told";

   wxTextCtrl *text = spin->get_text_part();
   press(text, WXK_UP);
   // The count is 1 and not 2, so the arrow event at the maximum just before was silent; the key
   // is what beeps at a bound.
   EXPECT_EQ(beeps, 1) << "up at the maximum beeps";
   EXPECT_TRUE(listener->take().empty());
   press(text, WXK_DOWN);
   press(text, WXK_DOWN);
   EXPECT_EQ(spin->get_value(), 1);
   EXPECT_EQ(text->GetValue(), "1");
   EXPECT_EQ(arrow->GetValue(), 1);
   EXPECT_EQ(listener->take(), (std::vector<std::string>{"text 2 #7", "changed valid #7", "text 1 #7", "changed valid #7"}))
      << "the rewritten text is not reported a second time";
   press(text, WXK_DOWN);
   EXPECT_EQ(beeps, 2);
   // The value is 1 here, so a plain Up would have given 2; that makes the unchanged value a real
   // test of the Ctrl key.
   press(text, WXK_UP, false, true);
   EXPECT_EQ(spin->get_value(), 1) << "Ctrl+Up is not a step";

   // Unlike a typed number on focus loss, a value set by the program is not pulled to the nearest
   // bound: 9 leaves 1 in place and does not become 3.
   spin->set_value(9);
   EXPECT_EQ(spin->get_value(), 1) << "outside the range: ignored";
   spin->set_value(2);
   EXPECT_EQ(text->GetValue(), "2");
   EXPECT_TRUE(listener->take().empty()) << "set_value tells nobody";
}

TEST_F(SharedControls, ASpinControlPassesOnItsPartsFocusUnderItsOwnId)
{
   MySpinCtrl *spin = make_spin(1, 3, 2);
   focus(spin->get_text_part(), wxEVT_SET_FOCUS);
   focus(spin->get_arrow_part(), wxEVT_SET_FOCUS);
   EXPECT_EQ(listener->take(), (std::vector<std::string>{"set-focus #7", "set-focus #7"}));
}

TEST_F(SharedControls, ASpinControlsTextIsAsWideAsItsLongestNumber)
{
   // The minimum is the longer end of this range, four characters against one, so a width taken
   // from the maximum alone would be too small.
   MySpinCtrl *spin = make_spin(-100, 5, 0);
   wxTextCtrl *text = spin->get_text_part();
   // the digits with the entry's frame and margins, as the toolkit measures them, and room for the cursor
   EXPECT_GT(text->GetBestSize().GetWidth(), width_for_text(*text, "-100"));
   EXPECT_GT(text->GetBestSize().GetWidth(), text->GetTextExtent("-100").GetWidth());
   EXPECT_GE(spin->get_arrow_part()->GetBestSize().GetHeight(), spin->get_arrow_part()->GetCharHeight() + 8);
}

TEST_F(SharedControls, AGridsTabMovesBetweenTheDialogsControls)
{
   auto *first = new wxButton(listener, wxID_ANY, "first");
   auto *hidden = new wxButton(listener, wxID_ANY, "hidden");
   auto *grid = new MyGrid(listener, 9);
   grid->CreateGrid(2, 2);
   auto *disabled = new wxButton(listener, wxID_ANY, "disabled");
   auto *last = new wxButton(listener, wxID_ANY, "last");
   hidden->Hide();
   disabled->Disable();
   // The siblings in order are first, hidden, grid, disabled, last. Going forward from the grid
   // skips the disabled button and reaches last.
   EXPECT_EQ(grid->find_sibling(false), last);
   EXPECT_EQ(grid->find_sibling(true), first) << "backwards, past the hidden one";
   last->Hide();
   EXPECT_EQ(grid->find_sibling(false), first) << "round the list";
   first->Hide();
   // With every button hidden or disabled the search comes round to the grid itself, which does
   // not count as its own sibling, so the result is null.
   EXPECT_EQ(grid->find_sibling(false), nullptr);

   // Tab is the grid's own only with Ctrl or Alt: the cursor moves then
   grid->SetGridCursor(0, 0);
   press(grid, WXK_TAB);
   EXPECT_EQ(grid->GetGridCursorCol(), 0) << "consumed, though no sibling takes it";
   // The Tab that follows carries no Control flag, so the grid must remember Control from its own
   // key-down until the key-up sent below.
   press(grid, WXK_CONTROL);
   press(grid, WXK_TAB);
   EXPECT_EQ(grid->GetGridCursorCol(), 1) << "with Control held the grid moves its cursor";
   wxKeyEvent up(wxEVT_KEY_UP);
   up.m_keyCode = WXK_CONTROL;
   grid->GetEventHandler()->ProcessEvent(up);
   press(grid, WXK_TAB);
   EXPECT_EQ(grid->GetGridCursorCol(), 1) << "released: consumed again";
}

TEST_F(SharedControls, NoFocusNoticeReachesAParentBeingDestroyed)
{
   // The toolkit takes the focus from a text field it destroys; the spin
   // control around it is half gone by then.
   MySpinCtrl *spin = make_spin(1, 10, 5);
   wxTextCtrl *text = spin->get_text_part();
   bool lost_sent = false;
   int late_notices = 0;
   text->Bind(wxEVT_DESTROY, [text, &lost_sent](wxWindowDestroyEvent &event) {
      // Destroy events are command events and can climb from child windows, so the handler acts on
      // the text field's own event alone.
      if(event.GetEventObject() == text)
      {
         wxFocusEvent lost(wxEVT_KILL_FOCUS, text->GetId());
         lost.SetEventObject(text);
         text->GetEventHandler()->ProcessEvent(lost);
         lost_sent = true;
      }
      event.Skip();
   });
   spin->Bind(wxEVT_COMMAND_KILL_FOCUS, [&late_notices](wxCommandEvent &) { ++late_notices; });
   // Destroys the window inside the test body, while the locals that the handlers hold by
   // reference still exist.
   frame.reset();
   // Without this check a count of zero would also pass if the focus loss had not been sent at
   // all.
   EXPECT_TRUE(lost_sent);
   EXPECT_EQ(late_notices, 0);
}
