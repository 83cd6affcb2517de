/*
 * Evaluates expressions and compares each result, written as text, with the one expected.
 * check_cases() runs every row with both values of the flag that outcome() takes, and the last
 * test repeats its steps with the compiled program on and off, so both ways have to agree. Other
 * tests call tokens directly for what a result cannot show, such as argument names. The random
 * seed and the user locale source are state shared between tests.
 */
#include "Support.h"

#include "expression/Comma.h"

#include "expression/MathFunctions.h"
#include "expression/StringFunctions.h"
#include "expression/TimeFunctions.h"
#include "expression/TokenFactory.h"
#include "expression/UserLocale.h"

#include "testsupport/Exceptions.h"

#include <cmath>
#include <locale>
#include <stdexcept>
#include <typeinfo>

using namespace expression_tests;
using Qel::LgrDate;
using Qel::StrAsc;

namespace
{
   // An expected value starts with a letter for its type, as in d:2.5, i:5, s:abc or t:0; an error
   // is "!" and its message.
   struct Case
   {
      char const *text;
      char const *expected;
   };

   void check_cases(std::initializer_list<Case> cases)
   {
      for(auto const &c: cases)
      {
         EXPECT_EQ(c.expected, outcome(c.text, true)) << c.text;
         EXPECT_EQ(c.expected, outcome(c.text, false)) << c.text;
      }
   }

   struct DecimalComma: std::numpunct<char>
   {
      char do_decimal_point() const override
      { return ','; }
   };

   // The locale takes over the facet and deletes it with its last copy, so the new needs no
   // delete.
   std::locale decimal_comma_locale()
   { return std::locale(std::locale::classic(), new DecimalComma); }

   // The time stamp of what the expression gives.
   std::int64_t stamp_of(char const *text)
   {
      ExpressionHandler handler;
      handler.parse(wide(text));
      return handler.evaluate()->get_time_stamp().ns_since_1990();
   }
}

TEST(Functions, Time)
{
   // A plain constant carries stamp 0. SetTimestamp() changes the stamp alone and keeps the type,
   // so text stays text and &H7 an integer. nsecPerDay is one day after the start of 1990, hence
   // 1990-01-02.
   check_cases({
      { "Timestamp(5)", "t:0" },
      { "Timestamp(SetTimestamp(1, 1.5e9))", "t:1500000000" },
      { "SetTimestamp($\"abc\", 1.5e9)", "s:abc" },
      { "SetTimestamp(&H7, 5)", "i:7" },
      { "FormatTime(SetTimestamp(nsecPerDay, 1.5e9), $\"%Y-%m-%d\")", "s:1990-01-02" },
      { "FormatTime(nsecPerDay, $\"\")", "s:" },
      { "Timestamp()", "!Timestamp requires one parameter" },
      { "SetTimestamp(1)", "!SetTimestamp(value, timestamp) requires two values" },
      { "FormatTime(1)", "!FormatTime() requires two parameters" },
   });
   // the formatted text carries the time argument's own stamp
   EXPECT_EQ(1500000000, stamp_of("FormatTime(SetTimestamp(nsecPerDay, 1.5e9), $\"%Y\")"));
   EXPECT_EQ(1500000000, stamp_of("Timestamp(SetTimestamp(1, 1.5e9))"));

   ExpressionHandler handler;
   handler.parse(wide("SystemTime()"));
   auto const before = LgrDate::system().ns_since_1990();
   auto const now = handler.evaluate();
   EXPECT_GE(now->get_val_date(), before);
   EXPECT_EQ(now->get_val_date(), now->get_time_stamp().ns_since_1990());

   SystemTime system_time;
   EXPECT_EQ("invalid argument index", testsupport::what_of([&] { system_time.get_argument_name(0); }));
   EXPECT_EQ(0, system_time.get_argument_count());
   EXPECT_EQ(12, system_time.get_category());
   SetTimestamp set_timestamp;
   EXPECT_THROW(
      { Stack s; ExpressionHandler h; set_timestamp.evaluate(s, h); }, std::invalid_argument);
}

