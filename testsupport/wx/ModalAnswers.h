#ifndef TESTSUPPORT_WX_MODALANSWERS_H
#define TESTSUPPORT_WX_MODALANSWERS_H

// For display tests of windows that show the program's own modal forms.

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/printdlg.h>

#include <deque>
#include <functional>
#include <utility>

namespace testsupport
{
   // Hands each modal form to the next queued driver while its modal loop
   // runs; the driver works the form as a user would and ends it. A form
   // nobody expected, or one its driver left open, fails the test and is
   // cancelled; drivers left over fail it too. The desktop's print dialog
   // is not the program's form: it is left to testsupport::DialogAnswers.
   // Registered for its lifetime.
   class ModalAnswers: public wxModalDialogHook
   {
   public:
      using Driver = std::function<void(wxDialog &dialog)>;

      ModalAnswers() { Register(); }
      ~ModalAnswers() override
      {
         Unregister();
         EXPECT_TRUE(queued.empty()) << queued.size() << " modal forms expected but never shown";
      }
      ModalAnswers(ModalAnswers const &) = delete;
      ModalAnswers &operator=(ModalAnswers const &) = delete;

      ModalAnswers &Expect(Driver driver)
      {
         queued.push_back(std::move(driver));
         return *this;
      }

      int Shown() const noexcept { return shown; }

   protected:
      int Enter(wxDialog *dialog) override
      {
         if(wxDynamicCast(dialog, wxPrintDialogBase) != nullptr)
            return wxID_NONE;
         ++shown;
         if(queued.empty())
         {
            ADD_FAILURE() << "the modal form \"" << dialog->GetTitle() << "\" came unexpected";
            return wxID_CANCEL;
         }
         Driver driver = std::move(queued.front());
         queued.pop_front();
         dialog->CallAfter([dialog, driver = std::move(driver)] {
            driver(*dialog);
            if(dialog->IsModal())
            {
               ADD_FAILURE() << "the modal form \"" << dialog->GetTitle() << "\" was left open";
               dialog->EndModal(wxID_CANCEL);
            }
         });
         return wxID_NONE;
      }
      void Exit(wxDialog *) override {}

   private:
      std::deque<Driver> queued;
      int shown = 0;
   };
}

#endif
