#ifndef ZARVELGRAPH_APP_LOGIC_PRODUCT_H
#define ZARVELGRAPH_APP_LOGIC_PRODUCT_H

namespace ZarvelGraph
{
   // Product and versions of the program's string tables and files: the
   // headless view texts load their strings under them too.
   inline constexpr char const product_name[] = "ZarvelGraph";
   inline constexpr char const strings_version[] = "2.06";
   inline constexpr char const work_dir_version[] = "2.06.01";
   inline constexpr char const program_title[] = "Zarvel Graph 2.06";
}

#endif