// INT() and FIX() part on negative numbers: -2.5 goes down to -3 with INT() and toward zero to -2
// with FIX(). For NAN and values out of range INT() gives the lowest 64-bit integer, but FIX(NAN)
// gives -1. ABS() turns a date into an integer, while CSGN() keeps it a date.
TEST(Functions, Maths)
{
   // Round() takes a half away from zero, 1.25 to 1.3 and -1.25 to -1.3, and negative places round
   // left of the point, 1234 to 1200. IIF() takes 0.5 as false and NAN as true. SelectSwitch()
   // reads pairs of predicate and value and ends with a default: in (0, 10, 1, 20, 30) the second
   // predicate holds and gives 20. LOG(e) is a little above 1 because the built-in e is a rounded
   // constant.
   check_cases({
      { "INT(-2.5)", "i:-3" }, { "FIX(-2.5)", "i:-2" }, { "Floor(-2.5)", "i:-3" }, { "Ceiling(-2.5)", "i:-2" },
      { "INT(2.5)", "i:2" }, { "FIX(NAN)", "i:-1" }, { "INT(NAN)", "i:-9223372036854775808" },
      { "INT(1e300)", "i:-9223372036854775808" }, { "Floor(-INF)", "i:-9223372036854775808" },
      { "ABS(-2.5)", "d:2.5" }, { "ABS(-&H5)", "i:5" }, { "ABS(ToDate(-5))", "i:5" },
      { "ABS($\"a\")", "!Incompatible abs operand type" },
      { "CSGN(ToDate(5))", "t:-5" }, { "CSGN(2)", "d:-2" },
      { "SGN(NAN)", "d:0" }, { "SGN(-3)", "d:-1" }, { "SGN(&H3)", "i:1" },
      { "FRAC(-2.25)", "d:-0.25" }, { "FRAC(&H3)", "i:0" }, { "IsFinite(INF)", "d:0" }, { "IsFinite(1)", "d:-1" },
      { "Round(1.25, 1)", "d:1.3" }, { "Round(-1.25, 1)", "d:-1.3" }, { "Round(-0.4, 0)", "d:0" },
      { "Round(1234, -2)", "d:1200" }, { "Round(1.23456789, 8)", "d:1.23456789" },
      { "IIF(0.5, 1, 2)", "d:2" }, { "IIF(NAN, 1, 2)", "d:1" }, { "IIF(1, $\"a\", 2)", "s:a" },
      { "IIF(1, 2)", "!Unable to perform IIF, stack size must be >= 3 to perform tertiary operations" },
      { "SelectSwitch(0, 10, 1, 20, 30)", "d:20" }, { "SelectSwitch(0, 10, 0, 20, 30)", "d:30" },
      { "SelectSwitch(1, 10)", "!Switch(): missing default value" },
      { "SelectSwitch(5)", "!Switch() requires at least one predicate, value, and default value" },
      { "PWR(2, 10)", "d:1024" }, { "ATN2(1, 0)", "d:1.5707963267949" }, { "LN(0)", "d:-INF" },
      { "LOG(e)", "d:1.00000006310639" }, { "LOG10(1000)", "d:3" }, { "SQR(16)", "d:4" }, { "EXP(0)", "d:1" },
      { "ACOS($\"0\")", "!Incompatible acos operand" }, { "ASIN($\"0\")", "!Incompatible asin operand type" },
      { "ATN($\"1\")", "d:0.785398163397448" }, { "COS(0) + SIN(0) + TAN(0)", "d:1" },
      { "COSH(0) + SINH(0) + TANH(0)", "d:1" },
   });
   // the rounded -0.4 is +0
   ExpressionHandler handler;
   handler.parse(wide("Round(-0.4, 0)"));
   EXPECT_FALSE(std::signbit(handler.evaluate()->get_val_double()));
   // IIF is stamped with the latest of its three arguments
   EXPECT_EQ(7, stamp_of("IIF(SetTimestamp(1, 3), SetTimestamp(2, 5), SetTimestamp(3, 7))"));
   // The latest stamp wins wherever it stands. In the line before, 7 belongs to the branch that
   // was not chosen and still counts.
   EXPECT_EQ(7, stamp_of("IIF(SetTimestamp(1, 7), SetTimestamp(2, 5), SetTimestamp(3, 3))"));

   // a fresh generator seeded with 1 draws 41 and 18467
   Random::seed(1);
   ExpressionHandler random;
   random.parse(wide("RND()"));
   // Seeding again after parse() makes the draws start at 41 whatever parse() may have drawn. Each
   // evaluate() then draws anew.
   Random::seed(1);
   EXPECT_EQ(41.0 / 32766.0, random.evaluate()->get_val_double());
   EXPECT_EQ(18467.0 / 32766.0, random.evaluate()->get_val_double());
}

