/*
 * Checks what TokenFactory gives for a word: a registered token, a literal, a variable or an
 * error, depending also on the token before it. Tokens are compared by the address from get_rep(),
 * since that tells one shared token from two equal ones. Counter and CountingFactory supply a
 * stateful token, which must not be shared between uses.
 */
#include "Support.h"

#include "expression/Constant.h"
#include "expression/Function.h"
#include "expression/Negation.h"
#include "expression/TokenFactory.h"

#include <set>

using namespace expression_tests;

namespace
{
   SharedPtr<Token> make(TokenFactory &factory, SharedPtr<Token> const &previous, char const *word)
   { return factory.make_token(previous, wide(word), 0); }

   // Stands in for the stateful tokens of the function families.
   class Counter: public Function
   {
   public:
      void evaluate(Stack &, ExpressionHandler &) override
      { }
      void format(std::ostream &) const override
      { }
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new Counter); }
      // Returning true makes the factory hand out a clone() for each use instead of the registered
      // object.
      bool is_stateful() const override
      { return true; }
      int get_argument_count() const override
      { return 1; }
      Qel::StrUni get_argument_name(int) const override
      { return Qel::StrUni(); }
   };

   class CountingFactory: public TokenFactory
   {
   public:
      CountingFactory()
      { register_token(L"Count", new Counter); }
   };
}

TEST(Factory, RegistersTheNamesOfTheseFamilies)
{
   TokenFactory factory;
   // The total is pinned, so registering or removing a name has to change this number too.
   EXPECT_EQ(54u, factory.get_registry().size());
   char const *const names[] = { "NOPLOT", "nsecPerWeek", "RESET_YEARLY", "OrderRealTime", "MOD", "XOR",
                                 "StartAtOffsetFromNewest", "ReportOffset", "Alias", "ValueSynch", "(-)" };
   for(char const *name: names)
      EXPECT_EQ(1u, factory.get_registry().count(wide(name))) << name;
}

TEST(Factory, NamesIgnoreCaseAndStatelessTokensAreShared)
{
   TokenFactory factory;
   EXPECT_EQ(make(factory, {}, "mod").get_rep(), make(factory, {}, "MOD").get_rep());
   EXPECT_EQ(make(factory, {}, "e").get_rep(), make(factory, {}, "E").get_rep());
   CountingFactory counting;
   auto const first = make(counting, {}, "count");
   auto const second = make(counting, {}, "COUNT");
   EXPECT_NE(first.get_rep(), second.get_rep());
   EXPECT_NE(counting.get_registry().at(wide("Count")).get_rep(), first.get_rep());
}

TEST(Factory, UnaryMinusAndPlus)
{
   TokenFactory factory;
   auto const negation = factory.get_registry().at(wide("(-)"));
   auto const subtraction = factory.get_registry().at(wide("-"));
   auto const operand = make(factory, {}, "1");
   auto const left = factory.get_registry().at(wide("("));
   auto const right = factory.get_registry().at(wide(")"));
   auto const comma = factory.get_registry().at(wide(","));
   auto const times = factory.get_registry().at(wide("*"));
   auto const function = factory.get_registry().at(wide("StartAtNewest"));
   // After no token, an opening parenthesis, a comma, an operator or another unary minus, an
   // operand is still to come. There "-" is the unary "(-)", and "+" changes nothing and gives a
   // null token.
   for(auto const &previous: { SharedPtr<Token>(), left, comma, times, negation })
   {
      EXPECT_EQ(negation.get_rep(), make(factory, previous, "-").get_rep());
      EXPECT_EQ(nullptr, make(factory, previous, "+").get_rep());
   }
   for(auto const &previous: { operand, right, function })
      EXPECT_EQ(subtraction.get_rep(), make(factory, previous, "-").get_rep());
}

TEST(Factory, LiteralsVariablesAndTheOperandCheck)
{
   TokenFactory factory;
   EXPECT_EQ("s:a b", describe(dynamic_cast<Operand &>(*make(factory, {}, "$\"a b\""))));
   EXPECT_EQ("i:255", describe(dynamic_cast<Operand &>(*make(factory, {}, "&HFF"))));
   // A literal left unfinished is not an error: $"ab without its closing quote and &H without
   // digits become variables named by the whole word, quotes included.
   struct Case
   {
      char const *word;
      char const *name;
   } const variables[] = { { "x1", "x1" }, { "$\"ab", "$\"ab" }, { "&H", "&H" }, { "\"a b\"", "\"a b\"" } };
   for(auto const &c: variables)
   {
      auto const token = make(factory, {}, c.word);
      ASSERT_TRUE(token->is_variable()) << c.word;
      EXPECT_EQ(c.name, std::string(dynamic_cast<Variable &>(*token).get_name().c_str()));
   }
   auto const x = make(factory, {}, "x");
   // Two operands in a row, with no operator between them, are refused.
   EXPECT_THROW(factory.make_token(x, wide("1"), 4), ExcParseError);
   EXPECT_THROW(factory.make_token(make(factory, {}, "12"), wide("34"), 3), ExcParseError);
}

TEST(Factory, NumberText)
{
   // The test is looser than a full number: "1e" and "." pass without the digits they lack. What
   // fails is a second point, a point or second sign in the exponent, or an exponent with nothing
   // before it.
   char const *const numbers[] = { "1", ".5", "1.", "1.5e3", "1e+3", "1E-3", "1e", "." };
   char const *const others[] = { "1.5.2", "1e3.5", "1e+-3", "e3", "1+2", "", "1x", "1e3e" };
   for(char const *word: numbers)
      EXPECT_TRUE(TokenFactory::is_number_text(wide(word))) << word;
   for(char const *word: others)
      EXPECT_FALSE(TokenFactory::is_number_text(wide(word))) << word;
}

TEST(Factory, PrecedencesAndCategories)
{
   TokenFactory factory;
   // Among the operators a higher precedence binds tighter, from OR at 0 to the unary minus at 6,
   // just above ^. EQV stands at 2 with =, apart from XOR and IMP at 0.
   struct Case
   {
      char const *name;
      int precedence;
      int category;
   } const cases[] = {
      { "OR", 0, 9 }, { "XOR", 0, 9 }, { "IMP", 0, 9 }, { "AND", 1, 9 }, { "NOT", 1, 9 }, { "=", 2, 1 },
      { "EQV", 2, 9 }, { "+", 3, 1 }, { "-", 3, 1 }, { "*", 4, 1 }, { "MOD", 4, 2 }, { "^", 5, 1 },
      { "(-)", 6, 1 }, { "Alias", 7, 5 }, { "StartAtTime", 7, 6 }, { ",", 9, 0 }, { "(", 10, 0 },
      { ")", 10, 0 }, { ";", 11, 0 }, { "PI", 65535, 3 }, { "nsecPerDay", 65535, 4 },
      { "OrderCollected", 65535, 7 }, { "RESET_DAILY", 65535, 14 },
   };
   for(auto const &c: cases)
   {
      auto const &token = *factory.get_registry().at(wide(c.name));
      EXPECT_EQ(c.precedence, token.get_precedence()) << c.name;
      EXPECT_EQ(c.category, token.get_category()) << c.name;
   }
}
