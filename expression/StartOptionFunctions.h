/*
 * Provides the script options that describe a data request, all built on one template that takes
 * the concrete class as its parameter. A concrete class supplies static texts, tables and an apply
 * function, and StartOption turns these into the virtual functions of Function. On evaluation the
 * base pops as many operands as Self::argument_names has entries and hands them to Self::apply,
 * which writes to the handler. The name table, the kind table and the indexes used in apply
 * therefore have to agree.
 */
#ifndef EXPRESSION_STARTOPTIONFUNCTIONS_H
#define EXPRESSION_STARTOPTIONFUNCTIONS_H

#include "expression/Function.h"
#include "expression/Operand.h"

#include <ostream>

namespace Qel::Expression
{
   // Pops count arguments (the last first) into args, args[0] the first;
   // throws std::invalid_argument too_few when the stack is short and
   // not_operand when one is no operand. The popped tokens stay in held.
   void pop_operand_arguments(
      Stack &stack, std::uint32_t count, char const *too_few, char const *not_operand, SharedPtr<Token> *held,
      Operand **args);

   // The frame of the data-request options: they pop their arguments and
   // store what they say in the handler; none pushes a value. Self provides
   // name, too_few and not_operand texts, the argument names and kinds, and
   // a static apply (args, handler).
   template <class Self>
   class StartOption: public Function
   {
   public:
      // The length of the name table is the argument count, so adding a name also changes how many
      // tokens evaluate pops; StartAtRecord has three names and pops three. This is a function
      // because Self is still incomplete when the base is instantiated, while a member function's
      // body is only instantiated on use.
      static constexpr std::uint32_t count()
      { return sizeof(Self::argument_names) / sizeof(Self::argument_names[0]); }

      void evaluate(Stack &stack, ExpressionHandler &handler) override
      {
         // count() is a constant expression, so both are plain fixed-size arrays. held owns the
         // tokens until evaluate returns and args merely points at them, so apply must not keep
         // those pointers.
         SharedPtr<Token> held[count()];
         Operand *args[count()];
         pop_operand_arguments(stack, count(), Self::too_few, Self::not_operand, held, args);
         // Not reached when popping throws, so bad arguments leave the handler's options
         // unchanged.
         Self::apply(args, handler);
      }
      void format(std::ostream &out) const override
      { out << Self::name; }
      // Creates a new Self instead of copying this one. The option classes below declare only
      // static members, so they have no state to carry over; an option given data members would
      // need to copy them here.
      SharedPtr<Token> clone() const override
      { return SharedPtr<Token>(new Self); }
      bool is_option() const override
      { return true; }
      int get_category() const override
      { return 6; }
      int get_argument_count() const override
      { return static_cast<int>(count()); }
      StrUni get_argument_name(int index) const override
      {
         // The read below uses the index unchecked and so relies on this call not returning.
         if(index < 0 || index >= get_argument_count())
            throw_invalid_argument_index();
         return StrUni(Self::argument_names[index]);
      }
      // An index out of range gives 0, which is also argument_any, so a caller cannot tell the two
      // apart. For StartAtTime, index 0 gives 1, index 1 gives 3 and index 2 gives 0.
      int get_argument_kind(int index) const override
      { return index < 0 || index >= get_argument_count() ? 0 : Self::argument_kinds[index]; }
      // This holds for ReportOffset too, although its apply stores no start option.
      bool is_start_option() const override
      { return true; }
   };

   // Argument kinds of the options.
   enum ArgumentKind: int
   {
      argument_any = 0,
      argument_time = 1,
      argument_number = 2,
      argument_order = 3
   };

   // StartAtRecord(fileMark, recordNo, orderOption)
   class StartAtRecordFunction: public StartOption<StartAtRecordFunction>
   {
   public:
      static constexpr char const *name = "StartAtRecord";
      static constexpr char const *too_few = "StartAtRecord() requires at least three operands";
      static constexpr char const *not_operand = "invalid operands for StartAtRecord";
      // Order matters, as apply reads by position: the first goes to file_mark, the second to
      // record_no and the third to the order option.
      static constexpr wchar_t const *argument_names[] = { L"fileMark", L"recordNo", L"orderOption" };
      // Needs one entry for each name above: the index is checked against the number of names, so
      // a shorter table would be read past its end.
      static constexpr int argument_kinds[] = { argument_number, argument_number, argument_order };
      static void apply(Operand *const *args, ExpressionHandler &handler);
   };