TEST(Functions, SharedAndNamedTokens)
{
   TokenFactory factory;
   auto const sine = factory.make_token({}, wide("sin"), 0);
   EXPECT_EQ(sine.get_rep(), factory.make_token({}, wide("SIN"), 0).get_rep());
   auto const ln = factory.make_token({}, wide("ln"), 0);
   auto const log = factory.make_token({}, wide("log"), 0);
   EXPECT_NE(ln.get_rep(), log.get_rep());
   Qel::OStrAscStream out;
   ln->format(out);
   out << ' ';
   log->format(out);
   EXPECT_EQ("LN LOG", std::string(out.str().c_str()));

   // The SharedPtr from make_token() is gone after this line. The raw pointer relies on the
   // factory's registry, which holds the same stateless token.
   auto *round = dynamic_cast<Function *>(factory.make_token({}, wide("Round"), 0).get_rep());
   ASSERT_NE(nullptr, round);
   EXPECT_EQ(2, round->get_argument_count());
   EXPECT_EQ("decimalPlaces", std::string(round->get_argument_name(1).to_utf8().c_str()));
   EXPECT_EQ("invalid argument index", testsupport::what_of([&] { round->get_argument_name(2); }));
   auto *iif = dynamic_cast<Function *>(factory.make_token({}, wide("IIF"), 0).get_rep());
   EXPECT_EQ(9, iif->get_category());
}

TEST(Functions, Spatial)
{
   // NAN and infinite operands are skipped: AvgSpa(1, NAN, 3) is 4 / 2 = 2, and AvgSpa(NAN, INF)
   // has nothing left and gives NAN. MaxSpa() gives an integer for integers alone; doubles among
   // them make the result a double.
   check_cases({
      { "AvgSpa(1, NAN, 3)", "d:2" }, { "AvgSpa(5, 1E308, 1E308)", "d:1.66666666666667" },
      { "AvgSpa(1E308, 1E308, 5)", "d:INF" }, { "AvgSpa(NAN, INF)", "d:NAN" },
      { "MaxSpa(&H1, &H3, &H2)", "i:3" }, { "MinSpa(NAN, 4, INF)", "d:4" }, { "MaxSpa(2, 2.0, &H1)", "d:2" },
      { "AvgSpa()", "!AvgSpa() requires at least 1 arguments" },
      { "1 + MaxSpa(4, (2 + 3), 1) * 2", "d:11" },
   });
   // the integer operand is pushed itself, with its own stamp
   EXPECT_EQ(9, stamp_of("MaxSpa(SetTimestamp(&H1, 5), SetTimestamp(&H3, 9), &H2)"));
   EXPECT_EQ(9, stamp_of("AvgSpa(SetTimestamp(1, 5), SetTimestamp(3, 9))"));
}

