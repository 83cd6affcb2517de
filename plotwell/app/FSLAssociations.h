#ifndef PLOTWELL_APP_FSLASSOCIATIONS_H
#define PLOTWELL_APP_FSLASSOCIATIONS_H

#include "plotwell/datafiles/ArrayDefinitionRules.h"

#include <string>
#include <string_view>

namespace Plotwell
{
   class TMemIniFile;

   // FSLAssociationsSection, the settings file's section that maps data
   // files to their FSL label files (oldest first), is the array definition
   // dialog's, so that the two never name it apart.

   // The FSL file stored for the data file; empty when there is none.
   std::string ReadFSLAssociation(TMemIniFile const &Ini, std::string_view DataFile);

   // Stores the association in memory, the section kept to 21 at most:
   // past 20 lines the oldest goes, the rest is written back in order, then
   // the key (in place when it survived). The disk sees it at the next
   // flush. False when the pair would not read back (see WriteSettingString).
   bool StoreFSLAssociation(TMemIniFile &Ini, std::string_view DataFile, std::string_view FSLFile);
}

#endif
