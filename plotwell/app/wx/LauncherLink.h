#ifndef PLOTWELL_APP_WX_LAUNCHERLINK_H
#define PLOTWELL_APP_WX_LAUNCHERLINK_H

#include "plotwell/runtime/wx/QelForm.h"

#include <wx/aui/tabmdi.h>

#include <memory>
#include <string>

namespace Plotwell
{
   class iViewController;
   class TObject;
   class TQelSocketIPCClient;

   // The main window's link with the launcher tool bar: the client,
   // registered as "Plotwell", and the launcher's orders over the frame and
   // the controller's floating windows. The frame owns it and outlives it;
   // the controller outlives both. GUI thread only.
   class TLauncherLink
   {
   public:
      // owner: the client's owner, the frame.
      TLauncherLink(TQelForm<wxAuiMDIParentFrame> &frame, TObject *owner, iViewController *controller);
      ~TLauncherLink();
      TLauncherLink(TLauncherLink const &) = delete;
      TLauncherLink &operator=(TLauncherLink const &) = delete;

      TQelSocketIPCClient &Client() const noexcept { return *FClient; }
      // The deferred start: the client connects when "ToolbarPort" names a
      // port, and the frame answers close orders itself.
      void Activate();

      // The launcher's orders. Show: the frame, then the floating windows
      // unless the frame is minimised; restore: the frame restored and
      // brought forward, then the floating windows; hide: the floating
      // windows, then the frame. Each leaves success as the client set it.
      void QelSocketIPCClientShow(bool &success);
      void QelSocketIPCClientHide(bool &success);
      void QelSocketIPCClientRestore(bool &success);
      // The toolkit carries no visual styles to switch: the name is traced.
      void QelSocketIPCClientThemeChanged(std::string const &ThemeName);
      // As Exit: the frame closes through its own close checks.
      void QelSocketIPCClientClose(TQelSocketIPCClient *client);

   private:
      TQelForm<wxAuiMDIParentFrame> &FFrame;
      iViewController *FController;
      std::unique_ptr<TQelSocketIPCClient> FClient;
   };
}

#endif
