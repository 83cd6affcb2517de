/*
 * Exercises the statistics functions, which remember values between evaluations: over a run of
 * values, over a time window, and over periods that reset. Most checks go through run, which
 * parses a text once, feeds it a list of inputs and returns each result as "value@stamp". Because
 * the state lives in the parsed tokens, the order of the inputs matters and a new parse starts
 * again. Other checks call a token directly with a hand-made stack, to reach its error messages.
 */
#include "Support.h"

#include "expression/Comma.h"

#include "expression/ResettingStatistics.h"
#include "expression/RunningStatistics.h"
#include "expression/TimeWindowStatistics.h"
#include "expression/TokenFactory.h"

#include "testsupport/Exceptions.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <typeinfo>
#include <vector>

using namespace expression_tests;
using Qel::LgrDate;

namespace
{
   double const not_a_number = std::numeric_limits<double>::quiet_NaN();

   // One evaluation's inputs: x (a double, stamped), and t, a second
   // variable some functions read as the value's time.
   struct Input
   {
      // The value given to x; stamp becomes its time stamp, in nanoseconds since 1990.
      double x;
      std::int64_t stamp = 0;
      std::int64_t t = 0;
   };

   // The results, as "value@stamp", of evaluating the expression over the
   // inputs in turn.
   std::vector<std::string> run(char const *text, std::vector<Input> const &inputs)
   {
      // One handler serves all inputs, so what the functions remember carries over from one input
      // to the next. A handler per input would turn every result into a first one.
      ExpressionHandler handler;
      handler.parse(wide(text));
      auto &variables = handler.get_variables();
      std::vector<std::string> rtn;
      for(auto const &input: inputs)
      {
         // Uses at, so the expression text has to contain x.
         variables.at(wide("x"))->set_val_double(input.x, LgrDate(input.stamp));
         // Looked up with find because only the time functions have a t in their text.
         auto const t = variables.find(wide("t"));
         // The time passes through a double. Present-day nanosecond counts exceed 2^53, but whole
         // seconds are multiples of 512 ns and stay exact at that size.
         if(t != variables.end())
            t->second->set_val_double(static_cast<double>(input.t), LgrDate());
         auto const result = handler.evaluate();
         rtn.push_back(describe(*result) + "@" + std::to_string(result->get_time_stamp().ns_since_1990()));
      }
      return rtn;
   }

   using Results = std::vector<std::string>;

   // All times fall on one fixed day, so that tests differ only in hour, minute and second.
   std::int64_t at(int hour, int minute, int second)
   { return LgrDate(2024, 3, 5, hour, minute, second).ns_since_1990(); }
}