// Positions count from 1, and a result of 0 means not found. A start of 0 is the first position
// for InStr() and Mid() but the end for InStrRev(), which wants the match to end before its start:
// from 6, the c at 6 of abcabc is passed over for the one at 3. A negative length gives the whole
// rest for Left() and Mid() but nothing for Right().
TEST(Functions, Strings)
{
   // Replace() takes a count of 0 as no limit and does not search what it has put in, so aa
   // becomes aaaa. Hex() sees only the low 32 bits, so 4294967296 gives 0, and HexToDec() returns
   // a signed 32-bit number, so ffffffff gives -1. Len() of a number counts its text: 2.5 has
   // three characters.
   check_cases({
      { "StrComp($\"abc\", $\"ABC\")", "i:0" }, { "StrComp($\"ab\", $\"abc\")", "i:-1" },
      { "StrComp($\"\", $\"\")", "i:0" }, { "StrComp($\"b\", $\"A\")", "i:1" },
      { "InStr(0, $\"Hello\", $\"L\")", "i:3" }, { "InStr(4, $\"Hello\", $\"l\")", "i:4" },
      { "InStr(5, $\"Hello\", $\"l\")", "i:0" }, { "InStr(1, $\"Hello\", $\"\")", "i:0" },
      { "InStrRev(0, $\"abcabc\", $\"c\")", "i:6" }, { "InStrRev(6, $\"abcabc\", $\"c\")", "i:3" },
      { "InStrRev(1, $\"abcabc\", $\"c\")", "i:0" }, { "InStrRev(7, $\"abcabc\", $\"bc\")", "i:5" },
      { "InStrRev(100, $\"abcabc\", $\"a\")", "i:4" },
      { "StrReverse($\"abc\")", "s:cba" }, { "Space(3)", "s:   " }, { "Space(-3)", "s:" },
      { "Space(1048576)", "s:" }, { "Len($\"abcd\")", "i:4" }, { "Len(2.5)", "i:3" },
      { "Left($\"abc\", -1)", "s:abc" }, { "Left($\"abc\", 0)", "s:" }, { "Left($\"abc\", 2)", "s:ab" },
      { "Right($\"abc\", -1)", "s:" }, { "Right($\"abc\", 10)", "s:abc" }, { "Right($\"abc\", 2)", "s:bc" },
      { "Mid($\"abcdef\", 0, 2)", "s:ab" }, { "Mid($\"abcdef\", 5, 10)", "s:ef" },
      { "Mid($\"abcdef\", 7, 1)", "s:" }, { "Mid($\"abcdef\", 1, -1)", "s:abcdef" },
      { "Mid($\"abcdef\", 3, -1)", "s:cdef" },
      { "Replace($\"aXbxc\", $\"x\", $\"-\", 1, 0)", "s:a-b-c" },
      { "Replace($\"aXbxc\", $\"x\", $\"-\", 1, 1)", "s:a-bxc" },
      { "Replace($\"aXbxc\", $\"x\", $\"-\", 3, 0)", "s:aXb-c" },
      { "Replace($\"aa\", $\"a\", $\"aa\", 1, 0)", "s:aaaa" },
      { "Replace($\"abc\", $\"\", $\"-\", 1, 0)", "s:abc" },
      { "Trim($\"  a b \")", "s:a b" }, { "LTrim($\"  a \")", "s:a " }, { "RTrim($\"  a \")", "s:  a" },
      { "Trim($\"   \")", "s:" },
      { "Hex(-1)", "s:ffffffff" }, { "Hex(255)", "s:ff" }, { "Hex(0)", "s:0" }, { "Hex(4294967296)", "s:0" },
      { "HexToDec($\"0x1F\")", "i:31" }, { "HexToDec($\"zz\")", "i:0" }, { "HexToDec($\"ffffffff\")", "i:-1" },
      { "HexToDec($\"80000000\")", "i:-2147483648" }, { "HexToDec($\"123456789\")", "i:-1" },
      { "HexToDec($\"-2\")", "i:-2" }, { "HexToDec($\" 7fffffff\")", "i:2147483647" },
      { "FormatFloat(3.14159, $\"%.2f\")", "s:3.14" }, { "FormatFloat(INF, $\"%.2f\")", "s:INF" },
      { "FormatFloat(-INF, $\"%.2f\")", "s:-INF" }, { "FormatFloat(NAN, $\"%.2f\")", "s:NAN" },
      { "FormatFloat(2.5, $\"x=%1%\")", "s:x=2.5" },
      { "ToInt(-2.7)", "i:-2" }, { "ToInt(NAN)", "i:0" }, { "ToFloat($\"2.5\")", "d:2.5" },
      { "ToFloat($\"abc\")", "d:NAN" }, { "ToDate(2.7)", "t:2" }, { "ToDate($\"x\")", "!Unknown date format" },
      { "Hex()", "!Hex(int) requires one integer argument" }, { "Right($\"a\")", "!Right() requires two paremeters" },
   });
   // The format has to take exactly one value; none or two fail. Only the throw is checked, not
   // its wording.
   EXPECT_NE("(nothing thrown)", testsupport::what_of([] { value_of("FormatFloat(1, $\"abc\")"); }));
   EXPECT_NE("(nothing thrown)", testsupport::what_of([] { value_of("FormatFloat(1, $\"%d %d\")"); }));
   // a Replace that would build more than a MiB beyond its source fails
   EXPECT_EQ("Replace() result too long",
      testsupport::what_of([] { value_of("Replace(Space(1000), $\" \", Space(2000), 1, 0)"); }));

   // bytes order as signed values: E9 sorts below a
   Operand high(0, LgrDate(3));
   high.set_val_string(StrAsc("\xE9"), LgrDate(3));
   Operand a(0, LgrDate(8));
   a.set_val_string(StrAsc("a"), LgrDate(8));
   Constant result(0.0, Qel::StrUni(), 0);
   StrComp::compute_value(high, a, result);
   EXPECT_EQ("i:-1", describe(result));
   EXPECT_EQ(8, result.get_time_stamp().ns_since_1990());

   // FormatFloatL reads the user's locale
   auto const previous = set_user_locale_source(&decimal_comma_locale);
   EXPECT_EQ("s:3,14", value_of("FormatFloatL(3.14159, $\"%.2f\")"));
   EXPECT_EQ("s:3.14", value_of("FormatFloat(3.14159, $\"%.2f\")"));
   // The source outlives this test, so the previous one is put back for those that follow.
   set_user_locale_source(previous);

   ToDate to_date;
   EXPECT_EQ("unsupported argument index", testsupport::what_of([&] { to_date.get_argument_name(1); }));
   EXPECT_EQ(11, to_date.get_category());
   Stack stack;
   ExpressionHandler handler;
   stack.push_back(SharedPtr<Token>(new Comma));
   EXPECT_EQ("Expression syntax error - unable to perform ToInt",
      testsupport::what_of([&] { ToInt().evaluate(stack, handler); }));
   // a text result is a nameless constant
   ExpressionHandler text;
   text.parse(wide("Trim($\" a \")"));
   EXPECT_TRUE(text.evaluate()->is_constant());
}

