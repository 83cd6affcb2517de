#ifndef EXPRESSION_EXPRESSIONHANDLER_H
#define EXPRESSION_EXPRESSIONHANDLER_H

#include "expression/Operand.h"
#include "expression/Program.h"
#include "expression/Token.h"

#include "core/LgrDate.h"
#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <vector>

namespace Ivra::Broker
{
   class Record;
}

namespace Ivra::DataSources
{
   class Request;
}

namespace Qel::Expression
{
   class TokenFactory;
   class Variable;

   // What the data-request options of an expression stored, for
   // ExpressionHandler::apply_options to copy into requests.
   struct RequestOptions
   {
      bool options_set = false;
      // 1 at a record, 2 at a time, 3 at the newest, 4 after the newest,
      // 5 relative to the newest, 6 at a record count back from the newest
      std::uint32_t start_option = 3;
      std::uint32_t order_option = 4;
      std::uint32_t file_mark = 0;
      std::uint32_t record_no = 0;
      LgrDate start_time;
      std::int64_t back_interval = 0;
      std::uint32_t offset_count = 0;
      std::int64_t report_offset = 0;
   };

   // Parses an infix expression into postfix order and evaluates it to one
   // operand. Owns the expression's variables, one per name (ignoring case).
   // Used by one thread at a time.
   class ExpressionHandler
   {
   public:
      using postfix_type = std::vector<SharedPtr<Token>>;
      using variables_type = std::map<StrUni, SharedPtr<Variable>>;

      // With no factory the handler makes and owns one; a given factory must
      // outlive the handler.
      explicit ExpressionHandler(TokenFactory *factory_ = nullptr);
      ExpressionHandler(ExpressionHandler const &) = delete;
      ExpressionHandler &operator=(ExpressionHandler const &) = delete;
      virtual ~ExpressionHandler();

      // Replaces the expression. Throws ExcParseError; a failed parse leaves
      // no expression, so evaluate then throws ExcInvalidState. Variables get
      // script indices 0, 1, 2 … in the map's order. The request options are
      // kept.
      void parse(StrUni const &text);

      // The expression's value, or null when a leading option statement was
      // consumed instead (it leaves the list). Throws ExcInvalidState when
      // nothing is parsed or the expression does not leave one value, and
      // lets the tokens' errors through. The operand returned may be the
      // handler's result slot, used again once the caller lets it go.
      SharedPtr<Operand> evaluate();

      // As evaluate, for a caller that only reads the value: it stays valid
      // until the next evaluation or parse, and costs no reference counting.
      Operand const *evaluate_value()
      {
         if(doubles_current)
         {
            if(Operand const *rtn = program.run_doubles_now())
               return rtn;
         }
         return evaluate_value_fully();
      }

      bool has_options() const;

      // Accepts 1 to 4 (the low 32 bits as unsigned) and marks the options as
      // set; otherwise std::invalid_argument "Invalid order option specified".
      void set_order_option(std::int64_t order);

      // Copies the stored options into the request once: nothing when no
      // option was set or the request's options are already fixed.
      void apply_options(Ivra::DataSources::Request &request);

      // Sets the variable named by the request from the first value of the
      // request's range in the record, stamped with the record's time: texts
      // up to their first zero byte, 64-bit integers, time stamps as dates,
      // other numbers as doubles. Nothing happens for an empty or outside
      // range, an unknown name or a value that is no number.
      void set_variable_from_record(Ivra::Broker::Record const &record, Ivra::DataSources::Request const &request);

      // Replaces each word of text that names a variable by the variable's
      // format ("(", name, "=", value, ")"). Throws the tokeniser's
      // ExcParseError for a text it cannot split.
      void substitute_values(StrUni &text) const;

      // Each token's format followed by a blank.
      void format_postfix(std::ostream &out) const;

      // For the option tokens, which change them while they are evaluated,
      // and for callers that bind requests to the variables.
      postfix_type &get_postfix()
      { return postfix; }
      postfix_type const &get_postfix() const
      { return postfix; }
      variables_type &get_variables()
      { return variables; }
      variables_type const &get_variables() const
      { return variables; }
      RequestOptions &get_request_options()
      { return options; }
      RequestOptions const &get_request_options() const
      { return options; }
      TokenFactory &get_factory()
      { return *factory; }

      // Off, every evaluation walks the stack even where the compiled
      // program could run (the two must agree; tests compare them).
      void set_program_enabled(bool enabled)
      {
         program_enabled = enabled;
         doubles_current = false;
      }

      // What Alias and ValueSynch do: every variable token of the list named
      // like name, other than variable itself, becomes make(), and the name
      // leaves the variables.
      void rebind_variable(
         Variable const &name, SharedPtr<Token> const &variable, std::function<SharedPtr<Token>(std::size_t)> const &make);

   private:
      SharedPtr<Operand> evaluate_on_stack();
      Operand const *evaluate_value_fully();
      // the list changed: the program is built again at the next evaluation
      void program_outdated()
      {
         program_current = false;
         doubles_current = false;
      }

      std::unique_ptr<TokenFactory> owned_factory;
      TokenFactory *factory;
      postfix_type postfix;
      variables_type variables;
      RequestOptions options;
      Program program;
      // the program follows the list; it is built again after the list changed
      bool program_current = false;
      bool program_enabled = true;
      // evaluate_value may try the program's double run at once: it is
      // current and enabled, and no stack result is held
      bool doubles_current = false;
      Stack stack;
      // keeps evaluate_value's result alive when the stack made it
      SharedPtr<Operand> last_result;
   };
}

#endif
