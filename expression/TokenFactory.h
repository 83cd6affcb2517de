#ifndef EXPRESSION_TOKENFACTORY_H
#define EXPRESSION_TOKENFACTORY_H

#include "expression/Token.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>
#include <map>

namespace Qel::Expression
{
   // Turns the words of an expression into tokens. Holds the language's
   // names (operators, functions, constants), matched without regard to case.
   // A derived factory constructs this one first, compares its own function
   // names in an override of make_token and hands every other word here.
   class TokenFactory
   {
   public:
      using registry_type = std::map<StrUni, SharedPtr<Token>>;

      TokenFactory();
      virtual ~TokenFactory();

      // The registered token (a fresh clone of a stateful one), else a number,
      // text or &H/&B literal, else a variable named by the word. A minus in
      // unary position is the negation, a plus there gives null. Throws
      // ExcParseError "Syntax Error: operand followed by an operand" when
      // both previous and the result are operands.
      virtual SharedPtr<Token> make_token(SharedPtr<Token> const &previous, StrUni const &word, std::uint32_t position);

      // The number syntax: digits with at most one point, then at most one
      // exponent letter with an optional sign ("1.", "1e" and "." pass).
      static bool is_number_text(StrUni const &word);

      registry_type const &get_registry() const
      { return registry; }

   protected:
      // A later registration of the same name replaces the earlier one.
      void register_token(StrUni const &name, SharedPtr<Token> const &token);
      void register_token(wchar_t const *name, Token *token)
      { register_token(StrUni(name), SharedPtr<Token>(token)); }

   private:
      void register_structure_and_constants();
      void register_operators();
      void register_request_options();

      registry_type registry;
   };
}

#endif
