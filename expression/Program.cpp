/*
 * Turns a postfix token list into steps that can be run repeatedly without an evaluation stack.
 * Compiling walks the list once, mimics the stack to find where each operand will sit, and gives
 * every operator a result slot. When all leaves and operators allow it, a second program is built
 * that works on bare doubles in registers. A run tries that program first and falls back to the
 * general steps, where a step takes its kernel or the token's compute. Compile must have succeeded
 * before a run, because the run dereferences the result.
 */
#include "expression/Program.h"

#include "expression/ArithmeticOperators.h"
#include "expression/ComparisonOperators.h"
#include "expression/Constant.h"
#include "expression/MathFunctions.h"
#include "expression/Negation.h"
#include "expression/Variable.h"

#include <algorithm>
#include <map>

namespace Qel::Expression
{
   // Compile calls this first, so one Program can be compiled again. Putting constant_stamp back
   // to INT64_MIN lets the first constant's stamp win the std::max in compile_doubles, and leaves
   // a program without constants to be stamped by its variables alone.
   void Program::clear()
   {
      steps.clear();
      arguments.clear();
      argument_variables.clear();
      slots.clear();
      result = SharedPtr<Operand>();
      handed_out = false;
      ready = false;
      double_variables.clear();
      double_steps.clear();
      registers.clear();
      doubles_ready = false;
      calls_out = false;
      constant_stamp = INT64_MIN;
   }

   // a leaf of the list and its register in the double program
   struct Program::Leaf
   {
      // Variable is null for a leaf that is not one; compile_doubles then copies the value instead
      // of pointing at it.
      Operand const *operand;
      Variable const *variable;
      std::uint32_t reg;
   };

   // a double step before its registers have addresses
   struct Program::PlannedStep
   {
      // Operands and out are register numbers, not pointers: the register vector gets its size
      // only after the whole list has been walked, and growing it would move the doubles.
      DirectToken const *token;
      std::uint32_t count;
      std::uint32_t operands[3];
      std::uint32_t out;
   };

   namespace
   {
      // Compares the exact dynamic type, so a class derived from one of these three fails. Such a
      // class may override the virtual conversions, which a raw read of the double would bypass.
      bool is_plain_operand(Operand const &operand)
      {
         std::type_info const &type = typeid(operand);
         return type == typeid(Operand) || type == typeid(Constant) || type == typeid(Variable);
      }
   }

