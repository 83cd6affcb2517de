/*
 * Turns an infix expression into a postfix token list and evaluates that list, by the compiled
 * program where it is ready and otherwise by walking a stack. parse splits the text, has the
 * factory make the tokens, shares one Variable per name and orders the tokens with to_postfix. The
 * list and the variable map are the state the other methods work on, and a change to the list must
 * be followed by program_outdated, or the old program would go on running. Options evaluated from
 * the list fill the settings that apply_options copies into requests, and set_variable_from_record
 * brings the values back in.
 */
#include "expression/ExpressionHandler.h"

#include "expression/ExcInvalidState.h"
#include "expression/ExcParseError.h"
#include "expression/LogicalOperators.h"
#include "expression/Negation.h"
#include "expression/TokenFactory.h"
#include "expression/Tokeniser.h"
#include "expression/Variable.h"
#include "expression/datasources/Request.h"

#include "messaging/broker/Record.h"
#include "messaging/broker/valuetypes/VInt8.h"

#include "core/DataTypes.h"
#include "core/OStrAscStream.h"

#include <ostream>
#include <stdexcept>

namespace Qel::Expression
{
   namespace
   {
      // Keeps the place in the text beside the token, so that an error found while ordering can
      // still point at the character concerned.
      struct InfixEntry
      {
         SharedPtr<Token> token;
         std::uint32_t position;
         std::uint32_t length;
      };

      // A prefix operator binds to what follows it, so it never pops what
      // stands before it (a AND NOT b, - -x).
      bool is_prefix_operator(Token const &token)
      {
         return dynamic_cast<Negation const *>(&token) != nullptr ||
            dynamic_cast<NotOperator const *>(&token) != nullptr;
      }

      [[noreturn]] void mismatched(std::uint32_t position)
      {
         throw ExcParseError(static_cast<int>(position), "Mismatched parenthesis");
      }

      void to_postfix(std::vector<InfixEntry> const &infix, ExpressionHandler::postfix_type &postfix)
      {
         std::vector<InfixEntry> operators;
         for(InfixEntry const &entry: infix)
         {
            Token &token = *entry.token;
            if(token.is_comma())
            {
               if(operators.empty())
                  continue;
               InfixEntry last = operators.back();
               // Completes the argument before the comma: pending operators ranked below the comma
               // go out as far as the open parenthesis. In "f(a + b, c)" the + is thus placed
               // before c is read. Running out of operators means no parenthesis was open.
               while(!operators.empty() && !operators.back().token->is_left_paren() &&
                     operators.back().token->get_precedence() < token.get_precedence())
               {
                  last = operators.back();
                  postfix.push_back(last.token);
                  operators.pop_back();
               }
               if(operators.empty())
                  throw ExcParseError(static_cast<int>(last.position), "Commas must appear within parentheses");
               // The parenthesis is lifted off for a moment to reach the token beneath it, which
               // counts one more argument, and is then put back for the rest of the list.
               InfixEntry const paren = operators.back();
               operators.pop_back();
               if(!operators.empty())
                  operators.back().token->add_argument();
               operators.push_back(paren);
            }
            else if(token.is_right_paren())
            {
               if(operators.empty())
                  continue;
               // Everything pending since the matching open parenthesis goes out, and the
               // parenthesis itself is dropped. If none turns up, the error points at the last
               // operator taken off.
               while(!operators.back().token->is_left_paren())
               {
                  InfixEntry const popped = operators.back();
                  postfix.push_back(popped.token);
                  operators.pop_back();
                  if(operators.empty())
                     mismatched(popped.position);
               }
               operators.pop_back();
            }
            else if(token.is_left_paren())
            {
               // The token just before the parenthesis learns that its arguments begin. In "f(a,
               // b)" f gets one start_arguments here and one add_argument at the comma.
               if(!operators.empty())
                  operators.back().token->start_arguments();
               operators.push_back(entry);
            }
            else if(token.is_operator())
            {
               std::uint16_t const precedence = token.get_precedence();
               if(!is_prefix_operator(token))
               {
                  while(!operators.empty() && !operators.back().token->is_left_paren())
                  {
                     std::uint16_t const top = operators.back().token->get_precedence();
                     // A higher number binds more tightly. Equal operators below 8 group from the
                     // left, those from 8 up from the right: "a op b op c" becomes "a b op c op"
                     // at 5 and "a b c op op" at 8.
                     if(top < precedence || (top == precedence && top >= 8))
                        break;
                     postfix.push_back(operators.back().token);
                     operators.pop_back();
                  }
               }
               operators.push_back(entry);
            }
            else if(token.is_semicolon())
            {
               // Ends a statement by sending out its pending operators, latest first, so that the
               // next one starts with none. An option statement therefore stands complete in front
               // of the expression.
               for(auto it = operators.rbegin(); it != operators.rend(); ++it)
               {
                  if(!it->token->is_left_paren())
                     postfix.push_back(it->token);
               }
               operators.clear();
            }
            else
               postfix.push_back(entry.token);
         }
         while(!operators.empty())
         {
            InfixEntry const popped = operators.back();
            // A parenthesis still pending at the end of the text never met its partner.
            if(popped.token->is_left_paren() || popped.token->is_right_paren())
               mismatched(popped.position);
            postfix.push_back(popped.token);
            operators.pop_back();
         }
      }
   }

