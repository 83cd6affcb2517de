#include "expression/Program.h"

namespace Qel::Expression
{
   void Program::clear()
   {
      steps.clear();
      arguments.clear();
      slots.clear();
      result = SharedPtr<Operand>();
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
         for(std::size_t i = depth.size() - count; i < depth.size(); ++i)
            arguments.push_back(depth[i].get_rep());
         depth.resize(depth.size() - count);
         SharedPtr<Operand> slot(direct->make_result_holder());
         slots.push_back(slot);
         steps.push_back({ direct, first, slot.get_rep() });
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

   SharedPtr<Operand> Program::run()
   {
      if(!steps.empty())
      {
         // the caller still holds the last result: give this run a new one
         if(result.get_reference_count() > 2)
         {
            Step &last = steps.back();
            result = last.token->make_result_holder();
            slots.back() = result;
            last.result = result.get_rep();
         }
         Operand const *const *args = arguments.data();
         for(Step const &step: steps)
            step.token->compute(args + step.first_argument, *step.result);
      }
      return result;
   }
}
