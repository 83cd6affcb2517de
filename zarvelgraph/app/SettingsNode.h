#ifndef ZARVELGRAPH_APP_SETTINGSNODE_H
#define ZARVELGRAPH_APP_SETTINGSNODE_H

#include "messaging/zvrouter/NetworkTracker.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

namespace Ivra
{
   class ClientBase;
}

namespace PanelTunewright2
{
   class HtmlPrinter;
}

namespace Qel
{
   class EventReceiver;
}

namespace ZarvelGraph
{
   // What the device-settings dialog needs of the graph node it edits: the
   // node's record and the logon its sessions share. GUI thread only.
   class SettingsNode
   {
   public:
      virtual ~SettingsNode() = default;

      virtual Ivra::ZvRouter::NetworkTrackerHelpers::node_type const &get_record() const = 0;
      // The logged-on routers client; null while there is none.
      virtual Qel::SharedPtr<Ivra::ClientBase> get_session_client() = 0;
      // The network's router name (UTF-8).
      virtual Qel::StrAsc get_network_name() = 0;
      // Where the dialog posts its closed event.
      virtual Qel::EventReceiver *get_dialog_receiver() = 0;
      // What the settings panel prints through; null for none.
      virtual PanelTunewright2::HtmlPrinter *get_panel_printer() = 0;
   };
}

#endif
