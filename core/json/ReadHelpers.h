#ifndef CORE_JSON_READHELPERS_H
#define CORE_JSON_READHELPERS_H

#include "core/json/ValueBase.h"

#include "core/Ascii.h"

#include <istream>

// Shared by the readers of the JSON value classes.
namespace Qel
{
   namespace Json
   {
      namespace ReadHelpers
      {
         // Pulls characters one at a time and keeps the counters.
         class Source
         {
         public:
            Source(std::istream &in_, int *row_, int *column_):
               in(in_),
               row(row_),
               column(column_)
            { }

            // False at the end of input (or any stream failure); c is then
            // left as it was.
            bool next(char &c);

            [[noreturn]] void fail(char const *message) const;
            [[noreturn]] void fail(StrAsc const &message) const;

            std::istream &in;
            int *row;
            int *column;
         };

         using Ascii::is_digit;
         using Ascii::is_space;

         // What ends a number, boolean or null.
         inline bool is_terminator(char c)
         { return is_space(c) || c == ',' || c == ']' || c == '}'; }

         // Bounds the nesting of arrays and objects being read, so that a
         // hostile document cannot exhaust the stack.
         class NestingGuard
         {
         public:
            explicit NestingGuard(Source const &source);
            ~NestingGuard();
            NestingGuard(NestingGuard const &) = delete;
            NestingGuard &operator=(NestingGuard const &) = delete;

            static constexpr int max_depth = 512;
         };
      }
   }
}

#endif
