/*
 * Tests that posted events, watched descriptors and a posted quit reach their targets while
 * wxWidgets runs a modal or main loop. SetUp installs the dispatcher and then the pump, and
 * TearDown takes them away in the opposite order. Tests post an event_call to a Caller, whose
 * receive runs the function the event carries; that function records what happened or ends the
 * loop. Timers end a loop that nothing else ended, so a lost event shows as a failed check.
 */
#include "platform/wx/WxMessagePump.h"
#include "platform/wx/tests/gui/ToolkitSuite.h"

#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/MessageWindow.h"
#include "messaging/ReportFile.h"
#include "messaging/Win32Dispatch.h"
#include "platform/MessageLoop.h"
#include "platform/ThreadId.h"

#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

namespace
{
   class TestApp: public wxApp
   {
   public:
      bool OnInit() override { return true; }
      // Returning true keeps the loop running after an exception. The count is set back in SetUp,
      // because one application object serves the whole suite.
      bool OnExceptionInMainLoop() override
      {
         ++exceptions;
         return true;
      }
      int exceptions = 0;
   };

   class event_call: public Qel::Event
   {
   public:
      static std::uint32_t const event_id;
      event_call(Qel::EventReceiver *receiver, std::function<void()> work):
         Event(event_id, receiver), work(std::move(work))
      { }
      std::function<void()> work;
   };
   std::uint32_t const event_call::event_id = Qel::Event::registerType("WxMessagePumpTest::event_call");

   class Caller: public Qel::EventReceiver
   {
   public:
      void receive(Qel::SharedPtr<Qel::Event> &event) override
      {
         if(event->get_type() == event_call::event_id)
            static_cast<event_call &>(*event).work();
      }
   };

   // A refused post is swallowed here, so a test notices it only by the work not being done and
   // its timer running out.
   void post_call(Qel::EventReceiver *receiver, std::function<void()> work)
   {
      try
      {
         (new event_call(receiver, std::move(work)))->post(true);
      }
      catch(Qel::Event::BadPost const &)
      { }
   }

   // A modal dialog that gives up after a few seconds, so that a lost
   // wake-up fails the test instead of hanging it.
   class ModalDialog: public wxDialog
   {
   public:
      // The time counts from construction, not from ShowModal. When it is up ShowModal returns
      // wxID_CANCEL, which a test's comparison with wxID_OK catches.
      ModalDialog(): wxDialog(nullptr, wxID_ANY, "modal"), guard(this)
      {
         Bind(wxEVT_TIMER, [this](wxTimerEvent &) { EndModal(wxID_CANCEL); });
         guard.StartOnce(5000);
      }
      wxTimer guard;
   };

   class WxMessagePumpTest: public ::testing::Test
   {
   protected:
      static void SetUpTestSuite()
      {
         app = new TestApp;
         platform_wx_tests::start_toolkit(app);
      }

      static void TearDownTestSuite() { platform_wx_tests::end_toolkit(); }

      void SetUp() override
      {
         report = scratch / "tests.rpt";
         Qel::set_report_file_name(report.c_str());
         Qel::MessageWindow::initialise(nullptr, "Qel::MessageWindow::DefClassName");
         Qel::Event::set_dispatcher(new Qel::Win32Dispatch(true));
         pump = std::make_unique<platform::WxMessagePump>();
         app->exceptions = 0;
      }

      void TearDown() override
      {
         // The pump goes first, while the dispatcher and the message window are still there.
         pump.reset();
         Qel::Event::set_dispatcher(nullptr);
         Qel::MessageWindow::uninitialise();
      }

      static TestApp *app;
      std::unique_ptr<platform::WxMessagePump> pump;
      testsupport::ScratchDir scratch;
      std::filesystem::path report;
   };

   TestApp *WxMessagePumpTest::app = nullptr;
}

TEST_F(WxMessagePumpTest, EventFromAWorkerIsDeliveredInsideAModalLoop)
{
   ModalDialog dialog;
   Caller caller;
   bool delivered_while_modal = false;
   std::uint32_t delivered_on = 0;
   std::thread worker;
   // Queued before ShowModal and run by its loop, so the worker cannot post before the dialog is
   // modal.
   dialog.CallAfter([&] {
      // The modal loop runs now; the worker posts from outside it.
      worker = std::thread([&] {
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         post_call(&caller, [&] {
            delivered_while_modal = dialog.IsModal();
            delivered_on = platform::current_thread_id();
            dialog.EndModal(wxID_OK);
         });
      });
   });
   EXPECT_EQ(dialog.ShowModal(), wxID_OK);
   // The thread uses locals of this test by reference, so it must have ended before they go.
   worker.join();
   EXPECT_TRUE(delivered_while_modal);
   // The work ran on the thread that shows the dialog, not on the worker that posted it.
   EXPECT_EQ(delivered_on, platform::current_thread_id());
}

TEST_F(WxMessagePumpTest, ExceptionGoesToTheApplicationAndTheLoopGoesOn)
{
   ModalDialog dialog;
   Caller caller;
   dialog.CallAfter([&] {
      post_call(&caller, [] { throw std::runtime_error("receiver failed"); });
   });
   // The thrown event leaves the loop through the application's handler;
   // the next post brings a new dispatch message that ends the dialog.
   std::thread worker;
   dialog.CallAfter([&] {
      worker = std::thread([&] {
         // Leaves time for the throwing event to be handled first, well inside the dialog's 5
         // seconds.
         std::this_thread::sleep_for(std::chrono::milliseconds(150));
         post_call(&caller, [&] { dialog.EndModal(wxID_OK); });
      });
   });
   EXPECT_EQ(dialog.ShowModal(), wxID_OK);
   worker.join();
   EXPECT_EQ(app->exceptions, 1);
   EXPECT_TRUE(std::filesystem::exists(report));
}

