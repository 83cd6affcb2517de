#ifndef TESTSUPPORT_WX_PRINTEDFILE_H
#define TESTSUPPORT_WX_PRINTEDFILE_H

// What a print to a file (PDF or PostScript) put on its pages, read with
// poppler's tools (pdfinfo, pdftotext, pdftoppm); PostScript goes through
// ghostscript's ps2pdf first. For display tests that print through the
// desktop's print dialog.

#include "testsupport/CommandOutput.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/imagpng.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport
{
   // The file as a PDF: itself, or a PostScript file made one beside it.
   inline std::string printed_pdf(std::filesystem::path const &file)
   {
      if(file.extension() != ".ps")
         return file.string();
      std::string const pdf = file.string() + ".pdf";
      CommandOutput const converted = run_command("ps2pdf '" + file.string() + "' '" + pdf + "' 2>&1");
      EXPECT_EQ(converted.exit_code, 0) << converted.output;
      return pdf;
   }

   // pdfinfo's field, e.g. "Pages" or "Page size"; empty when it has none.
   inline std::string printed_info(std::filesystem::path const &file, std::string const &field)
   {
      CommandOutput const info = run_command("pdfinfo '" + printed_pdf(file) + "' 2>&1");
      EXPECT_EQ(info.exit_code, 0) << info.output;
      std::size_t at = 0;
      while(at < info.output.size())
      {
         std::size_t const end = std::min(info.output.find('\n', at), info.output.size());
         std::string const line = info.output.substr(at, end - at);
         if(line.rfind(field + ":", 0) == 0)
         {
            std::size_t const value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
         }
         at = end + 1;
      }
      return {};
   }

   inline int printed_page_count(std::filesystem::path const &file)
   {
      std::string const pages = printed_info(file, "Pages");
      return pages.empty() ? 0 : std::stoi(pages);
   }

   // The text of each page, laid out.
   inline std::vector<std::string> printed_texts(std::filesystem::path const &file)
   {
      CommandOutput const text = run_command("pdftotext -layout '" + printed_pdf(file) + "' - 2>&1");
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

   // Page n as a picture at dpi dots an inch, kept as folder/name.png too.
   inline wxImage printed_picture(std::filesystem::path const &file, int page, std::string const &folder, std::string const &name,
      int dpi = 60)
   {
      // Made beside the printed file and read there, then copied for a
      // person: another run of the test writing the same picture meanwhile
      // cannot tear the one read.
      std::string const base = file.string() + "-page" + std::to_string(page);
      CommandOutput const made = run_command("pdftoppm -png -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
         std::to_string(page) + " -singlefile '" + printed_pdf(file) + "' '" + base + "' 2>&1");
      EXPECT_EQ(made.exit_code, 0) << made.output;
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      wxImage const picture(base + ".png", wxBITMAP_TYPE_PNG);
      std::error_code ignored;
      std::filesystem::create_directories(folder, ignored);
      std::filesystem::copy_file(base + ".png", folder + "/" + name + ".png",
         std::filesystem::copy_options::overwrite_existing, ignored);
      return picture;
   }

   // The share of a picture's pixels that are not white, from 0 to 1.
   inline double inked_share(wxImage const &picture)
   {
      if(!picture.IsOk() || picture.GetWidth() == 0 || picture.GetHeight() == 0)
         return 0;
      long inked = 0;
      unsigned char const *const data = picture.GetData();
      long const pixels = static_cast<long>(picture.GetWidth()) * picture.GetHeight();
      for(long i = 0; i < pixels; ++i)
         inked += data[3 * i] < 250 || data[3 * i + 1] < 250 || data[3 * i + 2] < 250;
      return static_cast<double>(inked) / static_cast<double>(pixels);
   }
}

#endif
