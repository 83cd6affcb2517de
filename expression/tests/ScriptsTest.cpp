/*
 * Checks the JavaScript that tokens answer for themselves: the script file they need and the
 * expression that constructs them. Tokens come from the factory's registry, from make_token, or
 * from the postfix list of a parsed expression. Small helpers turn both answers into plain
 * strings, so that a table can compare them. A last sweep over the registry catches operators and
 * functions that answer neither.
 */
#include "Support.h"

#include "expression/Constant.h"
#include "expression/Function.h"
#include "expression/TokenFactory.h"

#include "testsupport/Exceptions.h"

#include <limits>
#include <set>

using namespace expression_tests;

namespace
{
   std::string file_of(Token const &token)
   { return token.get_javascript_file().c_str(); }

   // A refusal comes back as "!" followed by the exception's message, so a table row can expect it
   // like any other text.
   std::string constructor_of(Token const &token)
   {
      Qel::OStrAscStream out;
      try
      {
         token.get_javascript_constructor(out);
      }
      catch(std::exception const &e)
      {
         return std::string("!") + e.what();
      }
      return out.str().c_str();
   }

   // The token of the postfix list that formats as name.
   SharedPtr<Token> postfix_token(ExpressionHandler const &handler, char const *name)
   {
      // Compares the formatted text exactly and returns the first match in postfix order. Without
      // a match the pointer is empty, and the callers below dereference it unchecked, so the name
      // has to occur in the parsed expression.
      for(auto const &token: handler.get_postfix())
      {
         Qel::OStrAscStream out;
         token->format(out);
         if(std::string(out.str().c_str()) == name)
            return token;
      }
      return {};
   }
}

TEST(Scripts, NamedTokens)
{
   TokenFactory factory;
   // Different names may share one script class: LN and LOG both construct QelNaturalLog.
   // Constants are written by value, so "3.0" becomes 3 and TRUE becomes -1.
   struct Case
   {
      char const *name;
      char const *file;
      char const *constructor;
   } const cases[] = {
      { "+", "QelAddition.js", "new QelAddition()" }, { "^", "QelExponentiation.js", "new QelExponentiation()" },
      { "PWR", "QelExponentiation.js", "new QelExponentiation()" }, { "NOT", "QelNot.js", "new QelNotOperator()" },
      { "XOR", "QelXorOperator.js", "new QelXorOperator()" }, { "(-)", "QelNegation.js", "new QelNegation()" },
      { "FormatFloat", "QelFormatFloat.js", "new QelFormatFloat()" },
      { "FormatFloatL", "QelFormatFloat.js", "new QelFormatFloat()" },
      { "ABS", "QelAbsoluteValue.js", "new QelAbsoluteValue()" }, { "LN", "QelNaturalLog.js", "new QelNaturalLog()" },
      { "LOG", "QelNaturalLog.js", "new QelNaturalLog()" }, { "RND", "QelRandom.js", "new QelRandom()" },
      { "SystemTimeGmt", "QelSystemTimeGmt.js", "new QelSystemTimeGmt()" },
      { "Total", "QelTotal.js", "new QelTotal()" }, { "AvgRunOverTime", "QelAvgRunOverTime.js", "new QelAvgRunOverTime()" },
      { "TotalOverTimeWithReset", "QelTotalOverTimeWithReset.js", "new QelTotalOverTimeWithReset()" },
      { "ValueAtTime", "QelValueAtTime.js", "new QelValueAtTime()" },
      { "CSGN", "", "!Unsupported javascript generation" }, { ",", "", "!Unsupported javascript generation" },
      { "(", "", "!Unsupported javascript generation" }, { "Alias", "", "!Unsupported javascript generation" },
      { "StartAtNewest", "", "!Unsupported javascript generation" },
      { "TRUE", "QelConstant.js", "new QelConstant(-1)" }, { "NAN", "QelConstant.js", "new QelConstant(Number.NaN)" },
      { "NOPLOT", "QelConstant.js", "new QelConstant(Number.NaN)" },
      { "INF", "QelConstant.js", "new QelConstant(Number.POSITIVE_INFINITY)" },
      { "nsecPerSec", "QelConstant.js", "new QelConstant(1000000000)" },
      { "2.5", "QelConstant.js", "new QelConstant(2.5)" }, { "3.0", "QelConstant.js", "new QelConstant(3)" },
      { "1e300", "QelConstant.js", "new QelConstant(1e+300)" },
      { "$\"a\"b\\\\\"", "QelConstant.js", "new QelConstant(\"a\\\"b\\\\\")" },
   };
   for(auto const &c: cases)
   {
      // A registered name uses the token held in the registry; any other text goes to make_token.
      auto const registered = factory.get_registry().find(wide(c.name));
      auto const token = registered != factory.get_registry().end() ? registered->second
                                                                    : factory.make_token({}, wide(c.name), 0);
      // Stops the test here, because the next checks dereference the token.
      ASSERT_NE(nullptr, token.get_rep()) << c.name;
      EXPECT_EQ(c.file, file_of(*token)) << c.name;
      EXPECT_EQ(c.constructor, constructor_of(*token)) << c.name;
   }
   // Negative infinity is built directly as a Constant, outside the table of names.
   Constant const minus_infinity(-std::numeric_limits<double>::infinity(), Qel::StrUni(), 0);
   EXPECT_EQ("new QelConstant(Number.NEGATIVE_INFINITY)", constructor_of(minus_infinity));

   // every operator and function outside the defaults answers a file and a constructor
   std::set<std::string> const defaults = { "CSGN", "Alias", "ValueSynch", "StartAtRecord", "StartAtTime",
      "StartAtNewest", "StartAfterNewest", "StartRelativeToNewest", "StartAtOffsetFromNewest", "ReportOffset",
      "(", ")", ",", ";" };
   // Counting guards against a loop that checks too little. With 130 registered names, 14 of them
   // skipped, 116 must answer; one more registered name outside the defaults makes it 117 and
   // fails the test until the number is raised.
   int answered = 0;
   for(auto const &[name, token]: factory.get_registry())
   {
      std::string const text = name.to_utf8().c_str();
      if(defaults.count(text) > 0)
         continue;
      // An unsupported token answers an empty file name, whose prefix is empty too, so it fails
      // this check.
      EXPECT_EQ("Qel", file_of(*token).substr(0, 3)) << text;
      EXPECT_NE('!', constructor_of(*token).front()) << text;
      ++answered;
   }
   EXPECT_EQ(130 - 14, answered);
}

TEST(Scripts, CountedArgumentsAndVariables)
{
   ExpressionHandler handler;
   // The constructors carry the number of arguments found in the text: five for SelectSwitch,
   // three for AvgSpa.
   handler.parse(wide("SelectSwitch(0, a, 0, b, 3) + AvgSpa(1, 2, 3)"));
   EXPECT_EQ("new QelSwitchFunction(5)", constructor_of(*postfix_token(handler, "SelectSwitch")));
   EXPECT_EQ("QelSwitchFunction.js", file_of(*postfix_token(handler, "SelectSwitch")));
   EXPECT_EQ("new QelAvgSpa(3)", constructor_of(*postfix_token(handler, "AvgSpa")));
   // A variable is written as an index into an array counted from 0, so b, the second of two, is
   // 1.
   EXPECT_EQ("variables[1]", constructor_of(*handler.get_variables().at(wide("b"))));
   EXPECT_EQ("QelVariable.js", file_of(*handler.get_variables().at(wide("b"))));
}