TEST(RunningStatistics, Sequences)
{
   // The NaN adds nothing to the total, yet the result takes its stamp: 1@1, then 1@2, then 1 + 2
   // = 3@3.
   EXPECT_EQ((Results{ "d:1@1", "d:1@2", "d:3@3" }), run("Total(x)", { { 1, 1 }, { not_a_number, 2 }, { 2, 3 } }));
   EXPECT_EQ((Results{ "d:NAN@0" }), run("Total(x)", { { not_a_number } }));
   // Last answers the value of the evaluation before. The first evaluation has none and answers
   // its own value, hence 5, 5, 7.
   EXPECT_EQ((Results{ "d:5@1", "d:5@1", "d:7@2" }), run("Last(x)", { { 5, 1 }, { 7, 2 }, { 9, 3 } }));
   // The stamp tells when the maximum was first reached: a second 8 at stamp 4 leaves it at 3.
   EXPECT_EQ((Results{ "d:3@1", "d:3@1", "d:8@3", "d:8@3" }),
      run("MaxRun(x)", { { 3, 1 }, { not_a_number, 2 }, { 8, 3 }, { 8, 4 } }));
   EXPECT_EQ((Results{ "d:3@1", "d:1@2", "d:1@2" }), run("MinRun(x)", { { 3, 1 }, { 1, 2 }, { 1, 3 } }));
   // Here a NaN takes up one of the three places. At the fourth input the window is 2, NaN, 4 and
   // the mean is (2 + 4) / 2 = 3; had the NaN been skipped, it would be 7 / 3.
   EXPECT_EQ((Results{ "d:1@0", "d:1.5@0", "d:1.5@0", "d:3@0" }),
      run("AvgRun(x, 3)", { { 1 }, { 2 }, { not_a_number }, { 4 } }));
   EXPECT_EQ((Results{ "d:NAN@0", "d:NAN@0" }), run("AvgRun(x, 0)", { { 1 }, { 2 } }));
   // Unlike in AvgRun, a NaN takes no place here. The window stays 5, 1, 3, 2 with median (2 + 3)
   // / 2 = 2.5; pushing out the 5 would have given 2.
   EXPECT_EQ((Results{ "d:5@0", "d:3@0", "d:3@0", "d:2.5@0", "d:2.5@0" }),
      run("MedianRun(x, 4)", { { 5 }, { 1 }, { 3 }, { 2 }, { not_a_number } }));
   EXPECT_EQ((Results{ "d:NAN@0", "d:NAN@0" }), run("MedianRun(x, 0)", { { 5 }, { 1 } }));
   // The squares are divided by the count, not by the count less one: 2 and 4 have mean 3 and
   // deviation 1. The third input pushes out the 2, leaving 4 and 4.
   EXPECT_EQ((Results{ "d:0@0", "d:1@0", "d:0@0" }), run("StdDev(x, 2)", { { 2 }, { 4 }, { 4 } }));
   EXPECT_EQ((Results{ "d:NAN@0" }), run("StdDev(x, 0)", { { 2 } }));
   EXPECT_EQ((Results{ "d:NAN@0", "d:NAN@0" }), run("StdDev(x, -1)", { { 2 }, { 4 } }));
   // two occurrences keep separate totals
   EXPECT_EQ((Results{ "d:2@0", "d:6@0" }), run("Total(x) + Total(x)", { { 1 }, { 2 } }));
   // a new parse starts over
   ExpressionHandler handler;
   handler.parse(wide("Total(2)"));
   handler.evaluate();
   EXPECT_EQ("d:4", describe(*handler.evaluate()));
   // Parsing the same text again drops the total of 4, so the next evaluation answers 2.
   handler.parse(wide("Total(2)"));
   EXPECT_EQ("d:2", describe(*handler.evaluate()));
}

TEST(RunningStatistics, KindsResetAndErrors)
{
   // a double is ignored once an integer is held; a text replaces numbers
   EXPECT_EQ("i:2", value_of("MaxRun(&H2)"));
   ExpressionHandler handler;
   handler.parse(wide("MaxRun(x)"));
   auto &x = *handler.get_variables().at(wide("x"));
   x.set_val_int8(2, LgrDate(1));
   EXPECT_EQ("i:2", describe(*handler.evaluate()));
   // The 5 is larger than the held 2 but loses because of its kind.
   x.set_val_double(5, LgrDate(2));
   EXPECT_EQ("i:2", describe(*handler.evaluate()));
   x.set_val_string("abc", LgrDate(3));
   EXPECT_EQ("s:abc", describe(*handler.evaluate()));
   // A date does not replace a held text.
   x.set_val_lgrdate(LgrDate(99), LgrDate(4));
   EXPECT_EQ("s:abc", describe(*handler.evaluate()));

   handler.parse(wide("MinRun(x)"));
   auto &y = *handler.get_variables().at(wide("x"));
   y.set_val_string("b", LgrDate());
   EXPECT_EQ("s:b", describe(*handler.evaluate()));
   y.set_val_string("A", LgrDate());
   EXPECT_EQ("s:A", describe(*handler.evaluate()));

   handler.parse(wide("Last(x)"));
   auto &z = *handler.get_variables().at(wide("x"));
   z.set_val_string("t", LgrDate(5));
   EXPECT_EQ("s:t", describe(*handler.evaluate()));

   Total total;
   // After this direct reset a NaN leaves the total at 0, whereas a freshly parsed Total(x)
   // answers NaN.
   total.reset();
   // A token takes its operands from the stack and leaves its result at the back.
   Stack stack;
   stack.push_back(SharedPtr<Token>(new Operand(not_a_number, LgrDate())));
   total.evaluate(stack, handler);
   EXPECT_EQ("d:0", describe(operand_cast(stack.back())));

   StdDev deviation;
   Stack one;
   one.push_back(SharedPtr<Token>(new Operand(1, LgrDate())));
   EXPECT_THROW(deviation.evaluate(one, handler), std::invalid_argument);
   EXPECT_EQ("StdDev(val, range) requires two argments",
      testsupport::what_of([&] { deviation.evaluate(one, handler); }));
   Stack empty;
   EXPECT_EQ("Total(value) requires one parameter", testsupport::what_of([&] { total.evaluate(empty, handler); }));
   Stack bad;
   // A Comma is a Token but no Operand, so the cast inside evaluate throws.
   bad.push_back(SharedPtr<Token>(new Comma));
   EXPECT_THROW(total.evaluate(bad, handler), std::bad_cast);

   EXPECT_TRUE(total.is_stateful());
   EXPECT_EQ(13, deviation.get_category());
   EXPECT_EQ(2, deviation.get_argument_count());
   EXPECT_EQ("count", std::string(deviation.get_argument_name(1).to_utf8().c_str()));
   EXPECT_EQ("invalid argument index", testsupport::what_of([&] { deviation.get_argument_name(2); }));
   Last last;
   EXPECT_EQ("value", std::string(last.get_argument_name(0).to_utf8().c_str()));

   TokenFactory factory;
   // The factory ignores the case of the name and makes a new token on each call, distinct from
   // the registered one. Sharing a token would mix the totals of separate occurrences.
   auto const first = factory.make_token({}, wide("Total"), 0);
   auto const second = factory.make_token({}, wide("total"), 0);
   EXPECT_NE(first.get_rep(), second.get_rep());
   EXPECT_NE(factory.get_registry().at(wide("Total")).get_rep(), first.get_rep());
}

