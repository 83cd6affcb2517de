/*
 * Tests an interval split into days, hours, minutes, seconds and milliseconds, and the picker that
 * edits it by keys, steps and clicks. TIntervalHolder keeps the fields and asks an iIntervalUnits
 * object which units are shown; a span is cut to what these can hold. IntervalPicker adds a
 * current unit, which digits and step keys act on, and a minimum and maximum that pull each other
 * and the value along. Pixel positions come from updateTimeUnitRects, so the layout test calls it
 * before it reads rectangles or tries clicks.
 */
#include "plotwell/widgets/IntervalPicker.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

using namespace Plotwell;

namespace interval_picker_test
{
   // Spans are in milliseconds and need 64 bits: 32 would run out after 24 days.
   constexpr std::int64_t Second = 1000, Minute = 60 * Second, Hour = 60 * Minute, Day = 24 * Hour;

   // Lets a test choose the shown units and have the holder read them through the interface.
   struct Units: iIntervalUnits
   {
      TTimeUnitSet shown = TTimeUnitSet::All();
      TTimeUnitSet shownTimeUnits() const override { return shown; }
   };

   // Days, hours, minutes, seconds, milliseconds.
   std::array<std::int64_t, 5> Fields(TIntervalHolder const &holder)
   {
      return {holder.Days(), holder.Hours(), holder.Minutes(), holder.Seconds(), holder.Milliseconds()};
   }

   TEST(IntervalHolder, SplitsIntoTheShownUnitsAndCutsWhatTheyCannotHold)
   {
      struct Case
      {
         TTimeUnit low, high;
         std::int64_t span;
         std::array<std::int64_t, 5> fields;
         std::int64_t held;
      };
      // Units below the lowest shown are dropped, so 1500 ms becomes 1 s. Time above the highest
      // shown fills the fields: 48 hours without days is held as 23:59:59.999, and 2 hours in
      // minutes alone as 59. A negative span puts the sign on each nonzero field. Days stop at
      // 53375995582, about half of what 64-bit milliseconds can count, so INT64_MAX and INT64_MIN
      // end at mirrored values.
      Case const cases[] = {
         {TTimeUnit::tuMillisecond, TTimeUnit::tuDay, 1 * Day + 2 * Hour + 3 * Minute + 4 * Second + 5,
            {1, 2, 3, 4, 5}, 1 * Day + 2 * Hour + 3 * Minute + 4 * Second + 5},
         {TTimeUnit::tuMillisecond, TTimeUnit::tuDay, -(2 * Hour + 7), {0, -2, 0, 0, -7}, -(2 * Hour + 7)},
         {TTimeUnit::tuSecond, TTimeUnit::tuDay, 1500, {0, 0, 0, 1, 0}, 1000},
         {TTimeUnit::tuMillisecond, TTimeUnit::tuHour, 48 * Hour, {0, 23, 59, 59, 999}, 24 * Hour - 1},
         {TTimeUnit::tuMinute, TTimeUnit::tuMinute, 2 * Hour, {0, 0, 59, 0, 0}, 59 * Minute},
         {TTimeUnit::tuMillisecond, TTimeUnit::tuDay, INT64_MAX, {53375995582, 23, 59, 59, 999}, 53375995582 * Day + Day - 1},
         {TTimeUnit::tuMillisecond, TTimeUnit::tuDay, INT64_MIN, {-53375995582, -23, -59, -59, -999}, -(53375995582 * Day + Day - 1)},
      };
      for(Case const &c: cases)
      {
         Units units;
         units.shown = TTimeUnitSet::Range(c.low, c.high);
         TIntervalHolder holder(&units);
         int changes = 0;
         holder.OnChange = [&] { ++changes; };
         holder.SetInterval(c.span);
         EXPECT_EQ(Fields(holder), c.fields) << c.span;
         EXPECT_EQ(holder.Interval(), c.held) << c.span;
         EXPECT_EQ(changes, 1);
         holder.SetIntervalWithoutEvent(c.span);
         EXPECT_EQ(changes, 1);
      }
   }

