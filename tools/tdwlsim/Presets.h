#ifndef TOOLS_TDWLSIM_PRESETS_H
#define TOOLS_TDWLSIM_PRESETS_H

#include "tools/tdwlsim/Scenario.h"

#include <string>
#include <vector>

namespace tdwlsim
{
   // A network of the shapes users run, made without a scenario file: one
   // router "Field" (address 4094) and its nodes, for trying ZarvelGraph and
   // Tunewright on sizes and shapes by name. Accounts admin:admin and
   // demo:demo.
   struct Preset
   {
      char const *name;
      char const *description;
   };

   std::vector<Preset> const &presets();

   // "tdwlsim --presets": one line a preset.
   std::string preset_list();

   // The scenario of a preset; std::invalid_argument for an unknown name.
   Scenario preset_scenario(std::string const &name);
}

#endif
