/*
 * Holds back a forced close until nested modal loops have returned, with one shared Waiting record
 * and an idle handler bound only while a close waits. The public function ends the modal dialogs,
 * then either closes directly or arms the record for on_idle to finish.
 */
#include "platform/wx/ModalUnwind.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>

#include <utility>

namespace platform
{
   namespace
   {
      struct Waiting
      {
         std::function<void()> close;
         std::function<bool()> busy;
         bool armed = false;
      };

      Waiting &waiting()
      {
         static Waiting state;
         return state;
      }

      bool modal_open()
      {
         if(waiting().busy && waiting().busy())
            return true;
         wxEventLoopBase const *const active = wxEventLoopBase::GetActive();
         return active != nullptr && wxTheApp != nullptr && active != wxTheApp->GetMainLoop();
      }

      void on_idle(wxIdleEvent &event)
      {
         event.Skip();
         if(!waiting().armed || modal_open())
            return;
         // The state is reset and the handler unbound before close runs, so close may itself ask
         // for another close.
         waiting().armed = false;
         wxTheApp->Unbind(wxEVT_IDLE, &on_idle);
         auto const close = std::move(waiting().close);
         waiting().busy = nullptr;
         if(close)
            close();
      }
   }

   void close_after_modal_loops(std::function<void()> close, std::function<bool()> busy)
   {
      for(wxWindow *const window: wxTopLevelWindows)
         if(auto *const dialog = dynamic_cast<wxDialog *>(window); dialog != nullptr && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
      if(waiting().armed)
         return;
      // Stored before the check below, because modal_open() reads it from there.
      waiting().busy = std::move(busy);
      if(!modal_open())
      {
         waiting().busy = nullptr;
         if(close)
            close();
         return;
      }
      waiting().close = std::move(close);
      waiting().armed = true;
      wxTheApp->Bind(wxEVT_IDLE, &on_idle);
   }
}
