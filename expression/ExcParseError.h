#ifndef EXPRESSION_EXCPARSEERROR_H
#define EXPRESSION_EXCPARSEERROR_H

#include "core/StrAsc.h"

#include <exception>

namespace Qel::Expression
{
   // A syntax error in an expression text: the index (in UTF-16 units) of the
   // character it refers to, and its message.
   class ExcParseError: public std::exception
   {
   public:
      ExcParseError(int position_, StrAsc const &message_):
         position(position_),
         message(message_)
      { }

      char const *what() const noexcept override
      { return message.c_str(); }
      int get_position() const
      { return position; }
      StrAsc const &get_message() const
      { return message; }

   private:
      int position;
      StrAsc message;
   };
}

#endif
