/*
 * Holds one process-wide set of format settings behind a mutex. Readers get a copy, so later
 * changes do not reach settings already fetched; the single-field setters change their field in
 * place and keep the others.
 */
#include "plotwell/runtime/TFormatSettings.h"

#include "platform/Mutex.h"
#include "platform/SystemTime.h"

namespace Plotwell
{
   namespace
   {
      platform::Mutex settings_lock;
      TFormatSettings &shared_settings() QEL_REQUIRES(settings_lock)
      {
         // Built on first use. The reference must not be used after the lock is released.
         static TFormatSettings settings;
         return settings;
      }
   }

   int TFormatSettings::EffectiveCurrentYear() const
   {
      // A CurrentYear of 0 means the year of the local clock, read anew at each call.
      return CurrentYear != 0 ? CurrentYear : platform::read_local_clock().time.year;
   }

   TFormatSettings FormatSettings()
   {
      platform::LockGuard guard(settings_lock);
      return shared_settings();
   }

   void SetFormatSettings(TFormatSettings const &settings)
   {
      platform::LockGuard guard(settings_lock);
      shared_settings() = settings;
   }

   void SetDateSeparator(char separator)
   {
      platform::LockGuard guard(settings_lock);
      shared_settings().DateSeparator = separator;
   }

   void SetTimeSeparator(char separator)
   {
      platform::LockGuard guard(settings_lock);
      shared_settings().TimeSeparator = separator;
   }

   void SetShortDateFormat(std::string const &format)
   {
      platform::LockGuard guard(settings_lock);
      shared_settings().ShortDateFormat = format;
   }

   void SetLongTimeFormat(std::string const &format)
   {
      platform::LockGuard guard(settings_lock);
      shared_settings().LongTimeFormat = format;
   }

   void ResetFormatSettings()
   {
      // SetFormatSettings takes the lock itself, so none is taken here.
      SetFormatSettings(TFormatSettings());
   }
}
