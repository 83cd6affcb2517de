#ifndef TESTSUPPORT_PLOTWELL_OUTPUTCOLUMNS_H
#define TESTSUPPORT_PLOTWELL_OUTPUTCOLUMNS_H

#include "testsupport/plotwell/MemoryViewFile.h"

#include <string>
#include <vector>

namespace testsupport::plotwell
{
   // One output of a file's header: count columns named name(1) to
   // name(count), each with the output's processing text.
   struct OutputColumns
   {
      std::string name;
      std::string processing;
      int count;
   };

   // The file's fields: TIMESTAMP and RECORD (without processing), then
   // each output's columns; the file recognises its outputs from them.
   inline void SetOutputFields(MemoryViewFile &file, std::vector<OutputColumns> const &outputs)
   {
      std::vector<std::string> names{"TIMESTAMP", "RECORD"}, processing{"", ""};
      for(OutputColumns const &output: outputs)
         for(int k = 1; k <= output.count; ++k)
         {
            names.push_back(output.name + "(" + std::to_string(k) + ")");
            processing.push_back(output.processing);
         }
      file.SetFields(names, {}, processing);
   }
}

#endif
