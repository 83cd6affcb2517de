/*
 * Carries one number between binary messages, text streams and typed getters and setters. Text
 * input and the setters convert first, then pass check_range, and only after that store the value
 * and set the changed mark; read and copy store directly, with neither test nor mark. The range
 * and the digit count come from the description held in typed_desc. The branches on T are settled
 * at compile time, so one class serves integers, flags and floating-point numbers.
 */
#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPSCALAR_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPSCALAR_H

#include "settings/components/settingcomp/CompBase.h"
#include "settings/components/settingcomp/CompScalarDesc.h"
#include "settings/components/settingcomp/Conversions.h"

#include "settings/components/Message.h"

#include "core/Languages.h"
#include "core/NumberText.h"
#include "core/OStrAscStream.h"

#include <cstdint>
#include <istream>
#include <locale>
#include <ostream>
#include <stdexcept>
#include <type_traits>

namespace Qel::Prydon::SettingComp
{
   // One number or flag: uint1, int1, uint2, int2, uint4, int4, bool, float
   // or double, as T says. A new component holds the description's minimum.
   template <class T, class Desc = CompScalarDesc<T>>
   class CompScalar: public CompBase
   {
   public:
      // The description is dereferenced here to fetch the minimum, so it must already exist and be
      // a Desc.
      explicit CompScalar(SharedPtr<DescBase> const &desc_):
         CompBase(desc_),
         typed_desc(desc_),
         value(typed_desc->get_minimum())
      { }

      // The message is taken at its word: a value outside the description's range is stored as it
      // is, and the changed mark is not touched.
      void read(SharedPtr<Message> const &message) override
      {
         Message &m = *message;
         if constexpr(std::is_same_v<T, std::uint8_t>)
            value = m.read_byte();
         else if constexpr(std::is_same_v<T, bool>)
            value = m.read_bool();
         else if constexpr(std::is_same_v<T, float>)
            value = m.read_ieee4(true);
         else if constexpr(std::is_same_v<T, double>)
            value = m.read_ieee8(true);
         else
         {
            // Handles int1 and the 2-byte and 4-byte integers; sizeof temp decides how many bytes
            // leave the message. The value is assigned after the whole number has arrived.
            T temp;
            m.read_bytes(&temp, sizeof temp, true);
            value = temp;
         }
      }

      // Each branch is the counterpart of the one in read and must keep the same width and flag,
      // or the fields that follow in the message would shift.
      void write(SharedPtr<Message> const &message) override
      {
         Message &m = *message;
         if constexpr(std::is_same_v<T, std::uint8_t>)
            m.add_byte(value);
         else if constexpr(std::is_same_v<T, bool>)
            m.add_bool(value);
         else if constexpr(std::is_same_v<T, float>)
            m.add_ieee4(value, true);
         else if constexpr(std::is_same_v<T, double>)
            m.add_ieee8(value, true);
         else
            m.add_bytes(&value, sizeof value, true);
      }

      void format_wide(std::wostream &out, bool) const override
      {
         if constexpr(std::is_floating_point_v<T>)
         {
            // Only the locale of the wide stream applies, not its flags.
            OStrAscStream temp;
            temp.imbue(out.getloc());
            format_float(temp, static_cast<double>(value), typed_desc->get_digits());
            out << temp.str();
         }
         else
            write_value(out);
      }

      void format(std::ostream &out, bool) const override
      {
         if constexpr(std::is_floating_point_v<T>)
            format_float(out, static_cast<double>(value), typed_desc->get_digits());
         else
            write_value(out);
      }

      // Works on a temporary, so text that does not parse or lies outside the range leaves both
      // the value and the changed mark as they were.
      void input(std::istream &in, bool for_display) override
      {
         T temp{};
         if constexpr(std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t>)
         {
            // Taken as the low 8 bits, so only texts that name a byte either
            // way are accepted.
            std::int32_t wide = 0;
            in >> wide;
            // For int1 the text 200 becomes -56, and for uint1 the text -1 becomes 255. The range
            // is tested after this wrap, so -1 fails against a uint1 range of 0 to 100.
            if(in.fail() || in.bad() || wide < -128 || wide > 255)
               throw std::invalid_argument(get_name().c_str());
            temp = static_cast<T>(wide);
         }
         else if constexpr(std::is_floating_point_v<T>)
         {
            // The plain form is written with the classic locale; only what
            // people type follows their own.
            StrAsc word;
            if(!Conversions::read_word(in, word))
               throw std::invalid_argument(get_name().c_str());
            std::locale locale;
            get_locale(locale, for_display ? user_default_locale_id : classic_locale_id);
            temp = Conversions::convert<T>(parse_double(word.c_str(), locale, false));
         }
         else
         {
            in >> temp;
            if(in.fail() || in.bad())
               throw std::invalid_argument(get_name().c_str());
         }
         check_range(temp);
         value = temp;
         changed = true;
      }

