#include "settings/panel/logic/AddressText.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

TEST(AddressText, Ipv4RulesInBothSenses)
{
   struct Case
   {
      char const *text;
      bool partial;
      bool complete;
   };
   Case const cases[] = {
      {"", true, false},
      {"10", true, false},
      {"10.1.", true, false},
      {"1.2.3.4", true, true},
      {"255.255.255.255", true, true},
      {"1.2.3.", true, false},
      {".1", false, false},
      {"1..2", false, false},
      {"256", false, false},
      {"256.1.1.1", false, false},
      {"1.2.3.256", false, false},
      {"1.2.3.4.5", false, false},
      {"1.2.3.4.", false, false},
      {"0001", false, false},
      {"1.a", false, false},
      {"1 .2", false, false},
   };
   for(Case const &c: cases)
   {
      EXPECT_EQ(ipv4_text_valid(c.text, false), c.partial) << c.text;
      EXPECT_EQ(ipv4_text_valid(c.text, true), c.complete) << c.text;
   }
}

TEST(AddressText, Ipv4CompletionFillsMissingGroups)
{
   struct Case
   {
      char const *text;
      char const *completed;
   };
   Case const cases[] = {
      {"10", "10.0.0.0"},
      {"10.1.", "10.1.0.0"},
      {"10.1", "10.1.0.0"},
      {"1.2.3.", "1.2.3.0"},
      {"", "0.0.0.0"},
      {"1.2.3.4", "1.2.3.4"},
      // not an address: left for the beep
      {"256", "256"},
   };
   for(Case const &c: cases)
   {
      EXPECT_EQ(complete_ipv4_text(c.text), c.completed) << c.text;
      if(ipv4_text_valid(c.text, false))
      {
         EXPECT_TRUE(ipv4_text_valid(complete_ipv4_text(c.text), true)) << c.text;
      }
   }
}

// Every text of up to seven characters of digits and dots: a partial address
// completes to a complete one that begins with it, anything else stays as it
// is. A completion that never ends would fail here by its bound, not run on.
TEST(AddressText, Ipv4CompletionOfEveryShortText)
{
   std::string const alphabet = "0129.";
   std::string text;
   std::function<void(std::size_t)> each = [&](std::size_t length) {
      std::string const completed = complete_ipv4_text(text);
      if(ipv4_text_valid(text, false))
      {
         ASSERT_TRUE(ipv4_text_valid(completed, true)) << text << " gave " << completed;
         ASSERT_EQ(completed.rfind(text.empty() ? "0" : text, 0), 0u) << text << " gave " << completed;
      }
      else
         ASSERT_EQ(completed, text);
      if(length == 7)
         return;
      for(char const c: alphabet)
      {
         text.push_back(c);
         each(length + 1);
         text.pop_back();
         if(::testing::Test::HasFatalFailure())
            return;
      }
   };
   each(0);
}

TEST(AddressText, Ipv6RulesInBothSenses)
{
   struct Case
   {
      char const *text;
      bool partial;
      bool complete;
   };
   Case const cases[] = {
      {"", true, false},
      {"fe80::1/64", true, true},
      {"2001:db8:0:0:0:0:0:1", true, true},
      {"2001:db8:0:0:0:0:1", true, false},
      {":2001:db8:0:0:0:0:0:1", true, true},
      {"::", true, true},
      {"FE80::A", true, true},
      {"1::2::3", false, false},
      {"12345::1", false, false},
      {"1:2:3:4:5:6:7:8:9", false, false},
      {"fe80::1/6a", false, false},
      {"fe80::g", false, false},
      {"fe80 ::1", true, true},
   };
   for(Case const &c: cases)
   {
      EXPECT_EQ(ipv6_text_valid(c.text, false), c.partial) << c.text;
      EXPECT_EQ(ipv6_text_valid(c.text, true), c.complete) << c.text;
   }
}

TEST(AddressText, Ipv6CompletionAndParts)
{
   EXPECT_EQ(complete_ipv6_text(""), "::0");
   EXPECT_TRUE(ipv6_text_valid(complete_ipv6_text(""), true));
   EXPECT_EQ(complete_ipv6_text("1:2:3"), "1:2:3") << "an incomplete text stays as typed";
   EXPECT_EQ(ipv6_address_part("fe80::1/64/7"), "fe80::1");
   EXPECT_EQ(ipv6_address_part("fe80::1"), "fe80::1");

   EXPECT_FALSE(ipv6_net_size_part("fe80::1").has_value());
   EXPECT_EQ(ipv6_net_size_part("fe80::1/48"), 48u);
   EXPECT_EQ(ipv6_net_size_part("fe80::1/"), 64u) << "no digit: the component's default";
   EXPECT_EQ(ipv6_net_size_part("fe80::1/128"), 128u);
   for(char const *refused: {"fe80::1/129", "fe80::1/99999999999999999999", "fe80::1/4/8"})
      EXPECT_THROW(ipv6_net_size_part(refused), std::invalid_argument) << refused;
}