   TEST(IntervalHolder, ComponentsAndSteps)
   {
      TIntervalHolder holder;
      holder.SetInterval(3 * Hour + 20 * Minute);

      // By index (milliseconds 0 to days 4): capped, and the sign is the value's.
      holder.setComp(3, 30);
      // Hours stop at 23 rather than carrying 30 hours into a day; the 20 minutes stay.
      EXPECT_EQ(holder.Interval(), 23 * Hour + 20 * Minute);
      holder.setComp(1, -5);
      // Setting one field negative turns the whole span negative, hours and minutes included.
      EXPECT_EQ(Fields(holder), (std::array<std::int64_t, 5>{0, -23, -20, -5, 0}));
      EXPECT_EQ(holder.Interval(), -(23 * Hour + 20 * Minute + 5 * Second));
      holder.setComp(4, 60000000000);
      EXPECT_EQ(holder.Days(), 53375995582);
      // Indexes run from 0 to 4, so 7 is ignored.
      holder.setComp(7, 1);
      EXPECT_EQ(holder.Days(), 53375995582);

      // A step across zero keeps the magnitudes and takes the new sign.
      holder.SetInterval(-500);
      holder.addToComp(TTimeUnit::tuSecond, 1);
      EXPECT_EQ(holder.Interval(), 500);
      holder.addToComp(TTimeUnit::tuMinute, 1);
      EXPECT_EQ(holder.Interval(), Minute + 500);

      // Wrap makes every field non-negative.
      holder.SetInterval(-Minute);
      holder.setWrap(false);
      EXPECT_EQ(holder.Minutes(), -1);
      holder.setWrap(true);
      EXPECT_EQ(holder.Minutes(), 1);

      // A step beyond the 64-bit range is held at its end.
      holder.SetInterval(0);
      holder.addToComp(TTimeUnit::tuDay, INT64_MAX);
      EXPECT_EQ(holder.Days(), 53375995582);
   }

   // Feeds keys to a picker as a keyboard would and counts its change events. Type sends one
   // character at a time, and where a digit lands depends on the current unit, so tests call
   // setCurrTimeUnit first.
   class IntervalPickerTest: public ::testing::Test
   {
   protected:
      IntervalPickerTest()
      {
         picker.OnChange = [this] { ++changes; };
      }

      void Type(std::string const &keys)
      {
         for(char key: keys)
            picker.KeyPress(key);
      }

      IntervalPicker picker;
      int changes = 0;
   };

   TEST_F(IntervalPickerTest, TypingCutsDigitsThatLeaveTheRange)
   {
      picker.setMinTimeUnit(TTimeUnit::tuSecond);
      picker.maxInterval().SetInterval(1000 * Day);
      picker.setCurrTimeUnit(TTimeUnit::tuDay);
      Type("1001");
      // Digits are appended: 1, 10, 100. The fourth makes 1001, over the 1000-day maximum, so
      // leading digits go until the rest fits, leaving 1. Each of the four keys changed the
      // interval, hence four events.
      EXPECT_EQ(picker.getInterval(), 1 * Day);
      EXPECT_EQ(changes, 4);

      picker.setInterval(0);
      picker.setCurrTimeUnit(TTimeUnit::tuHour);
      Type("25");
      // 25 is past 23, so the 2 is dropped and the 5 stays.
      EXPECT_EQ(picker.getInterval(), 5 * Hour);

      // Backspace and Delete drop the last digit.
      Type("1");
      // 5 followed by 1 would be 51, so the 5 goes.
      EXPECT_EQ(picker.getInterval(), 1 * Hour);
      picker.setCurrTimeUnit(TTimeUnit::tuMinute);
      Type("47");
      picker.KeyPress(IntervalPicker::VK_BACK);
      EXPECT_EQ(picker.getInterval(), 1 * Hour + 4 * Minute);
      EXPECT_TRUE(picker.KeyDown(IntervalPicker::VK_DELETE));
      EXPECT_EQ(picker.getInterval(), 1 * Hour);
   }

