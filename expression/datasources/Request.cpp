/*
 * Holds the options of one data request, guards their changes, compares and copies them, and finds
 * which values of a record a column name selects. The setters defined here all go through
 * check_state, and those for start and order also do nothing once options_fixed is set. The start
 * option decides which other fields have a meaning, so both comparisons switch on it.
 * locate_values turns a column name into a half-open index range, asking value_matches about one
 * value after another.
 */
#include "expression/datasources/Request.h"

#include "expression/datasources/ColumnName.h"

#include "core/StrUni.h"

#include <stdexcept>

namespace Ivra::DataSources
{
   namespace
   {
      // The lengths are tested first, so texts of different length never reach the comparison that
      // ignores case.
      bool same_text(Qel::StrAsc const &a, Qel::StrAsc const &b)
      { return a.length() == b.length() && a.compare(b, false) == 0; }
   }

   Request::Request(std::uint32_t sink_, Qel::StrAsc const &value_name_):
      sink(sink_),
      value_name(value_name_)
   { }

   // held_record stays null because copy_fields leaves it out. The copy starts with an empty value
   // range, so locate_values has to run on it before its indices mean anything.
   Request::Request(Request const &other)
   {
      copy_fields(other);
      first_value_index = 0;
      end_value_index = 0;
      second_flag = true;
   }

   Request &Request::operator=(Request const &other)
   {
      if(this != &other)
      {
         // Saved because copy_fields overwrites the report offset too. Unlike the copy
         // constructor, assignment takes over the other request's value range and second flag, and
         // it tests neither the state nor the lock of the target.
         std::int64_t const own_offset = report_offset;
         copy_fields(other);
         report_offset = own_offset;
      }
      return *this;
   }

   // A new field has to be added here by hand, or both the copy constructor and the assignment
   // will miss it.
   void Request::copy_fields(Request const &other)
   {
      sink = other.sink;
      reserved = other.reserved;
      state = other.state;
      value_name = other.value_name;
      start_option = other.start_option;
      order_option = other.order_option;
      file_mark = other.file_mark;
      record_no = other.record_no;
      start_time = other.start_time;
      end_time = other.end_time;
      back_interval = other.back_interval;
      offset_count = other.offset_count;
      report_offset = other.report_offset;
      first_value_index = other.first_value_index;
      end_value_index = other.end_value_index;
      buffer_count = other.buffer_count;
      options_fixed = other.options_fixed;
      first_flag = other.first_flag;
      second_flag = other.second_flag;
      third_flag = other.third_flag;
      second_name = other.second_name;
   }

   void Request::check_state(char const *message) const
   {
      if(state != 0 && state != 5)
         throw std::invalid_argument(message);
   }

   bool Request::start_locked() const
   {
      // The state is tested before the lock: a request in a state other than 0 or 5 throws even
      // when its options are fixed, while a fixed one in state 0 or 5 ignores the setter silently.
      check_state();
      return options_fixed;
   }

   void Request::set_start_at_record(std::uint32_t file_mark_, std::uint32_t record_no_, Qel::LgrDate const &stamp)
   {
      if(start_locked())
         return;
      start_option = start_at_record;
      file_mark = file_mark_;
      record_no = record_no_;
      start_time = stamp;
   }

   void Request::set_start_at_time(Qel::LgrDate const &stamp)
   {
      if(start_locked())
         return;
      // Only the fields of the chosen start are written. A file mark or record number from an
      // earlier choice stays behind, but the comparisons do not look at it for this option.
      start_option = start_at_time;
      start_time = stamp;
   }

   void Request::set_start_at_newest()
   {
      if(!start_locked())
         start_option = start_at_newest;
   }

   void Request::set_start_after_newest()
   {
      if(!start_locked())
         start_option = start_after_newest;
   }

   void Request::set_start_relative_to_newest(std::int64_t back_interval_)
   {
      if(start_locked())
         return;
      start_option = start_relative_to_newest;
      back_interval = back_interval_;
   }

   void Request::set_start_at_offset_from_newest(std::uint32_t count)
   {
      if(start_locked())
         return;
      start_option = start_at_offset_from_newest;
      offset_count = count;
   }

   void Request::set_time_range(Qel::LgrDate const &begin, Qel::LgrDate const &end)
   {
      if(start_locked())
         return;
      start_option = start_at_time_range;
      start_time = begin;
      end_time = end;
   }

   void Request::set_order_option(std::uint32_t order)
   {
      if(!start_locked())
         order_option = order;
   }

   void Request::set_report_offset(std::int64_t offset)
   {
      // Only the state is tested, so the report offset can still change while the options are
      // fixed.
      check_state();
      report_offset = offset;
   }

   void Request::set_options_fixed(bool fixed)
   {
      // Does not ask start_locked, since a fixed request could then never be released by passing
      // false.
      check_state();
      options_fixed = fixed;
   }

   void Request::set_first_flag(bool flag)
   {
      check_state("Request already started");
      first_flag = flag;
   }

