#ifndef TESTSUPPORT_UNBUFFEREDINPUT_H
#define TESTSUPPORT_UNBUFFEREDINPUT_H

#include <cstddef>
#include <streambuf>
#include <string>

namespace testsupport
{
   // A stream buffer that keeps no characters ready, so that every read goes
   // through uflow(), as std::cin's does while it is synchronised with stdio.
   class UnbufferedInput: public std::streambuf
   {
   public:
      explicit UnbufferedInput(std::string text_):
         text(std::move(text_))
      { }

      // How many characters have been taken.
      std::size_t position() const
      { return pos; }

   protected:
      int_type underflow() override
      { return pos < text.size() ? traits_type::to_int_type(text[pos]) : traits_type::eof(); }

      int_type uflow() override
      { return pos < text.size() ? traits_type::to_int_type(text[pos++]) : traits_type::eof(); }

   private:
      std::string text;
      std::size_t pos = 0;
   };
}

#endif