   TEST_F(IntervalPickerTest, StepsAtTheBoundsWrapOrStop)
   {
      picker.maxInterval().SetInterval(1000 * Day);
      picker.setInterval(1000 * Day);
      picker.setCurrTimeUnit(TTimeUnit::tuDay);
      EXPECT_TRUE(picker.KeyDown(IntervalPicker::VK_UP));
      // Wrapping is on by default: a step past the maximum lands on the minimum, 0.
      EXPECT_EQ(picker.getInterval(), 0);

      // '-' on nothing steps down, below the minimum: round to the maximum.
      picker.KeyPress('-');
      EXPECT_EQ(picker.getInterval(), 1000 * Day);

      picker.setWrap(false);
      picker.KeyDown(IntervalPicker::VK_UP);
      EXPECT_EQ(picker.getInterval(), 1000 * Day);
      picker.setInterval(0);
      picker.KeyDown(IntervalPicker::VK_DOWN);
      EXPECT_EQ(picker.getInterval(), 0);
   }

   TEST_F(IntervalPickerTest, NegativeSpans)
   {
      picker.minInterval().SetInterval(-10 * Day);
      picker.setInterval(3 * Hour);
      picker.KeyPress('-');
      // With a nonzero value and a minimum below zero, '-' flips the sign instead of stepping
      // down.
      EXPECT_EQ(picker.getInterval(), -3 * Hour);
      EXPECT_EQ(picker.IntervalFields().getComp(TTimeUnit::tuHour), -3);

      // Digits of a negative span count away from zero.
      picker.setCurrTimeUnit(TTimeUnit::tuMinute);
      Type("5");
      EXPECT_EQ(picker.getInterval(), -(3 * Hour + 5 * Minute));

      // Below a negative minimum the field grows away from it: the minimum
      // is taken once the field has 18 digits.
      picker.setInterval(-9 * Day);
      picker.setCurrTimeUnit(TTimeUnit::tuDay);
      Type("5");
      EXPECT_EQ(picker.getInterval(), -10 * Day);
   }

   TEST_F(IntervalPickerTest, LimitsFollowEachOther)
   {
      picker.setWrap(false);
      picker.setInterval(5 * Day);
      picker.maxInterval().SetInterval(2 * Day);
      EXPECT_EQ(picker.getInterval(), 2 * Day);
      // A new limit wins over the old one: a minimum of 3 days lifts the 2-day maximum, and the
      // value is moved along with it. Lowering the maximum to 1 day drags the minimum down
      // likewise.
      picker.minInterval().SetInterval(3 * Day);
      EXPECT_EQ(picker.maxInterval().Interval(), 3 * Day);
      EXPECT_EQ(picker.getInterval(), 3 * Day);
      picker.maxInterval().SetInterval(Day);
      EXPECT_EQ(picker.minInterval().Interval(), Day);
      EXPECT_EQ(picker.getInterval(), Day);
   }

   TEST_F(IntervalPickerTest, NanosecondsAndTheDefaultMaximum)
   {
      picker.setQelTime(1500000000);
      EXPECT_EQ(picker.getInterval(), 1500);
      EXPECT_EQ(picker.getQelTime(), 1500000000);
      // Beyond what nanoseconds can count it is held at the end.
      picker.setInterval(IntervalPicker::DefaultMaxInterval);
      // 64-bit nanoseconds reach about 106751 days, far short of the default maximum.
      EXPECT_EQ(picker.getQelTime(), INT64_MAX);
      EXPECT_EQ(picker.maxInterval().Days(), 53375995582);
   }

