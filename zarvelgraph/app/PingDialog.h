#ifndef ZARVELGRAPH_APP_PINGDIALOG_H
#define ZARVELGRAPH_APP_PINGDIALOG_H

#include "messaging/EventReceiver.h"
#include "zarvelgraph/app/logic/AppConfig.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <wx/dialog.h>

#include <cstdint>

class MyCheckBox;
class MyChoice;
class MyGrid;
class MySpinCtrl;
class wxButton;

namespace ZarvelGraph
{
   class DialogNode;

   // The modeless window in which the user sets up and watches the pinging
   // of one node: it hands the parameters to the node, which runs the
   // pinger and sends back the log lines and the end of the run. Its
   // parameters and geometry are kept per node in the server's settings.
   // Closing it hides it and tells the node, which destroys it. GUI thread
   // only.
   class PingDialog: public wxDialog, public Qel::EventReceiver
   {
   public:
      enum control_id
      {
         id_originator = 1,
         id_packet_size = 2,
         id_count = 3,
         id_until_stopped = 4,
         id_delay = 5,
         id_units = 6,
         id_keep_connection = 7,
         id_start = 5100,
         id_stop = 5101
      };

      // Longest delay the node is handed, in milliseconds.
      static constexpr std::int32_t longest_delay = 2147483647;

      // Left hidden; the node shows it. The node outlives the dialog.
      PingDialog(wxWindow *parent, std::uint16_t address, DialogNode *node, Qel::SharedPtr<AppConfig> config);
      ~PingDialog() override;

      // Keeps the originator list in step with the graph: a present node is
      // listed once, moved to the end when its label changed; an absent one
      // leaves the list.
      void update_originator(Qel::StrAsc const &label, std::uint16_t address, bool present);

      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      bool is_running() const
      { return running; }

      MyChoice *get_originator() const { return originator; }
      MySpinCtrl *get_packet_size() const { return packet_size; }
      MySpinCtrl *get_count() const { return count; }
      MyCheckBox *get_until_stopped() const { return until_stopped; }
      MySpinCtrl *get_delay() const { return delay; }
      MyChoice *get_units() const { return units; }
      MyCheckBox *get_keep_connection() const { return keep_connection; }
      wxButton *get_start() const { return start; }
      wxButton *get_stop() const { return stop; }
      MyGrid *get_grid() const { return grid; }

   private:
      // Room in the grid for a run's statistics, whole, and a few replies.
      wxSize statistics_room() const;
      void load_values();
      void save_values();
      void on_close(wxCloseEvent &event);
      void on_start(wxCommandEvent &event);
      void on_stop(wxCommandEvent &event);
      void set_running(bool running_);
      void add_log_line(Qel::StrAsc const &time_stamp, Qel::StrAsc const &message);

      MyChoice *originator;
      MySpinCtrl *packet_size;
      MySpinCtrl *count;
      MyCheckBox *until_stopped;
      MySpinCtrl *delay;
      MyChoice *units;
      MyCheckBox *keep_connection;
      wxButton *start;
      wxButton *stop;
      MyGrid *grid;
      std::uint16_t const address;
      DialogNode *const node;
      std::uint32_t longest_message;
      Qel::SharedPtr<AppConfig> config;
      bool running;
   };
}

#endif
