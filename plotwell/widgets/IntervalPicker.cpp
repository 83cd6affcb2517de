/*
 * Runs an entry field for a time span that is split into units, apart from its window. Keys and
 * clicks choose a current unit and change its part of the span; the span then goes to the interval
 * fields, whose change event leads to intervalChanged, where the limits are applied. The two
 * limits are interval objects too, and moving one can push the other. Corrections are written
 * without an event, so the handlers do not call each other in a loop. Key edits raise OnChange
 * through Changed, while setInterval does not call it.
 */
#include "plotwell/widgets/IntervalPicker.h"

#include "plotwell/runtime/AsciiText.h"

#include <charconv>
#include <climits>

namespace Plotwell
{
   namespace interval_picker
   {
      constexpr std::int64_t NanosecondsPerMillisecond = 1000000;

      // The number without its first digit (a leading '-' stays), read back
      // as a 32-bit integer: a text that does not fit, or none, is 0.
      std::int64_t RemoveFirstDigit(std::int64_t f)
      {
         std::string text = std::to_string(f);
         // 105 becomes "05" and reads back as 5; 7 leaves no text and gives 0. Each pass shortens
         // the number, which is what lets the loops in setCurrentFieldValue end.
         text.erase(text[0] == '-' ? 1 : 0, 1);
         std::int32_t value = 0;
         auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
         if(error != std::errc() || end != text.data() + text.size())
            return 0;
         return value;
      }

      int DigitCount(std::int64_t f)
      {
         std::string const text = std::to_string(f);
         return static_cast<int>(text.size()) - (text[0] == '-' ? 1 : 0);
      }
   }
   using namespace interval_picker;

   // The handlers are attached last, after the default maximum is in place. They capture this
   // object's address, so a copy of them would still call the first picker.
   IntervalPicker::IntervalPicker(): FMinInterval(this), FIntervalFields(this), FMaxInterval(this)
   {
      FMinInterval.setWrap(false);
      FMaxInterval.setWrap(false);
      FMaxInterval.SetIntervalWithoutEvent(DefaultMaxInterval);
      FIntervalFields.OnChange = [this] { intervalChanged(); };
      FMinInterval.OnChange = [this] { minChanged(); };
      FMaxInterval.OnChange = [this] { maxChanged(); };
   }

   void IntervalPicker::setInterval(std::int64_t milliseconds)
   {
      FIntervalFields.SetInterval(milliseconds);
   }

   std::int64_t IntervalPicker::getQelTime() const noexcept
   {
      std::int64_t nanoseconds = 0;
      // The largest span that fits is 9223372036854 ms; beyond it the result stays at the end of
      // the range that matches the sign.
      if(__builtin_mul_overflow(getInterval(), NanosecondsPerMillisecond, &nanoseconds))
         return getInterval() < 0 ? INT64_MIN : INT64_MAX;
      return nanoseconds;
   }

   void IntervalPicker::setQelTime(std::int64_t nanoseconds)
   {
      // The division cuts toward zero: 1999999 ns gives 1 ms and -1999999 ns gives -1 ms.
      setInterval(nanoseconds / NanosecondsPerMillisecond);
   }

   void IntervalPicker::setCurrTimeUnit(TTimeUnit unit)
   {
      // A hidden unit is replaced by the next larger shown one, going on from days to
      // milliseconds. The loop needs at least one shown unit, which the two unit setters ensure by
      // never letting the smallest pass the largest.
      while(!FShownTimeUnits.Contains(unit))
         unit = unit == TTimeUnit::tuDay ? TTimeUnit::tuMillisecond : static_cast<TTimeUnit>(Index(unit) + 1);
      FCurrTimeUnit = unit;
      Repaint();
   }

   void IntervalPicker::setMinTimeUnit(TTimeUnit unit)
   {
      // A unit above the present maximum is cut to it and does not push it up. To move both ends
      // upward, set the maximum first; to move both downward, set the minimum first.
      FMinTimeUnit = Index(unit) < Index(FMaxTimeUnit) ? unit : FMaxTimeUnit;
      unitsChanged();
   }

   void IntervalPicker::setMaxTimeUnit(TTimeUnit unit)
   {
      FMaxTimeUnit = Index(unit) > Index(FMinTimeUnit) ? unit : FMinTimeUnit;
      unitsChanged();
   }

   void IntervalPicker::unitsChanged()
   {
      // The set must be rebuilt first, because setCurrTimeUnit below looks the current unit up in
      // it and moves on if that unit is now hidden.
      FShownTimeUnits = TTimeUnitSet::Range(FMinTimeUnit, FMaxTimeUnit);
      // The spans are split again, so that what is shown is what is held.
      FMinInterval.SetIntervalWithoutEvent(FMinInterval.Interval());
      FMaxInterval.SetIntervalWithoutEvent(FMaxInterval.Interval());
      FIntervalFields.SetIntervalWithoutEvent(FIntervalFields.Interval());
      // Called by hand, since the silent calls above raise no event that would apply the limits.
      intervalChanged();
      setCurrTimeUnit(FCurrTimeUnit);
      Relayout();
   }