   bool Request::operator==(Request const &other) const
   {
      if(sink != other.sink || start_option != other.start_option || !same_text(value_name, other.value_name) ||
         !same_text(second_name, other.second_name) || first_value_index != other.first_value_index ||
         end_value_index != other.end_value_index)
         return false;
      switch(start_option)
      {
      case start_at_record:
         return file_mark == other.file_mark && record_no == other.record_no;
      case start_at_time:
         return start_time == other.start_time;
      case start_relative_to_newest:
         return back_interval == other.back_interval;
      case start_at_offset_from_newest:
         return offset_count == other.offset_count;
      case start_at_time_range:
         return start_time == other.start_time && end_time == other.end_time;
      // The newest and after-newest starts have no fields of their own, so the equal start option
      // tested above is enough.
      default:
         return true;
      }
   }

   bool Request::same_start(Request const &other) const
   {
      if(start_option != other.start_option)
         return false;
      bool const same_order = order_option == other.order_option;
      switch(start_option)
      {
      case start_at_record:
         // A start time equal to a default LgrDate in this request accepts any time in the other
         // one, but not the reverse, so it matters on which of the two requests this is called.
         return same_order && file_mark == other.file_mark && record_no == other.record_no &&
            (start_time == Qel::LgrDate() || start_time == other.start_time);
      case start_at_time:
         return same_order && start_time == other.start_time;
      case start_at_newest:
      case start_after_newest:
         return same_order;
      case start_relative_to_newest:
         return same_order && back_interval == other.back_interval;
      case start_at_offset_from_newest:
         return same_order && offset_count == other.offset_count;
      case start_at_time_range:
         // A time range is matched by its two ends alone, whatever the order options are.
         return start_time == other.start_time && end_time == other.end_time;
      // A start option added to the enum matches nothing here, not even itself, until it gets its
      // own case.
      default:
         return false;
      }
   }

   // Tests neither the state nor the lock. The sink, state, lock, flags, value range and second
   // name remain the target's own, while the report offset is taken over, which assignment does
   // not do.
   void Request::copy_options(Request const &other)
   {
      start_option = other.start_option;
      order_option = other.order_option;
      file_mark = other.file_mark;
      record_no = other.record_no;
      start_time = other.start_time;
      end_time = other.end_time;
      back_interval = other.back_interval;
      offset_count = other.offset_count;
      buffer_count = other.buffer_count;
      value_name = other.value_name;
      report_offset = other.report_offset;
   }

   Qel::StrAsc Request::get_source_name() const
   {
      // For a value name that begins "Src:Temp with its quote, start is 1 and the colon is at 4,
      // so three characters are taken and the result is Src.
      std::uint32_t const start = value_name.first() == '"' ? 1 : 0;
      std::uint32_t const colon = value_name.find(":", start, true);
      Qel::StrAsc rtn;
      if(colon < value_name.length())
         value_name.sub(rtn, start, colon - start);
      return rtn;
   }

   // The name alone decides when either side has no subscripts, so Temp matches every element of
   // the array Temp. Otherwise the subscripts must equal the whole address in number and order.
   bool value_matches(Ivra::Broker::Value const &value, ColumnName const &column)
   {
      Ivra::Broker::ValueDesc const &desc = *value.description;
      Qel::StrUni const name(desc.name);
      if(name.length() != column.get_name().length() || name.compare(column.get_name(), false) != 0)
         return false;
      auto const &subscripts = column.get_subscripts();
      std::vector<std::uint32_t> address = desc.array_address;
      if(subscripts.empty() || address.empty())
         return true;
      // The address is a local copy, so the description keeps its last subscript, and the empty
      // test above guarantees there is one to drop. An address of 2,3,1 is then compared as 2,3
      // and matches Temp(2,3).
      if(value.drop_last_subscript)
         address.pop_back();
      return address == subscripts;
   }

   void Request::locate_values(
      std::vector<Qel::SharedPtr<Ivra::Broker::Value>> const &values, Qel::StrAsc const &column_name)
   {
      auto const count = static_cast<std::uint32_t>(values.size());
      if(column_name.length() == 0)
      {
         first_value_index = 0;
         end_value_index = count;
         return;
      }
      // The two indices are written only at the end, so a throw from this parse or from
      // value_matches leaves the previous range in place.
      ColumnName const column{Qel::StrUni(column_name)};
      std::uint32_t first = count;
      for(std::uint32_t i = 0; i < count && first == count; ++i)
      {
         if(value_matches(*values[i], column))
            first = i;
      }
      std::uint32_t end = count;
      if(first < count)
      {
         end = first + 1;
         // Only a name without subscripts that met an array element is extended, and only over
         // adjacent matches. In the values A, T(1), T(2), B the name T gives first 1 and end 3,
         // while T(2) gives 2 and 3.
         if(column.get_subscripts().empty() && !values[first]->description->array_address.empty())
         {
            while(end < count && value_matches(*values[end], column))
               ++end;
         }
      }
      first_value_index = first;
      end_value_index = end;
   }
}
