// A big network's layout: the graph view's whole layout (the graph file
// written, the layout program run, its output read and every node placed)
// beside the chosen engine alone on the same graph file. Networks of 100 to
// 2,000 nodes and 1 to 4 links a node (a random tree and random further
// links), each row its nodes, links, engine and both times. Goal: 500 nodes
// with 2,000 links placed within 2 s of the network being known, and within
// 1.2 x the engine alone.
//
//   bench_layout_engine [--dir DIR] [--rounds N] [--program DOT]
//
// Each side runs N times (default 3) turn about; the medians are compared.
#include "zarvelgraph/app/logic/NetworkModel.h"
#include "bench/OneCpu.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
   using Clock = std::chrono::steady_clock;
   using ZarvelGraph::LayoutEngine;

   double seconds_since(Clock::time_point start)
   { return std::chrono::duration<double>(Clock::now() - start).count(); }

   double median(std::vector<double> values)
   {
      std::sort(values.begin(), values.end());
      return values[values.size() / 2];
   }

   ZarvelGraph::node_record node(std::uint16_t address)
   {
      ZarvelGraph::node_record rtn;
      rtn.address = address;
      rtn.is_router = address == 1;
      rtn.is_tracked_router = address == 1;
      return rtn;
   }

   // Every node joined to an earlier one, then further links at random.
   std::vector<std::pair<std::uint16_t, std::uint16_t>> network(std::uint16_t nodes, std::size_t links)
   {
      std::mt19937 random(nodes * 7919u + static_cast<unsigned>(links));
      std::set<std::pair<std::uint16_t, std::uint16_t>> made;
      for(std::uint16_t i = 2; i <= nodes; ++i)
         made.insert({std::uniform_int_distribution<std::uint16_t>(1, i - 1)(random), i});
      std::uniform_int_distribution<std::uint16_t> any(1, nodes);
      while(made.size() < links)
      {
         auto a = any(random);
         auto b = any(random);
         if(a == b)
            continue;
         made.insert({std::min(a, b), std::max(a, b)});
      }
      return {made.begin(), made.end()};
   }

   struct Row
   {
      std::uint16_t nodes;
      std::size_t links;
      LayoutEngine engine;
      double ours;
      double engine_alone;
   };

   Row measure(std::uint16_t nodes, std::size_t links, std::string const &dir, std::string const &program, int rounds)
   {
      auto const pairs = network(nodes, links);
      std::vector<double> ours, alone;
      LayoutEngine engine = LayoutEngine::dot;
      for(int round = 0; round < rounds; ++round)
      {
         // from the network known to every node placed
         ZarvelGraph::NetworkModel model{Qel::SharedPtr<OneShot>()};
         model.set_link_filter(2);
         // the view's attributes, its 12-point font
         model.set_dot_attributes(GraphLayout::make_dot_attributes(12, "Sans"));
         model.set_layout_files(dir.c_str(), program.c_str());
         for(auto const &[a, b]: pairs)
            model.on_link_added(nullptr, node(a), node(b), 100, false);
         auto const start = Clock::now();
         model.do_layout();
         ours.push_back(seconds_since(start));
         engine = model.get_layout_engine();
         if(model.get_layout_count() != 1 || model.get_graph_width() <= 0)
         {
            std::fprintf(stderr, "no layout of %u nodes\n", nodes);
            std::exit(1);
         }

         std::string const command = "'" + program + "' -Tplain -o '" + dir + "alone.qgf' '" + dir + "temp.dot'" +
            (engine == LayoutEngine::sfdp ? " -Ksfdp" : "");
         auto const alone_start = Clock::now();
         if(std::system(command.c_str()) != 0)
         {
            std::fprintf(stderr, "the engine alone failed: %s\n", command.c_str());
            std::exit(1);
         }
         alone.push_back(seconds_since(alone_start));
      }
      return {nodes, pairs.size(), engine, median(ours), median(alone)};
   }
}

int main(int argc, char **argv)
{
   std::string dir = std::filesystem::temp_directory_path().string();
   std::string program = "dot";
   int rounds = 3;
   for(int i = 1; i + 1 < argc; i += 2)
   {
      std::string const option = argv[i];
      if(option == "--dir")
         dir = argv[i + 1];
      else if(option == "--rounds")
         rounds = std::max(1, std::atoi(argv[i + 1]));
      else if(option == "--program")
         program = argv[i + 1];
   }
   dir = (std::filesystem::path(dir) / "bench-layout-engine").string() + "/";
   std::filesystem::create_directories(dir);
   std::printf("%s, %d rounds\n", bench::stay_on_one_cpu().c_str(), rounds);
   std::printf("%6s %6s %6s %10s %10s %6s\n", "nodes", "links", "engine", "ours s", "alone s", "ratio");
   Row goal{};
   for(std::uint16_t nodes: {100, 300, 500, 800, 1000, 2000})
   {
      for(std::size_t per_node: {1, 2, 4})
      {
         Row const row = measure(nodes, nodes * per_node, dir, program, rounds);
         std::printf("%6u %6zu %6s %10.3f %10.3f %6.2f\n", row.nodes, row.links,
            row.engine == LayoutEngine::dot ? "dot" : "sfdp", row.ours, row.engine_alone,
            row.ours / row.engine_alone);
         std::fflush(stdout);
         if(nodes == 500 && per_node == 4)
            goal = row;
      }
   }
   bool const met = goal.ours <= 2.0 && goal.ours <= 1.2 * goal.engine_alone;
   std::printf("500 nodes, %zu links: %.3f s (goal <= 2 s), %.2f x the engine alone (goal <= 1.2): %s\n", goal.links,
      goal.ours, goal.ours / goal.engine_alone, met ? "goal met" : "MISSED");
   std::filesystem::remove_all(dir);
   return 0;
}
