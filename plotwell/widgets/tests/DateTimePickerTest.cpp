/*
 * Drives DateTimePicker against a fake native control and checks what it holds, what it sends and
 * what it raises. Values set in code go through the picker to the fake, which keeps those it
 * accepts; reports from the user's side are played by calling DateTimeChanged, CloseUp and
 * UserString directly. Dates are day numbers with the time of day as fraction, and much of the
 * testing is about changing one part while the other stays. Limits, the check box, window
 * re-creation, system time conversion and the calendar colours follow the same pattern. Error
 * texts contain formatted dates, so the fixture resets the format settings around its tests.
 */
#include "plotwell/widgets/DateTimePicker.h"

#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Plotwell;

namespace date_time_picker_test
{
   // EXPECT is used because ASSERT cannot stand in a function that returns a value; a date that
   // cannot be encoded still fails the calling test.
   TDateTime Day(int year, int month, int day)
   {
      TDateTime value = 0;
      EXPECT_TRUE(TryEncodeDate(year, month, day, value));
      return value;
   }

   // Adding the clock is right only from day 0 on. Before it the fraction is subtracted from the
   // negative day number, which is why the tests write such values as plain numbers.
   TDateTime At(int year, int month, int day, int hour, int minute)
   {
      TDateTime clock = 0;
      EXPECT_TRUE(TryEncodeTime(hour, minute, 0, 0, clock));
      return Day(year, month, day) + clock;
   }

   // The native control: keeps what it is sent and refuses days outside
   // its range, as the platform's does.
   struct FakeNative: iDateTimeNative
   {
      // False means refused, and then neither the shown time nor the list of sent values changes.
      // The list therefore holds accepted values only.
      bool SendDateTime(TSystemTime const &time) override
      {
         TDateTime value = 0;
         if(!TrySystemTimeToDateTime(time, value))
            return false;
         // Whole days are compared, so any time on the last permitted day passes. A limit of 0
         // stands for no limit.
         if((minimum != 0 && std::trunc(value) < std::trunc(minimum)) || (maximum != 0 && std::trunc(value) > std::trunc(maximum)))
            return false;
         shown = time;
         hasDate = true;
         sent.push_back(value);
         return true;
      }
      // Only the flag is cleared; the last shown time stays stored but can no longer be read.
      void SendNoDate() override { hasDate = false; }
      bool ReadDateTime(TSystemTime &time) override
      {
         // Without a date the caller gets an all-zero time together with false.
         time = hasDate ? shown : TSystemTime{};
         return hasDate;
      }
      void SendRange(TDateTime min, TDateTime max) override
      {
         minimum = min;
         maximum = max;
         // Counted on each call, even with equal limits, so that a test can tell a skipped send
         // from a repeated one.
         ++ranges;
      }
      void SendCalColor(int index, Chart::TColor rgb) override { colors.push_back({index, rgb}); }
      void Repaint() override { ++repaints; }

      TSystemTime shown;
      bool hasDate = false;
      std::vector<TDateTime> sent;
      TDateTime minimum = 0, maximum = 0;
      int ranges = 0, repaints = 0;
      std::vector<std::pair<int, Chart::TColor>> colors;
   };

   class DateTimePickerTest: public ::testing::Test
   {
   protected:
      // Reset before and after, so that neither an earlier test's settings nor this one's reach
      // another test's date texts.
      void SetUp() override { ResetFormatSettings(); }
      void TearDown() override { ResetFormatSettings(); }

      // A picker with its window, holding the time given.
      void Open(TDateTime value)
      {
         picker.SetDateTime(value);
         picker.CreateWnd(&native);
         // Hooked last, so that nothing from opening the picker is counted in changes.
         picker.OnChange = [this] { ++changes; };
      }

      DateTimePicker picker{0};
      FakeNative native;
      int changes = 0;
   };

   // Runs the call and gives the text of its EDateTimeError. Any other exception passes through
   // and fails the test, and the fixed text marks a call that raised nothing.
   template <class Call>
   std::string MessageOf(Call &&call)
   {
      try
      {
         call();
      }
      catch(EDateTimeError const &error)
      {
         return error.what();
      }
      return "(nothing raised)";
   }

