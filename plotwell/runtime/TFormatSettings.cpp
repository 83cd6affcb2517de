#include "plotwell/runtime/TFormatSettings.h"

#include "platform/SystemTime.h"

#include <mutex>

namespace Plotwell
{
   namespace
   {
      std::mutex settings_lock;
      TFormatSettings &shared_settings()
      {
         static TFormatSettings settings;
         return settings;
      }
   }

   int TFormatSettings::EffectiveCurrentYear() const
   {
      return CurrentYear != 0 ? CurrentYear : platform::read_local_clock().time.year;
   }

   TFormatSettings FormatSettings()
   {
      std::lock_guard<std::mutex> guard(settings_lock);
      return shared_settings();
   }

   void SetFormatSettings(TFormatSettings const &settings)
   {
      std::lock_guard<std::mutex> guard(settings_lock);
      shared_settings() = settings;
   }

   void SetDateSeparator(char separator)
   {
      std::lock_guard<std::mutex> guard(settings_lock);
      shared_settings().DateSeparator = separator;
   }

   void SetTimeSeparator(char separator)
   {
      std::lock_guard<std::mutex> guard(settings_lock);
      shared_settings().TimeSeparator = separator;
   }

   void SetShortDateFormat(std::string const &format)
   {
      std::lock_guard<std::mutex> guard(settings_lock);
      shared_settings().ShortDateFormat = format;
   }

   void SetLongTimeFormat(std::string const &format)
   {
      std::lock_guard<std::mutex> guard(settings_lock);
      shared_settings().LongTimeFormat = format;
   }

   void ResetFormatSettings()
   {
      SetFormatSettings(TFormatSettings());
   }
}
