/*
 * Carries the launcher's orders to the main window and the controller's floating windows. The
 * constructor hooks the client's events to the methods here but connects nothing; Activate does
 * that later, and only when the environment names a port. The show, hide and restore handlers work
 * without a controller too, and then touch the frame alone.
 */
#include "plotwell/app/wx/LauncherLink.h"

#include "plotwell/app/LauncherPort.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/runtime/TQelSocketIPCClient.h"
#include "plotwell/runtime/Trace.h"

#include <cstdlib>
#include <optional>

namespace Plotwell
{
   namespace
   {
      char const *const ClientName = "Plotwell";
      // A style name is the launcher's text: the trace keeps a line of it.
      std::size_t const TracedStyleName = 255;
   }

   TLauncherLink::TLauncherLink(TQelForm<wxAuiMDIParentFrame> &frame, TObject *owner, iViewController *controller):
      FFrame(frame), FController(controller), FClient(std::make_unique<TQelSocketIPCClient>(owner))
   {
      FClient->SetClientName(ClientName);
      // The handlers capture this link, which owns the client, so the two go together.
      FClient->OnHide = [this](bool &success) { QelSocketIPCClientHide(success); };
      FClient->OnRestore = [this](bool &success) { QelSocketIPCClientRestore(success); };
      FClient->OnShow = [this](bool &success) { QelSocketIPCClientShow(success); };
      FClient->OnThemeChanged = [this](std::string const &name) { QelSocketIPCClientThemeChanged(name); };
      FClient->OnClose = [this](TQelSocketIPCClient *client) { QelSocketIPCClientClose(client); };
   }

   // Defined here because the header only declares the client's class, and the unique_ptr needs
   // the whole class to delete it.
   TLauncherLink::~TLauncherLink() = default;

   void TLauncherLink::Activate()
   {
      std::optional<std::int32_t> const port = LauncherPort(std::getenv(TQelSocketIPCClient::PortVariable));
      if(!port)
         return;
      // The port has to be set before the client is made active, as that is when it connects.
      FClient->SetIpPort(*port);
      FClient->SetActive(true);
      // The frame answers close orders itself: by closing.
      FClient->SetAutoCloseResponse(false);
   }

   void TLauncherLink::QelSocketIPCClientShow(bool &)
   {
      FFrame.ShowClient();
      // Asked after ShowClient, so it sees the frame's state as that call left it.
      if(!FFrame.IsIconized() && FController != nullptr)
         FController->ShowForms();
   }

   void TLauncherLink::QelSocketIPCClientHide(bool &)
   {
      trace("Plotwell - IPCClientHide");
      if(FController != nullptr)
         FController->HideForms();
      FFrame.HideClient();
   }

   void TLauncherLink::QelSocketIPCClientRestore(bool &)
   {
      FFrame.RestoreClient();
      if(FController != nullptr)
         FController->ShowForms();
   }

   void TLauncherLink::QelSocketIPCClientThemeChanged(std::string const &ThemeName)
   {
      trace("Plotwell - IPCClientThemeChanged " + ThemeName.substr(0, TracedStyleName));
   }

   void TLauncherLink::QelSocketIPCClientClose(TQelSocketIPCClient *)
   {
      // False lets the frame's close handler refuse, for instance when the user cancels.
      FFrame.Close(false);
   }
}