// The compiled program's double run must give what the stack gives, and step
// aside for a variable that holds no double or is unset.
TEST(Functions, CompiledDoublesFollowTheVariables)
{
   for(bool program: { true, false })
   {
      ExpressionHandler handler;
      handler.set_program_enabled(program);
      // With a = 5 and b = 2 this is (5 - 2) * 2 + 2 + 0 = 8. With a = 1 the other branch gives (2
      // - 1) * 2 + 2 = 4, and with a = "7" it is 5 * 2 + 2 = 12.
      handler.parse(wide("IIF(a > b, a - b, b - a) * 2 + ABS(-b) + SIN(0)"));
      auto &a = *handler.get_variables().at(wide("a"));
      auto &b = *handler.get_variables().at(wide("b"));
      EXPECT_EQ("The variable \"b\" in expression has not been set.",
         testsupport::what_of([&] { handler.evaluate(); }));
      a.set_val_double(5, LgrDate(30));
      b.set_val_double(2, LgrDate(20));
      auto result = handler.evaluate();
      EXPECT_EQ("d:8", describe(*result));
      EXPECT_EQ(30, result->get_time_stamp().ns_since_1990());
      // The type of a changes between runs of one parsed expression, so whether the double run
      // applies has to be decided at evaluate(), not at parse().
      a.set_val_int8(1, LgrDate(40));
      result = handler.evaluate();
      EXPECT_EQ("d:4", describe(*result));
      EXPECT_EQ(40, result->get_time_stamp().ns_since_1990());
      a.set_val_string("7", LgrDate(10));
      result = handler.evaluate();
      EXPECT_EQ("d:12", describe(*result));
      EXPECT_EQ(20, result->get_time_stamp().ns_since_1990());
      // constants count with their zero stamp
      a.set_val_double(5, LgrDate(-30));
      b.set_val_double(2, LgrDate(-20));
      EXPECT_EQ(0, handler.evaluate()->get_time_stamp().ns_since_1990());
   }
}
