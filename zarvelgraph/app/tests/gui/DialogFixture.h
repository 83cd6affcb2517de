#ifndef ZARVELGRAPH_APP_TESTS_GUI_DIALOGFIXTURE_H
#define ZARVELGRAPH_APP_TESTS_GUI_DIALOGFIXTURE_H

#include "zarvelgraph/app/DialogNode.h"
#include "zarvelgraph/app/NodeDialogEvents.h"
#include "zarvelgraph/app/logic/AppConfig.h"

#include "messaging/EventReceiver.h"
#include "platform/MessageLoop.h"
#include "platform/wx/WxMessagePump.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/DispatchFixture.h"
#include "testsupport/FakeOneShot.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace dialog_tests
{
   // A node shape as the dialogs see it: it writes down what they ask.
   class FakeNode: public ZarvelGraph::DialogNode, public Qel::EventReceiver
   {
   public:
      struct PingStart
      {
         std::uint32_t count;
         std::uint32_t packet_size;
         std::int32_t delay;
         bool keep_connection;
         std::uint16_t control_destination;
         bool operator==(PingStart const &) const = default;
      };

      Qel::EventReceiver *get_dialog_receiver() override { return this; }
      bool start_ping(std::uint32_t count, std::uint32_t packet_size, std::int32_t delay, bool keep_connection,
         std::uint16_t control_destination) override
      {
         pings.push_back(PingStart{count, packet_size, delay, keep_connection, control_destination});
         return accept_ping;
      }
      void stop_ping() override { ++stops; }
      std::vector<ZarvelGraph::GraphNodeName> list_graph_nodes() override { return graph_nodes; }
      Ivra::ClientBase *get_logged_on_client() override { return logged_on; }
      std::vector<Qel::StrUni> get_port_names() override { return port_names; }
      OneShot &get_one_shot() override { return one_shot; }
      void add_log_at(Qel::LgrDate const &, Qel::StrAsc const &message) override
      { log.emplace_back(message.c_str()); }
      void receive(Qel::SharedPtr<Qel::Event> &event) override { events.push_back(event->get_type()); }

      bool accept_ping = true;
      std::vector<PingStart> pings;
      int stops = 0;
      std::vector<ZarvelGraph::GraphNodeName> graph_nodes;
      Ivra::ClientBase *logged_on = nullptr;
      std::vector<Qel::StrUni> port_names;
      testsupport::FakeOneShot one_shot;
      std::vector<std::string> log;
      std::vector<std::uint32_t> events;
   };

   // The dispatcher and the toolkit's loop pumping it, a settings object
   // following the network "North", and a frame to parent the dialogs.
   class DialogTest: public testsupport::DispatchFixture
   {
   protected:
      void SetUp() override
      {
         DispatchFixture::SetUp();
         pump = std::make_unique<platform::WxMessagePump>();
         config.bind(new ZarvelGraph::AppConfig(registry, logins));
         config->router_selection = "North";
         frame.reset(new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(600, 400)));
      }

      void TearDown() override
      {
         frame.reset();
         pump.reset();
         DispatchFixture::TearDown();
      }

      // Delivers posted events and the window system's until the condition
      // holds; false after the time-out.
      template <class Predicate>
      bool pump_until(Predicate &&done, std::chrono::milliseconds timeout = std::chrono::seconds(10))
      {
         return testsupport::pump_wx_until(
            [&] {
               platform::pump_until([&] { return done(); }, std::chrono::milliseconds(1));
               return done();
            },
            timeout);
      }

      void pump_posted()
      {
         testsupport::pump_wx();
         testsupport::deliver_posted();
         testsupport::pump_wx();
      }

      static void click(wxWindow *button)
      {
         wxCommandEvent event(wxEVT_BUTTON, button->GetId());
         event.SetEventObject(button);
         button->GetEventHandler()->ProcessEvent(event);
      }

      testsupport::ScopedConfigHome home;
      Qel::SharedPtr<Qel::Win32::RegistryManager> registry{new Qel::Win32::RegistryManager("ZarvelGraph", "2.06")};
      Qel::SharedPtr<Qel::LoginManager> logins{new Qel::LoginManager("Tidewell", "4.2")};
      Qel::SharedPtr<ZarvelGraph::AppConfig> config;
      std::unique_ptr<platform::WxMessagePump> pump;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      FakeNode node;
   };

   // The window in front with the keyboard's focus, as a click on it gives
   // them, whether a window manager runs or not.
   void activate(wxTopLevelWindow &window);

   // What the X server and the toolkit still had to tell or do for the
   // program, done: nothing that came before wakes its event loop later.
   void settle();

   // The user presses Escape with the focus in the control; true once the
   // control's window is hidden.
   inline bool escape_hides(wxTopLevelWindow &window, wxWindow &control)
   {
      activate(window);
      // the toolkit takes a focus it thinks the control has already for done
      window.SetFocus();
      control.SetFocus();
      auto const focused = [&] {
         wxWindow *const focus = wxWindow::FindFocus();
         return focus != nullptr && (focus == &control || control.IsDescendant(focus));
      };
      if(!testsupport::pump_wx_until(focused))
      {
         ADD_FAILURE() << "the control did not get the focus";
         return false;
      }
      wxUIActionSimulator().Char(WXK_ESCAPE);
      return testsupport::pump_wx_until([&] { return !window.IsShown(); });
   }

   // With ZARVELGRAPH_SCREENSHOT_DIR set, what the window shows is kept
   // there as NAME.png, for a look by eye.
   inline void keep_picture(wxWindow &window, char const *name)
   {
      char const *const dir = std::getenv("ZARVELGRAPH_SCREENSHOT_DIR");
      if(dir == nullptr || wxDisplayDepth() < 24)
         return;
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      EXPECT_TRUE(testsupport::client_picture(window).SaveFile(
         wxString::FromUTF8(dir) + "/" + name + ".png", wxBITMAP_TYPE_PNG));
   }

   // What a window cuts of its own controls at its present size: each shown
   // control that does not lie wholly inside its parent's client area, and
   // each text control narrower than its text; empty when everything shows.
   inline std::vector<std::string> cut_controls(wxWindow const &window)
   {
      std::vector<std::string> rtn;
      for(wxWindow const *child: window.GetChildren())
      {
         if(!child->IsShown() || child->IsTopLevel())
            continue;
         std::string const name = wxString(child->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
            child->GetLabel().utf8_string() + "\"";
         if(!wxRect(window.GetClientSize()).Contains(child->GetRect()))
            rtn.push_back(name + " lies outside");
         if(auto const *text = dynamic_cast<wxTextCtrl const *>(child); text != nullptr)
         {
            int const needed = text->GetTextExtent(text->GetValue()).x;
            // the room GTK's entry leaves for its text, between its borders
            if(text->GetClientSize().x - 8 < needed)
               rtn.push_back(name + " narrower than \"" + text->GetValue().utf8_string() + "\"");
         }
         auto const inner = cut_controls(*child);
         rtn.insert(rtn.end(), inner.begin(), inner.end());
      }
      return rtn;
   }
}

#endif