   void IntervalPicker::setCaptions(TTimeUnit unit, std::string const &caption)
   {
      timeUnitCaptions[Index(unit)] = caption;
      Relayout();
   }

   void IntervalPicker::setWrap(bool value)
   {
      // The flag is needed in both places: here it decides what happens at the limits, and the
      // fields receive their own copy.
      FWrap = value;
      FIntervalFields.setWrap(value);
   }

   void IntervalPicker::setLeadingZeros(bool value)
   {
      FLeadingZeros = value;
      Relayout();
   }

   void IntervalPicker::setFollowThemes(bool value)
   {
      FFollowTheme = value;
      Repaint();
   }

   void IntervalPicker::intervalChanged()
   {
      std::int64_t const span = FIntervalFields.Interval();
      std::int64_t const minimum = FMinInterval.Interval();
      std::int64_t const maximum = FMaxInterval.Interval();
      // Wrapping goes to the opposite limit and drops the excess: with limits 10 and 100, both 101
      // and 150 become 10. Without wrapping they become 100.
      if(span > maximum)
         FIntervalFields.SetIntervalWithoutEvent(FWrap ? minimum : maximum);
      else if(span < minimum)
         FIntervalFields.SetIntervalWithoutEvent(FWrap ? maximum : minimum);
      Relayout();
   }

   void IntervalPicker::minChanged()
   {
      // The limit just set wins: raising the minimum to 50 over a maximum of 30 makes the maximum
      // 50 too. This keeps the limits in order before intervalChanged compares against them.
      if(FMaxInterval.Interval() < FMinInterval.Interval())
         FMaxInterval.SetIntervalWithoutEvent(FMinInterval.Interval());
      intervalChanged();
   }

   void IntervalPicker::maxChanged()
   {
      if(FMaxInterval.Interval() < FMinInterval.Interval())
         FMinInterval.SetIntervalWithoutEvent(FMaxInterval.Interval());
      intervalChanged();
   }

   void IntervalPicker::Changed()
   {
      if(OnChange)
         OnChange();
   }

   void IntervalPicker::Repaint()
   {
      if(OnRepaint)
         OnRepaint();
   }

   void IntervalPicker::Relayout()
   {
      // The layout handler runs before the repaint, so that painting can use the new positions.
      if(OnRelayout)
         OnRelayout();
      Repaint();
   }

   void IntervalPicker::AddToCurrField(int n)
   {
      FIntervalFields.addToComp(FCurrTimeUnit, n);
      Repaint();
      // Raised even when the limits have left the span as it was.
      Changed();
   }

   void IntervalPicker::changeTimeUnit(int d)
   {
      // A step past either end comes out at the other, so the arrow keys circle through the shown
      // units.
      int c = Index(FCurrTimeUnit) + d;
      if(c < Index(FMinTimeUnit))
         c = Index(FMaxTimeUnit);
      else if(c > Index(FMaxTimeUnit))
         c = Index(FMinTimeUnit);
      setCurrTimeUnit(static_cast<TTimeUnit>(c));
   }

   // The result tells whether the key was used; other keys change nothing and do not repaint.
   bool IntervalPicker::KeyDown(int key)
   {
      switch(key)
      {
      // Left moves to the larger unit: larger units stand further left.
      case VK_LEFT: changeTimeUnit(+1); break;
      case VK_RIGHT: changeTimeUnit(-1); break;
      case VK_UP: AddToCurrField(+1); break;
      case VK_DOWN: AddToCurrField(-1); break;
      // Delete drops the field's last digit, just as Backspace does in KeyPress: 34 becomes 3.
      case VK_DELETE: setCurrentFieldValue(FIntervalFields.getComp(FCurrTimeUnit) / 10); break;
      default: return false;
      }
      Repaint();
      return true;
   }

   void IntervalPicker::KeyPress(char key)
   {
      if(IsAsciiDigit(key))
      {
         std::int64_t d = key - '0';
         // The digit takes the sign of the span, so typing 5 after -12 gives -125 and not -115.
         if(getInterval() < 0)
            d = -d;
         setCurrentFieldValue(FIntervalFields.getComp(FCurrTimeUnit) * 10 + d);
      }
      else if(key == '-')
      {
         // Zero cannot carry a sign, so there the current field steps down by one to make the span
         // negative.
         if(getInterval() != 0)
            FIntervalFields.SetInterval(-getInterval());
         else
            FIntervalFields.addToComp(FCurrTimeUnit, -1);
         Changed();
      }
      else if(key == VK_BACK)
         setCurrentFieldValue(FIntervalFields.getComp(FCurrTimeUnit) / 10);
      Repaint();
   }

