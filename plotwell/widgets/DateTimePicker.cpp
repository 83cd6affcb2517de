/*
 * Keeps a picker's date and time in FDateTime, in days with the time as a fraction, and mirrors it
 * to a native control when one is attached. Program changes pass through SetDate and SetTime into
 * SetDateTime, which stores a value only once the control accepts it. User changes come in through
 * DateTimeChanged and take the same path before OnChange is told. Without a control the state is
 * merely held, and CreateWnd sends it later.
 */
#include "plotwell/widgets/DateTimePicker.h"

#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/StringLookup.h"

#include <cmath>

namespace Plotwell
{
   namespace date_time_picker
   {
      constexpr char const *context = "QelDateTimeWidgets";

      // Before 1899-12-30 the fraction still counts forward from midnight
      // (-1.25 is 06:00): the time of day is its magnitude.
      double WholeDays(TDateTime value) noexcept { return std::trunc(value); }
      double DayFraction(TDateTime value) noexcept { return std::fabs(value - std::trunc(value)); }
      // Inverse of the two above: day -1 with fraction 0.25 must give -1.25, where adding would
      // give -0.75.
      TDateTime Join(double days, double fraction) noexcept { return days < 0 ? days - fraction : days + fraction; }
      bool IsZero(TSystemTime const &time) noexcept { return time == TSystemTime{}; }
   }
   using namespace date_time_picker;

   TSystemTime DateTimeToSystemTime(TDateTime value) noexcept
   {
      TDateParts const parts = DecodeDateTime(value);
      TSystemTime time;
      // Limited before the cast, as a negative year would wrap round in 16 unsigned bits.
      std::int64_t const year = parts.Year < 1 ? 1 : parts.Year > 9999 ? 9999 : parts.Year;
      time.wYear = static_cast<std::uint16_t>(year);
      time.wMonth = static_cast<std::uint16_t>(parts.Month);
      // The decoded weekday counts from 1, wDayOfWeek from 0.
      time.wDayOfWeek = static_cast<std::uint16_t>(parts.DayOfWeek - 1);
      time.wDay = static_cast<std::uint16_t>(parts.Day);
      time.wHour = static_cast<std::uint16_t>(parts.Hour);
      time.wMinute = static_cast<std::uint16_t>(parts.Minute);
      time.wSecond = static_cast<std::uint16_t>(parts.Second);
      time.wMilliseconds = static_cast<std::uint16_t>(parts.MilliSecond);
      return time;
   }

   // Leaves value untouched when the date or the time is not a real one. The weekday field is not
   // looked at.
   bool TrySystemTimeToDateTime(TSystemTime const &time, TDateTime &value) noexcept
   {
      TDateTime date = 0, clock = 0;
      if(!TryEncodeDate(time.wYear, time.wMonth, time.wDay, date)
         || !TryEncodeTime(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds, clock))
         return false;
      TTimeStamp stamp;
      stamp.Date = static_cast<std::int64_t>(date);
      // Rounded to whole milliseconds, since a product falling just short of one would lose it in
      // a plain cast: 06:00 is 0.25 of a day, or 21600000.
      stamp.Time = static_cast<std::int32_t>(std::llround(clock * static_cast<double>(MSecsPerDay)));
      value = TimeStampToDateTime(stamp);
      return true;
   }

   DateTimePicker::DateTimePicker(TDateTime now): FCalColors(this), FDateTime(now) {}

   // The order matters: the checked state goes after the date, because sending a date later would
   // replace the "no date" of an unchecked box. The read at the end gives DateTimeChanged a last
   // known time to correct hours from.
   void DateTimePicker::CreateWnd(iDateTimeNative *native)
   {
      Native = native;
      if(Native == nullptr)
         return;
      SetDateTime(FDateTime);
      SendRange();
      for(int i = 0; i < TQelDateTimeColors::Count; ++i)
         Native->SendCalColor(i, Chart::ColorToRGB(FCalColors.Color(i)));
      SetChecked(FChecked);
      TSystemTime shown;
      if(Native->ReadDateTime(shown))
         foldst = shown;
   }

