/*
 * Builds the table of the language's names and turns single words into tokens. The constructor
 * fills the registry; make_token then settles a sign in unary position, looks the word up, tries
 * the literal forms and finally falls back to a variable, so an unknown name is no error here. The
 * previous token is needed both to tell a unary sign from a binary one and to refuse two operands
 * in a row. Stateless registered tokens are handed out shared, stateful ones as clones.
 */
#include "expression/TokenFactory.h"

#include "expression/Alias.h"
#include "expression/ArithmeticOperators.h"
#include "expression/Comma.h"
#include "expression/ComparisonOperators.h"
#include "expression/Constant.h"
#include "expression/ExcParseError.h"
#include "expression/LeftParen.h"
#include "expression/LogicalOperators.h"
#include "expression/Negation.h"
#include "expression/RightParen.h"
#include "expression/SemiColon.h"
#include "expression/StartOptionFunctions.h"
#include "expression/ValueSynch.h"
#include "expression/Variable.h"

#include "core/Ascii.h"

#include <limits>

namespace Qel::Expression
{
   namespace
   {
      using Ascii::is_digit;

      bool same_word(StrUni const &word, wchar_t const *text)
      { return word.length() == StrUni::measure(text) && word.compare(text, false) == 0; }
   }

   TokenFactory::TokenFactory()
   {
      // These run in the base constructor, so names a derived factory registers afterwards replace
      // the ones entered here.
      register_structure_and_constants();
      register_operators();
      register_request_options();
   }

   TokenFactory::~TokenFactory() = default;

   void TokenFactory::register_token(StrUni const &name, SharedPtr<Token> const &token)
   {
      // Indexing inserts or overwrites, so the last registration wins. Which names count as the
      // same is decided by the ordering of StrUni.
      registry[name] = token;
   }

   void TokenFactory::register_structure_and_constants()
   {
      register_token(L"(", new LeftParen);
      register_token(L")", new RightParen);
      register_token(L";", new SemiColon);
      register_token(L",", new Comma);
      // The tokeniser splits this text into three words, so the entry is not reached by writing it
      // in an expression. make_token looks it up under this key for a unary minus.
      register_token(L"(-)", new Negation(StrUni(L"(-)")));

      double const nan = std::numeric_limits<double>::quiet_NaN();
      struct DoubleConstant
      {
         wchar_t const *name;
         double value;
      } const doubles[] = {
         { L"NOPLOT", nan }, { L"NAN", nan }, { L"INF", std::numeric_limits<double>::infinity() },
         { L"TRUE", -1.0 }, { L"FALSE", 0.0 }, { L"PI", 3.14159265359 }, { L"e", 2.718282 },
      };
      for(auto const &c: doubles)
         register_token(c.name, new Constant(c.value, StrUni(c.name), 3));

      // The values need 64 bits: nsecPerMin, 60 * 1000000000, is already beyond the 32-bit range.
      // The larger units build on each other, so nsecPerWeek is 7 * nsecPerDay.
      struct IntegerConstant
      {
         wchar_t const *name;
         std::int64_t value;
         int category;
      } const integers[] = {
         { L"nsecPerUSec", 1000, 4 },
         { L"nsecPerMSec", 1000000, 4 },
         { L"nsecPerSec", 1000000000, 4 },
         { L"nsecPerMin", 60000000000, 4 },
         { L"nsecPerHour", 3600000000000, 4 },
         { L"nsecPerDay", 86400000000000, 4 },
         { L"nsecPerWeek", 604800000000000, 4 },
         { L"RESET_HOURLY", 1, 14 },
         { L"RESET_DAILY", 2, 14 },
         { L"RESET_MONTHLY", 3, 14 },
         { L"RESET_YEARLY", 4, 14 },
         { L"OrderCollected", 1, 7 },
         { L"OrderLoggedWithHoles", 2, 7 },
         { L"OrderLoggedWithoutHoles", 3, 7 },
         { L"OrderRealTime", 4, 7 },
      };
      for(auto const &c: integers)
         register_token(c.name, new Constant(c.value, StrUni(c.name), c.category));
   }

   void TokenFactory::register_operators()
   {
      register_token(L"^", new Exponentiation);
      register_token(L"*", new Multiplication);
      register_token(L"/", new Division);
      register_token(L"+", new Addition);
      register_token(L"-", new Subtraction);
      register_token(L"=", new IsEqual);
      register_token(L"<>", new NotEqual);
      register_token(L">", new Greater);
      register_token(L"<", new Less);
      register_token(L">=", new GreaterEqual);
      register_token(L"<=", new LessEqual);
      register_token(L"AND", new AndOperator);
      register_token(L"EQV", new Equivalence);
      register_token(L"IMP", new Implication);
      register_token(L"MOD", new Modulo);
      register_token(L"NOT", new NotOperator);
      register_token(L"OR", new OrOperator);
      register_token(L"XOR", new XOrOperator);
   }