      // The getters convert the stored value to the type asked for and leave it unchanged; the
      // description's range plays no part.
      std::uint8_t get_uint1() const override
      { return Conversions::convert<std::uint8_t>(value); }
      // The integer setters share store, so the range is tested on the value after conversion to
      // T, not on the argument.
      void set_uint1(std::uint8_t v) override
      { store(v); }
      std::int16_t get_int2() const override
      { return Conversions::convert<std::int16_t>(value); }
      void set_int2(std::int16_t v) override
      { store(v); }
      std::uint16_t get_uint2() const override
      { return Conversions::convert<std::uint16_t>(value); }
      void set_uint2(std::uint16_t v) override
      { store(v); }
      std::int32_t get_int4() const override
      { return Conversions::convert<std::int32_t>(value); }
      void set_int4(std::int32_t v) override
      { store(v); }
      std::uint32_t get_uint4() const override
      { return Conversions::convert<std::uint32_t>(value); }
      void set_uint4(std::uint32_t v) override
      { store(v); }
      float get_float() const override
      { return Conversions::convert<float>(value); }
      void set_float(float v) override
      { store_floating(v); }
      double get_double() const override
      { return Conversions::convert<double>(value); }
      void set_double(double v) override
      { store_floating(v); }

      // Takes the value alone: it is not tested against this component's own range, which may
      // differ from the source's, and the changed mark is not set.
      void copy(CompBase const &other) override
      {
         auto const *source = &copy_source<CompScalar>(other);
         value = source->value;
      }

      T get_value() const
      { return value; }

   protected:
      // Streams print one-byte integers as characters, so these are widened first: 65 comes out as
      // "65" and not as "A".
      template <class Out>
      void write_value(Out &out) const
      {
         if constexpr(std::is_same_v<T, std::uint8_t>)
            out << static_cast<std::uint16_t>(value);
         else if constexpr(std::is_same_v<T, std::int8_t>)
            out << static_cast<std::int16_t>(value);
         else
            out << value;
      }

      // Both ends are inclusive. The test is the negation of "inside" rather than two tests for
      // "outside", so NaN, for which every comparison is false, is rejected when a range was
      // given. Without a range any value passes.
      void check_range(T candidate) const
      {
         if(typed_desc->has_range() &&
            !(typed_desc->get_minimum() <= candidate && candidate <= typed_desc->get_maximum()))
            throw std::out_of_range(get_name().c_str());
      }

      // The assignment comes after the check, so an exception leaves the component untouched.
      // Setting the value it already holds still sets the changed mark.
      template <class Arg>
      void store(Arg arg)
      {
         T const converted = Conversions::convert<T>(arg);
         check_range(converted);
         value = converted;
         changed = true;
      }

      // With a range, the argument is tested before conversion, because check_range sees just the
      // converted number and that could land inside the range by accident. Without one, the
      // argument goes straight to store and the conversion decides the result.
      template <class Arg>
      void store_floating(Arg arg)
      {
         bool const ranged = typed_desc->has_range();
         if(ranged && !is_finite(arg))
            throw std::out_of_range(get_name().c_str());
         // bool is an integral type to the compiler, so it has to be excluded by name from the
         // integer test.
         if constexpr(std::is_integral_v<T> && !std::is_same_v<T, bool>)
            if(ranged && !Conversions::fits_integer<T>(arg))
               throw std::out_of_range(get_name().c_str());
         store(arg);
      }

      // Must stay declared before value: members are initialised in order of declaration, and
      // value takes its start from the description.
      SharedPtr<Desc> typed_desc;
      T value;
   };
}

#endif
