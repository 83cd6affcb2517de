#ifndef TOOLS_IVRALIBSTUB_EXPORTS_H
#define TOOLS_IVRALIBSTUB_EXPORTS_H

#include <cstdint>

// The stand-in's own reading of the flat C interface; the client library
// declares it independently, so the tests hold two readings against each other.
#define IVRALIBSTUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace ivralibstub
{
   using ConnectionCallback = std::int32_t (*)(std::uint32_t id, std::int32_t kind, std::uint32_t count,
      std::uint8_t *buffer);
   using Hook = void (*)();

   // Settings, read from the environment at each call:
   //   IVRALIBSTUB_PORT         loopback port of the server the connections relay to
   //   IVRALIBSTUB_START_FAIL   "1": starting the server or a connection fails
   //   IVRALIBSTUB_START_ERROR  the text ivra_get_start_server_error writes
   //   IVRALIBSTUB_BIND_ADDRESS the bind address before one is set
   char const *setting(char const *name);
   bool start_fails();
}

#endif
