#ifndef ZARVELGRAPH_APP_LOGIC_LAYOUTRUNNER_H
#define ZARVELGRAPH_APP_LOGIC_LAYOUTRUNNER_H

#include "messaging/Event.h"
#include "messaging/ProgramRunner.h"
#include "zarvelgraph/app/logic/LayoutExchange.h"

#include "core/StrAsc.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Qel
{
   class EventReceiver;
}

namespace ZarvelGraph
{
   // The engines of the layout program: dot draws small networks in ranks;
   // sfdp, with the overlap removal the graph asks for, lays out the ones dot
   // would take minutes on; neato lays them out again from the places they
   // have, which sfdp does not take.
   enum class LayoutEngine
   {
      dot,
      sfdp,
      neato
   };

   // The engine for a network of that size, from dot's and sfdp's times on
   // generated networks: dot's grow steeply with the links beyond a tree.
   // A network too big for dot goes to neato when most of its nodes have
   // places to start from.
   LayoutEngine engine_for(std::size_t nodes, std::size_t links, std::size_t placed = 0);
   LayoutEngine engine_beyond_dot(std::size_t nodes, std::size_t placed);
   // The links beyond a tree's that dot still lays out quickly.
   inline constexpr std::size_t dot_extra_links = 60;

   // One run of the layout program on "temp.dot" of a directory, "-Tplain -o
   // temp.qgf temp.dot" (and "-Ksfdp" or "-Kneato"), with the output read into a
   // finished layout on the same thread, so that the GUI thread only takes
   // the positions in.
   //
   // Threaded, the whole job runs on the runner's thread and its end comes to
   // the receiver as an event_layout_done that owns the layout; nothing else
   // is shared with the GUI thread but the stop request. Synchronous, start
   // returns when the job is done and get_layout holds the layout.
   class LayoutRunner: public Qel::Win32::ProgramRunner
   {
   public:
      // The program's end; layout is null unless the program ended by itself
      // with exit code 0, no stop was asked and the output could be opened.
      class event_layout_done: public Qel::Event
      {
      public:
         static std::uint32_t const event_id;
         event_layout_done(
            Qel::EventReceiver *receiver, std::uint32_t outcome, Qel::StrAsc const &message, std::uint32_t exit_code,
            LayoutRunner *runner, std::shared_ptr<GraphLayout::PlainLayout const> layout);

         std::uint32_t const outcome;
         Qel::StrAsc const message;
         std::uint32_t const exit_code;
         LayoutRunner *const runner;
         std::shared_ptr<GraphLayout::PlainLayout const> const layout;
      };

      // dir ends in a slash; the output's inches become pixels at the
      // resolutions given.
      LayoutRunner(
         Qel::EventReceiver *receiver, Qel::StrAsc const &program, Qel::StrAsc const &dir, std::uint32_t timeout,
         double pixels_per_inch_x, double pixels_per_inch_y, bool use_thread, LayoutEngine engine = LayoutEngine::dot);
      ~LayoutRunner() override;

      // After a synchronous start.
      std::shared_ptr<GraphLayout::PlainLayout const> const &get_layout() const noexcept
      { return layout; }
      LayoutEngine get_engine() const noexcept
      { return engine; }

   protected:
      void execute() override;

   private:
      Qel::EventReceiver *const receiver;
      Qel::StrAsc const output;
      double const pixels_x;
      double const pixels_y;
      bool const threaded;
      LayoutEngine const engine;
      std::shared_ptr<GraphLayout::PlainLayout const> layout;
   };
}

#endif
