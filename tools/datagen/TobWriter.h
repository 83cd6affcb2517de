#ifndef TOOLS_DATAGEN_TOBWRITER_H
#define TOOLS_DATAGEN_TOBWRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace Datagen
{
   // Binary TOB1, TOB2 and TOB3 files, laid out as the viewer's data-file
   // library reads them (its header comment gives the conventions): resolution
   // "Sec100Usec", record i of a frame at the frame's time + i intervals.
   enum class TobFlaw
   {
      none,
      header_cut,       // the header stops after its second line
      unknown_type,     // the first value field's type is "FOO"
      fewer_types,      // the type line lacks its last entry
      last_frame_cut,   // the file ends halfway into its last frame (TOB1: record)
      bad_stamps        // frames 2 to 12 (in time order) carry a stamp that is neither V nor 65535 - V
   };

   struct TobOptions
   {
      int format = 3;                       // 1, 2 or 3
      std::uint64_t frames = 10;            // slots in the file (TOB1: records = frames x records_per_frame)
      std::uint32_t records_per_frame = 10;
      std::uint32_t spare_bytes = 0;        // frame bytes no record fits in
      std::vector<std::string> types{"IEEE4", "FP2", "ULONG"};   // the value fields
      std::uint16_t stamp = 0x1234;         // V of the table declaration
      std::uint64_t wrapped = 0;            // frames of the second pass, over slots 0 ..
      // A slot of minor frames with these record counts, after that many major frames.
      std::vector<std::uint32_t> minor_records;
      std::uint64_t minor_after = 0;
      std::uint32_t interval_seconds = 60;
      TobFlaw flaw = TobFlaw::none;
      // The shapes of rings that have lived in the field.
      std::uint32_t header_pad = 0;          // the header blank-padded to this size before its last CR LF
      std::string interval_unit = "SEC";     // the interval as "N SEC", "N MIN" or "N HR"
      std::uint64_t erased_frames = 0;       // the last slots erased: all 0xFF bytes
      std::uint64_t zero_frames = 0;         // zero-filled frames after the slots
      std::uint64_t first_record = 0;        // the record number of the first record
      // The value fields are the process outputs of ProcessOutputs.h, each
      // an IEEE4 (types then holds one IEEE4 a column).
      bool process_outputs = false;
   };

   // Bytes of one record's field (field from 0 among the value fields), and
   // the record's time in seconds since 1990 (record from 0, in time order).
   std::string tob_field_bytes(std::string const &type, std::uint64_t record, std::size_t field);
   // An output column's value in a record as an IEEE4 (little-endian).
   std::string tob_output_bytes(std::uint64_t record, std::size_t column);
   std::uint32_t tob_record_seconds(TobOptions const &options, std::uint64_t record);
   std::uint32_t tob_record_size(TobOptions const &options);   // the value fields (and TOB1's three words)
   std::uint32_t tob_frame_size(TobOptions const &options);
   std::string tob_header(TobOptions const &options);

   // Writes the file; returns the records written (TOB1: whole ones; TOB2/TOB3: a cut last frame's too,
   // an erased frame's not).
   std::uint64_t write_tob(std::string const &path, TobOptions const &options);
}

#endif
