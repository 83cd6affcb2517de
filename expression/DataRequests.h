#ifndef EXPRESSION_DATAREQUESTS_H
#define EXPRESSION_DATAREQUESTS_H

#include "expression/ExpressionHandler.h"
#include "expression/datasources/Request.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>
#include <vector>

namespace Qel::Expression
{
   class TokenFactory;

   // Parses the expression, runs its leading data-request options and makes
   // one request per variable (in the variables' order), each carrying the
   // options and bound to its variable. With a prefix, each request's name
   // is the prefix and the variable's name, and every word of text that is
   // the variable gets the prefix too; the handler keeps the names as
   // parsed. Errors pass through; requests made before one stay in the list.
   SharedPtr<ExpressionHandler> create_data_requests(
      std::uint32_t sink_id, StrUni &text, std::vector<SharedPtr<Ivra::DataSources::Request>> &requests,
      StrUni prefix = StrUni(), TokenFactory *factory = nullptr);
}

#endif
