#include "core/ByteScan.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // where the scan for a comma or a line feed stops in the first length bytes
   std::ptrdiff_t stop_in(std::string const &text, std::size_t length)
   {
      return Qel::ByteScan::find_first<',', '\n'>(text.data(), text.data() + length) - text.data();
   }
}

// Every length through the sixteen- and eight-byte steps and the tail, with
// the stop byte at every place, a second stop after it and bytes that differ
// from a stop by one bit around it.
TEST(ByteScan, FindsTheFirstStopAtEveryPlace)
{
   for(std::size_t length = 0; length <= 40; ++length)
   {
      std::string const plain(length, '\x2d');
      EXPECT_EQ(stop_in(plain, length), static_cast<std::ptrdiff_t>(length));
      for(std::size_t at = 0; at < length; ++at)
      {
         for(char const stop: { ',', '\n' })
         {
            std::string text(length, '\x0b');
            text[at] = stop;
            if(at + 3 < length)
               text[at + 3] = ',';
            if(at > 0)
               text[at - 1] = static_cast<char>(0xAC);
            EXPECT_EQ(stop_in(text, length), static_cast<std::ptrdiff_t>(at)) << length << " " << at;
         }
      }
   }
}

// The end bounds the scan even when a stop lies right past it.
TEST(ByteScan, NeverLooksPastTheEnd)
{
   std::string const text = std::string(37, 'a') + ",";
   for(std::size_t length = 0; length <= 37; ++length)
      EXPECT_EQ(stop_in(text, length), static_cast<std::ptrdiff_t>(length));
}
