/*
 * Reads and stores which FSL file belongs to a data file, in one settings section that is erased
 * and rewritten at each store so that its lines keep their order.
 */
#include "plotwell/app/FSLAssociations.h"

#include "plotwell/app/SettingWrites.h"
#include "plotwell/runtime/TMemIniFile.h"
#include "plotwell/runtime/Trace.h"

#include <vector>

namespace Plotwell
{
   namespace
   {
      std::size_t const MaxKeptAssociations = 20;
   }

   std::string ReadFSLAssociation(TMemIniFile const &Ini, std::string_view DataFile)
   {
      return Ini.ReadString(FSLAssociationsSection, DataFile, "");
   }

   bool StoreFSLAssociation(TMemIniFile &Ini, std::string_view DataFile, std::string_view FSLFile)
   {
      std::vector<std::string> lines = Ini.ReadSectionValues(FSLAssociationsSection);
      // At 21 lines the first is dropped, which leaves 20 and room for a new one.
      if(lines.size() > MaxKeptAssociations)
         lines.erase(lines.begin());
      Ini.EraseSection(FSLAssociationsSection);
      for(std::string const &line: lines)
      {
         // Only the first "=" divides the line, so the value may hold others.
         std::size_t const equals = line.find('=');
         if(equals == std::string::npos)
         {
            trace("Plotwell settings: a line of [FSLAssociations] without \"=\" is dropped");
            continue;
         }
         WriteSettingString(Ini, FSLAssociationsSection, std::string_view(line).substr(0, equals),
            std::string_view(line).substr(equals + 1));
      }
      return WriteSettingString(Ini, FSLAssociationsSection, DataFile, FSLFile);
   }
}
