#ifndef PLOTWELL_WIDGETS_DATETIMEPICKER_H
#define PLOTWELL_WIDGETS_DATETIMEPICKER_H

#include "plotwell/datafiles/TQelDateTime.h"
#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/runtime/TDateTime.h"
#include "plotwell/widgets/TQelDateTimeColors.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace Plotwell
{
   // A date out of the picker's range, or a zero date where none is allowed.
   class EDateTimeError: public std::runtime_error
   {
   public:
      using std::runtime_error::runtime_error;
   };

   // The native control reports a calendar time; all zero is "no date".
   TSystemTime DateTimeToSystemTime(TDateTime value) noexcept;
   // False for a time no calendar holds (hour 24, month 13, ...).
   bool TrySystemTimeToDateTime(TSystemTime const &time, TDateTime &value) noexcept;

   enum class TDTCalAlignment
   {
      dtaLeft,
      dtaRight
   };
   enum class TDTDateFormat
   {
      dfShort,
      dfLong
   };
   enum class TDTDateMode
   {
      dmComboBox,
      dmUpDown
   };
   enum class TDateTimeKind
   {
      dtkDate,
      dtkTime
   };

   // What the picker asks of the window that shows it. A day count of 0
   // in a range is no bound.
   class iDateTimeNative
   {
   public:
      // False when the control refuses the time (outside its range).
      virtual bool SendDateTime(TSystemTime const &time) = 0;
      virtual void SendNoDate() = 0;
      // False when the control shows no date.
      virtual bool ReadDateTime(TSystemTime &time) = 0;
      virtual void SendRange(TDateTime minimum, TDateTime maximum) = 0;
      virtual void SendCalColor(int index, Chart::TColor rgb) = 0;
      virtual void Repaint() = 0;

   protected:
      ~iDateTimeNative() = default;
   };

   // The date or time entry field without its window: the held value, its
   // limits and their messages, the check box, and the answers to the
   // native control's notifications. The window installs itself as the
   // native side once it exists; until then values are kept as given.
   // GUI thread only.
   class DateTimePicker
   {
   public:
      explicit DateTimePicker(TDateTime now);
      DateTimePicker(DateTimePicker const &) = delete;
      DateTimePicker &operator=(DateTimePicker const &) = delete;

      // The window was made: it shows the held value, the colours and the
      // check box, and its time is taken as the last reported one.
      void CreateWnd(iDateTimeNative *native);
      void DestroyWnd() noexcept { Native = nullptr; }

      // Both are the whole value: callers cut the part they need.
      TDateTime GetDate() const noexcept { return FDateTime; }
      TDateTime GetTime() const noexcept { return FDateTime; }
      TDateTime GetDateTime() const noexcept { return FDateTime; }
      void SetDateTime(TDateTime value);
      void SetDate(TDateTime value);
      void SetTime(TDateTime value);

      TDateTime GetMaxDate() const noexcept { return FMaxDate; }
      TDateTime GetMinDate() const noexcept { return FMinDate; }
      void SetMaxDate(TDateTime value);
      void SetMinDate(TDateTime value);

      bool GetChecked() const noexcept { return FChecked; }
      void SetChecked(bool value);

      TSystemTime getSystemTime();
      void setSystemTime(TSystemTime const &time);

      TQelDateTimeColors &CalColors() noexcept { return FCalColors; }
      void SendCalColor(int index, Chart::TColor rgb);
      // A new visual style: the stored colours go to the calendar again.
      void StyleChanged();

      // What changes the window's kind: the window is made again.
      bool GetShowCheckbox() const noexcept { return FShowCheckbox; }
      void SetShowCheckbox(bool value);
      TDateTimeKind GetKind() const noexcept { return FKind; }
      void SetKind(TDateTimeKind value);
      TDTDateFormat GetDateFormat() const noexcept { return FDateFormat; }
      void SetDateFormat(TDTDateFormat value);
      TDTDateMode GetDateMode() const noexcept { return FDateMode; }
      void SetDateMode(TDTDateMode value);
      TDTCalAlignment GetCalAlignment() const noexcept { return FCalAlignment; }
      void SetCalAlignment(TDTCalAlignment value);
      bool GetParseInput() const noexcept { return FParseInput; }
      void SetParseInput(bool value);

      // The native control's notifications.
      void DateTimeChanged(TSystemTime reported);
      void DropDown();
      void CloseUp();
      // Typed text with ParseInput; false means no date.
      bool UserString(std::string const &text, TSystemTime &answer);

      std::function<void()> OnChange, OnDropDown, OnCloseUp;
      std::function<void(std::string const &UserString, TDateTime &DateAndTime, bool &AllowChange)> OnUserInput;
      // The window must be made again (a change of kind, format, mode, ...).
      std::function<void()> OnRecreate;

      // The last time the control reported.
      TSystemTime const &LastReported() const noexcept { return foldst; }

   private:
      void SendRange();
      void RaiseOutOfRange(char const *id, char const *text, TDateTime limit);
      void SetZero();
      // A new value of what the window is made with: it is made again.
      template <class T>
      void Recreate(T &field, T value)
      {
         if(field == value)
            return;
         field = value;
         if(OnRecreate)
            OnRecreate();
      }

      iDateTimeNative *Native = nullptr;
      TSystemTime foldst;
      TDTCalAlignment FCalAlignment = TDTCalAlignment::dtaLeft;
      TQelDateTimeColors FCalColors;
      bool FChecked = true;
      TDateTime FDateTime;
      TDTDateFormat FDateFormat = TDTDateFormat::dfShort;
      TDTDateMode FDateMode = TDTDateMode::dmComboBox;
      TDateTimeKind FKind = TDateTimeKind::dtkDate;
      bool FParseInput = false;
      TDateTime FMaxDate = 0;
      TDateTime FMinDate = 0;
      bool FShowCheckbox = false;
   };
}

#endif
