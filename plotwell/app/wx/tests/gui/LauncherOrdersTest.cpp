// The main window under the simulated launcher over loopback: the link the
// deferred start opens when "ToolbarPort" is set, and the launcher's orders.
#include "plotwell/app/wx/MainForm.h"
#include "plotwell/app/wx/tests/gui/MainFormStandIns.h"

#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TQelSocketIPCClient.h"
#include "plotwell/runtime/TTraceListener.h"

#include "platform/wx/WxMessagePump.h"

#include "testsupport/EnvGuard.h"
#include "testsupport/plotwell/TraceChannels.h"
#include "testsupport/wx/WxTestApp.h"
#include "testsupport/wx/WindowManager.h"
#include "tools/launchersim/Launcher.h"
#include "tools/launchersim/Protocol.h"

#include <gtest/gtest.h>

#include <wx/weakref.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace
{
   using namespace Plotwell;
   using launchersim::Launcher;
   namespace type = launchersim::protocol::type;
   namespace order = launchersim::protocol::order;
   using Strings = std::vector<std::string>;

   struct LauncherOrdersTest: ::testing::Test
   {
      testsupport::plotwell::TraceChannels channels;
      TTraceListener listener{"trace"};
      std::unique_ptr<platform::WxMessagePump> pump = std::make_unique<platform::WxMessagePump>();
      Launcher launcher;
      // Empty until Start, because the launcher's port is not known before it runs.
      std::optional<testsupport::EnvGuard> port;
      testsupport::plotwell::ControllerStandIn controller;
      std::unique_ptr<TMainForm, testsupport::WindowCloser> form;
      Strings traces;

      // The pump is a member and so exists before the services start.
      LauncherOrdersTest() { StartQelMessageServices(); }
      ~LauncherOrdersTest() override
      {
         // Takes things down in the reverse order of their making: the frame with its link, then
         // the launcher, then the services, and the pump last. Forget needs the frame and so
         // precedes its reset.
         Forget();
         form.reset();
         launcher.stop();
         StopQelMessageServices();
         pump.reset();
      }

      // Checked here and not in the constructor, where GoogleTest's fatal assertions do not
      // compile.
      void SetUp() override { ASSERT_TRUE(listener.Listening()); }

      // The frame stops being the application's main window before it goes.
      void Forget()
      {
         // Leaves another top window alone, and does nothing once the frame has been released.
         if(form && wxTheApp->GetTopWindow() == form.get())
            wxTheApp->SetTopWindow(nullptr);
      }

      // The frame, shown and past its deferred start, with "ToolbarPort" as given.
      void Start(char const *toolbar_port)
      {
         // Set before the frame is made, so that the deferred start finds it in the environment.
         port.emplace(TQelSocketIPCClient::PortVariable, toolbar_port);
         form.reset(new TMainForm(&controller));
         wxTheApp->SetTopWindow(form.get());
         EXPECT_FALSE(form->QelSocketIPCClient().Active()) << "not before the deferred start";
         form->Show();
         // The deferred start runs from the event loop, so showing the frame is not enough.
         ASSERT_TRUE(testsupport::pump_wx_until([this] { return form->StartUp().AlreadyLoaded(); }));
      }

      void StartRegistered()
      {
         // The launcher must be listening before its port can be asked for. The temporary string
         // lives until Start has returned, so its c_str stays valid throughout the call.
         launcher.start();
         Start(std::to_string(launcher.get_port()).c_str());
         ASSERT_TRUE(testsupport::pump_wx_until([this] { return launcher.registered().has_value(); }));
      }

      std::size_t Received(std::uint32_t message_type) const { return launcher.received_of_type(message_type).size(); }

      // Until the launcher has the program's count-th answer of the type.
      bool Answered(std::uint32_t message_type, std::size_t count)
      {
         // The count is the total since the launcher started, not since the last order, so a test
         // that sends three orders waits for 1, 2 and then 3.
         return testsupport::pump_wx_until([&] { return Received(message_type) >= count; });
      }

      std::size_t Sent(std::uint32_t message) const { return controller.TagsOf(message).size(); }

      // The frame iconised as the window manager has it. Asked again until
      // the manager says so: a frame iconised before the manager has mapped
      // it, or while its first placing runs, comes back.
      void Iconise()
      {
         // A connection of its own to the X server, closed by the deleter on whichever way the
         // function is left.
         std::unique_ptr<Display, int (*)(Display *)> display(XOpenDisplay(nullptr), XCloseDisplay);
         ASSERT_NE(display, nullptr);
         std::string const title = form->GetTitle().ToStdString();
         // Looks the window up afresh at each call, by title and process id. One that is not found
         // yet gives 0, and the wait goes on.
         auto state = [&] {
            Window const window = testsupport::find_window(display.get(), DefaultRootWindow(display.get()), title, getpid());
            return window == 0 ? 0 : testsupport::managed_state(display.get(), window);
         };
         // Ends when the manager and wx agree that the frame is iconised. The request is repeated
         // only while the manager reports the normal state, so one that is still under way is not
         // sent again.
         ASSERT_TRUE(testsupport::pump_wx_until([&] {
            long const now = state();
            if(now == testsupport::managed_iconic && form->IsIconized())
               return true;
            if(now == testsupport::managed_normal)
               form->Iconize(true);
            return false;
         })) << "the manager's state " << state() << ", iconised " << form->IsIconized();
      }

      // Receives with no waiting time, so that the event loop keeps running. Lines that arrive
      // during a wait for another are kept in traces and found by a later call; a line seen once
      // therefore also satisfies every later wait for it.
      bool Traced(std::string const &line)
      {
         return testsupport::pump_wx_until([&] {
            while(std::optional<std::string> next = listener.Receive(std::chrono::milliseconds(0)))
               traces.push_back(*next);
            return std::find(traces.begin(), traces.end(), line) != traces.end();
         });
      }
   };

   TEST_F(LauncherOrdersTest, TheDeferredStartRegistersPlotwellAndLeavesTheCloseAnswerToTheFrame)
   {
      StartRegistered();
      std::optional<launchersim::Program> const program = launcher.registered();
      EXPECT_EQ(program->name, "Plotwell");
      EXPECT_EQ(program->path, RunningProgramPath());
      TQelSocketIPCClient const &client = form->QelSocketIPCClient();
      EXPECT_TRUE(client.Active());
      EXPECT_EQ(client.IpPort(), launcher.get_port());
      // The client does not answer a close request by itself, which leaves that to the frame.
      EXPECT_FALSE(client.AutoCloseResponse());
   }

   TEST_F(LauncherOrdersTest, WithoutToolbarPortNothingConnects)
   {
      Start("");
      EXPECT_FALSE(form->QelSocketIPCClient().Active());
      // The client has its name even though no link was opened.
      EXPECT_EQ(form->QelSocketIPCClient().ClientName(), "Plotwell");
   }

   TEST_F(LauncherOrdersTest, HideHidesTheFrameAfter93AndShowBringsItBackWith94)
   {
      StartRegistered();
      ASSERT_TRUE(launcher.send_order(order::hide));
      // The answer is awaited before the frame is looked at, so the order has been carried out by
      // then.
      ASSERT_TRUE(Answered(type::command_done, 1));
      EXPECT_FALSE(form->IsShown());
      EXPECT_EQ(Sent(ViewMessage::HideGraphs), 1u);
      EXPECT_EQ(Sent(ViewMessage::ShowGraphs), 0u);
      EXPECT_TRUE(Traced("Plotwell - IPCClientHide"));

      ASSERT_TRUE(launcher.send_order(order::show));
      ASSERT_TRUE(Answered(type::command_done, 2));
      EXPECT_TRUE(form->IsShown());
      EXPECT_EQ(Sent(ViewMessage::ShowGraphs), 1u);
      // Only the order's low byte counts.
      ASSERT_TRUE(launcher.send_order(0x100 | order::hide));
      // 0x100 sets a bit above the low byte, so the order is still a hide. It is the third answer
      // and brings the second HideGraphs.
      ASSERT_TRUE(Answered(type::command_done, 3));
      EXPECT_FALSE(form->IsShown());
      EXPECT_EQ(Sent(ViewMessage::HideGraphs), 2u);
   }

   // Under a window manager, which minimises.
   TEST_F(LauncherOrdersTest, AMinimisedFrameIsShownWithoutItsFloatingWindowsAndRestoreBringsBoth)
   {
      // Started before the frame is shown, so that the frame is managed from the beginning.
      testsupport::WindowManager manager;
      StartRegistered();
      // A failed assertion inside Iconise leaves only that function; this wrapper makes it end the
      // test as well.
      ASSERT_NO_FATAL_FAILURE(Iconise());
      // A frame that came back before it stayed iconised showed the
      // floating windows then: only what the orders send counts.
      std::size_t const before = Sent(ViewMessage::ShowGraphs);
      ASSERT_TRUE(launcher.send_order(order::show));
      ASSERT_TRUE(Answered(type::command_done, 1));
      EXPECT_TRUE(form->IsIconized());
      // The order is answered, yet the frame stays minimised and the graph windows get no message.
      EXPECT_EQ(Sent(ViewMessage::ShowGraphs), before);

      ASSERT_TRUE(launcher.send_order(order::restore));
      ASSERT_TRUE(Answered(type::command_done, 2));
      // At least one more is asked for, not exactly one, as the frame's return may add a message
      // to the order's own.
      EXPECT_GT(Sent(ViewMessage::ShowGraphs), before);
      // The manager restores the frame in its own time, possibly after the answer, so this is
      // waited for.
      EXPECT_TRUE(testsupport::pump_wx_until([this] { return !form->IsIconized() && form->IsShown(); }));
   }

   TEST_F(LauncherOrdersTest, AFrameBackFromTheTaskBarShowsItsFloatingWindows)
   {
      testsupport::WindowManager manager;
      // No launcher takes part: the frame has to send the message on its own when it is restored.
      Start("");
      ASSERT_NO_FATAL_FAILURE(Iconise());
      std::size_t const before = Sent(ViewMessage::ShowGraphs);
      form->Iconize(false);
      EXPECT_TRUE(testsupport::pump_wx_until([&] { return Sent(ViewMessage::ShowGraphs) == before + 1; }));
   }

   TEST_F(LauncherOrdersTest, ACloseOrderIsAnsweredWith1521AloneAndClosesTheFrameAsExitDoes)
   {
      StartRegistered();
      Forget();
      // The frame deletes itself when it closes, so the owning pointer gives it up first;
      // otherwise it would be deleted twice. Forget came before, because it compares with the
      // pointer that is emptied here.
      wxWeakRef<wxWindow> const frame(form.release());
      ASSERT_TRUE(launcher.request_close());
      ASSERT_TRUE(testsupport::pump_wx_until([&] {
         // The closed frame is deleted in idle time, and the link ends with it.
         wxTheApp->ProcessIdle();
         return !frame && launcher.live_connections() == 0;
      })) << "the frame goes and its link with it";
      EXPECT_TRUE(controller.closing) << "through the frame's own close";
      EXPECT_EQ(Received(type::ask_close_seen), 1u);
      EXPECT_EQ(Received(type::close_answer), 0u);
   }

   TEST_F(LauncherOrdersTest, AStyleIsTracedAndChangesNothing)
   {
      StartRegistered();
      long const style = form->GetWindowStyleFlag();
      // Taken after registration, so that the messages of the start don't count as effects of the
      // style.
      std::size_t const notifications = controller.sent.size();
      ASSERT_TRUE(launcher.use_style("Carbon"));
      // A style brings no answer, so the trace line is the sign that it has arrived. Without this
      // wait the checks for no change could pass before anything had happened.
      ASSERT_TRUE(Traced("Plotwell - IPCClientThemeChanged Carbon"));
      EXPECT_EQ(form->QelSocketIPCClient().StyleName(), "Carbon");
      EXPECT_TRUE(form->IsShown());
      EXPECT_EQ(form->GetWindowStyleFlag(), style);
      EXPECT_EQ(controller.sent.size(), notifications);
      EXPECT_EQ(Received(type::command_done), 0u);
      EXPECT_EQ(Received(type::close_answer), 0u);
   }

   // The launcher's usual port, when the variable holds no number; skipped
   // when something else on this machine listens there.
   TEST_F(LauncherOrdersTest, AToolbarPortThatIsNoNumberConnectsTo8005)
   {
      // Only the listening is tried here, so that a failure further on is reported and not taken
      // for a busy port.
      try
      {
         launcher.listen(TQelSocketIPCClient::DefaultIpPort);
      }
      catch(std::system_error const &error)
      {
         GTEST_SKIP() << "port 8005 is taken: " << error.what();
      }
      launcher.start();
      Start("abc");
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return launcher.registered().has_value(); }));
      EXPECT_EQ(launcher.registered()->name, "Plotwell");
      // The number is written out, so a change of DefaultIpPort fails here even though both sides
      // would still meet.
      EXPECT_EQ(form->QelSocketIPCClient().IpPort(), 8005);
   }
}