   void DateTimePicker::SetDateTime(TDateTime value)
   {
      if(Native == nullptr || Native->SendDateTime(DateTimeToSystemTime(value)))
         FDateTime = value;
   }

   // Always throws, so SetDate needs no return after calling it.
   void DateTimePicker::RaiseOutOfRange(char const *id, char const *text, TDateTime limit)
   {
      // The control may already show the refused day.
      SetDateTime(FDateTime);
      throw EDateTimeError(getStrFormat(id, context, text, {FormatDateTime("ddddd", limit)}));
   }

   // Zero stands for "no date" and is not stored: FDateTime keeps its value, which
   // SetChecked(true) shows again.
   void DateTimePicker::SetZero()
   {
      if(!FShowCheckbox)
         throw EDateTimeError(getStr(
            "STR_ShowCheckboxNeeded", context, "You must be in ShowCheckbox mode to set to this date"));
      SetChecked(false);
   }

   void DateTimePicker::SetDate(TDateTime value)
   {
      if(WholeDays(value) == WholeDays(FDateTime))
         return;
      // Only the day is taken from value: holding 10.25, a call with 12.9 gives 12.25. The result
      // is zero only for day 0 at midnight.
      TDateTime const n = Join(WholeDays(value), DayFraction(FDateTime));
      if(n == 0)
         return SetZero();
      // A limit of 0 means there is none.
      if(FMaxDate != 0 && n > FMaxDate)
         RaiseOutOfRange("STR_DateExceedsMaximum", "Date exceeds maximum of %s", FMaxDate);
      if(FMinDate != 0 && n < FMinDate)
         RaiseOutOfRange("STR_DateBelowMinimum", "Date is less than minimum of %s", FMinDate);
      SetDateTime(n);
   }

   void DateTimePicker::SetTime(TDateTime value)
   {
      if(DayFraction(value) == DayFraction(FDateTime))
         return;
      // On days before zero the fraction is subtracted: -1.25 set to noon becomes -1.5.
      TDateTime const n = Join(WholeDays(FDateTime), DayFraction(value));
      if(n == 0)
         return SetZero();
      SetDateTime(n);
   }

   void DateTimePicker::SetMaxDate(TDateTime value)
   {
      if(value < FMinDate)
         throw EDateTimeError(
            getStrFormat("STR_DateBelowMinimum", context, "Date is less than minimum of %s", {FormatDateTime("ddddd", FMinDate)}));
      if(value == FMaxDate)
         return;
      FMaxDate = value;
      SendRange();
   }

   void DateTimePicker::SetMinDate(TDateTime value)
   {
      // No maximum (0) limits no minimum.
      if(FMaxDate != 0 && value > FMaxDate)
         throw EDateTimeError(
            getStrFormat("STR_DateBelowMinimum", context, "Date is less than minimum of %s", {FormatDateTime("ddddd", FMaxDate)}));
      if(value == FMinDate)
         return;
      FMinDate = value;
      SendRange();
   }

   // Both ends travel together, so changing one sends the other again.
   void DateTimePicker::SendRange()
   {
      if(Native != nullptr)
         Native->SendRange(FMinDate, FMaxDate);
   }

   void DateTimePicker::SetChecked(bool value)
   {
      FChecked = value;
      if(Native == nullptr)
         return;
      if(FShowCheckbox)
      {
         // Checking has to send the held date again, as the control was last told it has none.
         if(value)
            SetDateTime(FDateTime);
         else
            Native->SendNoDate();
      }
      Native->Repaint();
   }

   TSystemTime DateTimePicker::getSystemTime()
   {
      TSystemTime time;
      if(Native == nullptr)
         return DateTimeToSystemTime(FDateTime);
      Native->ReadDateTime(time);
      return time;
   }

