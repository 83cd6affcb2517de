/*
 * Keeps an array of floats with a variable number of dimensions as two flat lists: the level
 * sizes, outermost first, and the values, with the innermost index running fastest. read and write
 * use the binary form, which is the sizes, a 0 as end mark, then the values. format and input use
 * the text form with nested square brackets. read and input build their result in local lists and
 * swap it in at the end, so a failure leaves the previous array intact.
 */
#include "settings/components/settingcomp/MdFloatArray.h"

#include "settings/components/settingcomp/Conversions.h"

#include "settings/components/Message.h"

#include "core/Ascii.h"
#include "core/NumberText.h"
#include "core/OStrAscStream.h"

#include <istream>
#include <locale>
#include <ostream>
#include <stdexcept>

namespace Qel::Prydon::SettingComp
{
   SharedPtr<CompBase> MdFloatArrayDesc::make_component(SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new MdFloatArray(self)); }

   MdFloatArray::MdFloatArray(SharedPtr<DescBase> const &desc_):
      CompBase(desc_)
   { }

   void MdFloatArray::read(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      dimensions_type new_dimensions;
      // Starts at 1, the product of no sizes: a message whose first number is already the 0 end
      // mark carries exactly one value.
      std::uint64_t count = 1;
      for(std::uint32_t dimension = m.read_uint4(true); dimension != 0; dimension = m.read_uint4(true))
      {
         // Each value takes four bytes, so the shape cannot outgrow the
         // message; checking as it grows also keeps the product from
         // overflowing.
         count *= dimension;
         if(count > m.remaining() / 4)
            throw Stream::ReadException();
         new_dimensions.push_back(dimension);
      }
      // Checked again because the end mark, read since the last check, took bytes of its own, and
      // because the loop checks nothing when there are no sizes. It also bounds the reserve below
      // by what the message really holds.
      if(count > m.remaining() / 4)
         throw Stream::ReadException();
      values_type new_values;
      new_values.reserve(static_cast<std::size_t>(count));
      for(std::uint64_t i = 0; i < count; ++i)
         new_values.push_back(m.read_ieee4(true));
      dimensions.swap(new_dimensions);
      values.swap(new_values);
   }

   void MdFloatArray::write(SharedPtr<Message> const &message)
   {
      Message &m = *message;
      for(std::uint32_t dimension: dimensions)
         m.add_uint4(dimension, true);
      m.add_uint4(0, true);
      for(float value: values)
         m.add_ieee4(value, true);
   }

   void MdFloatArray::format_wide(std::wostream &out, bool for_display) const
   {
      OStrAscStream text;
      // The narrow stream takes over the locale of out, so that formatting that depends on the
      // locale follows the caller's stream.
      text.imbue(out.getloc());
      format(text, for_display);
      out << text.str();
   }

   void MdFloatArray::format(std::ostream &out, bool) const
   {
      // counters holds how many items each level still lacks, and pending how many brackets must
      // be opened before the next value. Without values nothing is written, not even brackets.
      dimensions_type counters(dimensions);
      std::size_t pending = dimensions.size();
      bool first = true;
      for(float value: values)
      {
         if(pending > 0)
         {
            if(!first)
               out << "\r\n";
            for(; pending > 0; --pending)
               out << '[';
         }
         else
            out << ' ';
         first = false;
         format_float(out, value, 7);
         // Works like an odometer from the innermost level outward: a level that reaches 0 is
         // closed and refilled, and the step carries on to the level around it. Sizes 2 and 3 with
         // the values 1 to 6 give "[[1 2 3]", a line break, then "[4 5 6]]": after the 3 one level
         // closes, after the 6 both do.
         for(std::size_t i = counters.size(); i-- > 0;)
         {
            if(counters[i] > 0)
               --counters[i];
            if(counters[i] != 0)
               break;
            out << ']';
            ++pending;
            counters[i] = dimensions[i];
         }
      }
   }

   void MdFloatArray::input(std::istream &in, bool)
   {
      enum state_type
      {
         expect_open,
         in_array,
         in_number,
         after_close
      } state = expect_open;

      // Per level: whether its first array is still open (only that one
      // is counted), how many values and arrays it holds.
      struct level_type
      {
         bool counting;
         std::uint64_t values;
         std::uint64_t arrays;
      };
      // Holds one entry per nesting level seen so far and never shrinks, while depth is the level
      // currently open. Its size is thus the number of dimensions in the end.
      std::vector<level_type> levels;
      std::size_t depth = 0;
      values_type new_values;
      StrAsc number;
      auto *buf = in.rdbuf();
      auto syntax_error = [] { return std::invalid_argument("array syntax error"); };
      bool done = false;
      // Reading ends at the bracket that closes the outermost array; what follows it stays in the
      // stream. A stream that ends sooner is an error.
      while(!done)
      {
         int const c = buf == nullptr ? EOF : buf->sbumpc();
         if(c == EOF)
         {
            in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
            throw syntax_error();
         }
         // With again set, the same character is handled once more in the new state, for instance
         // the "]" that ends a number and then also closes its array.
         bool again = true;
         while(again && !done)
         {
            again = false;
            switch(state)
            {
            case expect_open:
               if(c == '[')
               {
                  // Counted in the parent only while that is the first array of its level, so
                  // later siblings do not add to the size.
                  if(depth > 0 && levels[depth - 1].counting)
                     ++levels[depth - 1].arrays;
                  ++depth;
                  if(levels.size() < depth)
                     levels.push_back(level_type{ true, 0, 0 });
                  else
                     levels[depth - 1].counting = false;
                  state = in_array;
               }
               else if(!Ascii::is_space(c))
                  throw syntax_error();
               break;

            case in_array:
               if(c == '[')
               {
                  state = expect_open;
                  again = true;
               }
               else if(c == ']')
               {
                  levels[depth - 1].counting = false;
                  --depth;
                  if(depth == 0)
                     done = true;
                  else
                     state = after_close;
               }
               else if(!Ascii::is_space(c))
               {
                  number = "";
                  number += static_cast<char>(c);
                  state = in_number;
               }
               break;

            case in_number:
               if(Ascii::is_space(c) || c == ']')
               {
                  // The classic locale makes "." the decimal point whatever locale the stream has.
                  double const value = parse_double(number.c_str(), std::locale::classic(), true);
                  new_values.push_back(Conversions::to_float(value));
                  // Values may stand only at the deepest level seen so far: in "[[[1]] [2]]" the 2
                  // is at depth 2 of 3 and is refused.
                  if(depth != levels.size())
                     throw std::invalid_argument("dimensions conflict");
                  if(levels[depth - 1].counting)
                     ++levels[depth - 1].values;
                  state = in_array;
                  again = true;
               }
               else
                  number += static_cast<char>(c);
               break;

            case after_close:
               if(c == ']')
               {
                  levels[depth - 1].counting = false;
                  --depth;
                  if(depth == 0)
                     done = true;
               }
               else if(c == '[')
               {
                  state = expect_open;
                  again = true;
               }
               else if(!Ascii::is_space(c))
                  throw syntax_error();
               break;
            }
         }
      }

      // Only the product of the level sizes must match the values read.
      std::uint64_t const count = new_values.size();
      dimensions_type new_dimensions;
      bool matches = true;
      bool any_zero = false;
      std::uint64_t product = 1;
      for(std::size_t i = 0; i < levels.size(); ++i)
      {
         bool const innermost = i + 1 == levels.size();
         std::uint64_t const size = innermost ? levels[i].values : levels[i].arrays;
         if(size > UINT32_MAX)
            matches = false;
         new_dimensions.push_back(static_cast<std::uint32_t>(size));
         if(size == 0)
            any_zero = true;
         else if(product > count / size)
            product = count + 1;
         else
            product *= size;
      }
      // A zero size empties the whole array whatever the other sizes are. "[[] []]" has sizes 2
      // and 0: the 2 alone already exceeds the count of 0, and this brings the product back to 0.
      if(any_zero)
         product = 0;
      if(!matches || product != count)
         throw std::invalid_argument("array dimensions conflict");
      dimensions.swap(new_dimensions);
      values.swap(new_values);
      // Set after any successful input, even if the array is the same as before; read and copy do
      // not set it themselves.
      changed = true;
   }

   void MdFloatArray::copy(CompBase const &other)
   {
      auto const *source = &copy_source<MdFloatArray>(other);
      // Values and sizes have to be taken together, since format places its brackets by the sizes.
      values = source->values;
      dimensions = source->dimensions;
   }
}