   ExpressionHandler::ExpressionHandler(TokenFactory *factory_):
      factory(factory_)
   {
      if(factory == nullptr)
      {
         owned_factory = std::make_unique<TokenFactory>();
         factory = owned_factory.get();
      }
   }

   ExpressionHandler::~ExpressionHandler()
   {
      // the program's slots and the list go before the factory whose
      // registered tokens they may share
      program.clear();
      stack.clear();
      last_result = SharedPtr<Operand>();
      postfix.clear();
      variables.clear();
   }

   void ExpressionHandler::parse(StrUni const &text)
   {
      // The new list and map are built aside and swapped in after everything has succeeded, so a
      // failure halfway cannot leave a mix of two expressions.
      postfix_type new_postfix;
      variables_type new_variables;
      program.clear();
      program_outdated();
      try
      {
         std::vector<Word> const words = tokenise(text);
         std::vector<InfixEntry> infix;
         infix.reserve(words.size());
         SharedPtr<Token> previous;
         for(Word const &word: words)
         {
            SharedPtr<Token> token;
            // A name met again gives the same token: "x + x" holds one Variable twice in the list,
            // and a value set on it reaches both places.
            auto const known = new_variables.find(word.text);
            if(known != new_variables.end())
               token = known->second;
            else
            {
               token = factory->make_token(previous, word.text, word.position);
               if(token.get_rep() == nullptr)
                  throw ExcParseError(static_cast<int>(word.position), "unrecognised token name");
               if(token->is_variable())
                  new_variables[word.text] = SharedPtr<Variable>(token);
            }
            infix.push_back({ token, word.position, word.text.length() });
            previous = token;
         }
         to_postfix(infix, new_postfix);
      }
      catch(...)
      {
         postfix.clear();
         variables.clear();
         throw;
      }
      postfix.swap(new_postfix);
      variables.swap(new_variables);
      int index = 0;
      for(auto &variable: variables)
         variable.second->set_script_index(index++);
   }

   SharedPtr<Operand> ExpressionHandler::evaluate()
   {
      if(postfix.empty())
         throw ExcInvalidState();
      // Compiled at the first evaluation after a change. A list the program cannot run is also
      // compiled just once, since program_current is set either way, and then goes to the stack
      // each time.
      if(!program_current)
      {
         program.compile(postfix);
         program_current = true;
      }
      if(program_enabled && program.is_ready())
         return program.run();
      return evaluate_on_stack();
   }

