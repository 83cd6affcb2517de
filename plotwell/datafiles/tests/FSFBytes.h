#ifndef PLOTWELL_DATAFILES_TESTS_FSFBYTES_H
#define PLOTWELL_DATAFILES_TESTS_FSFBYTES_H

#include "plotwell/datafiles/TFSFFile.h"
#include "testsupport/plotwell/ReaderFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace fsftest
{
   using Reader = readertest::Reader<Plotwell::TFSFFile>;

   // The words, high byte first.
   inline std::string words(std::initializer_list<std::uint16_t> list)
   {
      std::string bytes;
      for(std::uint16_t w: list)
      {
         bytes += static_cast<char>(w >> 8);
         bytes += static_cast<char>(w & 0xFF);
      }
      return bytes;
   }

   // Opens the bytes showing the array, with the label text as its label
   // file (none when empty), and waits until it has loaded.
   inline void open(Reader &reader, std::string const &bytes, std::uint32_t id, std::string const &labels = "")
   {
      readertest::open_array(reader, bytes, id, labels, "data.fsf");
   }
}

#endif
