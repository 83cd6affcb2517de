/*
 * Passes a record to a sink only after a checked cast finds a live SinkBase behind the pointer.
 */
#include "expression/datasources/SinkBase.h"

namespace Ivra::DataSources
{
   bool deliver(Qel::InstanceValidator *sink, Request const &request, Ivra::Broker::Record const &record)
   {
      auto *target = Qel::InstanceValidator::checked_cast<SinkBase>(sink);
      if(target == nullptr)
         return false;
      target->on_record(request, record);
      return true;
   }
}
