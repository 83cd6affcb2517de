#ifndef TESTSUPPORT_CSVFIELDS_H
#define TESTSUPPORT_CSVFIELDS_H

// A test's own reading of a CSV line, apart from the program's readers.

#include <string>
#include <vector>

namespace testsupport
{
   // The fields of one CSV line (comma, double quotes, quotes doubled inside).
   inline std::vector<std::string> csv_fields(std::string const &line)
   {
      std::vector<std::string> fields(1);
      bool quoted = false;
      for(std::size_t i = 0; i < line.size(); ++i)
      {
         char const c = line[i];
         if(quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += line[++i];
         else if(c == '"')
            quoted = !quoted;
         else if(c == ',' && !quoted)
            fields.emplace_back();
         else
            fields.back() += c;
      }
      return fields;
   }
}

#endif
