#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPSCALARDESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPSCALARDESC_H

#include "settings/components/settingcomp/DescBase.h"

#include "core/xml/Element.h"

#include <cstdint>
#include <limits>
#include <ostream>
#include <type_traits>

namespace Qel::Prydon::SettingComp
{
   template <class T, class Desc>
   class CompScalar;

   // The type code and default digits of each scalar value type.
   template <class T>
   struct ScalarTraits;
   template <>
   struct ScalarTraits<std::uint8_t>
   { static constexpr std::uint32_t code = type_uint1; };
   template <>
   struct ScalarTraits<std::int8_t>
   { static constexpr std::uint32_t code = type_int1; };
   template <>
   struct ScalarTraits<std::uint16_t>
   { static constexpr std::uint32_t code = type_uint2; };
   template <>
   struct ScalarTraits<std::int16_t>
   { static constexpr std::uint32_t code = type_int2; };
   template <>
   struct ScalarTraits<std::uint32_t>
   { static constexpr std::uint32_t code = type_uint4; };
   template <>
   struct ScalarTraits<std::int32_t>
   { static constexpr std::uint32_t code = type_int4; };
   template <>
   struct ScalarTraits<bool>
   { static constexpr std::uint32_t code = type_bool; };
   template <>
   struct ScalarTraits<float>
   {
      static constexpr std::uint32_t code = type_float;
      static constexpr std::int32_t default_digits = 7;
   };
   template <>
   struct ScalarTraits<double>
   {
      static constexpr std::uint32_t code = type_double;
      static constexpr std::int32_t default_digits = 15;
   };

   // The description of a number or flag component: its range, tested only
   // when the element gave "min" or "max", and for float and double the
   // significant digits of the text form.
   template <class T>
   class CompScalarDesc: public DescBase
   {
   public:
      explicit CompScalarDesc(std::uint32_t type_ = ScalarTraits<T>::code):
         DescBase(type_),
         minimum(std::numeric_limits<T>::lowest()),
         maximum(std::numeric_limits<T>::max()),
         range_given(false),
         digits(0)
      { }

      SharedPtr<CompBase> make_component(
         SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &previous) override;

      void read_xml(Xml::Element &elem, StrAsc const &folder) override
      {
         DescBase::read_xml(elem, folder);
         if constexpr(!std::is_same_v<T, bool>)
         {
            bool const has_min = elem.has_attribute(L"min");
            bool const has_max = elem.has_attribute(L"max");
            if(has_min)
               read_bound(elem, L"min", minimum);
            if(has_max)
               read_bound(elem, L"max", maximum);
            range_given = has_min || has_max;
         }
         if constexpr(std::is_floating_point_v<T>)
         {
            digits = ScalarTraits<T>::default_digits;
            if(elem.has_attribute(L"digits"))
               digits = attr_number<std::int32_t>(elem, L"digits");
         }
         else
            digits = 0;
      }

      bool has_range() const override
      { return range_given; }

      void format_max(std::ostream &out) const override
      { format_bound(out, maximum); }

      void format_min(std::ostream &out) const override
      { format_bound(out, minimum); }

      std::int32_t get_digits() const override
      { return digits; }

      T get_minimum() const
      { return minimum; }
      T get_maximum() const
      { return maximum; }

   private:
      static void read_bound(Xml::Element &elem, wchar_t const *name, T &bound)
      {
         if constexpr(std::is_same_v<T, std::uint8_t>)
            bound = attr_number<std::uint8_t>(elem, name);
         else if constexpr(std::is_same_v<T, std::int8_t>)
            bound = attr_number<std::int8_t>(elem, name);
         else if constexpr(std::is_same_v<T, float>)
            bound = attr_number<float>(elem, name);
         else if constexpr(std::is_same_v<T, double>)
            bound = attr_number<double>(elem, name);
         else
         {
            // A bound that does not read leaves the default, without error.
            StrUni text;
            elem.get_attr_value(name, text);
            read_number(text.c_str(), text.length(), bound);
         }
      }

      void format_bound(std::ostream &out, T bound) const
      {
         if(type == type_uint1 || type == type_int1)
            out << static_cast<std::int32_t>(bound);
         else
            out << bound;
      }

   protected:
      T minimum;
      T maximum;
      bool range_given;
      std::int32_t digits;
   };
}

#include "settings/components/settingcomp/CompScalar.h"

namespace Qel::Prydon::SettingComp
{
   template <class T>
   SharedPtr<CompBase> CompScalarDesc<T>::make_component(
      SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new CompScalar<T, CompScalarDesc<T>>(self)); }
}

#endif
