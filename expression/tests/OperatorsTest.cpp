/*
 * Pins down what the operators return: value, kind, time stamp and holder, and the error text when
 * operands do not suit. Expressions run through a handler with the compiled program on and off,
 * and in the tables a thrown error becomes text, so that failures compare like values. The last
 * test fills a Stack by hand and calls the operator classes directly, to reach stacks that are too
 * short or hold a token that is no operand.
 */
#include "Support.h"

#include "expression/ArithmeticOperators.h"
#include "expression/LogicalOperators.h"

#include "core/MsgExcept.h"

#include "testsupport/Exceptions.h"

#include <stdexcept>
#include <typeinfo>

using namespace expression_tests;
using Qel::LgrDate;

// Every case runs on the compiled program and on the stack; both must agree.
TEST(Operators, Table)
{
   // The kind of the left operand decides arithmetic: 7 / 2 is 3.5, but &H7 / &H2 is the integer
   // 3, as & literals are integers. Comparisons go by the right operand: 3 > $"2" compares as
   // text. Doubles are compared after rounding to seven decimals, so 1 equals 1.00000004 but not
   // 1.0000001.
   struct Case
   {
      // Integer products wrap modulo 2^64: &HFFFFFFFF cubed is 2^96 - 3 * 2^64 + 3 * 2^32 - 1,
      // which leaves 3 * 2^32 - 1 = 12884901887. The long bracketed expression builds the smallest
      // 64-bit integer, -2^63, whose quotient by -1 does not fit; it has to stay -2^63, with
      // remainder 0.
      char const *text;
      // A letter gives the kind, and a leading ! marks the text of a thrown error. Truth is -1,
      // with all bits set, which lets the logical operators work bit by bit: &H6 EQV &H3 inverts 6
      // XOR 3 = 5 and gives -6. NOT 2.5 cuts to 2, inverts to -3 and stays a double. NAN AND &H3
      // is 3 because NaN converts to -1.
      char const *expected;
   } const cases[] = {
      // arithmetic by the kind of the left operand
      { "7 / 2", "d:3.5" }, { "&H7 / &H2", "i:3" }, { "-&H7 MOD &H2", "i:-1" }, { "-7 MOD 2", "d:-1" },
      { "1 / 0", "d:INF" }, { "-1 / 0", "d:INF" }, { "0 / 0", "d:NAN" }, { "NAN / 0", "d:INF" },
      { "&H5 / 0.5", "d:INF" }, { "&H0 / 0", "d:NAN" }, { "$\"5\" / &H0", "d:NAN" }, { "$\"0\" / 0", "d:NAN" },
      { "$\"abc\" + 1", "s:abc1" }, { "1 + $\"2\"", "d:3" }, { "$\"a\" + $\"b\"", "s:ab" },
      { "$\"7\" - &H2", "i:5" }, { "$\"7\" * 2", "d:14" }, { "$\"8\" / &H3", "i:2" },
      { "2 ^ 0.5", "d:1.4142135623731" }, { "&H2 ^ &H3", "d:8" }, { "(-8) ^ 0.5", "d:NAN" },
      { "nsecPerSec * nsecPerSec * nsecPerSec * nsecPerSec", "i:-5527149226598858752" },
      { "&HFFFFFFFF * &HFFFFFFFF * &HFFFFFFFF", "i:12884901887" },
      { "5 MOD 0", "d:NAN" }, { "&H5 MOD 0", "d:NAN" }, { "&H5 MOD &H0", "d:NAN" }, { "&H5 MOD -&H1", "i:0" },
      { "5.5 MOD &H2", "d:1.5" },
      // integer division without undefined behaviour
      { "(-&H1 * &H7FFFFFFF * &H7FFFFFFF * &H2 - &H7FFFFFFF * &H4 - &H2) / -&H1", "i:-9223372036854775808" },
      { "(-&H1 * &H7FFFFFFF * &H7FFFFFFF * &H2 - &H7FFFFFFF * &H4 - &H2) MOD -&H1", "i:0" },
      // comparisons by the kind of the right operand
      { "1 = 1.00000004", "i:-1" }, { "1 = 1.0000001", "i:0" }, { "1 > 1.00000004", "d:0" },
      { "1 >= 1.00000004", "d:-1" }, { "-0.00000001 = 0.00000001", "i:-1" },
      { "NAN = NAN", "i:-1" }, { "NAN = 1", "i:0" }, { "NAN <> 1", "i:-1" }, { "NAN > 1", "d:0" },
      { "NAN < 1", "d:0" }, { "NAN >= 1", "d:-1" }, { "NAN <= 1", "d:-1" }, { "INF = INF", "i:-1" },
      { "5 < INF", "d:-1" }, { "INF > 5", "d:-1" }, { "5 > INF", "d:0" }, { "INF = 5", "i:0" },
      { "$\"ABC\" = $\"abc\"", "i:-1" }, { "$\"abc\" < $\"abd\"", "i:-1" }, { "$\"ab\" < $\"abc\"", "i:-1" },
      { "$\"ab\" = $\"abc\"", "i:0" }, { "$\"ab\" <> $\"abc\"", "i:-1" },
      { "3 > 2", "d:-1" }, { "&H3 > &H2", "i:-1" }, { "3 > $\"2\"", "i:-1" }, { "$\"3\" > 2", "d:-1" },
      { "&H3 = &H3", "i:-1" }, { "&H3 <> &H3", "d:0" }, { "2.5 = &H2", "i:-1" }, { "2.5 <> &H2", "d:-1" },
      { "5e11 > -5e11", "d:-1" }, { "1e300 < 2e300", "d:-1" },
      // logical operators on 64-bit integers
      { "2 AND 1", "i:0" }, { "TRUE AND TRUE", "i:-1" }, { "NOT TRUE", "d:0" }, { "NOT &H0", "i:-1" },
      { "NOT 2.5", "d:-3" }, { "NOT NAN", "d:NAN" }, { "NOT INF", "d:INF" }, { "NOT $\"1\"", "i:-2" },
      { "TRUE IMP FALSE", "i:0" }, { "FALSE IMP 5", "i:-1" }, { "&H6 EQV &H3", "i:-6" },
      { "&H6 OR &H3", "i:7" }, { "&H6 XOR &H3", "i:5" }, { "NAN AND &H3", "i:3" },
      { "$\"a\" XOR 1", "!Incompatible XOR operand types" }, { "1 XOR $\"a\"", "!Incompatible XOR operand types" },
      { "$\"3\" AND 1", "i:1" },
      // operand kinds that fail
      { "$\"a\" - $\"b\"", "!invalid subtraction operand types" },
      { "$\"a\" * $\"b\"", "!invalid multiply operand types" },
      { "$\"a\" / $\"b\"", "!invalid divide operand types" },
      { "$\"a\" MOD 2", "!Unsupported modulo operand type" }, { "2 MOD $\"a\"", "!Unsupported modulo operand type" },
      { "-$\"a\"", "!Invalid negation operand" },
   };
   for(auto const &c: cases)
   {
      EXPECT_EQ(c.expected, outcome(c.text, true)) << c.text;
      EXPECT_EQ(c.expected, outcome(c.text, false)) << c.text;
   }
}

