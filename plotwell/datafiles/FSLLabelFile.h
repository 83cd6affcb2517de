#ifndef PLOTWELL_DATAFILES_FSLLABELFILE_H
#define PLOTWELL_DATAFILES_FSLLABELFILE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // One array's block of an FSL label file: the header line (id, name,
   // interval, unit word) and the labels of its element lines after the
   // first (which describes the array id itself).
   struct TFSLBlock
   {
      std::uint32_t ArrayID = 0;
      std::string Name;
      double Interval = 0;
      std::string Units;
      std::int32_t ElementLines = 0;
      std::vector<std::string> Labels;
   };

   // What a label file says of one array.
   struct TFSLLabels
   {
      bool HeaderOk = false;   // the file begins "Final Storage Label File for"
      bool Found = false;      // it has a block of the array
      TFSLBlock Block;         // that block, when found
   };

   // Reads the block of the array from a label file's text. Lines end at CR,
   // LF or CR LF; the first line that is not empty must begin "Final Storage
   // Label File for" (case-sensitive); lines up to the first that begins
   // with a digit are passed over. A block is its header line and the
   // element lines after it, each beginning (after blanks) with a digit,
   // "+", "-" or "."; any other line ends it, and after the blank lines that
   // follow, the next block's header must begin (after blanks) with a digit
   // and an id other than 0, else the reading stops. Names and labels are
   // letters, digits and "_", "+", "-", ".".
   TFSLLabels ParseFSLLabels(std::string_view text, std::uint32_t array_id);

   // The most a label file holds: the labels of every array a logger can
   // store, many times over.
   constexpr std::uint64_t FSLTextLimit = 16 << 20;

   enum class TFSLRead
   {
      Read,       // or unreadable: then the text is empty
      TooLarge,   // larger than FSLTextLimit: not read
      Stopped     // the user stopped the read
   };

   // The label file's text: read on a worker while the progress offers
   // Cancel (a slow disk may take long even for a bounded read); empty
   // unless it was read.
   std::string ReadFSLText(std::string const &filename, TFSLRead &outcome);

   // The interval in nanoseconds by its unit word, any case: "Sec" seconds,
   // "MSec" milliseconds, "USec" microseconds, any other word seconds; 0 for
   // a negative or unrepresentable one.
   std::int64_t FSLIntervalNanoseconds(double interval, std::string_view units);
}

#endif