   void DateTimePicker::setSystemTime(TSystemTime const &time)
   {
      TDateTime value = 0;
      if(!TrySystemTimeToDateTime(time, value))
         return;
      // The control is asked first, and its refusal leaves the held value as it was.
      if(Native != nullptr && !Native->SendDateTime(time))
         return;
      // Going from 10.25 to 12.5 passes through 12.25. SetDate may throw for a day out of range,
      // and then the time is not changed either.
      SetDate(WholeDays(value));
      SetTime(DayFraction(value));
   }

   // With no control the colour is dropped here, since CreateWnd sends them all from FCalColors.
   void DateTimePicker::SendCalColor(int index, Chart::TColor rgb)
   {
      if(Native != nullptr)
         Native->SendCalColor(index, rgb);
   }

   // Resolves the colours through ColorToRGB afresh, so the control keeps none resolved under the
   // earlier style.
   void DateTimePicker::StyleChanged()
   {
      for(int i = 0; i < TQelDateTimeColors::Count; ++i)
         SendCalColor(i, Chart::ColorToRGB(FCalColors.Color(i)));
      if(Native != nullptr)
         Native->Repaint();
   }

   void DateTimePicker::SetShowCheckbox(bool value) { Recreate(FShowCheckbox, value); }
   void DateTimePicker::SetKind(TDateTimeKind value) { Recreate(FKind, value); }
   void DateTimePicker::SetDateFormat(TDTDateFormat value) { Recreate(FDateFormat, value); }
   void DateTimePicker::SetDateMode(TDTDateMode value) { Recreate(FDateMode, value); }
   void DateTimePicker::SetCalAlignment(TDTCalAlignment value) { Recreate(FCalAlignment, value); }
   void DateTimePicker::SetParseInput(bool value) { Recreate(FParseInput, value); }

   void DateTimePicker::DateTimeChanged(TSystemTime reported)
   {
      // The flag is set directly, without SetChecked, because the control itself reported "no
      // date" and needs no message back. FDateTime keeps the last date.
      if(FShowCheckbox && IsZero(reported))
         FChecked = false;
      else
      {
         // Switching AM to PM, the native control may add 12 to an hour
         // that already is past noon: the user meant the other half of the
         // last time it reported.
         if(reported.wHour > 23)
         {
            reported = foldst;
            // If 15:00 was the last time and the control reports hour 27, the result is 3:00; from
            // 9:00 it would be 21:00.
            reported.wHour = static_cast<std::uint16_t>(reported.wHour < 12 ? reported.wHour + 12 : reported.wHour - 12);
            if(Native != nullptr)
               Native->SendDateTime(reported);
         }
         TDateTime x = 0;
         if(TrySystemTimeToDateTime(reported, x))
         {
            // A time picker changes only the time of day and the other kinds only the day, so the
            // half not being edited survives.
            if(FKind == TDateTimeKind::dtkTime)
               SetTime(x);
            else
               SetDate(x);
            if(FShowCheckbox)
               FChecked = true;
            // Recorded only after the setters return: a date they refuse by throwing never becomes
            // the base for a later correction, and OnChange is not reached.
            foldst = reported;
         }
      }
      if(OnChange)
         OnChange();
   }

   void DateTimePicker::DropDown()
   {
      if(OnDropDown)
         OnDropDown();
   }

   void DateTimePicker::CloseUp()
   {
      // The control gets the held value again before the handler runs, so both agree by then.
      SetDateTime(FDateTime);
      if(OnCloseUp)
         OnCloseUp();
   }

   // Without a handler the answer stays untouched. With one it is filled even on refusal, so the
   // caller must go by the returned flag.
   bool DateTimePicker::UserString(std::string const &text, TSystemTime &answer)
   {
      if(!OnUserInput)
         return false;
      TDateTime value = 0;
      bool allow = true;
      OnUserInput(text, value, allow);
      answer = DateTimeToSystemTime(value);
      return allow;
   }
}
