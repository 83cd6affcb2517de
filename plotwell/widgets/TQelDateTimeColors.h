#ifndef PLOTWELL_WIDGETS_TQELDATETIMECOLORS_H
#define PLOTWELL_WIDGETS_TQELDATETIMECOLORS_H

#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/runtime/TObject.h"

namespace Plotwell
{
   class DateTimePicker;

   // The six colours of a date-time picker's drop-down calendar, in the
   // order of their indices (0 to 5) on the native calendar.
   class TQelDateTimeColors: public TObject
   {
   public:
      using TColor = Chart::TColor;

      enum TIndex
      {
         BackIndex,
         TextIndex,
         TitleBackIndex,
         TitleTextIndex,
         MonthBackIndex,
         TrailingTextIndex,
         Count
      };

      // The initial colours come from the active style (the system colours
      // of the moment, as RGB).
      explicit TQelDateTimeColors(DateTimePicker *owner);

      // Copies the six colours without sending them; a source that is no
      // TQelDateTimeColors raises EConvertError.
      void Assign(TObject const *source);

      TColor BackColor() const noexcept { return colors[BackIndex]; }
      TColor TextColor() const noexcept { return colors[TextIndex]; }
      TColor TitleBackColor() const noexcept { return colors[TitleBackIndex]; }
      TColor TitleTextColor() const noexcept { return colors[TitleTextIndex]; }
      TColor MonthBackColor() const noexcept { return colors[MonthBackIndex]; }
      TColor TrailingTextColor() const noexcept { return colors[TrailingTextIndex]; }
      TColor Color(int index) const noexcept { return colors[index]; }

      // Each sends the colour to the owner's calendar first, then keeps it.
      void SetBackColor(TColor value) { SetColor(BackIndex, value); }
      void SetTextColor(TColor value) { SetColor(TextIndex, value); }
      void SetTitleBackColor(TColor value) { SetColor(TitleBackIndex, value); }
      void SetTitleTextColor(TColor value) { SetColor(TitleTextIndex, value); }
      void SetMonthBackColor(TColor value) { SetColor(MonthBackIndex, value); }
      void SetTrailingTextColor(TColor value) { SetColor(TrailingTextIndex, value); }
      void SetColor(int index, TColor value);

      // What a stored form leaves out, each colour's default.
      static TColor StoredDefault(int index) noexcept;

   private:
      DateTimePicker *Owner;
      TColor colors[Count];
   };
}

#endif
