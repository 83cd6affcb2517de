/*
 * Converts a configuration summary to another major version of the same device type.
 * convert_summary has make_converter choose a converter by device type and version pair, then
 * calls its convert, which creates the target summary and walks the source settings. Each setting
 * whose identifier the target catalogue knows goes through convert_setting, and finish runs once
 * after the walk. The base class writes a value as text and reads that text into the new setting;
 * the derived classes step in for a few identifiers and leave the others to the base.
 */
#include "settings/model/SummaryConverterBase.h"

#include "core/Ascii.h"
#include "core/IBuffStream.h"
#include "core/LocalStringLoader.h"
#include "core/MsgExcept.h"
#include "core/OStrAscStream.h"
#include "core/PositionalFormat.h"

#include <charconv>
#include <locale>
#include <stdexcept>
#include <string>

namespace Qel::Prydon
{
   namespace
   {
      // Identifiers start at 1, which leaves 0 free for the closing row.
      LocalStringLoader::default_type const rows[] = {
         { SummaryConverterBase::strid_no_source_device_type, "Unable to locate the source device type", nullptr, 0 },
         { SummaryConverterBase::strid_no_conversion,
           "There is no conversion defined between major version %1% and major version %2% for this device.",
           "%1% is the source major version and %2% is the destination major version", 0 },
         { SummaryConverterBase::strid_incompatible_sdc_address,
           "The summary is using an incompatible SDC address for this OS", nullptr, 0 },
         { 0, nullptr, nullptr, 0 } };

      LocalStringLoader converter_strings("ivratools", "1.9", "Qel::Prydon::SummaryConverterBase", rows);

      // The classic locale keeps the text independent of the user's settings. With digit grouping,
      // a value such as 1,234 would be read by leading_integer as 1.
      StrAsc plain_text(Setting const &setting)
      {
         OStrAscStream out;
         out.imbue(std::locale::classic());
         setting.format(out, false);
         return out.str();
      }

      void input_text(Setting &dest, StrAsc const &text)
      {
         IBuffStream in(text.c_str(), text.length());
         dest.input(in, false);
      }

      // The decimal number the text starts with (leading blanks skipped). A
      // text without one has no value to map: std::invalid_argument with the
      // setting's name, which fails the conversion.
      std::int64_t leading_integer(StrAsc const &text, Setting const &setting)
      {
         char const *p = text.c_str();
         char const *const end = p + text.length();
         while(p < end && Ascii::is_space(*p))
            ++p;
         // std::from_chars accepts a minus sign but no plus sign, so a plus has to be skipped by
         // hand.
         if(p < end && *p == '+')
            ++p;
         std::int64_t rtn = 0;
         // Reading stops at the first character that is not a digit, so 12.5 gives 12. A number
         // too large for 64 bits sets an error as well and ends in the same exception as a missing
         // one.
         auto const result = std::from_chars(p, end, rtn);
         if(result.ec != std::errc())
            throw std::invalid_argument(setting.get_desc()->get_name().c_str());
         return rtn;
      }

      StrAsc decimal(std::int64_t value)
      { return StrAsc(std::to_string(value).c_str()); }

      // Numbers above threshold move up by shift; the rest are copied.
      void shift_values_above(Setting &dest, Setting const &source, std::int64_t threshold, std::int64_t shift)
      {
         // Only the number reaches dest; text after it in the source is dropped. This suits
         // settings whose whole text is one number.
         std::int64_t n = leading_integer(plain_text(source), source);
         if(n > threshold)
            n += shift;
         input_text(dest, decimal(n));
      }

      // Setting 3 has its numbers above 2 moved up by 3: 2 stays 2, 3 becomes 6, and 3 to 5 are
      // never produced.
      class quernby_two_to_three: public SummaryConverterBase
      {
      public:
         quernby_two_to_three(): SummaryConverterBase(3) { }

