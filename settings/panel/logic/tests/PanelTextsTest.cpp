#include "settings/panel/logic/PanelTexts.h"

#include <gtest/gtest.h>

#include <string>

using PanelTunewright2::start_failure_text;
using PanelTunewright2::with_rule_block;

namespace
{
   // The panel table's rows as the program carries them.
   Qel::StrAsc row(std::uint32_t id)
   {
      switch(id)
      {
      case 14: return "Load Failed: \n";
      case 15: return "Unrecognised error condition";
      case 16: return "The device type code, ";
      case 17: return ", is not defined in the library";
      case 18: return "The device version number, ";
      case 19: return ", is not defined for device type, ";
      case 20: return "Communication with the device failed or timed out";
      case 21: return "An invalid security code was supplied";
      case 22: return "Setting changes cannot be made because another client is changing the settings";
      }
      return "?";
   }

   std::string text(Qel::StrAsc const &s)
   { return std::string(s.c_str(), s.length()); }
}

TEST(PanelTexts, StartFailureNamesTheReason)
{
   struct Case
   {
      std::uint32_t reason;
      std::uint16_t type;
      std::uint8_t major;
      char const *expected;
   };
   for(auto const &c: {
          Case{2, 7, 3, "Load Failed: \nThe device version number, 3, is not defined for device type, 7"},
          Case{1, 30, 0, "Load Failed: \nThe device type code, 30, is not defined in the library"},
          Case{1, 65535, 0, "Load Failed: \nThe device type code, 65535, is not defined in the library"},
          Case{2, 7, 255, "Load Failed: \nThe device version number, 255, is not defined for device type, 7"},
          Case{3, 1, 1, "Load Failed: \nCommunication with the device failed or timed out"},
          Case{4, 1, 1, "Load Failed: \nAn invalid security code was supplied"},
          Case{5, 1, 1,
               "Load Failed: \nSetting changes cannot be made because another client is changing the settings"},
          Case{0, 1, 1, "Load Failed: \nUnrecognised error condition"},
          Case{99, 1, 1, "Load Failed: \nUnrecognised error condition"}})
      EXPECT_EQ(text(start_failure_text(c.reason, c.type, c.major, row)), c.expected) << c.reason;
}

TEST(PanelTexts, RuleBlockGoesAfterBodyOrAtTheStart)
{
   std::list<Qel::StrAsc> const messages{"Alpha too big", "Beta & Gamma"};
   std::string const block = "<font color=\"red\"><hr>Alpha too big<br>Beta & Gamma<br><hr></font><br>";
   struct Case
   {
      char const *help;
      std::string expected;
   };
   for(auto const &c: {
          Case{"<html><body>help</body></html>", "<html><body>" + block + "help</body></html>"},
          Case{"<HTML><BoDy>help", "<HTML><BoDy>" + block + "help"},
          Case{"plain help", block + "plain help"},
          Case{"", block},
          Case{"<body bgcolor=x>text", block + "<body bgcolor=x>text"},
          Case{"<body><body>", "<body>" + block + "<body>"}})
      EXPECT_EQ(text(with_rule_block(c.help, messages)), c.expected) << c.help;
   EXPECT_EQ(text(with_rule_block("<body>x", {})), "<body>x");
}