   // Puts a new value into the current field and keeps the rest of the span. Leading digits are
   // dropped until the value fits, as if older digits scrolled out to the left while typing; if
   // the span is then too small, digits are added at the end.
   void IntervalPicker::setCurrentFieldValue(std::int64_t f)
   {
      TTimeUnitInfo const &info = TimeUnitInfo(FCurrTimeUnit);
      __int128 const k = info.MilliSeconds;
      // What the other fields contribute. The sums use 128 bits because a long field value times
      // its unit can exceed 64.
      __int128 const rest = __int128(getInterval()) - __int128(FIntervalFields.getComp(FCurrTimeUnit)) * k;
      __int128 const maximum = FMaxInterval.Interval();
      __int128 const minimum = FMinInterval.Interval();
      // With a largest value of 59, typing 5 after 59 gives 595, then 95, then 5. Zero has to lie
      // within the unit's bounds, since both loops come to rest there at the latest.
      while(f > info.Largest)
         f = RemoveFirstDigit(f);
      while(f < info.Smallest)
         f = RemoveFirstDigit(f);
      // Zero ends this loop even if the other fields alone exceed the maximum; the limit check
      // after SetInterval deals with that.
      while(rest + f * k > maximum && f != 0)
         f = RemoveFirstDigit(f);
      __int128 span = rest + f * k;
      // A negative minimum can draw the field away from it: after 18 digits
      // the minimum is taken.
      while(span < minimum)
      {
         // Stopping at 18 digits also keeps the 64-bit product below from overflowing.
         if(DigitCount(f) >= 18)
         {
            span = minimum;
            break;
         }
         // With a minimum of 10000 ms and a unit of 1000 ms, a typed 2 becomes 21, giving 21000
         // ms.
         f = f * 10 + 1;
         span = rest + f * k;
      }
      // The span must be brought into 64 bits before the cast, which would otherwise cut off its
      // high bits.
      if(span > INT64_MAX)
         span = INT64_MAX;
      else if(span < INT64_MIN)
         span = INT64_MIN;
      FIntervalFields.SetInterval(static_cast<std::int64_t>(span));
      Changed();
   }

   // Tests the rectangles last filled by updateTimeUnitRects, so that must have run for the
   // present layout. A click on a caption selects its unit too, and a miss keeps the selection.
   bool IntervalPicker::SelectAt(int x, int y)
   {
      for(int u = 0; u < TimeUnitCount; ++u)
         if(FShownTimeUnits.Contains(static_cast<TTimeUnit>(u))
            && (timeUnitRects[u].Contains(x, y) || timeUnitCaptionRects[u].Contains(x, y)))
         {
            setCurrTimeUnit(static_cast<TTimeUnit>(u));
            return true;
         }
      return false;
   }

   std::string IntervalPicker::FieldText(TTimeUnit unit) const
   {
      std::int64_t const value = FIntervalFields.getComp(unit);
      // The sign is left out: -5 in a field of two digits reads "05" with leading zeros on and "5"
      // without.
      std::string text = std::to_string(value < 0 ? -value : value);
      int const digits = TimeUnitInfo(unit).Digits;
      if(FLeadingZeros && static_cast<int>(text.size()) < digits)
         text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
      return text;
   }

   void IntervalPicker::updateTimeUnitRects(int height, TTextWidth const &textWidth)
   {
      int x = 8;
      int const space = textWidth(" ");
      // The largest unit comes first, at the left. If each character is 6 wide, "05" with its
      // leading space spans 8 to 26, a one-letter caption 26 to 33, and the next field starts at
      // 39.
      for(int u = TimeUnitCount - 1; u >= 0; --u)
      {
         TFieldRect &number = timeUnitRects[u];
         TFieldRect &caption = timeUnitCaptionRects[u];
         if(!FShownTimeUnits.Contains(static_cast<TTimeUnit>(u)))
         {
            // Hidden units are reset because FieldsRight goes through all captions, shown or not,
            // and would otherwise count an old position.
            number = caption = TFieldRect{};
            continue;
         }
         number = {x, 2, x + textWidth(" " + FieldText(static_cast<TTimeUnit>(u))), height - 2};
         caption = {number.Right, 2, number.Right + textWidth(timeUnitCaptions[u]) + 1, height - 2};
         x = caption.Right + space;
      }
   }

   int IntervalPicker::FieldsRight() const noexcept
   {
      int right = 0;
      // The rightmost caption belongs to the smallest shown unit, whose index varies, so the
      // largest edge is searched for.
      for(TFieldRect const &caption: timeUnitCaptionRects)
         right = caption.Right > right ? caption.Right : right;
      return right;
   }
}
