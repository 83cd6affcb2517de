#ifndef CORE_DATAFILEHEADERCOMPARE_H
#define CORE_DATAFILEHEADERCOMPARE_H

#include "core/StrAsc.h"

#include <cstdint>
#include <cstdio>

namespace Qel
{
   // Each comparison reads the header of an existing data file (positioned at
   // its start) and the expected header text, and returns 1 when they agree,
   // 2 when only datalogger properties differ, 3 when station, table, units
   // or processing differ, and -3 when they cannot be compared or differ in
   // their columns. Differences are appended to message, separated by commas;
   // a failure replaces it by the failure's text.
   int check_toaci1_header(FILE *in, char const *expected, std::uint32_t expected_len, StrAsc *message);
   int check_toa5_header(FILE *in, char const *expected, std::uint32_t expected_len, StrAsc *message);
   int check_tob1_header(FILE *in, char const *expected, std::uint32_t expected_len, StrAsc *message);
   int check_xml_header(FILE *in, char const *expected, std::uint32_t expected_len, StrAsc *message);

   // Copies the text of the file's head element, from its start tag to its
   // end tag, reading from the current position. Throws MsgExcept when the
   // file ends before the head closes.
   void read_xml_head(StrAsc &head, FILE *in);

   // Appends text to message, after a comma when message is not empty. Does
   // nothing without a message.
   void append_with_comma(StrAsc *message, StrAsc const &text);
}

#endif