TEST(TimeWindowStatistics, Windows)
{
   // Values 1, 5, 3 at times 0, 5, 10. With a range of 10 the first entry lies exactly on the edge
   // of the window, which shows whether a function keeps it.
   std::vector<Input> const pairs = { { 1, 0, 0 }, { 5, 0, 5 }, { 3, 0, 10 } };
   // The entry at 0 is dropped, leaving 5 and 3 with median 4. The median's result is stamped 0,
   // not with the time.
   EXPECT_EQ("d:4@0", run("MedianRunOverTime(x, t, 10)", pairs).back());
   // sqrt(8/3): the entry at 0 stays
   EXPECT_EQ("d:1.63299316185545@10", run("StdDevOverTime(x, t, 10)", pairs).back());
   // The edge entry is dropped here too: (5 + 3) / 2 = 4, and the total below is 8.
   EXPECT_EQ("d:4@10", run("AvgRunOverTime(x, t, 10)", pairs).back());
   EXPECT_EQ("d:8@10", run("TotalOverTime(x, t, 10)", pairs).back());
   // The stamp comes from t. An equal 7 at time 3 does not take over from the one at time 2.
   EXPECT_EQ((Results{ "d:2@1", "d:7@2", "d:7@2" }),
      run("MaxRunOverTime(x, t, 100)", { { 2, 0, 1 }, { 7, 0, 2 }, { 7, 0, 3 } }));
   EXPECT_EQ((Results{ "d:2@1", "d:2@1", "d:7@2" }),
      run("MinRunOverTime(x, t, 2)", { { 2, 0, 1 }, { 7, 0, 2 }, { 7, 0, 3 } }));
   // a NaN leaves the window, however late its stamp
   EXPECT_EQ("d:3@1000", run("TotalOverTime(x, t, 10)", { { 1, 0, 0 }, { 2, 0, 5 }, { not_a_number, 0, 1000 } }).back());
   // equal stamps are both kept
   EXPECT_EQ("d:6@5", run("TotalOverTime(x, t, 10)", { { 2, 0, 5 }, { 4, 0, 5 } }).back());
   // an entry one interval older than the newest goes at once
   EXPECT_EQ("d:NAN@0", run("AvgRunOverTime(x, t, 0)", { { 2, 0, 0 } }).back());
   EXPECT_EQ("d:NAN@0", run("MedianRunOverTime(x, t, 0)", { { 2, 0, 0 } }).back());
   // The deviation keeps an entry exactly on the edge, so one value remains and its deviation is
   // 0, not NaN.
   EXPECT_EQ("d:0@0", run("StdDevOverTime(x, t, 0)", { { 2, 0, 0 } }).back());
   // a value one interval or more before the newest goes in and out at once
   EXPECT_EQ("d:1@10", run("TotalOverTime(x, t, 10)", { { 1, 0, 30 }, { 2, 0, 10 } }).back());

   // ValueAtTime, 60 s, a value every 10 s: the default until the value 60 s older than the newest
   std::vector<Input> every_ten;
   // Stamps of 100 and up are far from the times in t, so the results show which of the two they
   // carry.
   for(int i = 0; i <= 8; ++i)
      every_ten.push_back({ double(i), 100 + i, i * 10 * LgrDate::nsec_per_sec });
   Results const values = run("ValueAtTime(x, t, 60 * nsecPerSec, -99)", every_ten);
   // A default answer carries the stamp of x.
   for(int i = 0; i < 6; ++i)
      EXPECT_EQ("d:-99@" + std::to_string(100 + i), values[i]) << i;
   // At 60 s the value from 0 s is exactly old enough, and it brings its own time as the stamp.
   EXPECT_EQ("d:0@0", values[6]);
   EXPECT_EQ("d:1@10000000000", values[7]);
   EXPECT_EQ("d:2@20000000000", values[8]);
   // With an interval of 0 the newest value qualifies at once.
   EXPECT_EQ((Results{ "d:4@7" }), run("ValueAtTime(x, t, 0, -1)", { { 4, 0, 7 } }));
   // a later value under the same stamp replaces the earlier one
   EXPECT_EQ("d:9@5", run("ValueAtTime(x, t, 0, -1)", { { 4, 0, 5 }, { 9, 0, 5 } }).back());

   StdDevOverTime deviation;
   Stack stack;
   ExpressionHandler handler;
   stack.push_back(SharedPtr<Token>(new Operand(1, LgrDate())));
   stack.push_back(SharedPtr<Token>(new Operand(1, LgrDate())));
   EXPECT_EQ("StdDevOverTime(val, time, range) requires three arguments",
      testsupport::what_of([&] { deviation.evaluate(stack, handler); }));
   ValueAtTime value_at_time;
   EXPECT_EQ(4, value_at_time.get_argument_count());
   EXPECT_EQ("defaultValue", std::string(value_at_time.get_argument_name(3).to_utf8().c_str()));
   // a text stamp that is no date fails and leaves the window
   EXPECT_EQ("Unknown date format", testsupport::what_of([] { value_of("StdDevOverTime(1, $\"x\", 10)"); }));
}

