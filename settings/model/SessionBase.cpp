/*
 * Empties the list of session messages when a session is destroyed.
 */
#include "settings/model/SessionBase.h"

namespace Qel::Prydon
{
   SessionBase::~SessionBase()
   { session_messages.clear(); }
}