   Operand const *ExpressionHandler::evaluate_value_fully()
   {
      if(postfix.empty())
         throw ExcInvalidState();
      if(!program_current)
      {
         program.compile(postfix);
         program_current = true;
      }
      // an empty shared pointer costs a count and a lock of its own
      if(last_result.get_rep() != nullptr)
         last_result = SharedPtr<Operand>();
      if(program_enabled && program.is_ready())
      {
         // Lets the next evaluate_value try run_doubles_now directly. That shortcut does not touch
         // last_result, so the held operand has to be released before this is set.
         doubles_current = true;
         return &program.run_in_place();
      }
      // The caller gets a bare pointer, so the handler keeps the reference that holds the operand
      // alive. The pointer is null when an option was consumed.
      last_result = evaluate_on_stack();
      return last_result.get_rep();
   }

   SharedPtr<Operand> ExpressionHandler::evaluate_on_stack()
   {
      stack.clear();
      // Empties the stack on every way out, thrown errors included, so no operand is held between
      // evaluations. The return value is built before the guard is destroyed, so taking
      // stack.back() below still works.
      struct StackGuard
      {
         Stack &stack;
         ~StackGuard()
         { stack.clear(); }
      } guard{ stack };
      bool consumed = false;
      for(std::size_t i = 0; i < postfix.size(); ++i)
      {
         // Holds a reference of its own, because a token may change the list while it is evaluated
         // and the list's entry for it may go. The loop uses an index and reads the size again for
         // the same reason.
         SharedPtr<Token> const token(postfix[i]);
         if(!token->is_operator())
         {
            stack.push_back(token);
            continue;
         }
         token->evaluate(stack, *this);
         if(token->is_option())
         {
            // An option yields no value, so anything left on the stack means the statement was
            // malformed.
            if(!stack.empty())
               throw ExcInvalidState();
            // Removes the option with everything before it: an option at index 2 takes 3 tokens
            // away. The next evaluation then starts at the following statement, so one call
            // consumes one option.
            postfix.erase(postfix.begin(), postfix.begin() + std::ptrdiff_t(i + 1));
            program.clear();
            program_outdated();
            consumed = true;
            break;
         }
      }
      if(consumed)
         return SharedPtr<Operand>();
      if(stack.size() != 1)
         throw ExcInvalidState();
      return SharedPtr<Operand>(stack.back());
   }

   // Searches the whole list, not just its front; create_data_requests repeats evaluate for as
   // long as this holds.
   bool ExpressionHandler::has_options() const
   {
      for(auto const &token: postfix)
      {
         if(token->is_option())
            return true;
      }
      return false;
   }

   void ExpressionHandler::set_order_option(std::int64_t order)
   {
      // The cut to 32 bits comes before the check, so 4294967297 counts as 1 while -1 becomes
      // 4294967295 and is refused. The stored options stay untouched on a refusal.
      auto const code = static_cast<std::uint32_t>(order);
      if(!Ivra::DataSources::Request::is_valid_order_option(code))
         throw std::invalid_argument("Invalid order option specified");
      options.order_option = code;
      options.options_set = true;
   }

