#ifndef PLOTWELL_RUNTIME_EXCEPTIONS_H
#define PLOTWELL_RUNTIME_EXCEPTIONS_H

#include <stdexcept>
#include <string>

namespace Plotwell
{
   // The failures the viewer's own classes raise, each a standard exception.

   // A position outside a list.
   class EListError: public std::out_of_range
   {
   public:
      using std::out_of_range::out_of_range;
   };

   // A value outside the range its field can hold.
   class ERangeError: public std::out_of_range
   {
   public:
      using std::out_of_range::out_of_range;
   };

   // A text that does not convert to the value asked for.
   class EConvertError: public std::invalid_argument
   {
   public:
      using std::invalid_argument::invalid_argument;
   };

   // Integer division by zero.
   class EDivByZero: public std::domain_error
   {
   public:
      using std::domain_error::domain_error;
   };

   // A file that cannot be opened, read or written; code is the system's errno.
   class EInOutError: public std::runtime_error
   {
   public:
      EInOutError(std::string const &message, int code_): std::runtime_error(message), code(code_) {}
      int ErrorCode() const noexcept { return code; }

   private:
      int code;
   };

   // A file that cannot be opened for reading.
   class EFOpenError: public EInOutError
   {
   public:
      using EInOutError::EInOutError;
   };

   // A call of the system that failed; code is the system's error code.
   class EOSError: public std::runtime_error
   {
   public:
      EOSError(std::string const &message, int code_): std::runtime_error(message), code(code_) {}
      int ErrorCode() const noexcept { return code; }

   private:
      int code;
   };

   // An operation the object's state does not allow (a window shown
   // modally while it is already on screen).
   class EInvalidOperation: public std::logic_error
   {
   public:
      using std::logic_error::logic_error;
   };
}

#endif