   TEST_F(IntervalPickerTest, UnitsShownAndMovedBetween)
   {
      picker.setMaxTimeUnit(TTimeUnit::tuHour);
      picker.setMinTimeUnit(TTimeUnit::tuSecond);
      // The current unit was days: it moves round to the next shown one.
      EXPECT_EQ(picker.CurrTimeUnit(), TTimeUnit::tuSecond);
      EXPECT_FALSE(picker.shownTimeUnits().Contains(TTimeUnit::tuDay));
      EXPECT_FALSE(picker.shownTimeUnits().Contains(TTimeUnit::tuMillisecond));

      // Left goes to the next larger unit and right to the next smaller, both round the ends: with
      // hours to seconds shown, left from hours lands on seconds.
      picker.KeyDown(IntervalPicker::VK_LEFT);
      EXPECT_EQ(picker.CurrTimeUnit(), TTimeUnit::tuMinute);
      picker.KeyDown(IntervalPicker::VK_LEFT);
      picker.KeyDown(IntervalPicker::VK_LEFT);
      EXPECT_EQ(picker.CurrTimeUnit(), TTimeUnit::tuSecond);
      picker.KeyDown(IntervalPicker::VK_RIGHT);
      EXPECT_EQ(picker.CurrTimeUnit(), TTimeUnit::tuHour);
      EXPECT_FALSE(picker.KeyDown('A'));

      // A minimum above the maximum stops at it, and the other way round.
      picker.setMinTimeUnit(TTimeUnit::tuDay);
      EXPECT_EQ(picker.minTimeUnit(), TTimeUnit::tuHour);
      picker.setMaxTimeUnit(TTimeUnit::tuMillisecond);
      EXPECT_EQ(picker.maxTimeUnit(), TTimeUnit::tuHour);

      // What is held follows the units: 90 minutes shown in hours alone.
      picker.setMinTimeUnit(TTimeUnit::tuMillisecond);
      picker.setInterval(90 * Minute);
      picker.setMinTimeUnit(TTimeUnit::tuHour);
      // The 30 minutes are dropped, not rounded, once minutes are hidden.
      EXPECT_EQ(picker.getInterval(), Hour);
   }

   TEST_F(IntervalPickerTest, LayoutTextsAndClicks)
   {
      // Every character 6 pixels wide.
      auto const width = [](std::string const &text) { return static_cast<int>(text.size()) * 6; };
      picker.setInterval(3 * Day + 4 * Hour + 5 * Second + 7);
      picker.updateTimeUnitRects(21, width);

      EXPECT_EQ(picker.FieldText(TTimeUnit::tuDay), "3");
      EXPECT_EQ(picker.FieldText(TTimeUnit::tuHour), "04");
      EXPECT_EQ(picker.FieldText(TTimeUnit::tuMillisecond), "007");
      TFieldRect const &day = picker.timeUnitRect(TTimeUnit::tuDay);
      EXPECT_EQ(day.Left, 8);
      // The field is two characters wide, 2 * 6 = 12, though "3" is only one.
      EXPECT_EQ(day.Right, 8 + 12);
      EXPECT_EQ(day.Top, 2);
      EXPECT_EQ(day.Bottom, 19);
      TFieldRect const &dayCaption = picker.timeUnitCaptionRect(TTimeUnit::tuDay);
      EXPECT_EQ(dayCaption.Left, 20);
      // The caption takes one character plus one pixel, 7 in all; the hour field follows after a
      // gap of 6, at 33.
      EXPECT_EQ(dayCaption.Right, 27);
      EXPECT_EQ(picker.timeUnitRect(TTimeUnit::tuHour).Left, 33);
      // "ms" is the last caption: 2 characters and one pixel.
      EXPECT_EQ(picker.FieldsRight(), picker.timeUnitCaptionRect(TTimeUnit::tuMillisecond).Left + 13);

      picker.setLeadingZeros(false);
      EXPECT_EQ(picker.FieldText(TTimeUnit::tuMillisecond), "7");

      EXPECT_TRUE(picker.SelectAt(35, 10));
      EXPECT_EQ(picker.CurrTimeUnit(), TTimeUnit::tuHour);
      // 22 falls in the day caption, 20 to 27: a click on a caption selects its unit too.
      EXPECT_TRUE(picker.SelectAt(22, 10));
      EXPECT_EQ(picker.CurrTimeUnit(), TTimeUnit::tuDay);
      // An x of 2 lies left of the first field, and a y of 20 below the fields' bottom at 19, so
      // neither click hits a unit.
      EXPECT_FALSE(picker.SelectAt(2, 10));
      EXPECT_FALSE(picker.SelectAt(35, 20));

      // Hidden units have no place.
      picker.setMaxTimeUnit(TTimeUnit::tuHour);
      picker.updateTimeUnitRects(21, width);
      EXPECT_EQ(picker.timeUnitRect(TTimeUnit::tuDay).Width(), 0);
      EXPECT_EQ(picker.timeUnitRect(TTimeUnit::tuHour).Left, 8);

      picker.setCaptions(TTimeUnit::tuHour, "hours");
      EXPECT_EQ(picker.Caption(TTimeUnit::tuHour), "hours");
   }
}