TEST(Operators, DatesAndStamps)
{
   ExpressionHandler handler;
   handler.parse(wide("a - b"));
   auto &a = *handler.get_variables().at(wide("a"));
   auto &b = *handler.get_variables().at(wide("b"));
   a.set_val_lgrdate(LgrDate(5000), LgrDate(10));
   b.set_val_lgrdate(LgrDate(2000), LgrDate(20));
   auto result = handler.evaluate();
   EXPECT_EQ("t:3000", describe(*result));
   // The result carries the later of the two stamps, here b's 20; once a is stamped 30, a's wins.
   EXPECT_EQ(20, result->get_time_stamp().ns_since_1990());
   a.set_val_lgrdate(LgrDate(5000), LgrDate(30));
   EXPECT_EQ(30, handler.evaluate()->get_time_stamp().ns_since_1990());

   // d is a date of 1000 nanoseconds, so d + nsecPerHour is 3600000000000 + 1000. Kinds mix
   // unevenly: dividing a date by an integer gives an integer, while the text 8 divided by a date
   // gives a date, cut to 0.
   struct Case
   {
      char const *text;
      char const *expected;
   } const cases[] = {
      { "d + nsecPerHour", "t:3600000001000" }, { "d / &H2", "i:500" }, { "$\"8\" / d", "t:0" },
      { "-d", "t:-1000" }, { "d MOD &H3", "i:1" }, { "d = &H3E8", "i:-1" }, { "d > 999.0", "d:-1" },
      { "$\"x\" - d", "!Unknown date format" }, { "$\"x\" + d", "s:x1990-01-01 00:00:00.000001" },
   };
   for(auto const &c: cases)
   {
      for(bool program: { true, false })
      {
         // A new handler for each mode, with the switch set before parsing, so that nothing
         // carries over from the other run.
         ExpressionHandler h;
         h.set_program_enabled(program);
         h.parse(wide(c.text));
         h.get_variables().at(wide("d"))->set_val_lgrdate(LgrDate(1000), LgrDate());
         std::string got;
         try
         {
            got = describe(*h.evaluate());
         }
         catch(std::exception const &e)
         {
            // Same ! mark as in the table above, so an expected error is just another string to
            // compare.
            got = std::string("!") + e.what();
         }
         EXPECT_EQ(c.expected, got) << c.text;
      }
   }
}

