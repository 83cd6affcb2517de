#ifndef ZARVELGRAPH_APP_NODEFINDERDIALOG_H
#define ZARVELGRAPH_APP_NODEFINDERDIALOG_H

#include "messaging/OneShot.h"
#include "messaging/device/ZarvelNeighbourFinder.h"
#include "zarvelgraph/app/logic/AppConfig.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <wx/dialog.h>

#include <cstdint>
#include <list>

class wxButton;
class wxGrid;
class wxListBox;

namespace ZarvelGraph
{
   class DialogNode;

   // The modeless window behind a router node's Search For Neighbors: the
   // user picks a server port, the dialog has the server search on it and
   // keeps a time-stamped log until the user stops. What the search finds
   // reaches the graph through network tracking, not through here. Closing
   // it stops the search, hides it and tells the node, which destroys it.
   // GUI thread only.
   class NodeFinderDialog:
      public wxDialog,
      public Ivra::Device::ZarvelNeighbourFinderClient,
      public OneShotClient
   {
   public:
      enum control_id
      {
         id_start = 5100,
         id_stop = 5101
      };

      // How often a running search says it goes on, in milliseconds.
      static constexpr std::uint32_t continuing_interval = 5000;

      // Left hidden; the node shows it. The node outlives the dialog.
      NodeFinderDialog(Qel::SharedPtr<AppConfig> config, wxWindow *parent, Qel::StrAsc const &network_name,
         DialogNode *node);
      ~NodeFinderDialog() override;

      void on_started(Ivra::Device::ZarvelNeighbourFinder *finder) override;
      void on_failure(Ivra::Device::ZarvelNeighbourFinder *finder, std::uint32_t failure) override;
      void onOneShotFired(std::uint32_t id) override;

      bool is_idle() const { return idle; }
      std::size_t finder_count() const { return finders.size(); }
      wxListBox *get_ports() const { return ports; }
      wxButton *get_start() const { return start; }
      wxButton *get_stop() const { return stop; }
      wxGrid *get_grid() const { return grid; }

   private:
      void on_close(wxCloseEvent &event);
      void on_start(wxCommandEvent &event);
      void on_stop(wxCommandEvent &event);
      void do_stop();
      void set_idle(bool idle_);
      void log(Qel::StrAsc const &message);

      wxListBox *ports;
      wxButton *start;
      wxButton *stop;
      DialogNode *const node;
      wxGrid *grid;
      std::uint32_t longest_message;
      std::list<Qel::SharedPtr<Ivra::Device::ZarvelNeighbourFinder>> finders;
      std::uint32_t timer_id;
      bool idle;
      Qel::SharedPtr<AppConfig> config;
   };
}

#endif
