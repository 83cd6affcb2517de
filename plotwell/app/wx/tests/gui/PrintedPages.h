#ifndef PLOTWELL_APP_WX_TESTS_GUI_PRINTEDPAGES_H
#define PLOTWELL_APP_WX_TESTS_GUI_PRINTEDPAGES_H

// What a print to a PostScript file put on its pages, read back as text
// (ps2pdf and pdftotext).
#include "testsupport/CommandOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace mainform_tests
{
   // The text of each page of a PostScript file, through a PDF.
   inline std::vector<std::string> PrintedPages(std::filesystem::path const &ps)
   {
      std::string const pdf = ps.string() + ".pdf";
      testsupport::CommandOutput const converted =
         testsupport::run_command("ps2pdf -sPAPERSIZE=letter '" + ps.string() + "' '" + pdf + "' 2>&1");
      EXPECT_EQ(converted.exit_code, 0) << converted.output;
      testsupport::CommandOutput const text = testsupport::run_command("pdftotext -layout '" + pdf + "' - 2>&1");
      EXPECT_EQ(text.exit_code, 0) << text.output;
      std::vector<std::string> pages(1);
      for(char c: text.output)
         if(c == '\f')
            pages.emplace_back();
         else
            pages.back() += c;
      if(pages.back().find_first_not_of(" \n") == std::string::npos)
         pages.pop_back();
      return pages;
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
