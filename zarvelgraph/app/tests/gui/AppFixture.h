#ifndef ZARVELGRAPH_APP_TESTS_GUI_APPFIXTURE_H
#define ZARVELGRAPH_APP_TESTS_GUI_APPFIXTURE_H

#include "testsupport/wx/WxTestApp.h"

#include "zarvelgraph/app/AppServices.h"
#include "zarvelgraph/app/FrameIds.h"
#include "zarvelgraph/app/MyCanvas.h"
#include "zarvelgraph/app/MyFrame.h"
#include "zarvelgraph/app/MyNode.h"
#include "zarvelgraph/app/ServerLink.h"
#include "zarvelgraph/canvas/MyLink.h"

#include "messaging/Event.h"
#include "messaging/MessageWindow.h"
#include "messaging/ReportFile.h"
#include "messaging/Win32Dispatch.h"
#include "platform/wx/WxMessagePump.h"
#include "tools/launchersim/Launcher.h"
#include "tools/tdwlsim/ScenarioReader.h"
#include "tools/tdwlsim/Server.h"

#include "core/RegistryManager.h"
#include "core/wx/OwxStringStream.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"
#include "testsupport/HeldProgram.h"

#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include "testsupport/BuildPaths.h"

namespace app_tests
{
   using namespace std::chrono_literals;

   // The demo's network without its timed changes, so that what a test sees
   // is what it did.
   inline tdwlsim::Scenario demo_scenario()
   {
      auto rtn = tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml"));
      rtn.timed_changes.clear();
      return rtn;
   }

   // A stand-in layout program that the test holds: it notes its process id
   // at `held`, writes the text of `data` as its output, and while the file
   // `hold` exists it first waits at the hold of `held`.
   struct HeldLayout
   {
      explicit HeldLayout(std::filesystem::path const &dir):
         held(dir),
         data(dir / "held-layout.txt"),
         hold(dir / "hold-layout"),
         script(dir / "held-dot")
      {
         testsupport::write_file(script, "#!/bin/sh\n" + held.note_pid_line() + "if [ -e '" + hold.string() +
            "' ]; then\n" + held.hold_lines() + "fi\ncat '" + data.string() + "' > \"$3\"\n");
         std::filesystem::permissions(script, std::filesystem::perms::owner_all);
      }

      // Every node of the router's links in one row, `row` inches up: the
      // router on the left, clear of the rest.
      void set_output(tdwlsim::Scenario const &scenario, double row)
      {
         std::set<std::uint16_t> addresses;
         for(auto const &link: scenario.routers[0].links)
            addresses.insert({link.node1, link.node2});
         std::string text = "graph 1 12 4\n";
         double x = 6;
         for(std::uint16_t address: addresses)
         {
            bool const root = address == scenario.routers[0].address;
            text += "node " + std::to_string(address) + " " + std::to_string(root ? 0.5 : x) + " " +
               std::to_string(row) + " 0.5 0.3 x solid box black white\n";
            x += root ? 0 : 0.5;
         }
         testsupport::write_file(data, text + "stop\n");
      }

      void hold_next(bool on)
      {
         if(on)
            testsupport::write_file(hold, "");
         else
            std::filesystem::remove(hold);
      }

      testsupport::HeldProgram const held;
      std::filesystem::path const data;
      std::filesystem::path const hold;
      std::filesystem::path const script;
   };

