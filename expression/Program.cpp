#include "expression/Program.h"

#include "expression/ArithmeticOperators.h"
#include "expression/Constant.h"
#include "expression/Negation.h"
#include "expression/Variable.h"

#include <map>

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
      leaves.clear();
      double_steps.clear();
      registers.clear();
      doubles_ready = false;
      has_constant_stamp = false;
      constant_stamp = 0;
   }

   bool Program::compile(std::vector<SharedPtr<Token>> const &postfix)
   {
      clear();
      // what each stack entry would be: an operand of the list or a slot,
      // and its register in the double program
      std::vector<SharedPtr<Operand>> depth;
      std::vector<std::uint32_t> depth_registers;
      std::map<Operand const *, std::uint32_t> leaf_registers;
      std::uint32_t register_count = 0;
      bool doubles = true;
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
            auto const known = leaf_registers.find(operand);
            if(known != leaf_registers.end())
               depth_registers.push_back(known->second);
            else
            {
               Operand const &leaf_object = *operand;
               std::type_info const &type = typeid(leaf_object);
               doubles = doubles && (type == typeid(Operand) || type == typeid(Constant) || type == typeid(Variable));
               leaf_registers[operand] = register_count;
               leaves.push_back({ operand, operand->is_variable() ? dynamic_cast<Variable const *>(operand) : nullptr,
                                  register_count });
               depth_registers.push_back(register_count++);
            }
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
         std::uint32_t operand_registers[3] = { 0, 0, 0 };
         for(std::uint32_t i = 0; i < count && i < 3; ++i)
            operand_registers[i] = depth_registers[depth_registers.size() - count + i];
         depth_registers.resize(depth_registers.size() - count);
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

         DoubleStep double_step{ DoubleOp::call1, operand_registers[0], operand_registers[1], operand_registers[2],
                                 register_count, direct->double_kernel(), direct->double_kernel3() };
         if(count == 1 && double_step.kernel != nullptr)
            double_step.op = double_step.kernel == &Negation::kernel ? DoubleOp::negate : DoubleOp::call1;
         else if(count == 2 && double_step.kernel != nullptr)
         {
            if(double_step.kernel == &Addition::kernel)
               double_step.op = DoubleOp::add;
            else if(double_step.kernel == &Subtraction::kernel)
               double_step.op = DoubleOp::subtract;
            else if(double_step.kernel == &Multiplication::kernel)
               double_step.op = DoubleOp::multiply;
            else if(double_step.kernel == &Division::kernel)
               double_step.op = DoubleOp::divide;
            else
               double_step.op = DoubleOp::call2;
         }
         else if(count == 3 && double_step.kernel3 != nullptr)
            double_step.op = DoubleOp::call3;
         else
            doubles = false;
         double_steps.push_back(double_step);
         depth_registers.push_back(register_count++);
      }
      if(depth.size() != 1)
      {
         clear();
         return false;
      }
      result = depth.back();
      ready = true;
      Operand const &result_object = *result;
      std::type_info const &result_type = typeid(result_object);
      doubles_ready = doubles && !steps.empty() &&
         (result_type == typeid(Operand) || result_type == typeid(Constant));
      // a constant leaf holds a double that no run changes
      for(Leaf const &leaf: leaves)
      {
         if(leaf.variable == nullptr && (!leaf.operand->is_constant() || !leaf.operand->holds_double()))
            doubles_ready = false;
      }
      if(doubles_ready)
      {
         registers.assign(register_count, 0.0);
         std::vector<Leaf> variables;
         for(Leaf const &leaf: leaves)
         {
            if(leaf.variable != nullptr)
            {
               variables.push_back(leaf);
               continue;
            }
            registers[leaf.reg] = leaf.operand->raw_double();
            std::int64_t const stamp = leaf.operand->time_stamp_ref().ns_since_1990();
            if(!has_constant_stamp || stamp > constant_stamp)
               constant_stamp = stamp;
            has_constant_stamp = true;
         }
         leaves.swap(variables);
      }
      else
      {
         leaves.clear();
         double_steps.clear();
      }
      return true;
   }

   bool Program::run_doubles()
   {
      double *const r = registers.data();
      bool stamped = has_constant_stamp;
      std::int64_t stamp = constant_stamp;
      for(Leaf const &leaf: leaves)
      {
         Variable const *const variable = leaf.variable;
         if(!variable->holds_double() || !variable->is_set())
            return false;
         r[leaf.reg] = variable->raw_double();
         std::int64_t const own = variable->time_stamp_ref().ns_since_1990();
         if(!stamped || own > stamp)
            stamp = own;
         stamped = true;
      }
      for(DoubleStep const &step: double_steps)
      {
         switch(step.op)
         {
         case DoubleOp::add:
            r[step.out] = r[step.a] + r[step.b];
            break;
         case DoubleOp::subtract:
            r[step.out] = r[step.a] - r[step.b];
            break;
         case DoubleOp::multiply:
            r[step.out] = r[step.a] * r[step.b];
            break;
         case DoubleOp::divide:
            r[step.out] = Division::kernel(r[step.a], r[step.b]);
            break;
         case DoubleOp::negate:
            r[step.out] = r[step.a] * -1.0;
            break;
         case DoubleOp::call1:
            r[step.out] = step.kernel(r[step.a], 0);
            break;
         case DoubleOp::call2:
            r[step.out] = step.kernel(r[step.a], r[step.b]);
            break;
         case DoubleOp::call3:
            r[step.out] = step.kernel3(r[step.a], r[step.b], r[step.c]);
            break;
         }
      }
      result->store_double(r[double_steps.back().out], LgrDate(stamp));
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
         if(doubles_ready && run_doubles())
            return *result;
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
