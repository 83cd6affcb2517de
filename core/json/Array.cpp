/*
 * Stores, copies, writes and reads JSON arrays. Reading is a small state machine over a Source: it
 * collects values until the closing bracket and returns that bracket, which tells the caller where
 * reading stopped. Nested values are written and cloned through their own virtual methods.
 */
#include "core/json/Array.h"

#include "core/json/MakeValue.h"
#include "core/json/ReadHelpers.h"

#include <memory>
#include <utility>

namespace Qel
{
   namespace Json
   {
      using namespace ReadHelpers;

      Array::~Array()
      { clear(); }

      // Popping one at a time fixes the order of release, which the deque's own clear() doesn't
      // promise.
      void Array::clear()
      {
         while(!values.empty())
            values.pop_back();
      }

      ValueBase *Array::clone() const
      {
         // Owns the copy until it is complete, so an element that throws while being cloned
         // doesn't leak the ones before it. The caller owns the result.
         std::unique_ptr<Array> rtn(new Array);
         for(auto const &value : values)
            rtn->push_back(value_handle(value->clone()));
         return rtn.release();
      }

      // With indent at level 0, the array [1,2] puts 1 and 2 on lines of their own after two
      // spaces and the closing bracket at the margin; each level adds two more spaces.
      void Array::format(std::ostream &out, bool indent, int level) const
      {
         out << '[';
         for(std::size_t i = 0; i < values.size(); ++i)
         {
            if(indent)
               out << '\n' << std::string(2 * (level + 1), ' ');
            if(values[i].get_rep() != nullptr)
               values[i]->format(out, indent, level + 1);
            else
               out << "null";
            if(i + 1 < values.size())
               out << ',';
         }
         if(indent)
            out << '\n' << std::string(2 * level, ' ');
         out << ']';
      }

      char Array::parse(std::istream &in, char first, int *row, int *column)
      {
         Source source(in, row, column);
         return parse_from(source, first);
      }

      // first is the character the caller has already read: the opening bracket itself, white
      // space before it, or 0 when nothing has been read yet.
      char Array::parse_from(Source &source, char first)
      {
         char const *preceding = "invalid character preceding an array";
         enum state_type
         {
            state_before,
            state_expect_value,
            state_after_value
         };
         NestingGuard guard(source);
         state_type state;
         if(first == '[')
            state = state_expect_value;
         else if(first == 0 || is_space(first))
            state = state_before;
         else
            source.fail(preceding);
         // Parsing into a filled array replaces its elements instead of adding to them.
         clear();
         char c = first;
         while(true)
         {
            if(!source.next(c))
               source.fail("invalid array syntax");
            switch(state)
            {
            case state_before:
               if(c == '[')
                  state = state_expect_value;
               else if(!is_space(c))
                  source.fail(preceding);
               break;

            case state_expect_value:
            {
               if(c == ']')
                  return c;
               if(is_space(c))
                  break;
               if(!opens_value(c))
                  source.fail("invalid character between array values");
               // The character at which reading the value stopped, which may already belong to
               // this array.
               char last;
               values.push_back(read_held_value(source, c, last));
               // as for an object's members: the block's next line
               value_handle const *const placed = &values.back();
               prefetch_for_write(placed, 4 * sizeof(value_handle));
               prefetch_for_write(placed, 8 * sizeof(value_handle));
               if(values.size() == 1)
                  prefetch_for_write(placed, deque_block_bytes);
               // In [12] the number ends only at the bracket, which is then this array's own. In
               // [[1]] the inner array has returned its own bracket, so c is checked and reading
               // goes on.
               if(last == ']' && c != '[')
                  return last;
               // A comma already consumed with the value, as in [1,2], leaves the state expecting
               // the next one.
               if(last != ',')
                  state = state_after_value;
               break;
            }

            // Reached when the value didn't take the separator with it. In [1 2] the 2 arrives
            // here and is refused.
            case state_after_value:
               if(c == ',')
                  state = state_expect_value;
               else if(c == ']')
                  return c;
               else if(!is_space(c))
                  source.fail("invalid character following array values");
               break;
            }
         }
      }
   }
}
