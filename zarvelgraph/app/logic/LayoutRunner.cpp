#include "zarvelgraph/app/logic/LayoutRunner.h"

#include "messaging/EventReceiver.h"

#include <cstdlib>
#include <utility>

namespace ZarvelGraph
{
   namespace
   {
      Qel::StrAsc layout_parameters(Qel::StrAsc const &dir, LayoutEngine engine)
      {
         Qel::StrAsc rtn("-Tplain -o \"");
         rtn += dir;
         rtn += "temp.qgf\" \"";
         rtn += dir;
         rtn += "temp.dot\"";
         // after the files, so that the files keep their places
         if(engine == LayoutEngine::sfdp)
            rtn += " -Ksfdp";
         else if(engine == LayoutEngine::neato)
            rtn += " -Kneato";
         return rtn;
      }
   }

   LayoutEngine engine_beyond_dot(std::size_t nodes, std::size_t placed)
   {
      // From the places of the last layout, neato moved the median node by
      // 3 to 4 % of the graph's size after a join, sfdp (which starts afresh)
      // by 42 to 44 %, on 300 to 2,000 nodes; neato took 0.6 s on 800 nodes,
      // 4.2 s on 2,000 with 4,000 links.
      return placed * 2 >= nodes && placed > 0 ? LayoutEngine::neato : LayoutEngine::sfdp;
   }

   LayoutEngine engine_for(std::size_t nodes, std::size_t links, std::size_t placed)
   {
      // Measured on random trees with links added at random: dot lays out
      // trees of 2,000 nodes in 3.4 s (sfdp 4.5 s), but the links beyond the
      // tree cost it dearly: 50 to 80 more took 0.3 to 1.4 s on 100 to 800
      // nodes, 225 more 3.6 s on 500, 200 more 20 s on 200 nodes; sfdp took
      // under 1.3 s on each.
      std::size_t const tree = nodes > 0 ? nodes - 1 : 0;
      return links <= tree + dot_extra_links ? LayoutEngine::dot : engine_beyond_dot(nodes, placed);
   }

   std::uint32_t const LayoutRunner::event_layout_done::event_id =
      Qel::Event::registerType("ZarvelGraph::LayoutRunner::event_layout_done");

   LayoutRunner::event_layout_done::event_layout_done(
      Qel::EventReceiver *receiver, std::uint32_t outcome_, Qel::StrAsc const &message_, std::uint32_t exit_code_,
      LayoutRunner *runner_, std::shared_ptr<GraphLayout::PlainLayout const> layout_):
      Event(event_id, receiver),
      outcome(outcome_),
      message(message_),
      exit_code(exit_code_),
      runner(runner_),
      layout(std::move(layout_))
   { }

   LayoutRunner::LayoutRunner(
      Qel::EventReceiver *receiver_, Qel::StrAsc const &program, Qel::StrAsc const &dir, std::uint32_t timeout,
      double pixels_per_inch_x, double pixels_per_inch_y, bool use_thread, LayoutEngine engine_):
      ProgramRunner(nullptr, program, layout_parameters(dir, engine_), timeout, 0, use_thread, false, "open"),
      receiver(receiver_),
      output(dir + "temp.qgf"),
      pixels_x(pixels_per_inch_x),
      pixels_y(pixels_per_inch_y),
      threaded(use_thread),
      engine(engine_)
   { }

   LayoutRunner::~LayoutRunner()
   {
      // before the members the job reads go
      wait_for_end();
   }

   void LayoutRunner::execute()
   {
      run_program();
      std::shared_ptr<GraphLayout::PlainLayout const> read;
      if(get_outcome() == outcome_ended && get_exit_code() == 0 && !is_stop_requested())
      {
         // glibc's rand takes a lock, so the GUI thread may draw meanwhile
         auto plain = GraphLayout::read_plain_file(output, pixels_x, pixels_y, [](int n) { return std::rand() % n; });
         if(plain)
            read = std::make_shared<GraphLayout::PlainLayout const>(std::move(*plain));
      }
      if(!threaded)
         layout = read;
      if(Qel::EventReceiver::is_valid_instance(receiver))
      {
         try
         {
            (new event_layout_done(receiver, get_outcome(), get_message(), get_exit_code(), this, std::move(read)))
               ->post(true);
         }
         catch(Qel::Event::BadPost &)
         { }
      }
   }
}