   // The program's services as its application object makes them, in a home
   // of the test's own, with the frame connecting to a simulated server (or
   // to a port where none listens).
   class AppFixture: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         // a launcher only where a test starts one
         home.keep(ZarvelGraph::ServerLink::port_variable);
         unsetenv(ZarvelGraph::ServerLink::port_variable);
         report = (home.path() / "tests.rpt").string();
         Qel::set_report_file_name(report.c_str());
         pump = std::make_unique<platform::WxMessagePump>();
         Qel::MessageWindow::initialise(nullptr, "Qel::MessageWindow::DefClassName");
         Qel::Event::set_dispatcher(new Qel::Win32Dispatch(true));
         services().timer.bind(new OneShot);
      }

      void TearDown() override
      {
         close_frame();
         services().config = decltype(services().config)();
         services().timer = decltype(services().timer)();
         server.reset();
         Qel::Event::set_dispatcher(nullptr);
         Qel::MessageWindow::uninitialise();
         pump.reset();
      }

      static ZarvelGraph::AppServices &services()
      { return ZarvelGraph::AppServices::get(); }

      void start_server(tdwlsim::Scenario scenario = demo_scenario())
      {
         server = std::make_unique<tdwlsim::Server>(std::move(scenario));
         server->start();
         port = server->get_port();
      }

      // A launcher whose answer names the simulated server's port, its own
      // port in the variable the frame reads; the caller keeps it running.
      std::unique_ptr<launchersim::Launcher> start_launcher_on_server()
      {
         launchersim::Registration registration;
         registration.tail.emplace();
         registration.tail->port = port;
         registration.tail->mode = 1;
         auto rtn = std::make_unique<launchersim::Launcher>(registration);
         rtn->start();
         setenv(ZarvelGraph::ServerLink::port_variable, std::to_string(rtn->get_port()).c_str(), 1);
         return rtn;
      }

      // The frame with the stored automatic logon of admin on the port; with
      // no size given, at the size the settings hold.
      void open_frame(std::function<void(MyCanvas &)> const &before_start = {}, wxSize size = wxSize(1000, 700),
         wxPoint position = wxPoint(0, 0))
      {
         logins.bind(new Qel::LoginManager("Tidewell", "4.2"));
         logins->add_login(("localhost:" + std::to_string(port)).c_str(), user.c_str(), password.c_str(), true, true);
         open_frame_on_store(before_start, size, position);
      }

      // The frame on the login store `logins` holds, as a new start finds it.
      void open_frame_on_store(std::function<void(MyCanvas &)> const &before_start = {}, wxSize size = wxSize(1000, 700),
         wxPoint position = wxPoint(0, 0))
      {
         Qel::SharedPtr<Qel::Win32::RegistryManager> registry(new Qel::Win32::RegistryManager("ZarvelGraph", "2.06"));
         services().config.bind(new ZarvelGraph::AppConfig(registry, logins));
         // a size given stands as a stored one does
         if(size.IsFullySpecified())
            services().config->frame_size_stored = true;
         frame = new ZarvelGraph::MyFrame(logins, "Zarvel Graph 2.06", position,
            size.IsFullySpecified() ? size : wxSize(services().config->width, services().config->height),
            wxDEFAULT_FRAME_STYLE);
         services().frame = frame;
         opened = frame;
         opened_frame = frame;
         canvas = frame->get_canvas();
         if(before_start)
            before_start(*canvas);
         frame->Show(true);
      }

      void close_frame()
      {
         if(frame != nullptr && frame == opened_frame && opened.get() == nullptr)
            frame = nullptr;   // gone already
         if(frame != nullptr)
         {
            delete frame;
            frame = nullptr;
            canvas = nullptr;
            testsupport::pump_wx();
         }
      }

      // The frame, closed as the user closes it, is destroyed by the toolkit;
      // true once it is gone.
      bool frame_gone(std::chrono::milliseconds timeout = 20s)
      {
         // A frame that went while the test waited for something else
         // leaves `frame` pointing at freed memory: the reference taken
         // when it opened tells so.
         wxWeakRef<wxFrame> const alive = frame == opened_frame ? opened : wxWeakRef<wxFrame>(frame);
         if(!pump_until([&] { return alive.get() == nullptr; }, timeout))
            return false;
         frame = nullptr;
         canvas = nullptr;
         return true;
      }

      bool pump_until(std::function<bool()> const &done, std::chrono::milliseconds timeout = 20s)
      { return testsupport::pump_wx_until(done, timeout); }

      std::size_t count_nodes() const
      {
         std::size_t rtn = 0;
         for(auto const &shape: canvas->get_shapes())
            rtn += dynamic_cast<MyNode *>(shape.get_rep()) != nullptr;
         return rtn;
      }

      std::size_t count_links() const
      {
         std::size_t rtn = 0;
         for(auto const &shape: canvas->get_shapes())
            rtn += dynamic_cast<MyLink *>(shape.get_rep()) != nullptr;
         return rtn;
      }

      bool logged(std::string const &line) const
      {
         for(auto const &row: frame->get_log_lines().rows())
         {
            if(std::string(row.message.c_str()).find(line) != std::string::npos)
               return true;
         }
         return false;
      }

      std::size_t times_logged(std::string const &line) const
      {
         std::size_t rtn = 0;
         for(auto const &row: frame->get_log_lines().rows())
            rtn += std::string(row.message.c_str()).find(line) != std::string::npos;
         return rtn;
      }

      // The whole demo network of the North router is on the view.
      bool north_is_shown()
      { return canvas->is_tracker_started() && count_nodes() == 11 && count_links() == 15; }

      // ... and a layout has run since it was complete.
      bool wait_until_laid_out(std::chrono::milliseconds timeout = 20s)
      {
         if(!pump_until([&] { return north_is_shown(); }, timeout))
            return false;
         return laid_out_again(timeout);
      }

      // Drawn with this many nodes and links, and laid out since.
      bool laid_out_with(std::size_t nodes, std::size_t links, std::chrono::milliseconds timeout = 60s)
      {
         if(!pump_until([&] { return count_nodes() == nodes && count_links() == links; }, timeout))
            return false;
         return laid_out_again(timeout);
      }

      bool laid_out_again(std::chrono::milliseconds timeout)
      {
         std::uint32_t const layouts = canvas->get_layout_count();
         canvas->schedule_layout();
         // a layout running when asked ends first and the asked one runs
         // after it: laid out once neither runs nor waits
         ZarvelGraph::NetworkModel const &model = canvas->get_model();
         return pump_until(
            [&] {
               return canvas->get_layout_count() > layouts && !model.is_layout_running() && model.get_layout_timer() == 0;
            },
            timeout);
      }

      testsupport::ScopedConfigHome home;
      std::string report;
      std::unique_ptr<platform::WxMessagePump> pump;
      std::unique_ptr<tdwlsim::Server> server;
      std::uint16_t port = 0;
      // the stored logon open_frame makes
      std::wstring user = L"admin";
      std::wstring password = L"admin";
      Qel::SharedPtr<Qel::LoginManager> logins;
      ZarvelGraph::MyFrame *frame = nullptr;
      wxWeakRef<wxFrame> opened;   // the frame open_frame made, while it lives
      ZarvelGraph::MyFrame *opened_frame = nullptr;
      MyCanvas *canvas = nullptr;
   };
}

#endif