   void TokenFactory::register_request_options()
   {
      register_token(L"Alias", new Alias);
      register_token(L"ValueSynch", new ValueSynch);
      register_token(L"StartAtRecord", new StartAtRecordFunction);
      register_token(L"StartAtTime", new StartAtTimeFunction);
      register_token(L"StartAtNewest", new StartAtNewestFunction);
      register_token(L"StartAfterNewest", new StartAfterNewestFunction);
      register_token(L"StartRelativeToNewest", new StartRelativeToNewestFunction);
      register_token(L"StartAtOffsetFromNewest", new StartAtOffsetFromNewestFunction);
      register_token(L"ReportOffset", new ReportOffsetFunction);
   }

   SharedPtr<Token> TokenFactory::make_token(
      SharedPtr<Token> const &previous, StrUni const &word, std::uint32_t position)
   {
      SharedPtr<Token> rtn;
      // A sign is unary at the start of the expression, after an operator that is not also a
      // function, and after a left parenthesis. In "2*-3" the minus follows "*" and negates; in
      // "a-3" it follows a variable and goes on to the registry as the subtraction.
      bool const unary_position = previous.get_rep() == nullptr ||
         (previous->is_operator() && !previous->is_function()) || previous->is_left_paren();
      // The null result means that the plus adds no token, so callers must test for it.
      if(unary_position && same_word(word, L"+"))
         return rtn;
      if(unary_position && same_word(word, L"-"))
      {
         // The registered token is returned as it is, without the is_stateful test made below, so
         // whatever is registered under this key must be stateless.
         auto const negation = registry.find(StrUni(L"(-)"));
         if(negation != registry.end())
            rtn = negation->second;
         else
            rtn = SharedPtr<Token>(new Negation(StrUni(L"-")));
         return rtn;
      }

      // The registry comes first, so names such as "PI" and "e" become their constants and never
      // variables.
      auto const found = registry.find(word);
      // The length tests ask for more than the opening marks: $"" has three characters and passes
      // as an empty text, while a bare &H has two and falls through to the variable.
      std::uint32_t const length = word.length();
      if(found != registry.end())
         rtn = found->second->is_stateful() ? found->second->clone() : found->second;
      else if(is_number_text(word))
         rtn = SharedPtr<Token>(new Constant(word));
      else if(length > 2 && word[0] == L'$' && word[1] == L'"' && word[length - 1] == L'"')
         rtn = SharedPtr<Token>(new Constant(word));
      else if(length > 2 && word[0] == L'&')
         rtn = SharedPtr<Token>(new Constant(word));
      else
         rtn = SharedPtr<Token>(new Variable(word.to_utf8()));

      // Two operands in a row have no operator to join them, as in "2 3". The test waits until
      // here because it needs the finished token, whichever branch made it.
      if(previous.get_rep() != nullptr && previous->is_operand() && rtn->is_operand())
         throw ExcParseError(static_cast<int>(position), "Syntax Error: operand followed by an operand");
      return rtn;
   }

   bool TokenFactory::is_number_text(StrUni const &word)
   {
      // The first character must be a digit or a point, so a signed number is never one literal:
      // its sign is a word of its own. False is no error; make_token goes on to the other forms.
      std::uint32_t const length = word.length();
      if(length == 0 || !(is_digit(word[0]) || word[0] == L'.'))
         return false;
      // A leading point uses up the one allowed, so ".5.1" is refused.
      bool point = word[0] == L'.';
      bool exponent = false;
      bool sign = false;
      for(std::uint32_t i = 1; i < length; ++i)
      {
         wchar_t const c = word[i];
         wchar_t const before = word[i - 1];
         if(is_digit(c))
            continue;
         // In "1.5e-3" the point is taken before any exponent, the letter sets exponent, and the
         // minus passes because it stands directly after the letter. "1e5.2" fails on a point
         // after the exponent, and "1e+-5" on a second sign.
         if(c == L'.' && !point && !exponent)
            point = true;
         else if((c == L'e' || c == L'E') && !exponent)
            exponent = true;
         else if((c == L'+' || c == L'-') && exponent && !sign && (before == L'e' || before == L'E'))
            sign = true;
         else
            return false;
      }
      return true;
   }
}
