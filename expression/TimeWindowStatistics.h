#ifndef EXPRESSION_TIMEWINDOWSTATISTICS_H
#define EXPRESSION_TIMEWINDOWSTATISTICS_H

#include "expression/StatisticFunction.h"

#include <map>

namespace Qel::Expression
{
   // The window of the statistics over an interval: entries ordered by the
   // time argument (nanoseconds since 1990), equal stamps kept in arrival
   // order. A finite number enters, then the entries as old as the interval
   // from the newest (older than it, when strict) leave; a number that is
   // not finite changes nothing.
   template <class Entry>
   class TimeWindow
   {
   public:
      using Entries = std::multimap<std::int64_t, Entry>;

      void add(std::int64_t stamp, Entry const &entry, std::int64_t interval, bool strict)
      {
         entries.emplace(stamp, entry);
         std::int64_t const newest = entries.rbegin()->first;
         while(!entries.empty())
         {
            std::int64_t const oldest = entries.begin()->first;
            if(strict ? !span_exceeds(newest, oldest, interval) : !span_reaches(newest, oldest, interval))
               break;
            entries.erase(entries.begin());
         }
      }
      void clear()
      { entries.clear(); }
      Entries const &get_entries() const
      { return entries; }

   private:
      Entries entries;
   };

   // The three arguments of the window statistics.
   struct WindowArguments
   {
      double number;
      std::int64_t stamp;
      std::int64_t interval;
   };

   // MedianRunOverTime(number, valueTimestamp, interval): the median, stamped
   // with the number's own stamp.
   class MedianRunOverTime: public StatisticFunction<MedianRunOverTime>
   {
   public:
      static constexpr char const *name = "MedianRunOverTime";
      static constexpr wchar_t const *argument_names[] = { L"number", L"valueTimestamp", L"interval" };
      static constexpr char const *stack_message =
         "MedianRunOverTime(value, stamp_nsec, time_range_nsec) requires three parameters";
      void compute(Operand const *const *args, Operand &result);
      void reset() override
      { window.clear(); }

   private:
      TimeWindow<double> window;
   };

   // The statistics that keep the whole value record of each entry.
   class RecordWindowStatistic
   {
   protected:
      // Reads the arguments and adds a finite number's record.
      WindowArguments add(Operand const *const *args);
      TimeWindow<OperandValue> window;
   };

   // AvgRunOverTime(number, valueTimestamp, interval): the mean (a date
   // counts as 0), stamped with valueTimestamp.
   class AvgRunOverTime: public StatisticFunction<AvgRunOverTime>, private RecordWindowStatistic
   {
   public:
      static constexpr char const *name = "AvgRunOverTime";
      static constexpr wchar_t const *argument_names[] = { L"number", L"valueTimestamp", L"interval" };
      static constexpr char const *stack_message =
         "AvgRunOverTime(value, stamp_nsec, time_range_nsec) requires three parameters";
      void compute(Operand const *const *args, Operand &result);
      void reset() override
      { window.clear(); }
   };

   // TotalOverTime(number, valueTimestamp, interval): the sum (a date counts
   // as 0), stamped with valueTimestamp.
   class TotalOverTime: public StatisticFunction<TotalOverTime>, private RecordWindowStatistic
   {
   public:
      static constexpr char const *name = "TotalOverTime";
      static constexpr wchar_t const *argument_names[] = { L"number", L"valueTimestamp", L"interval" };
      static constexpr char const *stack_message =
         "TotalOverTime(value, stamp_nsec, time_range_nsec) requires three parameters";
      void compute(Operand const *const *args, Operand &result);
      void reset() override
      { window.clear(); }
   };

   // MaxRunOverTime(number, valueTimestamp, interval): the largest value
   // (the oldest of equal ones) stamped with its entry's stamp; NaN stamped
   // with valueTimestamp.
   class MaxRunOverTime: public StatisticFunction<MaxRunOverTime>, private RecordWindowStatistic
   {
   public:
      static constexpr char const *name = "MaxRunOverTime";
      static constexpr wchar_t const *argument_names[] = { L"number", L"valueTimestamp", L"interval" };
      static constexpr char const *stack_message =
         "MaxRunOverTime(value, stamp_nsec, time_range_nsec) requires three parameters";
      void compute(Operand const *const *args, Operand &result);
      void reset() override
      { window.clear(); }
   };

   // MinRunOverTime(number, valueTimestamp, interval): the smallest value
   // stamped with its entry's stamp; NaN stamped with the number's own stamp.
   class MinRunOverTime: public StatisticFunction<MinRunOverTime>, private RecordWindowStatistic
   {
   public:
      static constexpr char const *name = "MinRunOverTime";
      static constexpr wchar_t const *argument_names[] = { L"number", L"valueTimestamp", L"interval" };
      static constexpr char const *stack_message =
         "MinRunOverTime(value, stamp_nsec, time_range_nsec) requires three parameters";
      void compute(Operand const *const *args, Operand &result);
      void reset() override
      { window.clear(); }
   };

   // StdDevOverTime(number, valueTimestamp, interval): the population
   // standard deviation; valueTimestamp is read as a date, and an entry
   // exactly one interval older than the newest stays.
   class StdDevOverTime: public StatisticFunction<StdDevOverTime>
   {
   public:
      static constexpr char const *name = "StdDevOverTime";
      static constexpr wchar_t const *argument_names[] = { L"number", L"valueTimestamp", L"interval" };
      static constexpr char const *stack_message = "StdDevOverTime(val, time, range) requires three arguments";
      static constexpr bool invalid_argument = true;
      void compute(Operand const *const *args, Operand &result);
      void reset() override
      { window.clear(); }

   private:
      TimeWindow<double> window;
   };

   // ValueAtTime(value, valueTimestamp, interval, defaultValue): the default
   // until the history reaches back one interval, then the oldest value
   // within the interval with its stamp. One entry per stamp.
   class ValueAtTime: public StatisticFunction<ValueAtTime>
   {
   public:
      static constexpr char const *name = "ValueAtTime";
      static constexpr wchar_t const *argument_names[] = { L"value", L"valueTimestamp", L"interval",
                                                           L"defaultValue" };
      static constexpr char const *stack_message =
         "ValueAtTime(value, stamp_nsec, time_range_nsec, default_value) requires four parameters";
      void compute(Operand const *const *args, Operand &result);
      void reset() override
      {
         window.clear();
         filling = true;
      }

   private:
      std::map<std::int64_t, OperandValue> window;
      bool filling = true;
   };
}

#endif
