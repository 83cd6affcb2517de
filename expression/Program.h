#ifndef EXPRESSION_PROGRAM_H
#define EXPRESSION_PROGRAM_H

#include "expression/Operand.h"
#include "expression/Token.h"

#include <cstdint>
#include <vector>

namespace Qel::Expression
{
   class Variable;

   // A postfix list of built-in stateless tokens compiled to a flat run of
   // steps over operand slots it keeps between evaluations: no stack, no
   // heap and no shared-pointer work per step. It gives exactly what
   // evaluating the list on the stack gives, since every step calls the
   // token's own compute.
   class Program
   {
   public:
      // False, leaving the program empty, when a token cannot run direct or
      // the list does not leave exactly one operand.
      bool compile(std::vector<SharedPtr<Token>> const &postfix);
      void clear();
      bool is_ready() const
      { return ready; }

      // The result: the final slot, renewed first when a caller still holds
      // it from an earlier run, or the list's operand itself when the list
      // is nothing else.
      SharedPtr<Operand> run();
      // The same result for a caller that only reads it until the next run.
      Operand &run_in_place();
      // What run_in_place gives, when the list can run on doubles now and no
      // caller holds the result; else null, having run nothing.
      Operand *run_doubles_now()
      { return doubles_ready && !handed_out && run_doubles() ? result.get_rep() : nullptr; }

   private:
      struct Step
      {
         DirectToken const *token;
         std::uint32_t first_argument;
         std::uint32_t operand_count;
         Operand *result;
         DirectToken::DoubleKernel kernel;
      };

      // Whether the operands let the step take its kernel.
      bool doubles_only(Step const &step) const;

      // When every step has a double kernel, the whole list runs on doubles:
      // constants sit in registers loaded once, the variables' doubles are
      // read where they are, the common kernels run inline, and only the
      // final slot is written, with the latest leaf stamp (which is what
      // every kernel step passes on).
      enum class DoubleOp: std::uint8_t
      {
         add,
         subtract,
         multiply,
         divide,
         negate,
         greater,
         less,
         greater_equal,
         less_equal,
         absolute,
         choose,
         call1,
         call2,
         call3
      };
      struct DoubleStep
      {
         DoubleOp op;
         double const *a, *b, *c;
         double *out;
         DirectToken::DoubleKernel kernel;
         DirectToken::DoubleKernel3 kernel3;
      };
      struct Leaf;
      struct PlannedStep;
      void compile_doubles(
         std::vector<Leaf> const &leaves, std::vector<PlannedStep> const &planned, std::uint32_t register_count);
      // False, having written nothing, when a variable leaf holds no double
      // or is unset.
      bool run_doubles();
      // Without calls the run needs no registers saved: a program whose ops
      // are all inline arithmetic takes the run built without them.
      template <bool calls>
      bool run_doubles_with();

      // the variable leaves, checked at every run; constants are loaded into
      // their registers once, their latest stamp kept
      std::vector<Variable const *> double_variables;
      std::int64_t constant_stamp = INT64_MIN;
      std::vector<DoubleStep> double_steps;
      std::vector<double> registers;
      bool doubles_ready = false;
      // some step calls a function (a kernel or the rounding of an ordering)
      bool calls_out = false;

      std::vector<Step> steps;
      std::vector<Operand const *> arguments;
      // for each argument the variable it is (whose set state counts), or null
      std::vector<Variable const *> argument_variables;
      std::vector<SharedPtr<Operand>> slots;
      SharedPtr<Operand> result;
      // set once run has handed the final slot out; until then no caller can
      // hold it and its count need not be asked (the count sits under a lock)
      bool handed_out = false;
      bool ready = false;
   };
}

#endif
