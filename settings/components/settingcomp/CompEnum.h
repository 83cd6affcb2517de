#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_COMPENUM_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_COMPENUM_H

#include "settings/components/settingcomp/CompBase.h"
#include "settings/components/settingcomp/CompEnumDesc.h"

#include <cstdint>

namespace Qel::Prydon::SettingComp
{
   // The value of an enumerated component, one of its description's items
   // (a device may send any value; it is then shown as a number).
   template <class V, class Desc>
   class EnumCompBase: public CompBase
   {
   public:
      explicit EnumCompBase(SharedPtr<DescBase> const &desc_);

      void read(SharedPtr<Message> const &message) override;
      void write(SharedPtr<Message> const &message) override;
      void format_wide(std::wostream &out, bool for_display) const override;
      void format(std::ostream &out, bool for_display) const override;
      void input(std::istream &in, bool for_display) override;
      void copy(CompBase const &other) override;

      V get_value() const
      { return value; }

   protected:
      // Stores a listed value that the device's version accepts.
      void store(V v);

      V value;
      SharedPtr<Desc> typed_desc;
   };

   // One byte; items may need a device minor version ("min-minor").
   class CompEnum: public EnumCompBase<std::uint8_t, CompEnumDesc>
   {
   public:
      explicit CompEnum(SharedPtr<DescBase> const &desc_):
         EnumCompBase(desc_)
      { }

      std::uint8_t get_uint1() const override;
      void set_uint1(std::uint8_t v) override;
      std::int16_t get_int2() const override;
      void set_int2(std::int16_t v) override;
      std::uint16_t get_uint2() const override;
      void set_uint2(std::uint16_t v) override;
      std::int32_t get_int4() const override;
      void set_int4(std::int32_t v) override;
      std::uint32_t get_uint4() const override;
      void set_uint4(std::uint32_t v) override;
      float get_float() const override;
      void set_float(float v) override;
      double get_double() const override;
      void set_double(double v) override;
      void copy(CompBase const &other) override;

   private:
      // std::out_of_range (the name) above 255.
      void store_byte(std::uint32_t v);
   };

   // Four bytes, signed.
   class CompEnumI4: public EnumCompBase<std::int32_t, CompEnumI4Desc>
   {
   public:
      explicit CompEnumI4(SharedPtr<DescBase> const &desc_):
         EnumCompBase(desc_)
      { }

      std::int32_t get_int4() const override;
      void set_int4(std::int32_t v) override;
   };

   // Two bytes, signed.
   class CompEnumI2: public EnumCompBase<std::int16_t, CompEnumI2Desc>
   {
   public:
      explicit CompEnumI2(SharedPtr<DescBase> const &desc_):
         EnumCompBase(desc_)
      { }

      std::int16_t get_int2() const override;
      void set_int2(std::int16_t v) override;
   };
}

#endif
