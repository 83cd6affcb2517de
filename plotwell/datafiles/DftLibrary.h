#ifndef PLOTWELL_DATAFILES_DFTLIBRARY_H
#define PLOTWELL_DATAFILES_DFTLIBRARY_H

// Our data-file library for the binary files TOB1, TOB2 and TOB3. It opens a
// file, formats its header as the five text lines of a TOB1 header, and
// formats each record it reads as a TOB1 binary record, so that one reader
// decodes all three. The XML data format is not read ("Unknown file type").
//
// Open reads the header (at most 1 MiB) and, for TOB2/TOB3, finds the
// oldest frame by bisection; it never walks the frames. Records are read
// through a block buffer: 1 MiB while the reading goes on, 64 KiB where it
// was sought elsewhere.
//
// Conventions (the generator follows them too):
// - Header lines are comma-separated values, double-quoted or not, ending
//   in CR LF (an LF alone also ends a line; blanks before the line end are
//   ignored).
// - Data positions: TOB1 counts bytes from the first record. TOB2/TOB3
//   count bytes in the frame stream from the start of the oldest frame, the
//   ring unrolled; a record's position is where its bytes start. The ring
//   ends after the last whole frame.
// - Frame resolution text: "Sec" followed by a unit, with an optional count
//   between: "SecNsec", "Sec100Nsec", "SecUsec", "Sec10Usec", "Sec100Usec",
//   "SecMsec", "Sec10Msec", "Sec100Msec"; the sub-seconds of a frame header
//   count that unit. Any other text: sub-seconds are ignored.
// - Record i (from 0) of a frame or minor frame is stamped at the frame's
//   seconds and sub-seconds plus i times the table's record interval.
// - Record numbers: TOB3 the frame's beginning record number plus i; TOB2
//   frames carry none and every record reads as number 0; TOB1 the
//   "RECORD" or "RN" field (ULONG or LONG), else 0.
// - A TOB1 record is stamped by its "SECONDS" and "NANOSECONDS" fields.
// - Formatted header, options 2: no "SECONDS" or "NANOSECONDS" fields; a TOB3
//   file adds "RECORD" (ULONG, unit "RN") first; TOB2 has no record column.
//   Options 3: the same with "SECONDS" and "NANOSECONDS" (ULONG) first when
//   records are stamped. "IEEE8B" fields are formatted as "IEEE8" (little
//   endian); every other type name is written as the table spells it.
// - A frame whose footer has the empty flag, or a stamp other than V and
//   65535 - V, holds no records. In a slot whose footer has the minor flag
//   and an offset, the minor frames are found back from the slot's end by
//   their footers' offsets; each holds (offset - header - 4) div record size.

#include "plotwell/datafiles/TobFormat.h"

#include <cstdint>

namespace Plotwell::Dft
{
   enum TDFTOpenFileResult : std::int8_t
   {
      dftOpenSuccess = 1,
      dftOpenUnknownError = 0,
      dftOpenFailed = -1,
      dftOpenUnknownFileType = -2,
      dftOpenFileCorrupt = -3
   };

   enum TDFTFileType : std::int8_t
   {
      dftTypeUnknown = 0,
      dftTypeInvalidHandle = -2,
      dftTypeTOACI1 = 1,
      dftTypeTOA5 = 2,
      dftTypeTOB1 = 3,
      dftTypeTOB2 = 4,
      dftTypeTOB3 = 5,
      dftTypeQELXML = 6
   };

   enum TRecordResult : std::int8_t
   {
      dftReadUnknownFailure = 0,
      dftReadInvalidHandle = -1,
      dftReadParseFailure = -2,
      dftReadEndOfFile = -3,
      dftReadSuccess = 1
   };

   enum TDFTFormatResult : std::int8_t
   {
      dftFormatUnknownError = 0,
      dftFormatInvalidFile = -1,
      dftFormatUnsupportedType = -2,
      dftFormatNoRecord = -3,
      dftFormatSuccess = 1
   };

   enum TDFTOutputTypes : std::uint8_t
   {
      dftOutputTOACI1 = 1,
      dftOutputTOA5 = 2,
      dftOutputTOB1 = 3,
      dftOutputQELXML = 6,
      dftOutputCustomCSV = 7
   };

   struct TDftFile;
   using THandle = TDftFile *;

   TDFTOpenFileResult dft_open_file(THandle &handle, char const *file_name);
   void dft_close_file(THandle handle);
   TDFTFileType dft_get_file_type(THandle handle);
   std::int32_t dft_get_header_len(THandle handle, std::uint32_t &length);
   std::int32_t dft_get_data_len(THandle handle, std::uint32_t &length);
   std::int32_t dft_get_data_len_ex(THandle handle, std::int64_t &length);
   std::int32_t dft_get_data_offset(THandle handle, std::uint32_t &offset);
   std::int32_t dft_get_data_offset_ex(THandle handle, std::int64_t &offset);
   std::int32_t dft_seek_data(THandle handle, std::uint32_t offset, std::uint32_t &new_position);
   std::int64_t dft_seek_data_ex(THandle handle, std::int64_t const *offset, std::int64_t &new_position);
   // The time stamp in nanoseconds since 1990-01-01; the two words are 0.
   TRecordResult dft_read_next_record(THandle handle, std::int32_t &word1, std::int32_t &word2,
      std::int64_t &time_stamp, std::uint32_t &record_number);
   // The format buffer (owned by the handle, zero-terminated; the length
   // leaves the zero out), valid until the next format or read call.
   std::int32_t dft_get_format_buffer(THandle handle, char const *&buffer, std::uint32_t &length);
   TDFTFormatResult dft_format_data_file_header(THandle handle, TDFTOutputTypes output, std::uint32_t options);
   TDFTFormatResult dft_format_data_file_footer(THandle handle, TDFTOutputTypes output, std::uint32_t options);
   TDFTFormatResult dft_format_record(THandle handle, TDFTOutputTypes output, std::uint32_t options);
}

#endif
