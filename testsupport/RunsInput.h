#ifndef TESTSUPPORT_RUNSINPUT_H
#define TESTSUPPORT_RUNSINPUT_H

#include <algorithm>
#include <cstddef>
#include <ios>
#include <streambuf>
#include <string>

namespace testsupport
{
   // Hands the text out in runs of at most run characters, as a file's
   // buffer hands out what each read brought, so that a reader that takes
   // runs from the buffer meets tokens split between them. The text must
   // outlive the buffer.
   class RunsInput: public std::streambuf
   {
   public:
      RunsInput(std::string const &text_, std::size_t run_):
         text(text_),
         run(std::max<std::size_t>(run_, 1))
      { }

      // How many characters have been taken.
      std::size_t position() const
      { return gptr() == nullptr ? 0 : static_cast<std::size_t>(gptr() - text.data()); }

   protected:
      int_type underflow() override
      {
         std::size_t const at = position();
         if(at >= text.size())
            return traits_type::eof();
         char *const base = const_cast<char *>(text.data());
         setg(base, base + at, base + std::min(text.size(), at + run));
         return traits_type::to_int_type(*gptr());
      }

      pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
      {
         if(off != 0 || dir != std::ios_base::cur)
            return pos_type(off_type(-1));
         return pos_type(static_cast<off_type>(position()));
      }

   private:
      std::string const &text;
      std::size_t const run;
   };
}

#endif