   TEST_F(DateTimePickerTest, DateReplacesTheDayAndTimeTheTimeOfDay)
   {
      Open(At(2023, 1, 1, 10, 30));
      picker.SetDate(Day(2024, 5, 1));
      EXPECT_DOUBLE_EQ(picker.GetDate(), At(2024, 5, 1, 10, 30));
      picker.SetTime(0.25);
      EXPECT_DOUBLE_EQ(picker.GetTime(), At(2024, 5, 1, 6, 0));
      // Both getters give the whole value, day and time together; only the setters tell the parts
      // apart.
      EXPECT_EQ(picker.GetDate(), picker.GetTime());
      EXPECT_EQ(native.sent.back(), picker.GetDateTime());

      // The same day with another time is no change of the date.
      std::size_t const sends = native.sent.size();
      // 18:00 on the day already held must neither replace 6:00 nor reach the control, hence the
      // unchanged number of sends.
      picker.SetDate(At(2024, 5, 1, 18, 0));
      EXPECT_DOUBLE_EQ(picker.GetDate(), At(2024, 5, 1, 6, 0));
      EXPECT_EQ(native.sent.size(), sends);
   }

   TEST_F(DateTimePickerTest, BeforeDayZeroTheTimeOfDayStillCountsForward)
   {
      // 1626-03-16 at noon: a new day keeps noon, a new time keeps the day.
      Open(-100000.5);
      picker.SetDate(Day(2024, 5, 20));
      EXPECT_DOUBLE_EQ(picker.GetDate(), At(2024, 5, 20, 12, 0));
      picker.SetDateTime(-100000.5);
      picker.SetTime(0.25);
      // Day -100000 at 6:00 is -100000 - 0.25. Adding the quarter instead would give 18:00 of the
      // day before.
      EXPECT_DOUBLE_EQ(picker.GetTime(), -100000.25);
      // The argument means day -5 at 18:00, but only the day is taken; the 6:00 already held makes
      // it -5.25.
      picker.SetDate(-5.75);
      EXPECT_DOUBLE_EQ(picker.GetDate(), -5.25);
      // Back across day zero from the other side.
      picker.SetDateTime(At(2024, 5, 20, 18, 0));
      picker.SetDate(-3);
      // 18:00 is 0.75 of a day, so day -3 becomes -3.75.
      EXPECT_DOUBLE_EQ(picker.GetDate(), -3.75);
   }

   TEST_F(DateTimePickerTest, LimitsRaiseWithTheLimitAsShortDateAndKeepTheValue)
   {
      Open(At(2023, 6, 1, 8, 0));
      picker.SetMaxDate(Day(2024, 1, 1));
      // The limit in the text is in the short date format, here month/day/year without leading
      // zeros.
      EXPECT_EQ(MessageOf([&] { picker.SetDate(Day(2024, 2, 1)); }), "Date exceeds maximum of 1/1/2024");
      EXPECT_DOUBLE_EQ(picker.GetDate(), At(2023, 6, 1, 8, 0));
      // The control is told the held value again.
      EXPECT_DOUBLE_EQ(native.sent.back(), At(2023, 6, 1, 8, 0));

      picker.SetMinDate(Day(2023, 3, 15));
      EXPECT_EQ(MessageOf([&] { picker.SetDate(Day(2023, 3, 14)); }), "Date is less than minimum of 3/15/2023");
      EXPECT_DOUBLE_EQ(picker.GetDate(), At(2023, 6, 1, 8, 0));
      EXPECT_DOUBLE_EQ(native.minimum, Day(2023, 3, 15));
      // Setting the minimum must leave the maximum set earlier in place at the control, since both
      // travel in one SendRange.
      EXPECT_DOUBLE_EQ(native.maximum, Day(2024, 1, 1));

      // Days within the limits are taken.
      picker.SetDate(Day(2023, 12, 31));
      EXPECT_DOUBLE_EQ(picker.GetDate(), At(2023, 12, 31, 8, 0));
   }

