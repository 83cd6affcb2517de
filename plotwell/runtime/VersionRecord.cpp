#include "plotwell/runtime/VersionRecord.h"

#include <mutex>

namespace Plotwell
{
   namespace
   {
      // Reached from static initialisers, hence function-local.
      struct Installed
      {
         std::mutex lock;
         std::optional<TVersionRecord> record;
      };
      Installed &installed()
      {
         static Installed current;
         return current;
      }
   }

   std::optional<TVersionRecord> ProgramVersionRecord()
   {
      Installed &current = installed();
      std::lock_guard<std::mutex> guard(current.lock);
      return current.record;
   }

   void SetProgramVersionRecord(std::optional<TVersionRecord> record)
   {
      Installed &current = installed();
      std::lock_guard<std::mutex> guard(current.lock);
      current.record = std::move(record);
   }
}
