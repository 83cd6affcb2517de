#ifndef PLOTWELL_APP_WX_TESTS_GUI_PRINTEDPAGES_H
#define PLOTWELL_APP_WX_TESTS_GUI_PRINTEDPAGES_H

// What a print to a file put on its pages, read back as text.
#include "testsupport/wx/PrintedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace mainform_tests
{
   // The text of each page of a printed file (PDF or PostScript).
   inline std::vector<std::string> PrintedPages(std::filesystem::path const &file)
   {
      return testsupport::printed_texts(file);
   }

   // The lines of a page's text that begin with a hex address.
   inline std::vector<std::string> AddressLines(std::string const &page)
   {
      std::vector<std::string> lines;
      std::size_t at = 0;
      while(at < page.size())
      {
         std::size_t const end = std::min(page.find('\n', at), page.size());
         std::string line = page.substr(at, end - at);
         line.erase(0, line.find_first_not_of(' '));
         if(line.size() > 9 && line.find_first_not_of("0123456789ABCDEF") == 8)
            lines.push_back(line.substr(0, 8));
         at = end + 1;
      }
      return lines;
   }
}

#endif
