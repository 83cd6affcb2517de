/*
 * Decides what a number edit may hold: typed characters are filtered before the edit takes them,
 * the resulting text is then parsed and checked against the bounds, and a refused text is replaced
 * by the last one kept in OldText. The edit is reached only through the host, so a text shown from
 * here can come back as a call of Change. The inError flag breaks that loop while a refusal puts
 * the old text back.
 */
#include "plotwell/widgets/NumberEdit.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      std::string ShownNumber(double value)
      {
         return FormatFloat("", value, FormatSettings());
      }
   }

   TNumberEditCore::TNumberEditCore(iNumberEditHost &host_): host(host_) {}

   void TNumberEditCore::setValue(double v)
   {
      FValue = v;
      // With fractions off the value is cut toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
      if(FAllowFloat)
      {
         if(FValue > FMaxValue)
            FValue = FMaxValue;
      }
      else
         FValue = std::trunc(FValue);
      // Refused there when outside the bounds, while FValue keeps the value:
      // callers read it back as they set it.
      host.SetEditText(ShownNumber(FValue));
      if(OnValueChange)
         OnValueChange(FValue);
   }

   void TNumberEditCore::setMaxValue(double v)
   {
      // A maximum below the minimum drags the minimum along: with bounds 0 to 100 and a value of
      // 40, setting -5 leaves both bounds and the value at -5.
      FMaxValue = v;
      if(v < FMinValue)
         FMinValue = v;
      if(!FAllowFloat)
         FMaxValue = std::trunc(FMaxValue);
      if(FValue > FMaxValue)
         setValue(FMaxValue);
   }

   void TNumberEditCore::setMinValue(double v)
   {
      FMinValue = v;
      if(v > FMaxValue)
         FMaxValue = v;
      if(!FAllowFloat)
         FMinValue = std::trunc(FMinValue);
      if(FValue < FMinValue)
         setValue(FMinValue);
   }

   void TNumberEditCore::setAllowFloat(bool b)
   {
      FAllowFloat = b;
      if(!b)
         setValue(std::trunc(FValue));
   }

   void TNumberEditCore::setText(std::string const &s)
   {
      double value = 0;
      if(!TryStrToFloat(s, value, '.'))
         value = 0;
      setValue(value);
   }

   bool TNumberEditCore::KeyPress(char32_t key)
   {
      if(key == U'.')
      {
         // Only the text outside the selection counts, because typing replaces the selected part:
         // with ".5" selected in "1.5" just "1" remains, and a new point is accepted.
         std::string const text = host.EditText();
         auto const start = static_cast<std::size_t>(std::clamp<long>(host.SelStart(), 0, long(text.size())));
         auto const end = static_cast<std::size_t>(std::clamp<long>(host.SelEnd(), long(start), long(text.size())));
         std::string const outside = text.substr(0, start) + text.substr(end);
         if(!FAllowFloat || outside.find('.') != std::string::npos)
         {
            DoError(ErrFloat);
            return false;
         }
         return true;
      }
      if(key == U'\r')
      {
         if(OnEnterPressed)
            OnEnterPressed();
         return false;
      }
      if(key == U' ' || key == U'+')
      {
         DoError(ErrInvalidKey);
         return false;
      }
      if(key == U'-')
         return FMinValue < 0;
      return true;
   }

   void TNumberEditCore::Change()
   {
      if(inError)
         return;
      std::string const text = host.EditText();
      // An empty edit or a lone minus sign is a number still being typed. It counts as 0 and is
      // not checked against the bounds.
      if(text.empty() || text == "-")
      {
         FValue = 0;
         OldText = text;
         host.FireChange();
         return;
      }
      double number = 0;
      if(!TryStrToFloat(text, number, FormatSettings().DecimalSeparator))
         DoError(ErrInvalidKey);
      else if(number > FMaxValue)
         DoError(ErrAboveMax);
      else if(number >= FMinValue)
      {
         FValue = number;
         host.FireChange();
      }
      else
         DoError(ErrBelowMin);
      // Read back from the host, since after a refusal the edit shows the restored text and not
      // the one read above.
      OldText = host.EditText();
   }

   void TNumberEditCore::DoError(std::uint32_t code)
   {
      inError = true;
      // The caret is read before the old text goes back, because replacing the text can move it.
      long caret = host.SelStart();
      host.SetEditText(OldText);
      std::string const message = ErrorMessage(code);
      if(code == ErrInvalidKey)
         --caret;
      host.SetCaret(std::clamp<long>(caret, 0, long(OldText.size())));
      inError = false;
      if(FBeepOnError)
         host.Beep();
      if(OnKeyError)
         OnKeyError(code, message);
   }

   std::string TNumberEditCore::ErrorMessage(std::uint32_t code) const
   {
      switch(code)
      {
      case ErrFloat:
         return "Floating point value not allowed.";
      case ErrNegative:
         return "Negative value not allowed.";
      case ErrAboveMax:
         return "Value must be less than " + ShownNumber(FMaxValue) + ".";
      case ErrInvalidKey:
         return "Invalid Key Pressed.";
      case ErrBelowMin:
         return "Value must be greater than " + ShownNumber(FMinValue) + ".";
      default:
         return {};
      }
   }
}
