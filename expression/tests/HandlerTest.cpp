/*
 * Exercises ExpressionHandler from text to result: splitting into words, parsing into postfix
 * order, evaluating, and setting variables in between. The usual path is to parse, fetch variables
 * from the handler by name, give them a value with a time stamp, then evaluate. Evaluation has two
 * forms, evaluate with a shared result and evaluate_value with a plain pointer, and the last test
 * requires them to agree. Failures fall into two groups: text that parse rejects with
 * ExcParseError, and text that parses but makes evaluate throw ExcInvalidState.
 */
#include "Support.h"

#include "expression/ExcInvalidState.h"
#include "expression/TokenFactory.h"
#include "expression/Tokeniser.h"

#include "core/MsgExcept.h"

#include "testsupport/Exceptions.h"

using namespace expression_tests;
using Qel::LgrDate;

namespace
{
   // Shows the order in which the parser leaves its tokens, without evaluating them. A space
   // follows each token, the last one too, so the expected strings end in a blank.
   std::string postfix_of(char const *text)
   {
      ExpressionHandler handler;
      handler.parse(wide(text));
      Qel::OStrAscStream out;
      handler.format_postfix(out);
      return out.str().c_str();
   }

   // Lists the tokeniser's words as text@position. The position counts characters from zero, not
   // UTF-8 bytes: in the last case of the Words test a two-byte and a three-byte space each move
   // the next word on by just one.
   std::string words_of(char const *text)
   {
      std::string rtn;
      for(auto const &word: tokenise(wide(text)))
         rtn += word.text.to_utf8().c_str() + std::string("@") + std::to_string(word.position) + " ";
      return rtn;
   }
}

TEST(Handler, Precedence)
{
   // Expected text is the kind of the result, then its value: d for a double, i for an integer. 2
   // ^ 3 ^ 2 groups from the left, (2 ^ 3) ^ 2 = 64 and not 2 ^ 9 = 512. Unary minus binds tighter
   // than the power, so -2 ^ 2 is 4. NOT binds looser than a comparison: NOT 0 = 1 is NOT (0 = 1),
   // which gives -1, the value for true.
   struct Case
   {
      char const *text;
      char const *expected;
   } const cases[] = {
      { "1 + 2 * 3", "d:7" }, { "(1 + 2) * 3", "d:9" }, { "2 ^ 3 ^ 2", "d:64" }, { "-2 ^ 2", "d:4" },
      { "-1", "d:-1" }, { "1)", "d:1" }, { "- -5", "d:5" }, { "2 * -3 + 1", "d:-5" }, { "10 - 2 - 3", "d:5" },
      { "TRUE AND NOT FALSE", "i:-1" }, { "NOT 0 = 1", "i:-1" }, { "1 = 1 AND NOT 1 = 2", "i:-1" },
      { "e", "d:2.718282" }, { "E", "d:2.718282" }, { "1e5+2", "d:100002" },
   };
   for(auto const &c: cases)
   {
      EXPECT_EQ(c.expected, value_of(c.text)) << c.text;
      EXPECT_EQ(c.expected, value_of(c.text, false)) << c.text;
   }
}

TEST(Handler, PostfixOrder)
{
   EXPECT_EQ("1 2 + 3 * ", postfix_of("(1 + 2) * 3"));
   // A variable prints with its name and value, here the -1 it holds before it is set.
   EXPECT_EQ("(x=-1) (-) (-) ", postfix_of("- -x"));
   EXPECT_EQ("(a=-1) (b=-1) NOT AND ", postfix_of("a AND NOT b"));
   // A function comes after its argument, and the semicolon leaves no token of its own.
   EXPECT_EQ("1 StartAtNewest (x=-1) ", postfix_of("StartAtNewest(1); x"));
}

