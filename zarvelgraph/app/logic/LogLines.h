#ifndef ZARVELGRAPH_APP_LOGIC_LOGLINES_H
#define ZARVELGRAPH_APP_LOGIC_LOGLINES_H

#include "core/LgrDate.h"
#include "core/StrAsc.h"
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <vector>

namespace ZarvelGraph
{
   using Qel::StrAsc;

   struct LogRecord
   {
      StrAsc time_stamp;
      StrAsc message;  // UTF-8
   };

   // The event log's lines as the log pane shows them, and those held back
   // while it is paused. Both stay bounded: the shown lines are emptied once
   // they exceed max_lines, the queue drops its oldest.
   class LogLines
   {
   public:
      static constexpr std::size_t max_lines = 5000;

      enum class Added
      {
         shown,
         shown_after_clear,
         queued
      };

      struct AddResult
      {
         StrAsc time_stamp;
         Added how = Added::shown;
         // the line spans several lines or is the longest yet: the rows and
         // columns want sizing anew
         bool resize = false;
      };

      // "%H:%M:%S.%3", as 14:03:27.095.
      static StrAsc time_stamp_of(Qel::LgrDate const &time);

      AddResult add_at(Qel::LgrDate const &time, StrAsc const &message);
      // at the local time now
      AddResult add(StrAsc const &message)
      { return add_at(Qel::LgrDate::local(), message); }

      // Pausing holds new lines back; releasing shows the held lines, oldest
      // first, and returns how many were shown.
      std::size_t set_paused(bool paused);
      bool is_paused() const
      { return paused; }

      void clear();

      // One line a row: "stamp","message" with nothing escaped.
      void write(std::ostream &out) const;

      std::vector<LogRecord> const &rows() const
      { return shown; }
      std::deque<LogRecord> const &queued() const
      { return held; }
      std::uint32_t longest_message() const
      { return longest; }

   private:
      void show(LogRecord &&record);

      std::vector<LogRecord> shown;
      std::deque<LogRecord> held;
      std::uint32_t longest = 0;
      bool paused = false;
   };
}

#endif