   void ExpressionHandler::apply_options(Ivra::DataSources::Request &request)
   {
      if(!options.options_set || request.get_options_fixed())
         return;
      switch(options.start_option)
      {
      case 1:
         request.set_start_at_record(options.file_mark, options.record_no, LgrDate());
         break;
      case 2:
         request.set_start_at_time(options.start_time);
         break;
      case 3:
         request.set_start_at_newest();
         break;
      case 4:
         request.set_start_after_newest();
         break;
      case 5:
         // The interval is stored as a distance back and passed on negated, 5000 as -5000.
         // Subtracting as unsigned lets the lowest 64-bit value wrap onto itself where a signed
         // negation would overflow.
         request.set_start_relative_to_newest(
            static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(options.back_interval)));
         break;
      case 6:
         request.set_start_at_offset_from_newest(options.offset_count);
         break;
      default:
         break;
      }
      request.set_report_offset(options.report_offset);
      request.set_order_option(options.order_option);
      // Makes a second call return at the first test, so options once copied are not replaced by
      // later ones.
      request.set_options_fixed(true);
   }

   void ExpressionHandler::set_variable_from_record(
      Ivra::Broker::Record const &record, Ivra::DataSources::Request const &request)
   {
      std::uint32_t const first = request.get_first_value_index();
      std::uint32_t const end = request.get_end_value_index();
      std::size_t const count = record.values.size();
      // end lies one past the last value, and the first test ensures it is above zero before 1 is
      // subtracted. The whole range must fit although just its first value is read: 2 to 5 is
      // refused for a record of 4 values.
      if(first >= end || first >= count || end - 1 >= count)
         return;
      auto const found = variables.find(StrUni(request.get_value_name()));
      if(found == variables.end())
         return;
      Variable &variable = *found->second;
      Ivra::Broker::Value const &value = *record.values[first];
      switch(value.get_type())
      {
      case QelAscii:
      case QelAsciiZ:
      {
         char const *bytes = reinterpret_cast<char const *>(value.get_storage());
         std::uint32_t length = 0;
         // The size is tested before the byte is read, so a text without a closing zero is not
         // read past its end.
         while(length < value.get_size() && bytes[length] != 0)
            ++length;
         variable.set_val_string(StrAsc(bytes, length), record.stamp);
         break;
      }
      case QelInt8:
      case QelInt8Lsf:
         // Kept apart from the doubles below, which hold whole numbers exactly only up to 2^53:
         // 9007199254740993 would lose its last unit.
         variable.set_val_int8(Ivra::Broker::ValueTypes::int8_of(value), record.stamp);
         break;
      case QelLgrDate:
      case QelLgrDateLsf:
      case QelNSec:
      case QelNSecLsf:
      case QelSec:
      case QelUSec:
         variable.set_val_lgrdate(value.to_lgrdate(), record.stamp);
         break;
      default:
      {
         double number;
         // When the value does not convert, the variable keeps its earlier value and time.
         if(value.to_double(number))
            variable.set_val_double(number, record.stamp);
         break;
      }
      }
   }

   void ExpressionHandler::substitute_values(StrUni &text) const
   {
      std::vector<Word> const words = tokenise(text);
      // Works from the end of the text, because a replacement changes its length: in "a+b"
      // replacing b at 2 leaves a at 0, while the other order would move b.
      for(auto word = words.rbegin(); word != words.rend(); ++word)
      {
         auto const found = variables.find(word->text);
         if(found == variables.end())
            continue;
         OStrAscStream formatted;
         found->second->format(formatted);
         StrUni const replacement(formatted.str());
         text.cut(word->position, word->text.length());
         text.insert(replacement.c_str(), replacement.length(), word->position);
      }
   }

   void ExpressionHandler::format_postfix(std::ostream &out) const
   {
      for(auto const &token: postfix)
      {
         token->format(out);
         out << ' ';
      }
   }

   void ExpressionHandler::rebind_variable(
      Variable const &name, SharedPtr<Token> const &variable, std::function<SharedPtr<Token>(std::size_t)> const &make)
   {
      // Refers into name, so the caller must keep name alive through the loop, even while the list
      // gives up its references to it.
      StrAsc const &alias = name.get_name();
      std::size_t replaced = 0;
      for(auto &token: postfix)
      {
         // Compared by identity, so variable itself stays in the list even when it bears the same
         // name.
         if(!token->is_variable() || token.get_rep() == variable.get_rep())
            continue;
         auto const *candidate = dynamic_cast<Variable const *>(token.get_rep());
         if(candidate == nullptr)
            continue;
         StrAsc const &candidate_name = candidate->get_name();
         // Each match gets a token of its own, so two uses of the name call make(0) and make(1).
         // Entries are replaced in place, which keeps the indices of a running evaluate_on_stack
         // valid.
         if(candidate_name.length() == alias.length() && candidate_name.compare(alias, false) == 0)
            token = make(replaced++);
      }
      // From here on set_variable_from_record and substitute_values no longer find the name. The
      // remaining variables are not numbered again.
      variables.erase(StrUni(alias));
      program.clear();
      program_outdated();
   }
}
