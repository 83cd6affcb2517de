/*
 * Takes the arguments of the data-request options off the stack and records them in the handler's
 * RequestOptions. pop_operand_arguments restores the written order and rejects anything that is
 * not an operand. An apply with a parameter of its own stores that first; set_start then records
 * the option's number, marks the options as set and passes the order on to the handler.
 * ReportOffsetFunction does not go through set_start.
 */
#include "expression/StartOptionFunctions.h"

#include "expression/ExpressionHandler.h"

#include <stdexcept>

namespace Qel::Expression
{
   void pop_operand_arguments(
      Stack &stack, std::uint32_t count, char const *too_few, char const *not_operand, SharedPtr<Token> *held,
      Operand **args)
   {
      if(stack.size() < count)
         throw std::invalid_argument(too_few);
      // The last argument lies on top, so filling runs backwards. Testing before decrementing ends
      // the unsigned loop at 0 without wrapping.
      for(std::uint32_t i = count; i-- > 0;)
         held[i] = pop_token(stack);
      for(std::uint32_t i = 0; i < count; ++i)
      {
         // args does not own anything; its pointers stay valid through the references in held.
         args[i] = held[i]->is_operand() ? dynamic_cast<Operand *>(held[i].get_rep()) : nullptr;
         if(args[i] == nullptr)
            throw std::invalid_argument(not_operand);
      }
   }

   namespace
   {
      // Stores the start option, then the order given by the last argument.
      void set_start(ExpressionHandler &handler, std::uint32_t start_option, Operand const &order)
      {
         RequestOptions &options = handler.get_request_options();
         options.start_option = start_option;
         options.options_set = true;
         handler.set_order_option(order.get_val_int8());
      }
   }

   void StartAtRecordFunction::apply(Operand *const *args, ExpressionHandler &handler)
   {
      RequestOptions &options = handler.get_request_options();
      // The casts keep the low 32 bits, so -1 is stored as 4294967295.
      options.file_mark = static_cast<std::uint32_t>(args[0]->get_val_int8());
      options.record_no = static_cast<std::uint32_t>(args[1]->get_val_int8());
      set_start(handler, 1, *args[2]);
   }

   void StartAtTimeFunction::apply(Operand *const *args, ExpressionHandler &handler)
   {
      handler.get_request_options().start_time = LgrDate(args[0]->get_val_date());
      set_start(handler, 2, *args[1]);
   }

   void StartAtNewestFunction::apply(Operand *const *args, ExpressionHandler &handler)
   {
      set_start(handler, 3, *args[0]);
   }

   void StartAfterNewestFunction::apply(Operand *const *args, ExpressionHandler &handler)
   {
      set_start(handler, 4, *args[0]);
   }

   void StartRelativeToNewestFunction::apply(Operand *const *args, ExpressionHandler &handler)
   {
      handler.get_request_options().back_interval = args[0]->get_val_int8();
      set_start(handler, 5, *args[1]);
   }

   void StartAtOffsetFromNewestFunction::apply(Operand *const *args, ExpressionHandler &handler)
   {
      handler.get_request_options().offset_count = static_cast<std::uint32_t>(args[0]->get_val_int8());
      set_start(handler, 6, *args[1]);
   }

   void ReportOffsetFunction::apply(Operand *const *args, ExpressionHandler &handler)
   {
      RequestOptions &options = handler.get_request_options();
      options.report_offset = args[0]->get_val_int8();
      options.options_set = true;
   }
}
