#ifndef PLOTWELL_DATAFILES_IARRAYTIMEOPTIONS_H
#define PLOTWELL_DATAFILES_IARRAYTIMEOPTIONS_H

#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/TDateTime.h"

#include <cstdint>

namespace Plotwell
{
   // How an array file's records get their time stamps.
   enum TDateTimeMethod : std::uint8_t
   {
      dtmNone = 0,             // no time-stamp column
      dtmRealTime = 1,         // from the record's year, day, time and seconds
      dtmFirstAndInterval = 2  // a first time and a constant interval
   };

   // The time-stamp options of an array file. Column references are table
   // columns (column 0 is the time-stamp column when one is shown). The year
   // is the odd one: 0 takes the fixed year, -1 leaves it out; for the day,
   // time and seconds 0 leaves them out and -1 takes the fixed value.
   // Fixed time, first time and interval are in days. Every getter and
   // setter but SetDateTimeMethod reads or stores its field alone. GUI
   // thread only.
   class iArrayTimeOptions: public virtual IInterface
   {
   public:
      virtual std::int32_t GetDayColumn() = 0;
      virtual std::int32_t GetSecondColumn() = 0;
      virtual std::int32_t GetTimeColumn() = 0;
      virtual std::int32_t GetYearColumn() = 0;
      virtual void SetDayColumn(std::int32_t column) = 0;
      virtual void SetSecondColumn(std::int32_t column) = 0;
      virtual void SetTimeColumn(std::int32_t column) = 0;
      virtual void SetYearColumn(std::int32_t column) = 0;
      virtual std::int32_t GetFixedDay() = 0;
      virtual std::int32_t GetFixedSeconds() = 0;
      virtual double GetFixedTime() = 0;
      virtual std::int32_t GetFixedYear() = 0;
      virtual void SetFixedDay(std::int32_t day) = 0;
      virtual void SetFixedSeconds(std::int32_t seconds) = 0;
      virtual void SetFixedTime(double time) = 0;
      virtual void SetFixedYear(std::int32_t year) = 0;
      virtual TDateTime GetFirstTime() = 0;
      virtual double GetDataInterval() = 0;
      virtual void SetFirstTime(TDateTime time) = 0;
      virtual void SetDataInterval(double days) = 0;
      virtual TDateTimeMethod GetDateTimeMethod() = 0;
      // Also shows or hides the time-stamp column (225 when that changes),
      // sets the shown formats again and drops the cached stamps.
      virtual void SetDateTimeMethod(TDateTimeMethod method) = 0;
      // The method; changes nothing.
      virtual TDateTimeMethod UpdateTimeStamps() = 0;

   protected:
      ~iArrayTimeOptions() = default;
   };
}

#endif