   TEST_F(DateTimePickerTest, LimitsAgainstEachOther)
   {
      Open(At(2023, 6, 1, 8, 0));
      // No maximum is set: a minimum is no conflict.
      picker.SetMinDate(Day(2023, 1, 1));
      EXPECT_DOUBLE_EQ(picker.GetMinDate(), Day(2023, 1, 1));
      EXPECT_DOUBLE_EQ(native.minimum, Day(2023, 1, 1));
      EXPECT_EQ(native.maximum, 0);

      EXPECT_EQ(MessageOf([&] { picker.SetMaxDate(Day(2022, 12, 31)); }), "Date is less than minimum of 1/1/2023");
      // The refused maximum is not stored: the picker still has none.
      EXPECT_EQ(picker.GetMaxDate(), 0);

      picker.SetMaxDate(Day(2023, 12, 31));
      EXPECT_EQ(MessageOf([&] { picker.SetMinDate(Day(2024, 1, 1)); }), "Date is less than minimum of 12/31/2023");
      EXPECT_DOUBLE_EQ(picker.GetMinDate(), Day(2023, 1, 1));

      // The same limit again sends nothing.
      int const ranges = native.ranges;
      picker.SetMaxDate(Day(2023, 12, 31));
      // Equal limits are filtered out before SendRange, which the fake's counter shows.
      EXPECT_EQ(native.ranges, ranges);
   }

   TEST_F(DateTimePickerTest, AZeroDateNeedsTheCheckBox)
   {
      // Only midnight of day 0 is zero: the time of day stays with a new date.
      Open(At(2023, 6, 1, 0, 0));
      std::string const needed = "You must be in ShowCheckbox mode to set to this date";
      // The argument's noon is dropped and the held midnight kept, so the new value would be day 0
      // at 0:00, exactly zero.
      EXPECT_EQ(MessageOf([&] { picker.SetDate(0.5); }), needed);
      EXPECT_DOUBLE_EQ(picker.GetDate(), At(2023, 6, 1, 0, 0));

      // Day 0 at midnight by the time alone.
      picker.SetDateTime(0.75);
      // 0.75 is day 0 at 18:00 and is accepted; taking its time of day away leaves zero.
      EXPECT_EQ(MessageOf([&] { picker.SetTime(0); }), needed);

      picker.SetDateTime(At(2023, 6, 1, 0, 0));
      picker.SetShowCheckbox(true);
      // With the check box a zero date means no date: the box is cleared and the control emptied,
      // while the last value is kept for checking again.
      picker.SetDate(0);
      EXPECT_FALSE(picker.GetChecked());
      EXPECT_FALSE(native.hasDate);
      EXPECT_DOUBLE_EQ(picker.GetDate(), At(2023, 6, 1, 0, 0));

      // Checking again shows the kept value.
      picker.SetChecked(true);
      EXPECT_TRUE(native.hasDate);
      EXPECT_DOUBLE_EQ(native.sent.back(), At(2023, 6, 1, 0, 0));
   }

