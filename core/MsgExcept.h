/*
 * Defines an exception that carries its text in a string member, which what() and get_message()
 * both read directly.
 */
#ifndef CORE_MSGEXCEPT_H
#define CORE_MSGEXCEPT_H

#include "core/StrAsc.h"

#include <exception>

namespace Qel
{
   // The library's exception with a text.
   class MsgExcept: public std::exception
   {
   public:
      explicit MsgExcept(char const *message_):
         message(message_)
      { }
      explicit MsgExcept(StrAsc const &message_):
         message(message_)
      { }
      MsgExcept(MsgExcept const &other):
         std::exception(other),
         message(other.message)
      { }
      ~MsgExcept() override = default;

      // "" when the message is empty.
      char const *what() const noexcept override
      { return message.c_str(); }
      // Virtual in its own right: a derived class that overrides only what() leaves this text as
      // it was.
      virtual char const *get_message() const
      { return message.c_str(); }

   protected:
      StrAsc message;
   };
}

#endif
