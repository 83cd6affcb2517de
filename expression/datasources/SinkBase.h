#ifndef EXPRESSION_DATASOURCES_SINKBASE_H
#define EXPRESSION_DATASOURCES_SINKBASE_H

#include "messaging/InstanceValidator.h"

namespace Ivra::Broker
{
   class Record;
}

namespace Ivra::DataSources
{
   class Request;

   // The receiver of a request's deliveries. A delivery reaches it only
   // while it is alive: registered as a callback target and a SinkBase.
   class SinkBase: public Qel::InstanceValidator
   {
   public:
      ~SinkBase() override = default;

      virtual void on_record(Request const &request, Ivra::Broker::Record const &record) = 0;

      static bool is_sink_alive(Qel::InstanceValidator const *object)
      { return Qel::InstanceValidator::is_valid_instance<SinkBase>(object); }
   };

   // Hands the record to the sink when it is alive; false when it was not.
   bool deliver(Qel::InstanceValidator *sink, Request const &request, Ivra::Broker::Record const &record);
}

#endif
