#ifndef CORE_CSVREC_H
#define CORE_CSVREC_H

#include "core/StrAsc.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <vector>

namespace Qel
{
   // One record (one line) of comma-separated 8-bit text split into fields.
   // Double quotes toggle quoting and are never stored; a backslash stores the
   // next byte whatever it is; carriage returns are dropped; a line feed ends
   // the record, inside quotes too. Malformed input never throws: it yields
   // whatever fields the rules give.
   class CsvRec
   {
   public:
      typedef std::vector<StrAsc> fields_type;
      typedef std::vector<std::uint32_t> positions_type;

      CsvRec();

      // Copies the fields only; the quoted positions start empty.
      CsvRec(CsvRec const &other);
      CsvRec &operator=(CsvRec const &other);

      virtual ~CsvRec();

      // Reads one record, replacing the previous one. End of input before any
      // byte gives one empty field; the caller tells the end of input from the
      // stream's or file's own state.
      void read(std::istream &in);
      void read(FILE *in);

      std::size_t size() const
      { return fields.size(); }

      // Throws std::out_of_range for a position at or past size().
      StrAsc const &operator[](std::size_t pos) const
      { return fields.at(pos); }

      fields_type const &get_fields() const
      { return fields; }

      fields_type::const_iterator begin() const
      { return fields.begin(); }
      fields_type::const_iterator end() const
      { return fields.end(); }

      // Positions, ascending, of the fields in which a quoted section opened.
      positions_type const &get_quoted_positions() const
      { return quoted_positions; }

   private:
      void start_record();
      // Ends the field being read: notes it when it was quoted.
      void close_field();
      // Ends the record: the fields after the last one read go to the spares.
      void finish_record();
      // Starts the next field, on the storage of an earlier record's field
      // where there is one: a record costs no allocation per field.
      void next_field();

      // Takes bytes of the record from the run; returns how many it took
      // and sets done when a line feed ended the record.
      std::size_t take(char const *run, std::size_t count, bool &done);

      // The field being read is fields[used - 1]; while a record is read,
      // the fields after it are the last record's, not yet taken again.
      fields_type fields;
      std::size_t used;
      // Emptied fields kept for their storage (a few).
      fields_type spare;
      bool escape_pending;
      bool in_quotes;
      bool separator_seen;
      positions_type quoted_positions;
      bool field_quoted;
   };
}

#endif
