/*
 * Checks how text becomes an optional 16-bit port: leading digits count, text without them gives
 * 0, larger numbers keep their low 16 bits (70000 becomes 4464), and texts of ten or more
 * characters give no port.
 */
#include "zarvelgraph/app/logic/LauncherPort.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
   TEST(LauncherPortTest, TextsAsTheRuntimeReadsThem)
   {
      struct
      {
         char const *text;
         std::optional<std::uint16_t> port;
      } const cases[] = {
         {"6789", 6789},
         {"abc", 0},
         {"", 0},
         {"12x", 12},
         {" 42", 42},
         {"70000", 70000 & 0xFFFF},
         {"-1", 0xFFFF},
         {"999999999", 999999999 & 0xFFFF},
         {"1234567890", std::nullopt},
         {"          6789", std::nullopt},
      };
      for(auto const &c: cases)
         EXPECT_EQ(c.port, ZarvelGraph::launcher_port(c.text)) << '"' << c.text << '"';
   }
}