TEST(Handler, Words)
{
   EXPECT_EQ("a@0 <=@1 b@3 ", words_of("a<=b"));
   EXPECT_EQ("a@0 <@1 b@2 ", words_of("a<b"));
   // Unlike <= and <>, the reversed pair does not join into one word.
   EXPECT_EQ("a@0 >@1 <@2 b@3 ", words_of("a><b"));
   EXPECT_EQ("a@0 <>@2 b@5 ", words_of("a <> b"));
   EXPECT_EQ("1e5@0 +@3 2@4 ", words_of("1e5+2"));
   // Blanks inside quotes do not part words, and text right after the closing quote stays in the
   // same word, so c gets no entry of its own.
   EXPECT_EQ("\"a b\"c@0 $\"x y\"@7 ", words_of("\"a b\"c $\"x y\""));
   EXPECT_EQ("$\"ab@0 ", words_of("$\"ab"));
   // white space of other scripts parts words too, whatever the locale
   EXPECT_EQ("a@0 b@2 c@4 ", words_of("a\xc2\xa0" "b\xe3\x80\x80" "c"));
}

TEST(Handler, ParseErrors)
{
   struct Case
   {
      char const *text;
      // The leading number is the character offset of the error, often the first character that
      // does not fit: in &B102 the digit 2 at offset 4. An unclosed quote reports the end of the
      // text, an unclosed parenthesis the place where it opened. For "1 + 2)" and "1 + 2, 3" it is
      // the plus at offset 2, not the bracket or the comma.
      char const *expected;
   } const cases[] = {
      { "12abc", "2 Unexpected character in number constant" },
      { "1e x", "2 Unexpected character in number constant" },
      { "1.2.3", "3 Unexpected character in number constant" },
      { "1ex", "2 Unexpected character in number constant" },
      { "&G1", "1 Invalid ampersand expression" },
      { "&H1G", "3 Invalid hexadecimal sequence" },
      { "&B102", "4 Invalid binary sequence" },
      { "$abc", "1 Double quotes expected after an unquoted dollar sign" },
      { "\"ab", "3 Unbalanced quotes in expression" },
      { "+1", "0 unrecognised token name" },
      { "1 * +1", "4 unrecognised token name" },
      { "12 34", "3 Syntax Error: operand followed by an operand" },
      { "x 1", "2 Syntax Error: operand followed by an operand" },
      { "1 + 2, 3", "2 Commas must appear within parentheses" },
      { "1 + 2)", "2 Mismatched parenthesis" },
      { "(1 + 2", "0 Mismatched parenthesis" },
   };
   for(auto const &c: cases)
      EXPECT_EQ(c.expected, parse_error_of(c.text)) << c.text;
}

TEST(Handler, InvalidStates)
{
   char const *const texts[] = { "x x", "1, 2", "", "   " };
   for(char const *text: texts)
   {
      ExpressionHandler handler;
      // Stands outside EXPECT_THROW because parse has to accept these texts; the error is due at
      // evaluate. Two variables side by side get this far, while "x 1" is already a parse error.
      handler.parse(wide(text));
      EXPECT_THROW(handler.evaluate(), ExcInvalidState) << text;
   }
   ExpressionHandler fresh;
   EXPECT_EQ("Qel::Expression::ExpressionHandler: Invalid state", testsupport::what_of([&] { fresh.evaluate(); }));
}

TEST(Handler, FailedParseLeavesNoExpression)
{
   char const *const bad[] = { "1 +* (", "&G", "1 2", "(1" };
   for(char const *text: bad)
   {
      ExpressionHandler handler;
      // A good parse comes first, so that there is an expression for the failed one to drop;
      // evaluate must not fall back on 1 + 1.
      handler.parse(wide("1 + 1"));
      EXPECT_THROW(handler.parse(wide(text)), ExcParseError) << text;
      EXPECT_THROW(handler.evaluate(), ExcInvalidState) << text;
      EXPECT_TRUE(handler.get_variables().empty());
   }
}

TEST(Handler, VariablesAreSharedPerNameAndIndexedInMapOrder)
{
   ExpressionHandler handler;
   // Names ignore case, so b and B are one variable and the map has two entries. Script indexes
   // follow the map's order, a = 0 and b = 1, not the order of appearance.
   handler.parse(wide("b + B * a"));
   auto &variables = handler.get_variables();
   ASSERT_EQ(2u, variables.size());
   EXPECT_EQ(0, variables.at(wide("a"))->get_script_index());
   EXPECT_EQ(1, variables.at(wide("b"))->get_script_index());
   EXPECT_EQ("The variable \"a\" in expression has not been set.", testsupport::what_of([&] { handler.evaluate(); }));
   variables.at(wide("a"))->set_val_double(2, LgrDate(1));
   // Reaches the same variable as b, so the sum is 3 + 3 * 2 = 9.
   variables.at(wide("B"))->set_val_double(3, LgrDate(2));
   EXPECT_EQ("d:9", describe(*handler.evaluate()));
   // parsing again starts with fresh variables
   handler.parse(wide("a"));
   // evaluate itself returns here, since a lone variable is handed back as it stands; reading the
   // value of the unset a is what throws.
   EXPECT_THROW(handler.evaluate()->get_val_double(), Qel::MsgExcept);
}

