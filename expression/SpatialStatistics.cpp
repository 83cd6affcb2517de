/*
 * Evaluates the mean, maximum and minimum over a counted list of arguments taken from the stack.
 * Every evaluation pops argument_count tokens through pop_counted, passes over the values that are
 * not finite and pushes a single result. AvgSpa builds a new double operand, whereas MaxSpa and
 * MinSpa share push_extreme, which pushes the winning token itself and so keeps its kind and
 * stamp. Nothing is remembered between evaluations.
 */
#include "expression/SpatialStatistics.h"

#include "expression/Operand.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Qel::Expression
{
   namespace
   {
      // The counted arguments, the last in the text first.
      std::vector<SharedPtr<Token>> pop_counted(Stack &stack, std::uint32_t count, char const *name)
      {
         // Tested before the first pop, so a short stack is left as it was when this throws.
         if(stack.size() < count)
            throw std::invalid_argument(std::string(name) + "() requires at least " + std::to_string(count) + " arguments");
         std::vector<SharedPtr<Token>> rtn;
         rtn.reserve(count);
         for(std::uint32_t i = 0; i < count; ++i)
         {
            rtn.push_back(pop_token(stack));
            // The result is dropped; every token goes through operand_cast here before any value
            // is read.
            operand_cast(rtn.back());
         }
         return rtn;
      }

      // The argument whose finite double wins by better (visiting order
      // keeps the first of equal ones), or NaN stamped now.
      template <class Better>
      void push_extreme(Stack &stack, std::uint32_t count, char const *name, Better better)
      {
         std::vector<SharedPtr<Token>> const visited = pop_counted(stack, count, name);
         SharedPtr<Token> best;
         double best_value = 0;
         for(auto const &token: visited)
         {
            double const value = operand_cast(token).get_val_double();
            if(!std::isfinite(value))
               continue;
            // The null test comes first, so the initial 0 in best_value is never compared and a
            // list of negative values works. As both callers compare strictly, a tie goes to the
            // argument later in the text: MaxSpa over 3, 5, 5 pushes the third.
            if(best.get_rep() == nullptr || better(value, best_value))
            {
               best = token;
               best_value = value;
            }
         }
         if(best.get_rep() == nullptr)
            best = SharedPtr<Token>(new Operand(std::numeric_limits<double>::quiet_NaN(), LgrDate::system()));
         stack.push_back(best);
      }
   }

   void AvgSpa::evaluate(Stack &stack, ExpressionHandler &)
   {
      std::vector<SharedPtr<Token>> const visited = pop_counted(stack, argument_count, name);
      LgrDate latest;
      std::vector<double> values;
      values.reserve(visited.size());
      for(auto const &token: visited)
      {
         Operand const &operand = operand_cast(token);
         // Stamps are gathered before values are filtered, so an argument that is NaN or infinite
         // can still supply the latest one.
         if(operand.time_stamp_ref() > latest)
            latest = operand.time_stamp_ref();
         values.push_back(operand.get_val_double());
      }
      std::uint32_t counted = 0;
      double sum = std::numeric_limits<double>::quiet_NaN();
      for(double value: values)
      {
         if(!std::isfinite(value))
            continue;
         ++counted;
         // an overflowed sum starts over from the next value
         if(!std::isfinite(sum))
            sum = value;
         else
            sum += value;
      }
      double const average = counted == 0 ? std::numeric_limits<double>::quiet_NaN() : sum / counted;
      stack.push_back(SharedPtr<Token>(new Operand(average, latest)));
   }

   void MaxSpa::evaluate(Stack &stack, ExpressionHandler &)
   {
      push_extreme(stack, argument_count, name, [](double a, double b) { return a > b; });
   }

   void MinSpa::evaluate(Stack &stack, ExpressionHandler &)
   {
      push_extreme(stack, argument_count, name, [](double a, double b) { return a < b; });
   }
}
