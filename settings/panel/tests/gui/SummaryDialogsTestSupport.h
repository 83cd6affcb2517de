#ifndef SETTINGS_PANEL_TESTS_GUI_SUMMARYDIALOGSTESTSUPPORT_H
#define SETTINGS_PANEL_TESTS_GUI_SUMMARYDIALOGSTESTSUPPORT_H

#include "settings/panel/ModalCounter.h"
#include "settings/panel/ModalRunner.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>

#include <deque>
#include <functional>

namespace panel_tests
{
   // Plays the user's part in the modal dialogs a window opens, one step
   // per dialog in the order they come; a dialog nobody expected is
   // cancelled and counted, so that no test waits on a modal loop.
   class ScriptedModals
   {
   public:
      typedef std::function<int(wxDialog &)> step_type;

      void then(step_type step)
      { steps.push_back(std::move(step)); }

      ModalRunner runner()
      {
         return [this](wxDialog &dialog) {
            ++shown;
            if(!ModalCounter::is_any_open())
               ++uncounted;
            if(steps.empty())
            {
               ++unexpected;
               return int(wxID_CANCEL);
            }
            step_type step = std::move(steps.front());
            steps.pop_front();
            return step(dialog);
         };
      }

      int shown = 0;
      int unexpected = 0;
      int uncounted = 0;
      std::deque<step_type> steps;
   };

   // Puts the path into a file dialog as the user's choice. The toolkit's
   // native chooser takes it in over a few turns of the event loop.
   inline bool choose(wxFileDialog &dialog, wxString const &path)
   {
      dialog.SetPath(path);
      return testsupport::pump_wx_until([&] { return dialog.GetPath() == path; });
   }

   inline void click(wxButton *button)
   {
      ASSERT_NE(button, nullptr);
      wxCommandEvent event(wxEVT_BUTTON, button->GetId());
      event.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(event);
   }
}

#endif
