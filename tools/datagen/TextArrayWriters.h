#ifndef TOOLS_DATAGEN_TEXTARRAYWRITERS_H
#define TOOLS_DATAGEN_TEXTARRAYWRITERS_H

#include <cstdint>
#include <string>
#include <vector>

namespace Datagen
{
   // Comma-delimited array files: one record per line, its id first, the
   // records of the ids interleaved in turn. Values cycle through an
   // integer, a value with decimals and a negative one; records of one id
   // differ in length.
   enum class CdfEnds
   {
      lf,
      cr,
      crlf,
      mixed   // LF, CR and CR LF in turn, record by record
   };

   enum class CdfFlaw
   {
      none,
      cut_line,      // the file ends inside a last record of the first id, without a line end
      blank_lines,   // a blank line after every record
      junk_line,     // after the records, a line of bytes that are no numbers
      empty
   };

   struct CdfOptions
   {
      std::uint64_t records = 100;   // records of each id
      std::uint64_t bytes = 0;       // when records is 0: rounds of records until at least this size
      std::vector<std::uint32_t> ids{101, 102, 103};
      int values = 6;                // values of a record: this, and 3 fewer in every fourth (a short line)
      bool empty_fields = true;      // every seventh record's second value is empty
      CdfEnds ends = CdfEnds::lf;
      CdfFlaw flaw = CdfFlaw::none;
   };

   // The ids 1 to count, for files of many arrays.
   std::vector<std::uint32_t> numbered_ids(std::uint32_t count);

   int cdf_values(CdfOptions const &options, std::uint32_t id, std::uint64_t index);
   // The text of the value (from 0) of that record, as written and as the reader shows it.
   std::string cdf_value_text(CdfOptions const &options, std::uint32_t id, std::uint64_t index, int value);
   void append_cdf_record(std::string &out, CdfOptions const &options, std::uint32_t id, std::uint64_t index);
   // Writes the file; returns the records written (of all ids).
   std::uint64_t write_cdf(std::string const &path, CdfOptions const &options);
   bool cdf_flaw_from_name(std::string const &name, CdfFlaw &flaw);
   bool cdf_ends_from_name(std::string const &name, CdfEnds &ends);

   // Printable-ASCII array files: tokens of a two-digit location, a sign
   // and digits with a point, ten to a line, separated by blanks; the
   // location of the id (four digits) is 01, then 02, 03, ... and 00 after
   // 99. Records of one id differ in length.
   enum class PraFlaw
   {
      none,
      gaps,           // every fifth record lacks location 04; the reader loses location 06 as well
      wide,           // every tenth record has 120 values (locations 98, 99, 00, 01, 02 follow on)
      cut_token,      // the file ends inside a last token
      junk,           // after the records, text that is no token
      empty
   };

   struct PraOptions
   {
      std::uint64_t records = 100;   // records of each id
      std::uint64_t bytes = 0;       // when records is 0: rounds of records until at least this size
      std::vector<std::uint32_t> ids{104, 105, 106};
      int values = 8;                // values of a record after its id: this to this + 2
      bool crlf = false;             // CR LF line ends; bare LF otherwise
      PraFlaw flaw = PraFlaw::none;
   };

   int pra_values(PraOptions const &options, std::uint32_t id, std::uint64_t index);
   // The value texts the reader shows for that record, in column order.
   std::vector<std::string> pra_shown(PraOptions const &options, std::uint32_t id, std::uint64_t index);
   // The record's tokens from its id token on, with no separator before it or after it.
   void append_pra_record(std::string &out, PraOptions const &options, std::uint32_t id, std::uint64_t index);
   std::uint64_t write_pra(std::string const &path, PraOptions const &options);
   bool pra_flaw_from_name(std::string const &name, PraFlaw &flaw);
}

#endif
