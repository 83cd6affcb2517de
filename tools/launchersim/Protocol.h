#ifndef LAUNCHERSIM_PROTOCOL_H
#define LAUNCHERSIM_PROTOCOL_H

#include <cstdint>

// The launcher's own names for the numbers of its link with the programs,
// kept apart from the clients' names so that a loopback test compares two
// readings of the protocol.
namespace launchersim::protocol
{
   namespace type
   {
      inline constexpr std::uint32_t heartbeat = 1;        // either side, session 0
      inline constexpr std::uint32_t end_session = 2;      // either side
      inline constexpr std::uint32_t hello = 1501;         // program: text name, [text program path]
      inline constexpr std::uint32_t welcome = 1502;       // launcher: u1 accepted, text directory, [tail, [text app directory]]
      inline constexpr std::uint32_t command = 1503;       // launcher: u4 order
      inline constexpr std::uint32_t command_done = 1504;  // program: u1 FF done, 00 not
      inline constexpr std::uint32_t ask_close = 1505;     // launcher
      inline constexpr std::uint32_t close_answer = 1506;  // program: u4 0 closing, 1 staying
      inline constexpr std::uint32_t list_programs = 1509; // program: empty
      inline constexpr std::uint32_t program_list = 1510;  // launcher: u4 count, that many texts
      inline constexpr std::uint32_t pass_on = 1515;       // program: text target, u4 transaction, u4 kind, payload
      inline constexpr std::uint32_t passed = 1516;        // launcher: text sender, u4 id, u4 kind, payload
      inline constexpr std::uint32_t pass_on_done = 1517;  // launcher: u4 transaction, u4 outcome
      inline constexpr std::uint32_t passed_taken = 1518;  // program: u4 id
      inline constexpr std::uint32_t bring_forward = 1519; // program: text name
      inline constexpr std::uint32_t ask_close_seen = 1521;// program
      inline constexpr std::uint32_t use_style = 1522;     // launcher: text style name
   }

   // The orders of a command.
   namespace order
   {
      inline constexpr std::uint32_t hide = 0;
      inline constexpr std::uint32_t restore = 1;
      inline constexpr std::uint32_t show = 2;
   }

   // Kinds of a passed-on request and their payloads.
   namespace kind
   {
      inline constexpr std::uint32_t fastcap_connect = 3; // u4 value, text
      inline constexpr std::uint32_t open_file = 4;       // text file name
   }
}

#endif