   TEST_F(DateTimePickerTest, TheControlsReports)
   {
      Open(At(2023, 1, 1, 11, 15));
      picker.SetKind(TDateTimeKind::dtkTime);

      // From AM to PM the control may report hour 24 for 11 o'clock.
      TSystemTime pm = DateTimeToSystemTime(At(2023, 1, 1, 11, 15));
      // No calendar time has hour 24, so the picker has to correct the report before converting
      // it. In both directions the result is the held hour moved by twelve: 11 to 23, then 23 to
      // 11.
      pm.wHour = 24;
      picker.DateTimeChanged(pm);
      EXPECT_DOUBLE_EQ(picker.GetTime(), At(2023, 1, 1, 23, 15));
      EXPECT_DOUBLE_EQ(native.sent.back(), At(2023, 1, 1, 23, 15));
      // The corrected report is remembered, not the raw hour 24.
      EXPECT_EQ(picker.LastReported().wHour, 23);
      EXPECT_EQ(changes, 1);

      // And back: 23 becomes 11.
      pm.wHour = 25;
      picker.DateTimeChanged(pm);
      EXPECT_DOUBLE_EQ(picker.GetTime(), At(2023, 1, 1, 11, 15));

      // A time picker takes only the time of day of a report.
      picker.DateTimeChanged(DateTimeToSystemTime(At(2030, 7, 7, 14, 0)));
      EXPECT_DOUBLE_EQ(picker.GetTime(), At(2023, 1, 1, 14, 0));

      // A date picker only the day.
      picker.SetKind(TDateTimeKind::dtkDate);
      picker.DateTimeChanged(DateTimeToSystemTime(At(2030, 7, 7, 9, 0)));
      EXPECT_DOUBLE_EQ(picker.GetDate(), At(2030, 7, 7, 14, 0));

      // With the check box an empty report unchecks; a date checks again.
      picker.SetShowCheckbox(true);
      picker.DateTimeChanged(TSystemTime{});
      EXPECT_FALSE(picker.GetChecked());
      picker.DateTimeChanged(DateTimeToSystemTime(At(2030, 7, 8, 9, 0)));
      EXPECT_TRUE(picker.GetChecked());
      // One change for each of the six reports, the empty one included; the calls of SetKind and
      // SetShowCheckbox add none.
      EXPECT_EQ(changes, 6);
   }

   TEST_F(DateTimePickerTest, CloseUpAndTypedText)
   {
      Open(At(2023, 1, 1, 11, 15));
      int closed = 0;
      picker.OnCloseUp = [&] { ++closed; };
      // Drops the sends made while opening, so that the single entry below comes from CloseUp
      // alone.
      native.sent.clear();
      picker.CloseUp();
      ASSERT_EQ(native.sent.size(), 1u);
      EXPECT_DOUBLE_EQ(native.sent[0], At(2023, 1, 1, 11, 15));
      EXPECT_EQ(closed, 1);

      TSystemTime answer;
      // Without a handler typed text is not accepted.
      EXPECT_FALSE(picker.UserString("tomorrow", answer));
      // The handler starts with a value of 0 and permission granted. It has to fill in the value
      // and may withdraw the permission, which decides what UserString returns.
      picker.OnUserInput = [](std::string const &text, TDateTime &value, bool &allow) {
         EXPECT_EQ(value, 0);
         EXPECT_TRUE(allow);
         value = 45000;
         allow = text == "ok";
      };
      EXPECT_TRUE(picker.UserString("ok", answer));
      EXPECT_EQ(answer, DateTimeToSystemTime(45000));
      EXPECT_FALSE(picker.UserString("no", answer));
   }

   TEST_F(DateTimePickerTest, SystemTimeOfTheControl)
   {
      Open(At(2023, 1, 1, 11, 15));
      // Day and time are both replaced here, unlike with SetDate or SetTime.
      picker.setSystemTime(DateTimeToSystemTime(At(2025, 3, 4, 5, 6)));
      EXPECT_DOUBLE_EQ(picker.GetDateTime(), At(2025, 3, 4, 5, 6));
      EXPECT_EQ(picker.getSystemTime(), DateTimeToSystemTime(At(2025, 3, 4, 5, 6)));

      // Refused by the control: nothing changes.
      picker.SetMaxDate(Day(2025, 12, 31));
      picker.setSystemTime(DateTimeToSystemTime(At(2026, 1, 2, 0, 0)));
      EXPECT_DOUBLE_EQ(picker.GetDateTime(), At(2025, 3, 4, 5, 6));
      TSystemTime bad = DateTimeToSystemTime(At(2025, 3, 4, 5, 6));
      // Month 13 fails the conversion, whereas the date before it was valid but past the maximum.
      // Both ways of refusal must leave the held value alone.
      bad.wMonth = 13;
      picker.setSystemTime(bad);
      EXPECT_DOUBLE_EQ(picker.GetDateTime(), At(2025, 3, 4, 5, 6));
   }

