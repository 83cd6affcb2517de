#ifndef SETTINGS_MODEL_SUMMARYCONVERTERBASE_H
#define SETTINGS_MODEL_SUMMARYCONVERTERBASE_H

#include "settings/model/ConfigSummary.h"
#include "settings/model/Setting.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <cstdint>

namespace Qel::Prydon
{
   // Builds a copy of a summary in another major version of its device:
   // every setting the target catalogue still has is made new and filled from
   // the source, by default through the setting's text form. Device types
   // that renumbered values derive from it. Lives for one conversion.
   class SummaryConverterBase
   {
   public:
      // Identifiers of the converter strings.
      enum strings_id_type: std::uint32_t
      {
         strid_no_source_device_type = 1,
         strid_no_conversion = 2,
         strid_incompatible_sdc_address = 3
      };

      explicit SummaryConverterBase(std::uint8_t target_major_version_);
      virtual ~SummaryConverterBase();
      SummaryConverterBase(SummaryConverterBase const &) = delete;
      SummaryConverterBase &operator=(SummaryConverterBase const &) = delete;

      // A new summary of the source's device in the target version, taken
      // now, serial number 0; settings the target lacks are dropped. Any
      // failure leaves with its exception and no summary.
      virtual SharedPtr<ConfigSummary> convert(ConfigSummary &source);

      // Fills dest from source through the text form.
      virtual void convert_setting(SharedPtr<Setting> &dest, SharedPtr<Setting> &source);

      // Runs after every setting was converted.
      virtual void finish();

      std::uint8_t get_target_major_version() const { return target_major_version; }

      // The converter string of the id (translated when a string file is
      // loaded).
      static StrAsc const &get_string(std::uint32_t id);

   protected:
      std::uint8_t target_major_version;
   };

   // The source summary converted to the target major version by the
   // converter of its device type and versions; MsgExcept "There is no
   // conversion defined ..." when there is none.
   SharedPtr<ConfigSummary> convert_summary(ConfigSummary &source, std::uint8_t target_major_version);
}

#endif
