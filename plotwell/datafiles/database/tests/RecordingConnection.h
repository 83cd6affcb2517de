/*
 * Provides a connection for tests that logs the capacity passed at each growth of its columns and
 * lets tests call two inherited setters directly.
 */
#ifndef PLOTWELL_DATAFILES_DATABASE_TESTS_RECORDINGCONNECTION_H
#define PLOTWELL_DATAFILES_DATABASE_TESTS_RECORDINGCONNECTION_H

#include "plotwell/datafiles/database/TQelDBConnection.h"

#include <vector>

namespace testsupport
{
   // A connection that records how its result columns grew.
   class RecordingConnection: public Plotwell::TQelDBConnection
   {
   public:
      using TQelDBConnection::TQelDBConnection;
      // Capacities in call order, one entry for each ColumnsGrown call.
      std::vector<std::int32_t> Growth;
      using TQelDBConnection::SetExpectedRowCount;
      using TQelDBConnection::SetSQLServerInfo;

   protected:
      void ColumnsGrown(std::int32_t Capacity) override { Growth.push_back(Capacity); }
   };
}

#endif
