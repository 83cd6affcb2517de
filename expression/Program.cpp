#include "expression/Program.h"

#include "expression/Constant.h"
#include "expression/Variable.h"

namespace Qel::Expression
{
   void Program::clear()
   {
      steps.clear();
      arguments.clear();
      argument_variables.clear();
      slots.clear();
      result = SharedPtr<Operand>();
      handed_out = false;
      ready = false;
   }

   bool Program::compile(std::vector<SharedPtr<Token>> const &postfix)
   {
      clear();
      // what each stack entry would be: an operand of the list or a slot
      std::vector<SharedPtr<Operand>> depth;
      for(auto const &token: postfix)
      {
         Token *const rep = token.get_rep();
         if(rep == nullptr)
            return false;
         if(!rep->is_operator())
         {
            auto *operand = rep->is_operand() ? dynamic_cast<Operand *>(rep) : nullptr;
            if(operand == nullptr)
            {
               clear();
               return false;
            }
            depth.push_back(SharedPtr<Operand>(token));
            continue;
         }
         auto const *direct = dynamic_cast<DirectToken const *>(rep);
         if(direct == nullptr || typeid(*rep) != direct->direct_type() ||
            depth.size() < direct->direct_operand_count())
         {
            clear();
            return false;
         }
         std::uint32_t const count = direct->direct_operand_count();
         auto const first = static_cast<std::uint32_t>(arguments.size());
         // the kernel reads the operands' doubles as the built-in classes hold them
         bool plain = true;
         for(std::size_t i = depth.size() - count; i < depth.size(); ++i)
         {
            Operand *const argument = depth[i].get_rep();
            Operand const &argument_object = *argument;
            std::type_info const &type = typeid(argument_object);
            plain = plain && (type == typeid(Operand) || type == typeid(Constant) || type == typeid(Variable));
            arguments.push_back(argument);
            argument_variables.push_back(argument->is_variable() ? dynamic_cast<Variable const *>(argument) : nullptr);
         }
         depth.resize(depth.size() - count);
         SharedPtr<Operand> slot(direct->make_result_holder());
         slots.push_back(slot);
         // the kernel writes the slot without its virtual setters: only for
         // the built-in holders, whose setters are Operand's own
         DirectToken::DoubleKernel kernel = direct->double_kernel();
         Operand const &holder_object = *slot;
         std::type_info const &holder = typeid(holder_object);
         if(!plain || count < 1 || count > 2 || (holder != typeid(Operand) && holder != typeid(Constant)))
            kernel = nullptr;
         steps.push_back({ direct, first, count, slot.get_rep(), kernel });
         depth.push_back(slot);
      }
      if(depth.size() != 1)
      {
         clear();
         return false;
      }
      result = depth.back();
      ready = true;
      return true;
   }

   bool Program::doubles_only(Step const &step) const
   {
      for(std::uint32_t i = step.first_argument; i < step.first_argument + step.operand_count; ++i)
      {
         if(!arguments[i]->holds_double())
            return false;
         Variable const *variable = argument_variables[i];
         if(variable != nullptr && !variable->is_set())
            return false;
      }
      return true;
   }

   SharedPtr<Operand> Program::run()
   {
      run_in_place();
      handed_out = true;
      return result;
   }

   Operand &Program::run_in_place()
   {
      if(!steps.empty())
      {
         // a caller still holds the last result: give this run a new one
         if(handed_out && result.get_reference_count() > 2)
         {
            Step &last = steps.back();
            result = last.token->make_result_holder();
            slots.back() = result;
            last.result = result.get_rep();
         }
         handed_out = false;
         Operand const *const *args = arguments.data();
         for(Step const &step: steps)
         {
            Operand const *const *own = args + step.first_argument;
            if(step.kernel != nullptr && doubles_only(step))
            {
               if(step.operand_count == 1)
                  step.result->store_double(step.kernel(own[0]->raw_double(), 0), own[0]->time_stamp_ref());
               else
                  step.result->store_double(
                     step.kernel(own[0]->raw_double(), own[1]->raw_double()),
                     later_stamp(own[0]->time_stamp_ref(), own[1]->time_stamp_ref()));
            }
            else
               step.token->compute(own, *step.result);
         }
      }
      return *result;
   }
}
