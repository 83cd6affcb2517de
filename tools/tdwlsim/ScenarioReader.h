#ifndef TDWLSIM_SCENARIOREADER_H
#define TDWLSIM_SCENARIOREADER_H

#include "tools/tdwlsim/Scenario.h"

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace tdwlsim
{
   // A scenario file that cannot be used. line and column count from 1; 0
   // when the fault is not at one place of the text (an element's meaning
   // rather than its spelling). The text never holds a password.
   class ScenarioError: public std::runtime_error
   {
   public:
      ScenarioError(std::string const &message, std::uint32_t line, std::uint32_t column,
                    std::string const &file_name = std::string());

      std::string const &get_message() const { return message; }
      std::uint32_t get_line() const { return line; }
      std::uint32_t get_column() const { return column; }
      std::string const &get_file_name() const { return file_name; }

   private:
      std::string message;
      std::uint32_t line;
      std::uint32_t column;
      std::string file_name;
   };

   // Reads a scenario document:
   //   <scenario version="1">
   //     <server name="..." interface-version="1.3.13.1" refuse-logons="false" clock-offset="0"/>
   //     <accounts>
   //       <account name="..." password="..." access-level="2000"/>
   //     </accounts>
   //     <server-settings>
   //       <setting id="9" uint4="0" change-code="0"/>
   //     </server-settings>
   //     <devices>                  the network map in tree order, the root first
   //       <device id="10" type="41" name="..." level="0" access-level="...">
   //         <setting id="..." uint2="..." change-code="0"/>
   //         <override id="..." .../>
   //         <mark id="..."/>
   //       </device>
   //     </devices>
   //     <routers>
   //       <router name="..." address="4094" access-level="..." reset-result="1" device="...">
   //         <node address="1" via="1" response-time="20" device="..."/>
   //         <link node1="4094" node1-router="true" node2="1" node2-router="false" response-time="30"/>
   //       </router>
   //     </routers>
   //     <node-configs>             nodes that answer the configuration protocol
   //       <node-config node="5" model="CR6" ctrl-codes="1 15 16" device-type="30" major-version="5"
   //                    minor-version="0" security-code="0" reply-budget="980" locked="false"
   //                    fault="none|no-answer|short-body|outcome" outcome="0">
   //         <value id="1" uint4="12" read-only="false"><default uint4="0"/></value>
   //         <value id="2"><part cstring="a"/><part ieee4="1.5"/></value>   parts joined
   //         <cycle id="1" every="5"><step uint4="1"/><step uint4="2"/></cycle>
   //         <survey pick="2" second-after="3"><first hex="..."/><second><part .../></second></survey>
   //       </node-config>
   //     </node-configs>
   //     <changes>                  at: seconds from the start, e.g. "2.5"
   //       <add-router at="..." name="..." .../>  <remove-router at="..." name="..."/>
   //       <set-node at="..." router="..." address="..." .../>  <remove-node at="..." router="..." address="..."/>
   //       <set-link at="..." router="..." node1="..." node2="..." .../>
   //       <remove-link at="..." router="..." node1="..." node2="..."/>
   //       <rename-device at="..." name="..." new-name="..."/>  <move-device at="..." name="..." parent="..."/>
   //       <add-device at="..." id="..." type="41" name="..." parent="..."><setting .../></add-device>
   //       <remove-device at="..." name="..."/>  <set-setting at="..." device="..." id="55" uint2="..."/>
   //     </changes>
   //   </scenario>
   // A setting's value is given by exactly one attribute naming its wire
   // form: bool, byte, uint2, uint4, int4, int8, ascii (u4 count and 8-bit
   // text), text (u4 count and UTF-16 units), hex (the bytes as they are),
   // cstring (8-bit text and a zero byte), ieee4 or ieee8 (big-endian
   // floats). A node-config's value, default, step, first or second list may
   // instead join <part> children of one such attribute each (at most 256,
   // 65535 bytes in all). A cycle's value changes to its next step every
   // "every" seconds from the server's start; the survey's first list is
   // written into the pick setting by a survey (control action 6), its
   // second from the read after the second-after-th (default 1) on; both
   // name a <value> of the node-config. At most 64 cycles of 64 steps.
   // Every part is optional; what is left out keeps Scenario's default, and an
   // <accounts> element replaces the default accounts. Unknown elements and
   // attributes are refused so that a misspelt name is not silently ignored.
   // Throws ScenarioError only.
   Scenario read_scenario(std::string const &bytes);
   Scenario read_scenario(std::istream &in);

   // As read_scenario, with the file's name in the error.
   Scenario read_scenario_file(std::string const &file_name);

   // Scenario files larger than this are refused unread.
   inline constexpr std::size_t max_scenario_size = 1u << 20;
}

#endif
