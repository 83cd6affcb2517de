#ifndef EXPRESSION_DATASOURCES_REQUEST_H
#define EXPRESSION_DATASOURCES_REQUEST_H

#include "messaging/broker/Record.h"
#include "messaging/broker/Value.h"

#include "core/LgrDate.h"
#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>
#include <vector>

namespace Ivra::DataSources
{
   class ColumnName;

   // One data request: where a stream of records starts, in which order
   // records arrive, and which values of a record it selects. Nothing here
   // sends it; it only holds the options.
   class Request
   {
   public:
      enum start_option_code: std::uint32_t
      {
         start_at_record = 1,
         start_at_time = 2,
         start_at_newest = 3,
         start_after_newest = 4,
         start_relative_to_newest = 5,
         start_at_offset_from_newest = 6,
         start_at_time_range = 7
      };

      Request(std::uint32_t sink_, Qel::StrAsc const &value_name_);
      // Everything but the value indices (0 and 0) and the held pointer; the
      // copy's second flag is set.
      Request(Request const &other);
      // Everything but the report offset and the held pointer.
      Request &operator=(Request const &other);
      virtual ~Request() = default;

      // The setters throw std::invalid_argument "request already started"
      // unless the state is 0 or 5. The start, time-range and order setters
      // then change nothing once an expression's options are fixed.
      void set_start_at_record(std::uint32_t file_mark_, std::uint32_t record_no_, Qel::LgrDate const &stamp);
      void set_start_at_time(Qel::LgrDate const &stamp);
      void set_start_at_newest();
      void set_start_after_newest();
      void set_start_relative_to_newest(std::int64_t back_interval_);
      void set_start_at_offset_from_newest(std::uint32_t count);
      void set_time_range(Qel::LgrDate const &begin, Qel::LgrDate const &end);
      // No range test: see is_valid_order_option.
      void set_order_option(std::uint32_t order);
      void set_report_offset(std::int64_t offset);
      void set_options_fixed(bool fixed);
      // Throws "Request already started" outside states 0 and 5.
      void set_first_flag(bool flag);
      // The state of the request's delivery (0 before it started).
      void set_state(std::uint32_t state_)
      { state = state_; }

      static bool is_valid_order_option(std::uint32_t order)
      { return order >= 1 && order <= 4; }

      // Same sink, start, value name and second text (ignoring case) and value
      // range; the order option and the report offset do not count.
      bool operator==(Request const &other) const;
      bool operator!=(Request const &other) const
      { return !(*this == other); }
      // The same start, order included.
      bool same_start(Request const &other) const;
      void copy_options(Request const &other);

      // The value name's part before its first ":" (after a leading double
      // quote); empty when there is no ":".
      Qel::StrAsc get_source_name() const;

      // Selects the values of a record that column_name names: all of them
      // for an empty name, else the first match, or a whole array when the
      // name has no subscripts; first = end = the count when none matches.
      // Throws the column-name parse errors and Qel::SharedPtrException for
      // a value without a description.
      void locate_values(std::vector<Qel::SharedPtr<Ivra::Broker::Value>> const &values, Qel::StrAsc const &column_name);

      std::uint32_t get_sink() const
      { return sink; }
      std::uint32_t get_state() const
      { return state; }
      Qel::StrAsc const &get_value_name() const
      { return value_name; }
      std::uint32_t get_start_option() const
      { return start_option; }
      std::uint32_t get_order_option() const
      { return order_option; }
      std::uint32_t get_file_mark() const
      { return file_mark; }
      std::uint32_t get_record_no() const
      { return record_no; }
      Qel::LgrDate const &get_start_time() const
      { return start_time; }
      Qel::LgrDate const &get_end_time() const
      { return end_time; }
      std::int64_t get_back_interval() const
      { return back_interval; }
      std::uint32_t get_offset_count() const
      { return offset_count; }
      std::int64_t get_report_offset() const
      { return report_offset; }
      std::uint32_t get_first_value_index() const
      { return first_value_index; }
      std::uint32_t get_end_value_index() const
      { return end_value_index; }
      bool get_options_fixed() const
      { return options_fixed; }
      bool get_first_flag() const
      { return first_flag; }
      bool get_second_flag() const
      { return second_flag; }
      bool get_third_flag() const
      { return third_flag; }
      std::uint32_t get_buffer_count() const
      { return buffer_count; }
      Qel::StrAsc const &get_second_name() const
      { return second_name; }
      void set_second_name(Qel::StrAsc const &name)
      { second_name = name; }

   private:
      // Every field but the held record.
      void copy_fields(Request const &other);
      void check_state(char const *message = "request already started") const;
      bool start_locked() const;

      std::uint32_t sink = 0;
      std::uint32_t reserved = 0;
      std::uint32_t state = 0;
      Qel::StrAsc value_name;
      std::uint32_t start_option = start_at_newest;
      std::uint32_t order_option = 4;
      std::uint32_t file_mark = 0;
      std::uint32_t record_no = 0;
      Qel::LgrDate start_time;
      Qel::LgrDate end_time;
      std::int64_t back_interval = 0;
      std::uint32_t offset_count = 0;
      std::int64_t report_offset = 0;
      std::uint32_t first_value_index = 0;
      std::uint32_t end_value_index = 0;
      std::uint32_t buffer_count = 1024;
      bool options_fixed = false;
      // held while a delivery is in hand; never copied
      Qel::SharedPtr<Ivra::Broker::Record> held_record;
      bool first_flag = false;
      bool second_flag = true;
      bool third_flag = false;
      Qel::StrAsc second_name;
   };

   // Whether a record value is the one a column name names (see
   // Request::locate_values).
   bool value_matches(Ivra::Broker::Value const &value, ColumnName const &column);
}

#endif