   // StartAtTime(time, orderOption)
   class StartAtTimeFunction: public StartOption<StartAtTimeFunction>
   {
   public:
      static constexpr char const *name = "StartAtTime";
      static constexpr char const *too_few = "StartAtTime() requires at least two operands";
      static constexpr char const *not_operand = "invalid operands for StartAtTime";
      static constexpr wchar_t const *argument_names[] = { L"time", L"orderOption" };
      static constexpr int argument_kinds[] = { argument_time, argument_order };
      // The time is read with get_val_date, while the order is read as an integer.
      static void apply(Operand *const *args, ExpressionHandler &handler);
   };

   // StartAtNewest(orderOption)
   class StartAtNewestFunction: public StartOption<StartAtNewestFunction>
   {
   public:
      static constexpr char const *name = "StartAtNewest";
      static constexpr char const *too_few = "StartAtNewest() requires at least one operand";
      static constexpr char const *not_operand = "invalid operands for StartAtNewest";
      static constexpr wchar_t const *argument_names[] = { L"orderOption" };
      static constexpr int argument_kinds[] = { argument_order };
      // With no parameter of its own, this differs from StartAfterNewest only in the number
      // stored, 3 against 4.
      static void apply(Operand *const *args, ExpressionHandler &handler);
   };

   // StartAfterNewest(orderOption)
   class StartAfterNewestFunction: public StartOption<StartAfterNewestFunction>
   {
   public:
      static constexpr char const *name = "StartAfterNewest";
      static constexpr char const *too_few = "StartAfterNewest() requires at least one operand";
      static constexpr char const *not_operand = "invalid operands for StartAfterNewest";
      static constexpr wchar_t const *argument_names[] = { L"orderOption" };
      static constexpr int argument_kinds[] = { argument_order };
      static void apply(Operand *const *args, ExpressionHandler &handler);
   };

   // StartRelativeToNewest(interval, orderOption): interval in nanoseconds
   // back from the newest record.
   class StartRelativeToNewestFunction: public StartOption<StartRelativeToNewestFunction>
   {
   public:
      static constexpr char const *name = "StartRelativeToNewest";
      static constexpr char const *too_few = "StartRelativeToNewest() requires at least two operands";
      static constexpr char const *not_operand = "invalid operands for StartRelativeToNewest";
      static constexpr wchar_t const *argument_names[] = { L"interval", L"orderOption" };
      static constexpr int argument_kinds[] = { argument_number, argument_order };
      // The interval is stored as get_val_int8 gives it, without the 32-bit cast applied to the
      // count of StartAtOffsetFromNewest.
      static void apply(Operand *const *args, ExpressionHandler &handler);
   };

   // StartAtOffsetFromNewest(count, orderOption): records back from the newest.
   class StartAtOffsetFromNewestFunction: public StartOption<StartAtOffsetFromNewestFunction>
   {
   public:
      static constexpr char const *name = "StartAtOffsetFromNewest";
      static constexpr char const *too_few = "StartAtOffsetFromNewest() requires at least two operands";
      static constexpr char const *not_operand = "invalid operands for StartAtOffsetFromNewest()";
      static constexpr wchar_t const *argument_names[] = { L"count", L"orderOption" };
      static constexpr int argument_kinds[] = { argument_number, argument_order };
      // The count is cut to its low 32 bits, so 4294967301 is stored as 5.
      static void apply(Operand *const *args, ExpressionHandler &handler);
   };

   // ReportOffset(interval): leaves the start and order options alone.
   class ReportOffsetFunction: public StartOption<ReportOffsetFunction>
   {
   public:
      static constexpr char const *name = "ReportOffset";
      static constexpr char const *too_few = "ReportOffset() requires one operand";
      static constexpr char const *not_operand = "invalid operand type for ReportOffset()";
      static constexpr wchar_t const *argument_names[] = { L"interval" };
      static constexpr int argument_kinds[] = { argument_number };
      // Also raises options_set, so a ReportOffset alone is enough to mark the request options as
      // given.
      static void apply(Operand *const *args, ExpressionHandler &handler);
   };
}

#endif