TEST(Handler, HeldResultIsNotOverwritten)
{
   ExpressionHandler handler;
   handler.parse(wide("x * 2"));
   auto &x = *handler.get_variables().at(wide("x"));
   x.set_val_double(1, LgrDate());
   // Holding this result across the next evaluate is the point: the handler must put 5 * 2 = 10 in
   // another object and leave the 2 alone.
   auto const first = handler.evaluate();
   x.set_val_double(5, LgrDate());
   auto const second = handler.evaluate();
   EXPECT_EQ("d:2", describe(*first));
   EXPECT_EQ("d:10", describe(*second));
   EXPECT_NE(first.get_rep(), second.get_rep());
}

TEST(Handler, SingleOperandExpressionReturnsTheOperandItself)
{
   ExpressionHandler handler;
   handler.parse(wide("x"));
   auto const result = handler.evaluate();
   // Same object, not a copy, so a value set on x later shows through a result the caller still
   // holds.
   EXPECT_EQ(handler.get_variables().at(wide("x")).get_rep(), result.get_rep());
}

TEST(Handler, SubstituteValuesReplacesOnlyTheVariablesWords)
{
   ExpressionHandler handler;
   handler.parse(wide("t * ta"));
   handler.get_variables().at(wide("t"))->set_val_double(2, LgrDate());
   handler.get_variables().at(wide("ta"))->set_val_int8(3, LgrDate());
   // The text need not be the parsed expression. Whole words are matched, ignoring case: T becomes
   // (t=2), while the t in ta and total is left alone.
   Qel::StrUni text(wide("T * ta + total"));
   handler.substitute_values(text);
   EXPECT_EQ("(t=2) * (ta=3) + total", std::string(text.to_utf8().c_str()));
}

TEST(Handler, OwnsAFactoryOnlyWhenGivenNone)
{
   // Declared outside the block so that it outlives the handler; its registry is read once the
   // handler is gone.
   TokenFactory factory;
   {
      ExpressionHandler handler(&factory);
      handler.parse(wide("SIN"));
      EXPECT_EQ(&factory, &handler.get_factory());
   }
   EXPECT_FALSE(factory.get_registry().empty());
}

TEST(Handler, EvaluateValueGivesWhatEvaluateGives)
{
   for(bool program: { true, false })
   {
      ExpressionHandler handler;
      handler.set_program_enabled(program);
      handler.parse(wide("StartAtNewest(1); x / -y + x"));
      // The first call gives a null pointer, even with x and y unset; the missing x throws on the
      // next call.
      EXPECT_EQ(nullptr, handler.evaluate_value());
      auto &x = *handler.get_variables().at(wide("x"));
      auto &y = *handler.get_variables().at(wide("y"));
      y.set_val_double(0, LgrDate(3));
      EXPECT_EQ("The variable \"x\" in expression has not been set.", testsupport::what_of([&] { handler.evaluate_value(); }));
      x.set_val_double(2, LgrDate(9));
      Operand const *value = handler.evaluate_value();
      // 2 / -0 + 2: dividing by zero gives INF here, not -INF. The stamp is the later of 9 and 3.
      EXPECT_EQ("d:INF", describe(*value));
      EXPECT_EQ(9, value->get_time_stamp().ns_since_1990());
      x.set_val_int8(2, LgrDate(1));
      y.set_val_int8(2, LgrDate(3));
      value = handler.evaluate_value();
      EXPECT_EQ("i:1", describe(*value));
      EXPECT_EQ(3, value->get_time_stamp().ns_since_1990());
      EXPECT_EQ("i:1", describe(*handler.evaluate()));
      y.set_val_double(4, LgrDate(3));
      // The integer kind of the left operand decides the division, so 2 / -4 is 0 and not -0.5,
      // and adding x gives 2.
      EXPECT_EQ("i:2", describe(*handler.evaluate_value()));
   }
}
