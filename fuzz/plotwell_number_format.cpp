// Writes any value through a number pattern (typed, or built from column
// settings) with FormatFloat, and through a typed code with Format: none
// may fail, and a code that does not fit its arguments gives EConvertError
// and nothing else.
#include "fuzz/ByteSource.h"
#include "plotwell/datafiles/TColumnSettingsObject.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/Formatter.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace
{
   // Picked by index, 0 to 15: signed zeros, halves, the smallest subnormal, infinities and NaN,
   // which random bytes would seldom form.
   double const special_values[] = {0.0, -0.0, 2.5, -1234.5, 12345.0, 0.000123, 1e-300, 5e-324, 1e308, -1e308,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(), 0.5, 9.995, 1e15};

   template<class... Args>
   void try_format(std::string const &code, Args const &...args)
   {
      // Only EConvertError is swallowed; any other exception leaves the target and ends the run.
      try
      {
         Plotwell::Format(code, {args...});
      }
      catch(Plotwell::EConvertError const &)
      {
      }
   }

   // The code meets each argument type alone, then all of them in one call, so codes taking
   // several arguments are reached too.
   void format_all(std::string const &code, double value, std::int64_t whole, std::string const &text)
   {
      try_format(code, value);
      try_format(code, whole);
      try_format(code, text);
      try_format(code, text, whole, value, value);
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzing::ByteSource input{data, size};
   std::uint8_t const mode = input.byte();
   double value = 0;
   std::uint8_t const pick = input.byte();
   if(pick < sizeof special_values / sizeof special_values[0])
      value = special_values[pick];
   else
   {
      std::uint8_t raw[8];
      for(std::uint8_t &b: raw)
         b = input.byte();
      std::memcpy(&value, raw, sizeof value);
   }
   Plotwell::TFormatSettings settings;
   settings.DecimalSeparator = static_cast<char>(input.byte());
   settings.ThousandSeparator = static_cast<char>(input.byte());
   // Needs input.at no greater than size, as the unsigned difference would wrap.
   std::string const rest(reinterpret_cast<char const *>(data + input.at), size - input.at);

   std::string pattern = rest;
   if(mode & 1)
   {
      // A column's own format, as its settings build it.
      Plotwell::TColumnSettingsObject column;
      // The signed cast comes before the shift, so places run from -64 to 63: mode 0x05 gives 2,
      // 0xFF gives -1. Bit 1 of mode is also the lowest bit of places, so scientific notation goes
      // with odd places.
      column.SetPlaces(static_cast<std::int8_t>(mode) >> 1);
      // An empty rest gives -3, so negative counts are tried as well.
      column.SetLeadingZeros(static_cast<std::int32_t>(rest.size()) - 3);
      column.SetScientificNotation((mode & 2) != 0);
      pattern = column.GetFormatString();
   }
   // Outside any try: a pattern that throws, even EConvertError, is a failure.
   Plotwell::FormatFloat(pattern, value, settings);
   Plotwell::FormatFloat(pattern, value);
   std::int64_t whole = 0;
   // The same eight bytes as an integer: 0.0 gives 0, -0.0 the lowest int64.
   std::memcpy(&whole, &value, sizeof whole);
   format_all(rest, value, whole, rest.substr(0, 16));
   try
   {
      Plotwell::Format(rest, {value, whole}, settings);
   }
   catch(Plotwell::EConvertError const &)
   {
   }
   return 0;
}
