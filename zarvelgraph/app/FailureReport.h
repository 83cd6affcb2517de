#ifndef ZARVELGRAPH_APP_FAILUREREPORT_H
#define ZARVELGRAPH_APP_FAILUREREPORT_H

#include <exception>

namespace ZarvelGraph
{
   // ZarvelGraph's one way of telling a failure that reached a boundary (an
   // event handler, the main loop): a trace line, then the failure's text in
   // the box the program shows its own errors in ("Zarvel Graph Error").
   // Where names the boundary, for the trace. Never throws.
   void report_failure(char const *where, std::exception const &error) noexcept;
   // For what is no standard exception.
   void report_failure(char const *where) noexcept;

   // A failure the design keeps from the user: the trace line alone, so that
   // a listener still sees it. Never throws.
   void trace_failure(char const *where, std::exception const &error) noexcept;
}

#endif
