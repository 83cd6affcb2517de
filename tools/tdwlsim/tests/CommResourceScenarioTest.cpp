// A station's <comm-resource> and the timed end of its holds, as the
// scenario file gives them.
#include "tools/tdwlsim/ScenarioReader.h"

#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

using tdwlsim::read_scenario;
using testsupport::what_of;

namespace
{
   // Builds a small scenario as XML text around one device "S", reads it with read_scenario and
   // checks the fields that come out, or the message of the error. The inner text goes inside the
   // device and the changes into an element of their own, which is left out when there are none.
   std::string with_station(std::string const &inner, std::string const &changes = "")
   {
      return "<scenario><devices><device id=\"1\" name=\"S\" level=\"0\">" + inner + "</device></devices>" +
         (changes.empty() ? "" : "<changes>" + changes + "</changes>") + "</scenario>";
   }
}

TEST(CommResourceScenario, ReadsTheAnswersAndTheEndOfHolds)
{
   auto const plain = read_scenario(with_station(""));
   auto const &defaults = plain.devices[0].comm_resource;
   // Without the element there is no failure at all, which is not the same as a failure of 0, and
   // the connect outcome is 1.
   EXPECT_FALSE(defaults.hold_failure);
   EXPECT_FALSE(defaults.connect_shut_down || defaults.connect_state);
   EXPECT_EQ(defaults.connect_outcome, 1u);

   // Each value differs from its default except connect-state, whose "0" shows that a digit is
   // taken for false as well as the word.
   auto const scenario = read_scenario(with_station(
      "<comm-resource hold-failure=\"3\" connect-shut-down=\"true\" connect-state=\"0\" connect-outcome=\"4\" "
      "connect-text=\"no route\"/>",
      "<end-holds at=\"1.5\" device=\"S\" reason=\"4\"/>"));
   auto const &resource = scenario.devices[0].comm_resource;
   EXPECT_EQ(resource.hold_failure, 3u);
   EXPECT_EQ(resource.connect_shut_down, true);
   EXPECT_EQ(resource.connect_state, false);
   EXPECT_EQ(resource.connect_outcome, 4u);
   EXPECT_EQ(resource.connect_text, Qel::StrUni(L"no route"));
   ASSERT_EQ(scenario.timed_changes.size(), 1u);
   auto const &change = scenario.timed_changes[0];
   EXPECT_EQ(change.kind, tdwlsim::TimedChange::Kind::end_holds);
   // The file gives seconds and the change keeps milliseconds: 1.5 becomes 1500.
   EXPECT_EQ(change.after.count(), 1500);
   EXPECT_EQ(change.reason, 4u);

   // Applied to a copy, because the change lives inside the original scenario and should not alter
   // the object that holds it.
   auto applied = scenario;
   change.apply(applied);
   // The end is stored as a count with its reason, not as a switch.
   EXPECT_EQ(applied.devices[0].comm_resource.holds_ended, 1u);
   EXPECT_EQ(applied.devices[0].comm_resource.end_reason, 4u);
}

TEST(CommResourceScenario, RefusesBadAnswers)
{
   struct Case
   {
      std::string text;
      char const *message;
   };
   // One fault per text, in turn: an unknown attribute, a bad truth value, a negative number, a
   // child element, and a change without its reason.
   Case const cases[] = {
      {with_station("<comm-resource hold=\"1\"/>"), "unknown attribute \"hold\""},
      {with_station("<comm-resource connect-state=\"yes\"/>"), "connect-state \"yes\" is neither true nor false"},
      {with_station("<comm-resource hold-failure=\"-1\"/>"), "hold-failure \"-1\" is not a number"},
      {with_station("<comm-resource><x/></comm-resource>"), "unexpected element <x>"},
      {with_station("", "<end-holds at=\"1\" device=\"S\"/>"), "needs reason"},
   };
   // Only part of the message is compared, so the reader may add where the fault was found. The
   // text is read a second time just to print the whole message when a check fails.
   for(auto const &c: cases)
      EXPECT_NE(what_of([&] { read_scenario(c.text); }).find(c.message), std::string::npos)
         << c.text << ": " << what_of([&] { read_scenario(c.text); });
}