   // For x 2 * 1 + the registers are x 0, 2 1, product 2, 1 3 and sum 4. The arguments become x,
   // 2, the product's slot, 1, and the second step starts at argument 2.
   bool Program::compile(std::vector<SharedPtr<Token>> const &postfix)
   {
      clear();
      std::vector<Leaf> leaves;
      std::vector<PlannedStep> planned;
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
            // The same token object met twice shares one register and one leaf entry. In a b - a *
            // with a single a, the registers are a 0, b 1, difference 2 and product 3.
            auto const known = leaf_registers.find(operand);
            if(known != leaf_registers.end())
               depth_registers.push_back(known->second);
            else
            {
               doubles = doubles && is_plain_operand(*operand);
               leaf_registers[operand] = register_count;
               leaves.push_back({ operand, operand->is_variable() ? dynamic_cast<Variable const *>(operand) : nullptr,
                                  register_count });
               depth_registers.push_back(register_count++);
            }
            continue;
         }
         // A step runs through compute directly only if the token's exact class is the one it
         // reports, and only if enough operands are waiting; otherwise the list is refused as a
         // whole.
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
            plain = plain && is_plain_operand(*argument);
            // Plain pointers: the program does not keep the list's leaf tokens alive, so they must
            // outlive it. The slots among the arguments are held by slots.
            arguments.push_back(argument);
            argument_variables.push_back(argument->is_variable() ? dynamic_cast<Variable const *>(argument) : nullptr);
         }
         depth.resize(depth.size() - count);
         // Unused places stay 0, which is a valid index when compile_doubles looks up all three
         // sources, though ops with fewer operands never read the extra ones.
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
         // This kernel takes two doubles, so steps with three operands get null here and go
         // through compute in the general run. Only the double program uses double_kernel3.
         if(!plain || count < 1 || count > 2 || (holder != typeid(Operand) && holder != typeid(Constant)))
            kernel = nullptr;
         steps.push_back({ direct, first, count, slot.get_rep(), kernel });
         depth.push_back(slot);

         bool const has_kernel = count == 3 ? direct->double_kernel3() != nullptr
                                            : (count == 1 || count == 2) && direct->double_kernel() != nullptr;
         doubles = doubles && has_kernel;
         planned.push_back({ direct, count, { operand_registers[0], operand_registers[1], operand_registers[2] },
                             register_count });
         depth_registers.push_back(register_count++);
      }
      // An empty list ends with no entry and a list such as a b with two; neither has a single
      // result.
      if(depth.size() != 1)
      {
         clear();
         return false;
      }
      // For a list of one operand this is that operand itself. There are no steps then, and a run
      // returns it without computing anything.
      result = depth.back();
      ready = true;
      Operand const &result_object = *result;
      std::type_info const &result_type = typeid(result_object);
      doubles_ready = doubles && !steps.empty() &&
         (result_type == typeid(Operand) || result_type == typeid(Constant));
      // a constant leaf holds a double that no run changes
      for(Leaf const &leaf: leaves)
      {
         // Constants are copied into registers once, at compile time, so a leaf that could change
         // later rules the double program out. A variable is exempt because its type and set state
         // are checked at every run.
         if(leaf.variable == nullptr && (!leaf.operand->is_constant() || !leaf.operand->holds_double()))
            doubles_ready = false;
      }
      if(doubles_ready)
         compile_doubles(leaves, planned, register_count);
      return true;
   }

   namespace
   {
      // Matches the function's address, so an inline case in the switch is chosen only when the
      // token hands out that very kernel.
      template <class Kernel>
      bool is_kernel(DirectToken::DoubleKernel kernel)
      { return kernel == &Kernel::kernel; }
   }

   void Program::compile_doubles(
      std::vector<Leaf> const &leaves, std::vector<PlannedStep> const &planned, std::uint32_t register_count)
   {
      // The steps keep addresses into this vector, so it must not be resized while they are in
      // use.
      registers.assign(register_count, 0.0);
      // where each register's double is read: a variable's own, else the register
      std::vector<double const *> sources(register_count);
      for(std::uint32_t i = 0; i < register_count; ++i)
         sources[i] = &registers[i];
      for(Leaf const &leaf: leaves)
      {
         if(leaf.variable != nullptr)
         {
            double_variables.push_back(leaf.variable);
            // Points into the variable itself, so a new value is seen at the next run without
            // copying.
            sources[leaf.reg] = leaf.variable->raw_double_address();
            continue;
         }
         registers[leaf.reg] = leaf.operand->raw_double();
         constant_stamp = std::max(constant_stamp, leaf.operand->time_stamp_ref().ns_since_1990());
      }
      for(PlannedStep const &plan: planned)
      {
         DoubleStep step{ DoubleOp::call1, sources[plan.operands[0]], sources[plan.operands[1]],
                          sources[plan.operands[2]], &registers[plan.out], plan.token->double_kernel(),
                          plan.token->double_kernel3() };
         DirectToken::DoubleKernel const kernel = step.kernel;
         if(plan.count == 3)
            step.op = step.kernel3 == &IIF::kernel ? DoubleOp::choose : DoubleOp::call3;
         else if(plan.count == 1)
         {
            if(is_kernel<Negation>(kernel))
               step.op = DoubleOp::negate;
            else if(is_kernel<AbsoluteValue>(kernel))
               step.op = DoubleOp::absolute;
            else
               step.op = DoubleOp::call1;
         }
         else if(is_kernel<Addition>(kernel))
            step.op = DoubleOp::add;
         else if(is_kernel<Subtraction>(kernel))
            step.op = DoubleOp::subtract;
         else if(is_kernel<Multiplication>(kernel))
            step.op = DoubleOp::multiply;
         else if(is_kernel<Division>(kernel))
            step.op = DoubleOp::divide;
         else if(is_kernel<Greater>(kernel))
            step.op = DoubleOp::greater;
         else if(is_kernel<Less>(kernel))
            step.op = DoubleOp::less;
         else if(is_kernel<GreaterEqual>(kernel))
            step.op = DoubleOp::greater_equal;
         else if(is_kernel<LessEqual>(kernel))
            step.op = DoubleOp::less_equal;
         else
            step.op = DoubleOp::call2;
         double_steps.push_back(step);
         bool const inline_only = step.op == DoubleOp::add || step.op == DoubleOp::subtract ||
            step.op == DoubleOp::multiply || step.op == DoubleOp::divide || step.op == DoubleOp::negate ||
            step.op == DoubleOp::absolute || step.op == DoubleOp::choose;
         // Orderings count as calls too. Each op left out of inline_only must have its case under
         // if constexpr(calls), and the reverse.
         calls_out = calls_out || !inline_only;
      }
   }

   bool Program::run_doubles()
   { return calls_out ? run_doubles_with<true>() : run_doubles_with<false>(); }

   template <bool calls>
   bool Program::run_doubles_with()
   {
      // All variables are checked before any register is written, so a false return leaves the
      // general steps free to start afresh. With constants stamped 0 and variables stamped 50 and
      // 70, the result is stamped 70.
      std::int64_t stamp = constant_stamp;
      for(Variable const *variable: double_variables)
      {
         if(!variable->holds_double() || !variable->is_set())
            return false;
         stamp = std::max(stamp, variable->time_stamp_ref().ns_since_1990());
      }
      DoubleStep const *step = double_steps.data();
      DoubleStep const *const end = step + double_steps.size();
      for(; step != end; ++step)
      {
         // Operands come from leaves or from earlier steps, so the steps must run in list order.
         double const a = *step->a;
         double &out = *step->out;
         switch(step->op)
         {
         case DoubleOp::add:
            out = a + *step->b;
            break;
         case DoubleOp::subtract:
            out = a - *step->b;
            break;
         case DoubleOp::multiply:
            out = a * *step->b;
            break;
         case DoubleOp::divide:
            out = Division::kernel(a, *step->b);
            break;
         case DoubleOp::negate:
            out = Negation::kernel(a, 0);
            break;
         case DoubleOp::greater:
            // Empty in the run built without calls, which is picked only when no step has such an
            // op.
            if constexpr(calls)
               out = Greater::kernel(a, *step->b);
            break;
         case DoubleOp::less:
            if constexpr(calls)
               out = Less::kernel(a, *step->b);
            break;
         case DoubleOp::greater_equal:
            if constexpr(calls)
               out = GreaterEqual::kernel(a, *step->b);
            break;
         case DoubleOp::less_equal:
            if constexpr(calls)
               out = LessEqual::kernel(a, *step->b);
            break;
         case DoubleOp::absolute:
            out = AbsoluteValue::kernel(a, 0);
            break;
         case DoubleOp::choose:
            out = IIF::kernel(a, *step->b, *step->c);
            break;
         case DoubleOp::call1:
            if constexpr(calls)
               out = step->kernel(a, 0);
            break;
         case DoubleOp::call2:
            if constexpr(calls)
               out = step->kernel(a, *step->b);
            break;
         case DoubleOp::call3:
            if constexpr(calls)
               out = step->kernel3(a, *step->b, *step->c);
            break;
         default:
            // Reaching this is undefined behaviour, so a new DoubleOp needs its own case above.
            __builtin_unreachable();
         }
      }
      // The last step yields the value of the whole list, and end[-1] exists because doubles_ready
      // requires at least one step. The slots of the other steps keep their old contents.
      result->store_double(*end[-1].out, LgrDate(stamp));
      return true;
   }

   // Raw reads skip a variable's set state, so it is asked for here. Slots are checked as well,
   // since an earlier compute may have stored something other than a double.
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
      // Set after the run, so that the next one asks for the reference count before overwriting
      // this result.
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
            // Two references are the program's own, result and slots.back(); a third means a
            // caller still has the object. All three places must move to the new holder together,
            // or the double program and the steps would write different objects.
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
            // Decided for each step at each run, so one run can mix kernels and compute.
            if(step.kernel != nullptr && doubles_only(step))
            {
               // A single operand passes on its own stamp, two pass on the later: stamps 50 and 70
               // give 70.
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
