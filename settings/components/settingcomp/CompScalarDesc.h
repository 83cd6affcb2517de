/*
 * Holds the limits and text precision of a scalar setting and creates the component that obeys
 * them. The constructor sets the full limits of T, read_xml narrows them from the element, and
 * make_component hands the description to a new CompScalar, which consults it on later input and
 * output. The two class templates need each other, so CompScalar is declared first and its header
 * is included after this class.
 */
#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPSCALARDESC_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPSCALARDESC_H

#include "settings/components/settingcomp/AttributeReads.h"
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
   // The general template has no definition, so using a T without a specialisation here fails to
   // compile.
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
      // Exists for float and double alone; read_xml names it inside an if constexpr, so the
      // integer types compile without it.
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
      // lowest() is used because min() of a floating-point type is its smallest positive normal
      // value, which would shut out zero and negatives. As a new component starts at the minimum,
      // an int2 without "min" starts at -32768.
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
         // A flag has no bounds to read, so range_given stays false and check_range accepts both
         // values.
         if constexpr(std::is_same_v<T, bool>)
         {
            DescBase::read_xml(elem, folder);
            digits = 0;
         }
         else
         {
            // The numbers continue after the common attributes and must follow the order of the
            // names in the list below, since attributes are looked up by index.
            enum: std::uint32_t { min_attr = common_attr_count, max_attr, digits_attr };
            static AttributeNames const names(common_names(), { "min", "max", "digits" });
            AttributeReads const attrs(elem, names);
            read_common(elem, attrs, folder);
            if(attrs.has(min_attr))
               read_bound(attrs, min_attr, minimum);
            if(attrs.has(max_attr))
               read_bound(attrs, max_attr, maximum);
            // One bound is enough to turn testing on; the other keeps its earlier value. An int2
            // with just a "max" of 10 accepts -32768 to 10.
            range_given = attrs.has(min_attr) || attrs.has(max_attr);
            if constexpr(std::is_floating_point_v<T>)
            {
               digits = ScalarTraits<T>::default_digits;
               if(attrs.has(digits_attr))
                  digits = attrs.number<std::int32_t>(digits_attr);
            }
            else
               digits = 0;
         }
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
      static void read_bound(AttributeReads const &attrs, std::uint32_t index, T &bound)
      {
         if constexpr(sizeof(T) == 1 || std::is_floating_point_v<T>)
            bound = attrs.number<T>(index);
         else
         {
            // A bound that does not read leaves the default, without error.
            attrs.read(index, bound);
         }
      }

      void format_bound(std::ostream &out, T bound) const
      {
         // One-byte bounds would print as characters, so they are widened, as CompScalar does for
         // values.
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
   // Defined after the include because creating the object needs the complete class. The class
   // depends on T and is looked up at instantiation, so either of the two headers may be included
   // first.
   template <class T>
   SharedPtr<CompBase> CompScalarDesc<T>::make_component(
      SharedPtr<DescBase> const &self, SharedPtr<CompBase> const &)
   { return SharedPtr<CompBase>(new CompScalar<T, CompScalarDesc<T>>(self)); }
}

#endif
