// The datalogger number decoders over arbitrary bytes, the data-file type
// name parser and parse_double over arbitrary text: nothing but the
// documented exceptions may leave them, and the encoders must give back what
// the decoders produced.
#include "core/DataTypes.h"
#include "core/MsgExcept.h"
#include "core/NumberFormats.h"
#include "core/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <string>

// Reads the same bytes several times over: as words of two, four and three bytes, as a run of
// variable-length values, and finally as text. In the fixed-width passes a tail too short for a
// word is skipped, so 7 bytes give three two-byte words, one four-byte word and two three-byte
// words.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   Qel::StrAsc text;
   for(std::size_t i = 0; i + 2 <= size; i += 2)
   {
      float const value = Qel::fp2_to_float(data + i);
      Qel::fp2_to_text(text, data + i);
      unsigned char word[2];
      // The input word itself is not compared, only the encoder's output with its own second
      // round. Comparing bytes also covers a NaN, which never equals itself.
      Qel::float_to_fp2(value, word);
      float const again = Qel::fp2_to_float(word);
      unsigned char word2[2];
      Qel::float_to_fp2(again, word2);
      if(std::memcmp(word, word2, 2) != 0)
         std::abort();
   }
   for(std::size_t i = 0; i + 4 <= size; i += 4)
   {
      float const value = Qel::fp4_to_float(data + i);
      Qel::fp4_to_text(text, data + i);
      unsigned char word[4];
      try
      {
         Qel::float_to_fp4(value, word);
         // The finite test keeps a NaN from aborting, since it differs from itself. A value that
         // the encoder refuses as out of range is accepted.
         if(Qel::fp4_to_float(word) != value && std::isfinite(value))
            std::abort();
      }
      catch(std::out_of_range const &)
      { }
   }
   for(std::size_t i = 0; i + 3 <= size; i += 3)
   {
      Qel::fs3_to_text(text, data + i);
      double const value = Qel::fs3_to_double(data + i);
      if(!std::isfinite(value) || Qel::fs3_to_float(data + i) != static_cast<float>(value))
         std::abort();
   }
   for(std::size_t i = 0; i < size;)
   {
      std::uint32_t const left = static_cast<std::uint32_t>(size - i);
      int kind = 0;
      Qel::fsf_to_float(data + i, left, kind);
      // The word kind is asked for only when two bytes remain, because that call is given no
      // length. A too-short result is allowed even then.
      if(left >= 2 && kind != Qel::fsf_too_short && kind != Qel::fsf_word_kind(data + i))
         std::abort();
      std::uint32_t used = 0;
      try
      {
         Qel::fsf_to_text(text, data + i, left, used);
         std::uint32_t used_again = 0;
         Qel::fsf_to_double(data + i, left, used_again);
         // The count moves the loop on, so zero would never end it and more than what is left
         // would overrun the input. Both decoders must report the same count.
         if(used == 0 || used > left || used != used_again)
            std::abort();
      }
      catch(Qel::MsgExcept const &)
      {
         // A refused value is stepped over by two bytes. With one byte left this passes the end,
         // which the loop condition handles.
         used = 2;
      }
      i += used;
   }

   std::string const chars(reinterpret_cast<char const *>(data), size);
   std::uint32_t code = 0, length = 0;
   try
   {
      Qel::parse_file_data_type(chars.c_str(), code, length);
      if(Qel::data_type_name_from_alternate(code) == nullptr)
         std::abort();
   }
   catch(std::invalid_argument const &)
   { }
   for(bool strict : { false, true })
   {
      try
      {
         Qel::parse_double(chars.c_str(), std::locale::classic(), strict);
      }
      catch(std::invalid_argument const &)
      { }
   }
   std::wstring const wide(chars.begin(), chars.end());
   // This call stands outside any try block, so an exception from the wide form ends the run.
   Qel::parse_double(wide.c_str());
   return 0;
}