TEST(TimeWindowStatistics, RecordsConvert)
{
   ExpressionHandler handler;
   handler.parse(wide("AvgRunOverTime(x, t, 100)"));
   auto &x = *handler.get_variables().at(wide("x"));
   auto &t = *handler.get_variables().at(wide("t"));
   // The text "4" counts as the number 4, so with the integer 2 the mean becomes 3.
   x.set_val_string("4", LgrDate());
   t.set_val_int8(1, LgrDate());
   handler.evaluate();
   x.set_val_int8(2, LgrDate());
   t.set_val_int8(2, LgrDate());
   EXPECT_EQ("d:3", describe(*handler.evaluate()));
   // A date counts as 0 but still takes part: (4 + 2 + 0) / 3 = 2. Skipping it would leave 3.
   x.set_val_lgrdate(LgrDate(600), LgrDate());
   t.set_val_int8(3, LgrDate());
   EXPECT_EQ("d:2", describe(*handler.evaluate()));
}

TEST(ResettingStatistics, Periods)
{
   auto const hourly = [](char const *function, std::vector<Input> inputs) {
      std::string const text = std::string(function) + "(x, t, RESET_HOURLY)";
      return run(text.c_str(), inputs);
   };
   // A period includes its closing instant: 2:00:00 still belongs to the hour from 1:00, giving 1
   // + 2 + 4 = 7. One second later the total starts over with 8.
   std::vector<Input> const hour = {
      { 1, 0, at(1, 0, 30) }, { 2, 0, at(1, 59, 59) }, { 4, 0, at(2, 0, 0) }, { 8, 0, at(2, 0, 1) } };
   Results const totals = hourly("TotalOverTimeWithReset", hour);
   EXPECT_EQ((Results{ "d:1@" + std::to_string(at(1, 0, 30)), "d:3@" + std::to_string(at(1, 59, 59)),
                       "d:7@" + std::to_string(at(2, 0, 0)), "d:8@" + std::to_string(at(2, 0, 1)) }),
      totals);
   // a late value of an earlier hour and a NaN change nothing
   EXPECT_EQ("d:8@" + std::to_string(at(2, 30, 0)),
      hourly("TotalOverTimeWithReset", { { 8, 0, at(2, 0, 1) }, { 5, 0, at(1, 30, 0) }, { not_a_number, 0, at(2, 30, 0) } })
         .back());
   // an option outside 1 to 4 keeps the first value
   EXPECT_EQ("d:1@5", run("TotalOverTimeWithReset(x, t, 0)", { { 1, 0, 3 }, { 2, 0, 4 }, { 4, 0, 5 } }).back());
   EXPECT_EQ("d:3@" + std::to_string(at(10, 0, 5)),
      hourly("MaxRunOverTimeWithReset", { { 3, 0, at(10, 0, 5) }, { 3, 0, at(10, 0, 9) } }).back());
   // The smaller value brings its own later stamp, while the equal maximum above kept the earlier
   // one.
   EXPECT_EQ("d:2@" + std::to_string(at(10, 0, 9)),
      hourly("MinRunOverTimeWithReset", { { 3, 0, at(10, 0, 5) }, { 2, 0, at(10, 0, 9) } }).back());
   EXPECT_EQ("d:3@" + std::to_string(at(10, 0, 9)),
      hourly("AvgRunOverTimeWithReset", { { 2, 0, at(10, 0, 5) }, { 4, 0, at(10, 0, 9) } }).back());
   // The mean is 3 and both values lie 1 away from it.
   EXPECT_EQ("d:1@" + std::to_string(at(10, 0, 9)),
      hourly("StdDevOverTimeWithReset", { { 2, 0, at(10, 0, 5) }, { 4, 0, at(10, 0, 9) } }).back());
   // before any finite value: NaN stamped 0, the deviation stamped with the time
   EXPECT_EQ("d:NAN@0", hourly("MaxRunOverTimeWithReset", { { not_a_number, 0, 50 } }).back());
   EXPECT_EQ("d:NAN@50", hourly("StdDevOverTimeWithReset", { { not_a_number, 0, 50 } }).back());

   // monthly: 1 February 00:00:00 still belongs to January
   std::int64_t const jan = LgrDate(2024, 1, 31, 23, 0, 0).ns_since_1990();
   std::int64_t const feb = LgrDate(2024, 2, 1).ns_since_1990();
   // Midnight adds its 2 to January's 1; one second later February starts with 4 alone.
   EXPECT_EQ((Results{ "d:1@" + std::to_string(jan), "d:3@" + std::to_string(feb),
                       "d:4@" + std::to_string(feb + LgrDate::nsec_per_sec) }),
      run("TotalOverTimeWithReset(x, t, RESET_MONTHLY)",
         { { 1, 0, jan }, { 2, 0, feb }, { 4, 0, feb + LgrDate::nsec_per_sec } }));

   TotalOverTimeWithReset total;
   EXPECT_EQ("resetOption", std::string(total.get_argument_name(2).to_utf8().c_str()));
   EXPECT_EQ(13, total.get_category());
   Stack stack;
   ExpressionHandler handler;
   EXPECT_EQ("TotalOverTime(value, stamp_nsec, reset_option) requires three parameters",
      testsupport::what_of([&] { total.evaluate(stack, handler); }));
   StdDevOverTimeWithReset deviation;
   EXPECT_THROW(deviation.evaluate(stack, handler), std::invalid_argument);
   // the result is a constant
   ExpressionHandler constant;
   // The reset option can be a plain number as well as a name such as RESET_HOURLY.
   constant.parse(wide("TotalOverTimeWithReset(1, 5, 1)"));
   EXPECT_TRUE(constant.evaluate()->is_constant());
}
