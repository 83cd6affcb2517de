#ifndef TOOLS_DATAGEN_ARRAYWRITERS_H
#define TOOLS_DATAGEN_ARRAYWRITERS_H

#include <cstdint>
#include <string>
#include <vector>

namespace Datagen
{
   // Final-storage files: 2-byte words, high byte first; every record an
   // array-id word (0xFC, id) and its values, the records of the ids
   // interleaved in turn. A record's values cycle through the word kinds: a
   // low-resolution value with decimals, one without (the record's index),
   // a high-id word, a text run (every seventh record; its bytes fill
   // whole words) or another
   // low-resolution value, and a passed-over word with a two-word start
   // before a low-resolution word. Records of one id differ in length.
   enum class FsfFlaw
   {
      none,
      long_record,   // after the records, one of the first id longer than a third of the file
      cut_word,      // the file ends one byte into a word
      open_run,      // the last record ends in a text run without its 0xFF
      empty
   };

   struct FsfOptions
   {
      std::uint64_t records = 100;   // records of each id
      std::uint64_t bytes = 0;       // when records is 0: rounds of records until at least this size
      std::vector<std::uint8_t> ids{101, 102, 103};
      int values = 6;                // values of a record: this to this + 2
      bool text_runs = true;
      FsfFlaw flaw = FsfFlaw::none;
   };

   // The values of the id's record (index from 0) and its bytes.
   int fsf_values(FsfOptions const &options, std::uint8_t id, std::uint64_t index);
   void append_fsf_record(std::string &out, FsfOptions const &options, std::uint8_t id, std::uint64_t index);
   // What the reader shows for the value (from 0) of that record.
   std::string fsf_value_text(FsfOptions const &options, std::uint8_t id, std::uint64_t index, int value);
   // Writes the file; returns the records written (of all ids).
   std::uint64_t write_fsf(std::string const &path, FsfOptions const &options);
   bool fsf_flaw_from_name(std::string const &name, FsfFlaw &flaw);

   // FSL label files: the header line, a comment line, then a block per id
   // (header line, element lines, a blank line); the first id's first four
   // value labels are real-time labels when asked for.
   enum class FslFlaw
   {
      none,
      bad_header,    // the first line does not begin "Final Storage Label File for"
      missing_first  // no block for the first id
   };

   struct FslOptions
   {
      std::vector<std::uint8_t> ids{101, 102, 103};
      int values = 8;              // value element lines of each block
      bool real_time = false;
      int blank_lines = 1;         // between blocks
      double interval = 60;
      std::string units = "Sec";
      FslFlaw flaw = FslFlaw::none;
   };

   // The label of the id's value (from 0).
   std::string fsl_label(FslOptions const &options, std::uint8_t id, int value);
   std::string fsl_text(FslOptions const &options);
   void write_fsl(std::string const &path, FslOptions const &options);
   bool fsl_flaw_from_name(std::string const &name, FslFlaw &flaw);
}

#endif
