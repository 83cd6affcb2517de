#ifndef SETTINGS_COMPONENTS_SETTINGCOMP_MDFLOATARRAY_H
#define SETTINGS_COMPONENTS_SETTINGCOMP_MDFLOATARRAY_H

#include "settings/components/settingcomp/CompBase.h"
#include "settings/components/settingcomp/MdFloatArrayDesc.h"

#include <cstdint>
#include <vector>

namespace Qel::Prydon::SettingComp
{
   // A rectangular array of singles of any number of dimensions, in
   // row-major order; its text is nested bracketed lists ("[[1 2] [3 4]]").
   class MdFloatArray: public CompBase
   {
   public:
      typedef std::vector<float> values_type;
      typedef std::vector<std::uint32_t> dimensions_type;

      explicit MdFloatArray(SharedPtr<DescBase> const &desc_);

      // Dimensions up to a 0, then their product of values; a shape larger
      // than the rest of the message is Stream::ReadException before
      // anything is allocated.
      void read(SharedPtr<Message> const &message) override;
      void write(SharedPtr<Message> const &message) override;
      void format_wide(std::wostream &out, bool for_display) const override;
      void format(std::ostream &out, bool for_display) const override;
      // std::invalid_argument "array syntax error", "dimensions conflict" or
      // "array dimensions conflict"; the value stays on any failure.
      void input(std::istream &in, bool for_display) override;
      void copy(CompBase const &other) override;

      values_type const &get_values() const
      { return values; }
      dimensions_type const &get_dimensions() const
      { return dimensions; }

   protected:
      values_type values;
      dimensions_type dimensions;
   };
}

#endif
