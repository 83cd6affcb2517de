#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_STRINGCOMP_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_STRINGCOMP_H

#include "settings/components/settingcomp/CompBase.h"
#include "settings/components/settingcomp/StringCompDesc.h"

#include "core/StrAsc.h"

namespace Qel::Prydon::SettingComp
{
   // Free text (UTF-8), sent to the device zero-terminated. Numbers set on it
   // become their decimal text.
   class StringComp: public CompBase
   {
   public:
      explicit StringComp(SharedPtr<DescBase> const &desc_);

      void read(SharedPtr<Message> const &message) override;
      // A text longer than the description's length is first cut, for good,
      // to less than the length, at a character boundary.
      void write(SharedPtr<Message> const &message) override;
      void format_wide(std::wostream &out, bool for_display) const override;
      void format(std::ostream &out, bool for_display) const override;
      // Checked against the length and pattern; std::invalid_argument (the
      // name) when refused.
      void input(std::istream &in, bool for_display) override;

      std::uint8_t get_uint1() const override;
      void set_uint1(std::uint8_t v) override;
      std::int16_t get_int2() const override;
      void set_int2(std::int16_t v) override;
      std::uint16_t get_uint2() const override;
      void set_uint2(std::uint16_t v) override;
      std::int32_t get_int4() const override;
      void set_int4(std::int32_t v) override;
      void set_uint4(std::uint32_t v) override;
      float get_float() const override;
      void set_float(float v) override;
      double get_double() const override;
      void set_double(double v) override;

      // The text itself, and the text taken unchecked.
      StrAsc format_str() const override;
      void input_str(StrAsc const &text_) override;

      void copy(CompBase const &other) override;

      StrAsc const &get_text() const
      { return text; }

   protected:
      StrAsc text;
      SharedPtr<StringCompDesc> string_desc;
   };
}

#endif
