#include "settings/panel/CommonStrings.h"

#include "core/LocalStringLoader.h"
#include "core/wx/OwxStringStream.h"

namespace
{
   Qel::LocalStringLoader::default_type const rows[] = {
      {1, "&Ok", nullptr, 0},
      {2, "&Cancel", nullptr, 0},
      {3, "&Print", nullptr, 0},
      {4, "&Forward", nullptr, 0},
      {5, "&Back", nullptr, 0},
      {6, "&Save", nullptr, 0},
      {7, "&Apply", nullptr, 0},
      {8, "&Yes", nullptr, 0},
      {9, "&No", nullptr, 0},
      {10, "&Connect", nullptr, 0},
      {11, "&Disconnect", nullptr, 0},
      {12, "nanoseconds", nullptr, 0},
      {13, "milliseconds", nullptr, 0},
      {14, "seconds", nullptr, 0},
      {15, "minutes", nullptr, 0},
      {16, "hours", nullptr, 0},
      {17, "days", nullptr, 0},
      {18, "weeks", nullptr, 0},
      {19, "&File", nullptr, 0},
      {20, "&New", nullptr, 0},
      {21, "&Open", nullptr, 0},
      {22, "&Save", nullptr, 0},
      {23, "Save &As", nullptr, 0},
      {24, "E&xit", nullptr, 0},
      {25, "&Edit", nullptr, 0},
      {26, "&Options", nullptr, 0},
      {27, "&Help", nullptr, 0},
      {28, "&About", nullptr, 0},
      {29, "&Help", nullptr, 0},
      {30, "&Compare", nullptr, 0},
      {31, "Select a Summary to Compare", nullptr, 0},
      {32, "True", nullptr, 0},
      {33, "False", nullptr, 0},
      {34, "Use &IP Connection", nullptr, 0},
      {35, "Encr&ypted", nullptr, 0},
      {36, "Refresh", nullptr, 0},
      {37, "&Add", nullptr, 0},
      {38, "&Delete", nullptr, 0},
      {39, "&Edit", nullptr, 0},
      {0, nullptr, nullptr, 0}};

   Qel::LocalStringLoader &strings()
   {
      static Qel::LocalStringLoader loader("widgetry", "2.10", "common", rows);
      return loader;
   }

   // Registered with the program, not at the first lookup, so that the
   // write-strings option finds it.
   Qel::LocalStringLoader &registered = strings();
}

wxString common_string(std::uint32_t id)
{
   return make_wxString(strings().get_string(id));
}

Qel::LocalStringLoader const &common_strings_table()
{
   return strings();
}