         void convert_setting(SharedPtr<Setting> &dest, SharedPtr<Setting> &source) override
         {
            if(source->get_desc()->get_identifier() == 3)
               shift_values_above(*dest, *source, 2, 3);
            else
               SummaryConverterBase::convert_setting(dest, source);
         }
      };

      // Setting 2 has its numbers above 3 moved up by 2: 3 stays 3, 4 becomes 6, and 4 and 5 are
      // never produced.
      class pelbrook_two_to_three: public SummaryConverterBase
      {
      public:
         pelbrook_two_to_three(): SummaryConverterBase(3) { }

         void convert_setting(SharedPtr<Setting> &dest, SharedPtr<Setting> &source) override
         {
            if(source->get_desc()->get_identifier() == 2)
               shift_values_above(*dest, *source, 3, 2);
            else
               SummaryConverterBase::convert_setting(dest, source);
         }
      };

      // Settings 56 and 57 are copied component by component, because only their first component
      // is renumbered: 5 stays 5, 6 becomes 9.
      class vantrel_four_to_five: public SummaryConverterBase
      {
      public:
         vantrel_four_to_five(): SummaryConverterBase(5) { }

         void convert_setting(SharedPtr<Setting> &dest, SharedPtr<Setting> &source) override
         {
            std::uint16_t const id = source->get_desc()->get_identifier();
            if(id != 56 && id != 57)
            {
               SummaryConverterBase::convert_setting(dest, source);
               return;
            }
            OStrAscStream text;
            text.imbue(std::locale::classic());
            bool first = true;
            auto d = dest->comps_begin();
            // Stops at the shorter of the two. Surplus source components are dropped, and surplus
            // ones in dest stay as the new setting was built.
            for(auto s = source->comps_begin(); s != source->comps_end() && d != dest->comps_end(); ++s, ++d)
            {
               // The stream is reused, so without this the text of earlier components would stand
               // in front of the next one.
               text.str(StrAsc());
               (*s)->format(text, false);
               StrAsc value = text.str();
               if(first)
               {
                  std::int64_t n = leading_integer(value, *source);
                  if(n > 5)
                     n += 3;
                  value = decimal(n);
               }
               first = false;
               IBuffStream in(value.c_str(), value.length());
               (*d)->input(in, false);
            }
         }
      };

      // Besides copying, this conversion checks the address in setting 1 and lets setting 6 decide
      // over setting 0. The second needs both settings, so they are remembered during the walk and
      // worked out in finish.
      class ashwick_eight_to_seven: public SummaryConverterBase
      {
      public:
         ashwick_eight_to_seven(): SummaryConverterBase(7) { }

         void convert_setting(SharedPtr<Setting> &dest, SharedPtr<Setting> &source) override
         {
            switch(source->get_desc()->get_identifier())
            {
            case 1:
            {
               std::int32_t const address = source->get_comp_int4(0);
               // The exception passes through convert, so one unsuitable address ends the whole
               // conversion.
               if(address != 7 && address != 8)
                  throw MsgExcept(get_string(strid_incompatible_sdc_address));
               dest->set_comp_int4(0, address);
               return;
            }
            case 6:
               // Still converted as text below; the pointers are kept so that finish does not
               // depend on the order of the settings in the source.
               source_6 = source;
               dest_6 = dest;
               break;
            case 0:
               source_0 = source;
               dest_0 = dest;
               break;
            default:
               break;
            }
            SummaryConverterBase::convert_setting(dest, source);
         }

         // When setting 6 is at least 1 and setting 0 is 3, the target's setting 0 becomes 4,
         // replacing the 3 copied earlier. In other cases, or when either setting was not
         // converted, the copied values stand.
         void finish() override
         {
            if(!source_0.get_rep() || !dest_0.get_rep() || !source_6.get_rep() || !dest_6.get_rep())
               return;
            std::int32_t const a = source_6->get_comp_int4(0);
            std::int32_t const b = source_0->get_comp_int4(0);
            if(a >= 1 && b == 3)
               dest_0->set_comp_int4(0, 4);
         }

