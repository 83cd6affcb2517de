/*
 * Drives the spin edit's core without a window, through a fake host that holds the text and counts
 * the calls made to it. The core writes text through the host, and the host's loud setter calls
 * back into the core as a real edit control would, which is how a change reaches OnChange. The
 * recorded source numbers tell changes apart: 0 for a step and 1 for typing. Value, text and
 * recorded sources are checked separately because some actions touch only one of them.
 */
#include "plotwell/widgets/SpinEdit.h"

#include "plotwell/runtime/AsciiText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
   using Plotwell::TSpinEditCore;

   // An edit that reports a text change unless told to stay quiet.
   struct FakeSpin: Plotwell::iSpinEditHost
   {
      std::string text;
      int selectedAll = 0, caretsToEnd = 0;
      std::vector<int> sources;
      TSpinEditCore core{*this};

      explicit FakeSpin(bool withText = true)
      {
         // The handler captures this object's address, so a FakeSpin must not be copied or moved.
         // It also goes on writing to this object's list when another core is given a copy of it.
         core.OnChange = [this](int source) { sources.push_back(source); };
         if(withText)
            core.OnGetValueText = [](std::int64_t v) { return "#" + Plotwell::IntToStr(v); };
      }

      std::string EditText() const override { return text; }
      void SetEditTextQuietly(std::string const &t) override { text = t; }
      // The text is stored before the core is told, so the core reads the new text when it asks
      // the host for it.
      void SetEditText(std::string const &t) override
      {
         text = t;
         core.TextChanged();
      }
      void SelectAll() override { ++selectedAll; }
      void CaretToEnd() override { ++caretsToEnd; }

      void Type(std::string const &keys)
      {
         for(char key: keys)
         {
            text += key;
            core.TextChanged();
         }
      }

      // Key-down and key-up go to the same method, which acts on every other call. The first call
      // does the work and the second resets the toggle, so one Press is one action.
      void Press(int key)
      {
         core.KeyDownOrUp(key);
         core.KeyDownOrUp(key);
      }
   };

   constexpr std::int64_t Top = std::numeric_limits<std::int64_t>::max();
   constexpr std::int64_t Bottom = std::numeric_limits<std::int64_t>::min();

   TEST(SpinEdit, WithoutATextHandlerTheEditStaysEmpty)
   {
      FakeSpin s(false);
      s.core.SetValue(42);
      EXPECT_EQ(s.text, "");
      s.core.doIncrement();
      EXPECT_EQ(s.core.Value(), 43);
      EXPECT_TRUE(s.sources.empty()) << "an empty text makes no change step";
   }

   // With no limits set the ends are those of a 64-bit integer, where one more step would
   // overflow. The step at the top leaves the value alone but still reports a change.
   TEST(SpinEdit, PageKeysGoToTheEndsAndStepsStopThere)
   {
      FakeSpin s;
      s.core.SetValue(0);
      s.Press(TSpinEditCore::KeyPageUp);
      EXPECT_EQ(s.core.Value(), Top);
      EXPECT_EQ(s.text, "#9223372036854775807");
      EXPECT_TRUE(s.sources.empty()) << "page keys fire no change";
      EXPECT_EQ(s.selectedAll, 1);
      s.Press(TSpinEditCore::KeyUp);
      EXPECT_EQ(s.core.Value(), Top);
      EXPECT_EQ(s.sources, std::vector<int>{0});
      s.Press(TSpinEditCore::KeyPageDown);
      EXPECT_EQ(s.core.Value(), Bottom);
      // An increment above 1 must not jump past the lower end either.
      s.core.SetIncrement(10);
      s.Press(TSpinEditCore::KeyDown);
      EXPECT_EQ(s.core.Value(), Bottom);

      FakeSpin limited;
      limited.core.SetMin(1);
      limited.core.SetMax(10);
      limited.Press(TSpinEditCore::KeyPageUp);
      EXPECT_EQ(limited.core.Value(), 10);
      limited.Press(TSpinEditCore::KeyPageDown);
      EXPECT_EQ(limited.core.Value(), 1);
   }

   TEST(SpinEdit, AStepPastTheMaximumIsBroughtBack)
   {
      FakeSpin s;
      s.core.SetMin(1);
      s.core.SetMax(10);
      s.core.SetValue(10);
      s.core.doIncrement();
      EXPECT_EQ(s.core.Value(), 10);
      EXPECT_EQ(s.text, "#10");
      EXPECT_EQ(s.sources, std::vector<int>{0});
   }

   // An increment below 1 becomes 1. A bound set beyond the other one takes it along: with the
   // maximum at -3, a minimum of 7 raises the maximum to 7, so the range never turns round.
   TEST(SpinEdit, BoundsAndIncrementKeepTheirRules)
   {
      FakeSpin s;
      for(std::int64_t given: {0, -5})
      {
         s.core.SetIncrement(given);
         EXPECT_EQ(s.core.Increment(), 1) << given;
      }
      s.core.SetMax(-3);
      EXPECT_EQ(s.core.Min(), -3);
      s.core.SetMin(7);
      EXPECT_EQ(s.core.Max(), 7);
      EXPECT_TRUE(s.core.Limited());
   }

   TEST(SpinEdit, TypingIsTheOwnersToRead)
   {
      FakeSpin s;
      s.core.SetValue(5);
      // Cleared directly, without telling the core, so the two recorded changes come from the two
      // typed characters alone. SetValue above recorded none.
      s.text.clear();
      s.Type("12");
      EXPECT_EQ(s.sources, (std::vector<int>{1, 1}));
      EXPECT_EQ(s.core.Value(), 5);
      s.core.BacksetValue(12);
      EXPECT_EQ(s.core.Value(), 12);
      EXPECT_EQ(s.text, "12") << "a backset writes nothing";
   }

   // A notch is 120 units and smaller turns add up: 60 + 60 makes one step. The turn of -240 is
   // two steps down, from 4 to 2, with two changes each.
   TEST(SpinEdit, OneWheelNotchIsOneStepAndTwoChanges)
   {
      FakeSpin s;
      s.core.SetValue(3);
      s.core.Wheel(60);
      EXPECT_EQ(s.core.Value(), 3) << "half a notch waits for the other half";
      s.core.Wheel(60);
      EXPECT_EQ(s.core.Value(), 4);
      EXPECT_EQ(s.sources, (std::vector<int>{0, 0}));
      s.sources.clear();
      s.core.Wheel(-240);
      EXPECT_EQ(s.core.Value(), 2);
      EXPECT_EQ(s.sources.size(), 4u);
   }

   TEST(SpinEdit, KeysActOnEveryOtherDownOrUp)
   {
      FakeSpin s;
      s.core.SetValue(0);
      // A held key repeats its key-down: every second one acts.
      EXPECT_TRUE(s.core.KeyDownOrUp(TSpinEditCore::KeyUp));
      EXPECT_FALSE(s.core.KeyDownOrUp(TSpinEditCore::KeyUp));
      EXPECT_TRUE(s.core.KeyDownOrUp(TSpinEditCore::KeyUp));
      EXPECT_EQ(s.core.Value(), 2);
      EXPECT_EQ(s.caretsToEnd, 2);
      // Its key-up puts the toggle back.
      EXPECT_FALSE(s.core.KeyDownOrUp(TSpinEditCore::KeyUp));
      s.Press(TSpinEditCore::KeyDown);
      EXPECT_EQ(s.core.Value(), 1);
   }

   // Enter brings 50 back to the maximum of 10, rewrites the text and selects it. Leaving a field
   // that holds only blanks writes the value again quietly, so the list still has the one change
   // from before.
   TEST(SpinEdit, EnterAndLeavingTakeTheValueBackIntoTheText)
   {
      FakeSpin s;
      s.core.SetMin(1);
      s.core.SetMax(10);
      s.core.SetValue(4);
      s.text = "typed";
      s.core.BacksetValue(50);
      s.core.EnterPressed();
      EXPECT_EQ(s.core.Value(), 10);
      EXPECT_EQ(s.text, "#10");
      EXPECT_EQ(s.selectedAll, 1);
      s.text = "  ";
      s.core.Leave();
      EXPECT_EQ(s.text, "#10");
      EXPECT_EQ(s.sources, std::vector<int>{0}) << "an emptied field is filled again without a change";
   }

   TEST(SpinEdit, AssignedCopiesReportTheirChange)
   {
      FakeSpin from, to;
      from.core.SetIncrement(5);
      from.core.SetMin(2);
      from.core.SetMax(9);
      from.core.SetValue(6);
      // Without a text handler of its own, this edit can get "#6" only from the one being copied.
      to.core.OnGetValueText = nullptr;
      from.core.AssignTo(to.core, [&] { to.core.OnChange = from.core.OnChange; });
      EXPECT_EQ(to.core.Increment(), 5);
      EXPECT_EQ(to.core.Min(), 2);
      EXPECT_EQ(to.core.Max(), 9);
      EXPECT_EQ(to.text, "#6");
      EXPECT_EQ(to.sources, std::vector<int>{1}) << "the text arrives as typed, before the handler is copied";
      // The copied handler still points at the first edit, so a report made through it lands in
      // that edit's list.
      EXPECT_EQ(from.sources, std::vector<int>{-1});
   }
}
