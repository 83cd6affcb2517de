#ifndef TDWLSIM_HANDLERS_SETTINGCHANGES_H
#define TDWLSIM_HANDLERS_SETTINGCHANGES_H

#include "tools/tdwlsim/Scenario.h"
#include "tools/tdwlsim/Wire.h"

// What the server's settings and the devices' settings share: a change.
namespace tdwlsim::handlers
{
   // Applies the change request {u4 transaction, u4 count, per setting u4
   // identifier, u4 length, the value} to the settings, each by its own
   // change code, and gives the reply body {u4 transaction, u4 count, per
   // setting u4 identifier, u4 code}. A request that does not read to its
   // last setting changes nothing and gets its transaction (0 when even that
   // is missing) with no settings.
   Bytes change_settings(StoredSettings &settings, Bytes const &request);
}

#endif