TEST_F(WxMessagePumpTest, WatchedDescriptorIsReportedInsideAModalLoop)
{
   int fds[2];
   ASSERT_EQ(pipe(fds), 0);
   ModalDialog dialog;
   auto loop = platform::MessageLoop::current();
   loop->watch_fd(fds[0], platform::fd_read, [&](int fd, unsigned) {
      char c;
      EXPECT_EQ(read(fd, &c, 1), 1);
      loop->unwatch_fd(fd);
      dialog.EndModal(wxID_OK);
   });
   std::thread writer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_EQ(write(fds[1], "x", 1), 1);
   });
   EXPECT_EQ(dialog.ShowModal(), wxID_OK);
   writer.join();
   EXPECT_TRUE(loop->watched().empty());
   close(fds[0]);
   close(fds[1]);
}

TEST_F(WxMessagePumpTest, PostedQuitEndsTheModalLoopThenTheMainLoopWithItsCode)
{
   bool modal_ended = false;
   std::thread worker;
   // Opens the dialog from inside the main loop, so that two loops are nested when the quit
   // arrives.
   wxTheApp->CallAfter([&] {
      ModalDialog dialog;
      dialog.CallAfter([&] {
         worker = std::thread([] { Qel::post_quit(3); });
      });
      dialog.ShowModal();
      modal_ended = true;
   });
   int const rc = wxTheApp->MainLoop();
   worker.join();
   EXPECT_TRUE(modal_ended);
   EXPECT_EQ(rc, 3);
   // The main loop has used the code up. One left over would still be there for the next test on
   // this thread.
   EXPECT_FALSE(platform::MessageLoop::current()->quit_code().has_value());
}

TEST_F(WxMessagePumpTest, ReceiverThatShowsAModalDialogStillGetsTheNextEvents)
{
   // As when an event handler asks the user something: the events posted
   // meanwhile are delivered inside the dialog's loop.
   class Deadline: public wxTimer
   {
   public:
      void Notify() override { wxTheApp->ExitMainLoop(); }
   } deadline;
   // Longer than the dialog's 5 seconds, so the dialog gives up first and modal_result tells of
   // it.
   deadline.StartOnce(10000);

   Caller caller;
   std::vector<int> order;
   std::thread worker;
   int modal_result = 0;
   post_call(&caller, [&] {
      order.push_back(1);
      ModalDialog dialog;
      dialog.CallAfter([&] {
         worker = std::thread([&] {
            post_call(&caller, [&] {
               order.push_back(2);
               dialog.EndModal(wxID_OK);
            });
         });
      });
      // The first event is still in its receiver here. The second must be delivered by this nested
      // loop, which puts 2 between 1 and 3.
      modal_result = dialog.ShowModal();
      order.push_back(3);
      wxTheApp->ExitMainLoop();
   });
   wxTheApp->MainLoop();
   // Where the deadline ended the loop before the dialog opened, no thread was started, and
   // joining it would throw.
   if(worker.joinable())
      worker.join();
   EXPECT_EQ(modal_result, wxID_OK);
   EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(WxMessagePumpTest, WhatAMessageLeavesForIdleTimeIsDoneWithoutFurtherInput)
{
   // A frame closed by a message goes at the toolkit's idle time, as a
   // launcher's close does; nothing else happens meanwhile.
   bool timed_out = false;
   class Deadline: public wxTimer
   {
   public:
      explicit Deadline(bool &flag): flag(flag) { }
      void Notify() override
      {
         flag = true;
         wxTheApp->ExitMainLoop();
      }
      bool &flag;
   } deadline(timed_out);
   deadline.StartOnce(10000);

   auto *frame = new wxFrame(nullptr, wxID_ANY, "closed by a message");
   bool destroyed = false;
   frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent &event) {
      // Destroy events of child windows travel up to the frame too, so only its own counts.
      if(event.GetEventObject() == frame)
      {
         destroyed = true;
         wxTheApp->ExitMainLoop();
      }
      event.Skip();
   });
   // posted once the toolkit has had its idle time, so that only the
   // message can bring the next
   class IdleHook
   {
   public:
      void on_idle(wxIdleEvent &event)
      {
         // Idle events come again and again; the flag lets only the first one post.
         if(!posted)
         {
            posted = true;
            post_call(&caller, work);
         }
         event.Skip();
      }
      Caller caller;
      std::function<void()> work;
      bool posted = false;
   } hook;
   hook.work = [&] { frame->Destroy(); };
   wxTheApp->Bind(wxEVT_IDLE, &IdleHook::on_idle, &hook);
   wxTheApp->MainLoop();
   // hook is a local of this test while the application object lives on, so the binding must not
   // outlast it.
   wxTheApp->Unbind(wxEVT_IDLE, &IdleHook::on_idle, &hook);
   bool const posted = hook.posted;
   EXPECT_TRUE(posted);
   EXPECT_TRUE(destroyed);
   EXPECT_FALSE(timed_out) << "the frame went only when the time was up";
   // After the destroy event the frame is gone, and a delete would free it twice.
   if(!destroyed)
      delete frame;
}