TEST(Operators, ResultHolders)
{
   for(bool program: { true, false })
   {
      ExpressionHandler handler;
      handler.set_program_enabled(program);
      handler.parse(wide("1 + 2"));
      // The sum comes back in a holder that reports itself as a constant, whereas the power and
      // NOT below give a plain Operand. Both modes must agree on this, as callers can see the
      // difference.
      EXPECT_TRUE(handler.evaluate()->is_constant());
      for(char const *text : {"2 ^ 2", "NOT 2"})
      {
         handler.parse(wide(text));
         auto const result = handler.evaluate();
         // A named reference lets typeid report the dynamic type of the object behind the shared
         // pointer.
         auto const &value = *result;
         EXPECT_EQ(typeid(Operand), typeid(value)) << text;
      }
   }
}

TEST(Operators, ShortStackAndNonOperands)
{
   ExpressionHandler handler;
   Stack stack;
   SharedPtr<Operand> one(new Operand(1, LgrDate()));
   stack.push_back(one);
   Addition addition;
   EXPECT_EQ("Unable to perform addition, stack size must be >= 2 to perform binary operations",
             testsupport::what_of([&] { addition.evaluate(stack, handler); }));
   // The size is checked before anything is popped, so the lone operand is still there after the
   // error.
   EXPECT_EQ(1u, stack.size());
   NotOperator not_operator;
   Stack empty;
   EXPECT_EQ("Unable to perform NOT, stack size must be >= 1 to perform binary operations",
             testsupport::what_of([&] { not_operator.evaluate(empty, handler); }));

   // Two entries now pass the size check, but the top one is an operator, which gives the syntax
   // error instead.
   stack.push_back(SharedPtr<Token>(new Addition));
   EXPECT_EQ("Expression syntax error - unable to perform addition",
             testsupport::what_of([&] { addition.evaluate(stack, handler); }));
   // Rebuilds the stack, so that the next check does not depend on what the failed call left
   // behind.
   stack.clear();
   stack.push_back(one);
   stack.push_back(SharedPtr<Token>(new Addition));
   Exponentiation power;
   // Exponentiation meets the same kind of stack with std::bad_cast, not with the message addition
   // gives, so a handler for one error does not cover the other.
   EXPECT_THROW(power.evaluate(stack, handler), std::bad_cast);

   Modulo modulo;
   EXPECT_EQ("dividend", std::string(modulo.get_argument_name(0).to_utf8().c_str()));
   EXPECT_EQ("divisor", std::string(modulo.get_argument_name(1).to_utf8().c_str()));
   // Arguments count from 0, the left operand first; an index past the second throws and does not
   // return an empty name.
   EXPECT_EQ("invalid argument index", testsupport::what_of([&] { modulo.get_argument_name(2); }));
   EXPECT_EQ(2, modulo.get_category());
   EXPECT_EQ(4, modulo.get_precedence());
}
