/*
 * Keeps a 64-bit value with its bounds and turns keys, wheel, typing and leaving the field into
 * changes of the value or its text. Steps, Enter and leaving meet in ChangeStep, which clamps the
 * value, rewrites the text and calls OnChange; typing goes there too but leaves value and text to
 * the owner. Texts made from the value go out quietly, so they do not come back as typed changes.
 */
#include "plotwell/widgets/SpinEdit.h"

#include "plotwell/runtime/AsciiText.h"

#include <algorithm>
#include <limits>

namespace Plotwell
{
   TSpinEditCore::TSpinEditCore(iSpinEditHost &host_): host(host_) {}

   std::string TSpinEditCore::ValueText(std::int64_t v) const
   {
      return OnGetValueText ? OnGetValueText(v) : std::string();
   }

   void TSpinEditCore::SetValue(std::int64_t v)
   {
      host.SetEditTextQuietly(ValueText(v));
      FValue = v;
   }

   // Min never ends up above Max: a bound pushed past the other drags it along, and the nested
   // call stops there because both are then equal. The value is shown again, not clamped.
   void TSpinEditCore::SetMin(std::int64_t v)
   {
      FMin = v;
      if(v > FMax)
         SetMax(v);
      SetValue(FValue);
   }

   void TSpinEditCore::SetMax(std::int64_t v)
   {
      FMax = v;
      if(v < FMin)
         SetMin(v);
      SetValue(FValue);
   }

   void TSpinEditCore::SetText(std::string const &s)
   {
      if(s != host.EditText())
         host.SetEditText(s);
   }

   void TSpinEditCore::Step(bool up)
   {
      // Saturating: the largest value stepped up stays the largest.
      std::int64_t const top = std::numeric_limits<std::int64_t>::max();
      std::int64_t const bottom = std::numeric_limits<std::int64_t>::min();
      if(up)
         FValue = FValue > top - FIncrement ? top : FValue + FIncrement;
      else
         FValue = FValue < bottom + FIncrement ? bottom : FValue - FIncrement;
      ChangeStep(SourceControl);
   }

   void TSpinEditCore::doIncrement()
   {
      Step(true);
   }

   void TSpinEditCore::doDecrement()
   {
      Step(false);
   }

   void TSpinEditCore::ChangeStep(int source)
   {
      if(Trim(host.EditText()).empty())
         return;
      if(source == SourceControl)
      {
         if(Limited())
            FValue = std::clamp(FValue, std::min(FMin, FMax), std::max(FMin, FMax));
         host.SetEditTextQuietly(ValueText(FValue));
      }
      if(OnChange)
         OnChange(source);
   }

   bool TSpinEditCore::KeyDownOrUp(int key)
   {
      FdownKey = !FdownKey;
      if(!FdownKey)
         return false;
      switch(key)
      {
      case KeyPageUp:
         SetValue(Limited() ? FMax : std::numeric_limits<std::int64_t>::max());
         host.SelectAll();
         return true;
      case KeyPageDown:
         SetValue(Limited() ? FMin : std::numeric_limits<std::int64_t>::min());
         host.SelectAll();
         return true;
      case KeyUp:
         doIncrement();
         host.CaretToEnd();
         return true;
      case KeyDown:
         doDecrement();
         host.CaretToEnd();
         return true;
      default:
         return false;
      }
   }

   void TSpinEditCore::EnterPressed()
   {
      ChangeStep(SourceControl);
      host.SelectAll();
   }

   void TSpinEditCore::Leave()
   {
      // A blank field gets the last value's text back, with no OnChange.
      if(Trim(host.EditText()).empty())
         host.SetEditTextQuietly(ValueText(FValue));
      else
         ChangeStep(SourceControl);
   }

   void TSpinEditCore::Wheel(int amount)
   {
      // Small movements add up and the rest is kept: three amounts of 50 make 150, one step up,
      // and leave 30 for the next call.
      wheel += amount;
      while(wheel >= WheelNotch || wheel <= -WheelNotch)
      {
         bool const up = wheel > 0;
         wheel += up ? -WheelNotch : WheelNotch;
         Step(up);
         host.CaretToEnd();
         if(OnChange)
            OnChange(SourceControl);
      }
   }

   void TSpinEditCore::AssignTo(TSpinEditCore &dest, std::function<void()> const &copyRest) const
   {
      dest.SetIncrement(FIncrement);
      dest.SetMin(FMin);
      dest.SetMax(FMax);
      // Follows the bounds, since SetMin and SetMax rewrite the text from dest's own value.
      // copyRest then precedes ChangeStep so that the copied handler hears of the assignment.
      dest.SetText(host.EditText());
      if(copyRest)
         copyRest();
      dest.ChangeStep(SourceAssigned);
   }
}