      private:
         SharedPtr<Setting> source_0;
         SharedPtr<Setting> dest_0;
         SharedPtr<Setting> source_6;
         SharedPtr<Setting> dest_6;
      };

      // The caller owns the returned object. Null means the combination is not supported, which
      // includes equal source and target versions. The target tested here must match the version
      // that the chosen class passes to its base, since convert builds the summary from the
      // latter.
      SummaryConverterBase *make_converter(std::uint16_t device_type, std::uint8_t source_major, std::uint8_t target)
      {
         if(device_type == 1 && source_major == 2 && target == 3)
            return new quernby_two_to_three;
         if(device_type == 3 && source_major == 2 && target == 3)
            return new pelbrook_two_to_three;
         if((device_type == 12 || device_type == 15 || device_type == 18) && source_major == 4 && target == 5)
            return new vantrel_four_to_five;
         // No values are renumbered for this pair, so the base class does the work alone.
         if(device_type == 14 && source_major == 7 && target == 8)
            return new SummaryConverterBase(8);
         if(device_type == 14 && source_major == 8 && target == 7)
            return new ashwick_eight_to_seven;
         if(device_type == 22 && source_major == 0 && target == 1)
            return new SummaryConverterBase(1);
         return nullptr;
      }
   }

   // Static, so that convert_summary can fetch its error text when there is no converter object.
   StrAsc const &SummaryConverterBase::get_string(std::uint32_t id)
   { return converter_strings.get_string(id); }

   SummaryConverterBase::SummaryConverterBase(std::uint8_t target_major_version_):
      target_major_version(target_major_version_)
   { }

   SummaryConverterBase::~SummaryConverterBase()
   { }

   SharedPtr<ConfigSummary> SummaryConverterBase::convert(ConfigSummary &source)
   {
      SharedPtr<LibraryManager> const &library = source.get_library();
      if(library->find_device_type(source.get_device_type()) == library->end())
         throw MsgExcept(get_string(strid_no_source_device_type));
      SharedPtr<ConfigSummary> target(new ConfigSummary(library, source.get_device_type(), target_major_version));
      SharedPtr<SettingCatalog> const &catalog = target->get_catalog();
      for(auto source_setting: source)
      {
         // Settings are matched by identifier alone, and the new one is built from the target's
         // description, not the source's.
         auto desc = catalog->find_setting_id(source_setting->get_desc()->get_identifier());
         if(desc == catalog->end())
            continue;
         SharedPtr<Setting> dest(new Setting(*desc));
         convert_setting(dest, source_setting);
         target->push_setting(dest);
      }
      // Must come after the loop, since an override may rely on settings seen at any point in it.
      finish();
      return target;
   }

   void SummaryConverterBase::convert_setting(SharedPtr<Setting> &dest, SharedPtr<Setting> &source)
   { input_text(*dest, plain_text(*source)); }

   void SummaryConverterBase::finish()
   { }

   SharedPtr<ConfigSummary> convert_summary(ConfigSummary &source, std::uint8_t target_major_version)
   {
      std::uint8_t const source_major = source.get_major_version();
      SharedPtr<SummaryConverterBase> converter(
         make_converter(source.get_device_type(), source_major, target_major_version));
      if(converter.get_rep() == nullptr)
      {
         // Named strings keep the character pointers valid during the formatting call.
         // std::to_string prints the version as a number, where a stream would print the byte as a
         // character.
         std::string const from = std::to_string(source_major);
         std::string const to = std::to_string(target_major_version);
         throw MsgExcept(format_positional(
            SummaryConverterBase::get_string(SummaryConverterBase::strid_no_conversion), { from.c_str(), to.c_str() }));
      }
      return converter->convert(source);
   }
}
