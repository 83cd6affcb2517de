// The main window's side of the launcher link: the client's name, its
// activation by the deferred start, and the launcher's orders.
#include "plotwell/app/wx/MainForm.h"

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

   void TMainForm::CreateLauncherClient()
   {
      // The callbacks capture this frame and pass straight to its handlers. Nothing is activated
      // here: ActivateLauncherClient uses FIPCClient without a null check, so this must have run
      // before it.
      FIPCClient = std::make_unique<TQelSocketIPCClient>(this);
      FIPCClient->SetClientName(ClientName);
      FIPCClient->OnHide = [this](bool &success) { QelSocketIPCClientHide(success); };
      FIPCClient->OnRestore = [this](bool &success) { QelSocketIPCClientRestore(success); };
      FIPCClient->OnShow = [this](bool &success) { QelSocketIPCClientShow(success); };
      FIPCClient->OnThemeChanged = [this](std::string const &name) { QelSocketIPCClientThemeChanged(name); };
      FIPCClient->OnClose = [this](TQelSocketIPCClient *client) { QelSocketIPCClientClose(client); };
   }

   void TMainForm::ActivateLauncherClient()
   {
      // getenv yields null when the variable is unset. Without a usable port the client is left
      // inactive, with its callbacks still in place.
      std::optional<std::int32_t> const port = LauncherPort(std::getenv(TQelSocketIPCClient::PortVariable));
      if(!port)
         return;
      // The port goes in before activation, which needs it.
      FIPCClient->SetIpPort(*port);
      FIPCClient->SetActive(true);
      // The frame answers close orders itself: by closing.
      FIPCClient->SetAutoCloseResponse(false);
   }

   void TMainForm::QelSocketIPCClientShow(bool &)
   {
      ShowClient();
      // The controller's forms stay as they are while the frame is still iconized after
      // ShowClient. The restore order has no such test, because it calls RestoreClient first.
      if(!IsIconized() && FController != nullptr)
         FController->ShowForms();
   }

   void TMainForm::QelSocketIPCClientHide(bool &)
   {
      trace("Plotwell - IPCClientHide");
      // The forms go before the frame, the reverse of the order used for showing.
      if(FController != nullptr)
         FController->HideForms();
      HideClient();
   }

   void TMainForm::QelSocketIPCClientRestore(bool &)
   {
      RestoreClient();
      if(FController != nullptr)
         FController->ShowForms();
   }

   void TMainForm::QelSocketIPCClientThemeChanged(std::string const &ThemeName)
   {
      // A name shorter than the limit passes whole, and an empty one is harmless, since substr
      // starts at 0.
      trace("Plotwell - IPCClientThemeChanged " + ThemeName.substr(0, TracedStyleName));
   }

   void TMainForm::QelSocketIPCClientClose(TQelSocketIPCClient *)
   {
      // With false the close is a request, which a close handler may still veto.
      wxAuiMDIParentFrame::Close(false);
   }

   void TMainForm::ApplicationEvents1Restore()
   {
      if(FController != nullptr)
         FController->ShowForms();
   }
}
