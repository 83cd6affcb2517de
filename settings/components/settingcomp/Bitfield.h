#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_BITFIELD_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_BITFIELD_H

#include "settings/components/settingcomp/BitfieldDesc.h"
#include "settings/components/settingcomp/CompBase.h"

#include <cstdint>

namespace Qel::Prydon::SettingComp
{
   // The packed word of one run of consecutive fields, at most 32 bits.
   class BitfieldBuffer
   {
   public:
      // More than 32 bits: std::out_of_range "Unsupported bitfield size".
      explicit BitfieldBuffer(std::uint32_t bits);

      // std::out_of_range "Unsupported bitfield_size" past 32 bits.
      void add_bits(std::uint32_t bits);

      std::uint32_t get_field(std::uint32_t mask, std::uint32_t shift) const;
      // std::out_of_range "bitfield value out of range" for bits outside mask.
      void set_field(std::uint32_t field_value, std::uint32_t mask, std::uint32_t shift);

      // The word in 1, 2 or 4 bytes as total_bits needs, most significant first.
      void read(SharedPtr<Message> const &message);
      void write(SharedPtr<Message> const &message) const;

      std::uint32_t get_total_bits() const
      { return total_bits; }
      std::uint32_t get_value() const
      { return value; }

   private:
      std::uint32_t total_bits;
      std::uint32_t value;
   };

   // One field of a run. The message carries the run's word once, through
   // its first field. Fields placed without "reverse" push the earlier ones
   // up, so the first declared field takes the most significant bits.
   class Bitfield: public CompBase
   {
   public:
      Bitfield(SharedPtr<DescBase> const &desc_, SharedPtr<CompBase> const &previous_);
      ~Bitfield() override;

      void read(SharedPtr<Message> const &message) override;
      void write(SharedPtr<Message> const &message) override;
      void format_wide(std::wostream &out, bool for_display) const override;
      void format(std::ostream &out, bool for_display) const override;
      // Qel::MsgExcept "stream read error" for text that is no number.
      void input(std::istream &in, bool for_display) override;

      std::uint8_t get_uint1() const override;
      void set_uint1(std::uint8_t v) override;
      std::int16_t get_int2() const override;
      void set_int2(std::int16_t v) override;
      std::uint16_t get_uint2() const override;
      void set_uint2(std::uint16_t v) override;
      std::int32_t get_int4() const override;
      void set_int4(std::int32_t v) override;
      std::uint32_t get_uint4() const override;
      // Above the field's largest value: std::out_of_range (the name).
      void set_uint4(std::uint32_t v) override;
      float get_float() const override;
      void set_float(float v) override;
      double get_double() const override;
      void set_double(double v) override;

      // std::invalid_argument "Wrong bitfield shift value" when the other
      // field sits elsewhere in its word.
      void copy(CompBase const &other) override;

      std::uint32_t get_shift() const
      { return shift; }
      SharedPtr<BitfieldBuffer> get_buffer() const
      { return buffer; }

   private:
      void set_floating(double v);

      SharedPtr<Bitfield> previous;
      SharedPtr<BitfieldDesc> typed_desc;
      std::uint32_t shift;
      SharedPtr<BitfieldBuffer> buffer;
   };
}

#endif
