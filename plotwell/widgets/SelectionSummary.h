#ifndef PLOTWELL_WIDGETS_SELECTIONSUMMARY_H
#define PLOTWELL_WIDGETS_SELECTIONSUMMARY_H

#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   class iViewFile;
   class iViewSelection;

   // The plain-text summaries of a selection and of a data file, line by
   // line, in the fixed English of the program (they are not translated).
   // Header facts come from the file's reader; a reader without the header
   // a file type has shows empty values. GUI thread only.

   // The text whose width sets the summary window's: a database table's
   // name, or any other file's full name, after its label.
   std::string SummaryMeasureText(iViewFile &file);

   // The selection's kind and rows or columns, its output's parameters and
   // facts about its file. A database table's connection entries stand one
   // a line, without any that holds a password.
   std::vector<std::string> SelectionSummaryLines(iViewSelection &selection);

   // A file's name, format, header facts, counts and size; for a database
   // table its name, database, data source and provider, then the file's
   // own information lines.
   std::vector<std::string> FileSummaryLines(iViewFile &file);
}

#endif
