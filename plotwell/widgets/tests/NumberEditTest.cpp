/*
 * Tests the number edit's logic through a fake host instead of a real edit control. A key goes to
 * KeyPress, which may drop it; a key let through is put into the text, and Change then checks the
 * result, putting the former text back when it doesn't fit. The core writes text through
 * SetEditText, and that calls Change again, so the two sides call each other. Refusals arrive
 * through OnKeyError with a code and a message.
 */
#include "plotwell/widgets/NumberEdit.h"

#include "plotwell/runtime/TFormatSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
   using Plotwell::TNumberEditCore;

   // An edit as the platform's behaves: typing replaces the selection and
   // reports the change; a text set from code reports it too.
   struct FakeEdit: Plotwell::iNumberEditHost
   {
      std::string text;
      long selStart = 0, selEnd = 0;
      int changes = 0, beeps = 0;
      std::vector<std::pair<std::uint32_t, std::string>> errors;
      // Declared after the text, the selection and the counters, so these exist before the core
      // can call back into the host.
      TNumberEditCore core{*this};

      FakeEdit()
      {
         core.OnKeyError = [this](std::uint32_t code, std::string const &message) { errors.emplace_back(code, message); };
         // Gives the edit a starting value of 0; a change reported by this is then wiped from the
         // counter.
         core.setValue(0);
         changes = 0;
      }

      std::string EditText() const override { return text; }
      void SetEditText(std::string const &t) override
      {
         text = t;
         // The caret falls to 0 before the core is told, so a core that wants it elsewhere has to
         // call SetCaret afterwards.
         selStart = selEnd = 0;
         core.Change();
      }
      long SelStart() const override { return selStart; }
      long SelEnd() const override { return selEnd; }
      void SetCaret(long position) override { selStart = selEnd = position; }
      bool HasWindow() const override { return true; }
      void Beep() override { ++beeps; }
      void FireChange() override { ++changes; }

      void Type(std::string const &keys)
      {
         for(char key: keys)
         {
            if(!core.KeyPress(static_cast<unsigned char>(key)))
               continue;
            text = text.substr(0, selStart) + key + text.substr(selEnd);
            selStart = selEnd = selStart + 1;
            core.Change();
         }
      }

      void Select(long start, long end)
      {
         selStart = start;
         selEnd = end;
      }

      void DeleteSelection()
      {
         text = text.substr(0, selStart) + text.substr(selEnd);
         selEnd = selStart;
         core.Change();
      }

      void SelectAll() { Select(0, long(text.size())); }
   };

   TEST(NumberEdit, TypingIsCheckedAgainstTheMaximum)
   {
      FakeEdit e;
      e.core.setMaxValue(50);
      // Selecting the initial 0 first lets the 4 replace it.
      e.SelectAll();
      e.Type("4");
      e.Type("5");
      EXPECT_EQ(e.text, "45");
      EXPECT_EQ(e.core.Value(), 45);
      // 455 is over 50, so the text goes back to 45 and code 3 is reported.
      e.Type("5");
      EXPECT_EQ(e.text, "45");
      EXPECT_EQ(e.core.Value(), 45);
      ASSERT_EQ(e.errors.size(), 1u);
      EXPECT_EQ(e.errors[0].first, 3u);
      EXPECT_EQ(e.errors[0].second, "Value must be less than 50.");
      EXPECT_EQ(e.selStart, 2) << "the caret stays at the end";
   }

   TEST(NumberEdit, EmptyAndMinusAloneAreZero)
   {
      FakeEdit e;
      e.core.setMinValue(1);
      EXPECT_EQ(e.text, "1");
      e.SelectAll();
      e.DeleteSelection();
      EXPECT_EQ(e.text, "");
      // Zero here although the minimum is 1: an empty text is a step on the way to a number, so it
      // raises no error.
      EXPECT_EQ(e.core.Value(), 0);
      EXPECT_TRUE(e.errors.empty());

      FakeEdit zero;
      zero.SelectAll();
      zero.Type("-");
      EXPECT_EQ(zero.text, "0") << "minus dropped while the minimum is 0";
      EXPECT_TRUE(zero.errors.empty());

      FakeEdit negative;
      negative.core.setMinValue(-10);
      negative.SelectAll();
      negative.Type("-");
      EXPECT_EQ(negative.text, "-");
      EXPECT_EQ(negative.core.Value(), 0);
      negative.Type("7");
      EXPECT_EQ(negative.core.Value(), -7);
      negative.Type("7");
      EXPECT_EQ(negative.text, "-7");
      // -77 would be below -10, so the second 7 is taken out and code 5 reported.
      ASSERT_EQ(negative.errors.size(), 1u);
      EXPECT_EQ(negative.errors[0].first, 5u);
      EXPECT_EQ(negative.errors[0].second, "Value must be greater than -10.");
   }

   TEST(NumberEdit, PointsAndWholeNumbers)
   {
      FakeEdit whole;
      whole.core.setAllowFloat(false);
      whole.Type(".");
      ASSERT_EQ(whole.errors.size(), 1u);
      EXPECT_EQ(whole.errors[0], std::make_pair(1u, std::string("Floating point value not allowed.")));
      whole.core.setValue(2.9);
      EXPECT_EQ(whole.text, "2");
      EXPECT_EQ(whole.core.Value(), 2);

      FakeEdit floats;
      floats.core.setMaxValue(50);
      floats.core.setValue(1000);
      // Clamped to the maximum, unlike the whole-number edit in
      // ValueOutsideTheBoundsIsRefusedOnScreenButKept, which keeps 1000.
      EXPECT_EQ(floats.text, "50");
      EXPECT_EQ(floats.core.Value(), 50);

      floats.core.setValue(1.5);
      floats.Select(1, 2);
      floats.Type(".");
      EXPECT_EQ(floats.text, "1.5") << "the selected point is replaced";
      EXPECT_TRUE(floats.errors.empty());
      // With the caret at the end, a second point would give "1.5." and is refused with code 1.
      floats.Select(3, 3);
      floats.Type(".");
      ASSERT_EQ(floats.errors.size(), 1u);
      EXPECT_EQ(floats.errors[0].first, 1u);
   }

   TEST(NumberEdit, KeysThatNeverMakeANumber)
   {
      FakeEdit e;
      e.core.setBeepOnError(true);
      e.core.setValue(12);
      e.Select(2, 2);
      e.Type("x");
      EXPECT_EQ(e.text, "12");
      // The letter reached the text and came back out: the caret back before it.
      EXPECT_EQ(e.selStart, 2);
      // The blank and the plus are refused one by one, which with the x makes three errors and
      // three beeps.
      e.Type(" +");
      EXPECT_EQ(e.text, "12");
      ASSERT_EQ(e.errors.size(), 3u);
      for(auto const &error: e.errors)
         EXPECT_EQ(error, std::make_pair(4u, std::string("Invalid Key Pressed.")));
      EXPECT_EQ(e.beeps, 3);
   }

   TEST(NumberEdit, EnterIsDroppedAndReported)
   {
      FakeEdit e;
      int entered = 0;
      e.core.OnEnterPressed = [&] { ++entered; };
      EXPECT_FALSE(e.core.KeyPress(U'\r'));
      EXPECT_EQ(entered, 1);
      EXPECT_TRUE(e.core.KeyPress(U'\u00e9')) << "left to the change check";
   }

   TEST(NumberEdit, BoundsKeepTheirOrder)
   {
      FakeEdit e;
      e.core.setMaxValue(50);
      e.core.setMinValue(60);
      // The last bound set wins: a minimum of 60 lifts the maximum from 50 and the value from 0.
      // Below, a maximum of -3 pulls the minimum and the value down in the same way.
      EXPECT_EQ(e.core.MaxValue(), 60);
      EXPECT_EQ(e.core.Value(), 60);
      e.core.setMaxValue(-3);
      EXPECT_EQ(e.core.MinValue(), -3);
      EXPECT_EQ(e.core.Value(), -3);

      FakeEdit whole;
      whole.core.setAllowFloat(false);
      whole.core.setMaxValue(50.7);
      // The fraction is cut, not rounded.
      EXPECT_EQ(whole.core.MaxValue(), 50);
   }

   TEST(NumberEdit, ValueOutsideTheBoundsIsRefusedOnScreenButKept)
   {
      FakeEdit e;
      std::vector<double> told;
      e.core.OnValueChange = [&](double v) { told.push_back(v); };
      e.core.setValue(-5);
      EXPECT_EQ(e.text, "0");
      // The minimum starts at 0, so -5 isn't shown, yet Value returns it and OnValueChange is told
      // of it once.
      EXPECT_EQ(e.core.Value(), -5);
      ASSERT_EQ(e.errors.size(), 1u);
      EXPECT_EQ(e.errors[0].first, 5u);
      EXPECT_EQ(told, std::vector<double>{-5});

      FakeEdit whole;
      whole.core.setAllowFloat(false);
      whole.core.setMaxValue(50);
      whole.core.setValue(1000);
      EXPECT_EQ(whole.text, "0");
      EXPECT_EQ(whole.core.Value(), 1000);
      ASSERT_EQ(whole.errors.size(), 1u);
      EXPECT_EQ(whole.errors[0].first, 3u);
   }

   TEST(NumberEdit, TextFromCodeIsAPlainNumberOrZero)
   {
      FakeEdit e;
      e.core.setText("12.25");
      EXPECT_EQ(e.core.Value(), 12.25);
      EXPECT_EQ(e.text, "12.25");
      e.core.setText("twelve");
      EXPECT_EQ(e.core.Value(), 0);
      EXPECT_EQ(e.text, "0");
   }

   TEST(NumberEdit, NumbersFollowTheProgramsDecimalSeparator)
   {
      Plotwell::TFormatSettings comma;
      comma.DecimalSeparator = ',';
      Plotwell::SetFormatSettings(comma);
      FakeEdit e;
      e.core.setText("2.5");
      // setText reads a point even while the separator is a comma; the shown and the typed text
      // use the comma.
      EXPECT_EQ(e.text, "2,5");
      EXPECT_EQ(e.core.Value(), 2.5);
      e.SelectAll();
      e.Type("3,75");
      EXPECT_EQ(e.core.Value(), 3.75);
      // The settings are shared by the program, so leaving the comma set would reach later tests.
      // The checks above are EXPECTs, which carry on after a failure, so a failed check doesn't
      // skip this line.
      Plotwell::ResetFormatSettings();
   }
}
