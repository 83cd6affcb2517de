/*
 * Keeps one process-wide version record in a guarded value; ProgramVersionRecord returns it by
 * value, so a caller's copy stays as it was when SetProgramVersionRecord later replaces the
 * record.
 */
#include "plotwell/runtime/VersionRecord.h"

#include "plotwell/runtime/TGuardedValue.h"

namespace Plotwell
{
   namespace
   {
      // Reached from static initialisers, hence function-local.
      TGuardedValue<std::optional<TVersionRecord>> &installed()
      {
         static TGuardedValue<std::optional<TVersionRecord>> record;
         return record;
      }
   }

   std::optional<TVersionRecord> ProgramVersionRecord()
   {
      return installed().Get();
   }

   void SetProgramVersionRecord(std::optional<TVersionRecord> record)
   {
      installed().Set(std::move(record));
   }
}