   TEST_F(DateTimePickerTest, ChangesOfKindMakeTheWindowAgain)
   {
      int made = 0;
      picker.OnRecreate = [&] { ++made; };
      picker.SetKind(TDateTimeKind::dtkTime);
      // The same kind again must not make the window anew: seven calls, six re-creations.
      picker.SetKind(TDateTimeKind::dtkTime);
      picker.SetShowCheckbox(true);
      picker.SetDateFormat(TDTDateFormat::dfLong);
      picker.SetDateMode(TDTDateMode::dmUpDown);
      picker.SetCalAlignment(TDTCalAlignment::dtaRight);
      picker.SetParseInput(true);
      EXPECT_EQ(made, 6);
   }

   TEST_F(DateTimePickerTest, SystemTimeRoundTripsAndRefusesWhatNoCalendarHolds)
   {
      // 59.5 seconds as a fraction of a day, to be split into 59 seconds and 500 milliseconds.
      TDateTime const value = At(2024, 2, 29, 23, 59) + 59.5 / 86400;
      TSystemTime const time = DateTimeToSystemTime(value);
      EXPECT_EQ(time.wYear, 2024);
      EXPECT_EQ(time.wMonth, 2);
      EXPECT_EQ(time.wDay, 29);
      EXPECT_EQ(time.wDayOfWeek, 4);   // a Thursday
      EXPECT_EQ(time.wMilliseconds, 500);
      TDateTime back = 0;
      ASSERT_TRUE(TrySystemTimeToDateTime(time, back));
      // A billionth of a day is less than a tenth of a millisecond, so a lost millisecond would be
      // noticed.
      EXPECT_NEAR(back, value, 1e-9);

      // The third field is the day of the week and the fourth the day. In turn these are February
      // 30, month 13, hour 24 and the all-zero time.
      for(auto bad: {TSystemTime{2024, 2, 0, 30, 0, 0, 0, 0}, TSystemTime{2024, 13, 0, 1, 0, 0, 0, 0},
             TSystemTime{2024, 1, 0, 1, 24, 0, 0, 0}, TSystemTime{}})
         EXPECT_FALSE(TrySystemTimeToDateTime(bad, back));
   }

   TEST(DateTimeColors, SettersSendAndAssignCopiesQuietly)
   {
      DateTimePicker picker(0);
      FakeNative native;
      picker.CreateWnd(&native);
      // A new window is sent all six colours; they are cleared so that later counts show only what
      // the setters send.
      ASSERT_EQ(native.colors.size(), 6u);
      native.colors.clear();

      TQelDateTimeColors &colors = picker.CalColors();
      colors.SetTitleBackColor(Chart::clRed);
      ASSERT_EQ(native.colors.size(), 1u);
      EXPECT_EQ(native.colors[0], std::make_pair(2, Chart::clRed));
      EXPECT_EQ(colors.TitleBackColor(), Chart::clRed);

      // Made without a picker, so setting its colour has no control to reach.
      TQelDateTimeColors other(nullptr);
      other.SetTrailingTextColor(Chart::clLime);
      colors.Assign(&other);
      EXPECT_EQ(colors.TrailingTextColor(), Chart::clLime);
      EXPECT_EQ(colors.TitleBackColor(), other.TitleBackColor());
      // Still the one entry from SetTitleBackColor: Assign changed the stored colours without
      // sending them.
      EXPECT_EQ(native.colors.size(), 1u);

      // Takes the base type, so that a null source and an object of another class can both be
      // tried.
      auto message = [&](TObject const *source) -> std::string {
         try
         {
            colors.Assign(source);
         }
         catch(EConvertError const &error)
         {
            return error.what();
         }
         return "(nothing raised)";
      };
      EXPECT_EQ(message(nullptr), "Source nil is either nil or a TDateTimeColor in TQelDateTimeColors");
      TObject plain;
      // An unsuitable object is named by its class, a null one as nil.
      EXPECT_EQ(message(&plain), "Source TObject is either nil or a TDateTimeColor in TQelDateTimeColors");
   }
}
