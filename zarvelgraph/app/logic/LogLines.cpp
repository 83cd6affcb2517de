/*
 * Turns log messages into stamped rows for display and holds them in a queue while paused. A
 * message enters through add_at, which either queues it or appends it to the shown rows;
 * set_paused(false) moves the queue over in order. Both ways keep the longest message length
 * current, counted in characters.
 */
#include "zarvelgraph/app/logic/LogLines.h"
#include <ostream>

namespace ZarvelGraph
{
   namespace
   {
      // characters, not bytes: continuation bytes do not count
      std::uint32_t characters_in(StrAsc const &text)
      {
         std::uint32_t rtn = 0;
         for(std::uint32_t i = 0; i < text.length(); ++i)
         {
            // UTF-8 continuation bytes are 10xxxxxx: the two bytes C3 A9 count once, since A9 & C0
            // is 80.
            if((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
               ++rtn;
         }
         return rtn;
      }
   }

   StrAsc LogLines::time_stamp_of(Qel::LgrDate const &time)
   {
      StrAsc rtn;
      time.format(rtn, "%H:%M:%S.%3");
      return rtn;
   }

   LogLines::AddResult LogLines::add_at(Qel::LgrDate const &time, StrAsc const &message)
   {
      AddResult rtn;
      rtn.time_stamp = time_stamp_of(time);
      if(paused)
      {
         held.push_back({rtn.time_stamp, message});
         while(held.size() > max_lines)
            held.pop_front();
         rtn.how = Added::queued;
         return rtn;
      }
      // Tested before the append, so 5001 rows can stand; the next message empties them and
      // becomes row one.
      if(shown.size() > max_lines)
      {
         clear();
         rtn.how = Added::shown_after_clear;
      }
      std::uint32_t const length = characters_in(message);
      // A line break asks for resizing whatever the length, and this must be worked out before
      // longest is raised below.
      rtn.resize = message.find("\n", 0, true) < message.length() || length > longest;
      if(length > longest)
         longest = length;
      shown.push_back({rtn.time_stamp, message});
      return rtn;
   }

   std::size_t LogLines::set_paused(bool paused_)
   {
      paused = paused_;
      if(paused)
         return 0;
      std::size_t const rtn = held.size();
      while(!held.empty())
      {
         show(std::move(held.front()));
         held.pop_front();
      }
      return rtn;
   }

   void LogLines::show(LogRecord &&record)
   {
      std::uint32_t const length = characters_in(record.message);
      if(length > longest)
         longest = length;
      shown.push_back(std::move(record));
   }

   void LogLines::clear()
   {
      shown.clear();
      held.clear();
      longest = 0;
   }

   void LogLines::write(std::ostream &out) const
   {
      for(auto const &row: shown)
         out << '"' << row.time_stamp << "\",\"" << row.message << "\"\n";
   }
}
