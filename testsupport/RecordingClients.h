#ifndef TESTSUPPORT_RECORDINGCLIENTS_H
#define TESTSUPPORT_RECORDINGCLIENTS_H

#include "messaging/ToolbarCommunicator.h"
#include "messaging/tdwl/ZarvelRoutersEnumerator.h"
#include "messaging/zvrouter/RouterResetter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport
{
   // For tests that link messaging: client objects of the transactions that
   // write down what they hear, one text a call.

   class RecordingEnumeratorClient: public Ivra::Tdwl::ZarvelRoutersEnumeratorClient
   {
   public:
      void on_router_added(Ivra::Tdwl::ZarvelRoutersEnumerator *, Qel::StrUni const &name) override
      { heard.push_back("+" + std::string(name.to_utf8().c_str())); }
      void on_router_deleted(Ivra::Tdwl::ZarvelRoutersEnumerator *, Qel::StrUni const &name) override
      { heard.push_back("-" + std::string(name.to_utf8().c_str())); }
      void on_started(Ivra::Tdwl::ZarvelRoutersEnumerator *enumerator) override
      {
         heard.push_back("started");
         state_when_started = enumerator->get_enum_state();
      }
      void on_failure(Ivra::Tdwl::ZarvelRoutersEnumerator *enumerator, std::uint32_t failure) override
      {
         heard.push_back("failure " + std::to_string(failure));
         state_when_failed = enumerator->get_enum_state();
      }

      std::vector<std::string> heard;
      std::uint32_t state_when_started = 99;
      std::uint32_t state_when_failed = 99;
   };

   class RecordingResetterClient: public Ivra::ZvRouter::RouterResetterClient
   {
   public:
      void on_complete(Ivra::ZvRouter::RouterResetter *resetter, std::uint32_t outcome) override
      {
         outcomes.push_back(outcome);
         sessions_when_complete = resetter->get_router_session() + resetter->get_session();
      }

      std::vector<std::uint32_t> outcomes;
      std::uint32_t sessions_when_complete = 99;
   };

   // Does every order; closes or not as told.
   class RecordingToolbarClient: public Qel::ToolbarCommunicatorClient
   {
   public:
      void on_registered(Qel::ToolbarCommunicator *) override
      { heard.push_back("registered"); }
      bool on_hide(Qel::ToolbarCommunicator *) override
      { return order("hide"); }
      bool on_show(Qel::ToolbarCommunicator *) override
      { return order("show"); }
      bool on_restore(Qel::ToolbarCommunicator *) override
      { return order("restore"); }
      bool on_close(Qel::ToolbarCommunicator *) override
      {
         heard.push_back("close");
         // the client may be gone after this: nothing of it is used again
         bool const agreed = agree_to_close;
         auto const action = inside_close;
         if(action)
            action();
         return agreed;
      }
      bool send_close_refusal(Qel::ToolbarCommunicator *) override
      { return refuse_at_once; }
      void on_working_directory(Qel::ToolbarCommunicator *, Qel::StrAsc const &directory) override
      { heard.push_back(std::string("directory ") + directory.c_str()); }
      void on_forwarded_message(
         Qel::ToolbarCommunicator *, std::unique_ptr<Qel::ForwardedToolbarMessage::ForwardedMessage> message) override
      {
         namespace forwarded = Qel::ForwardedToolbarMessage;
         if(auto *fastcap = dynamic_cast<forwarded::FastcapConnectMessage *>(message.get()))
            heard.push_back("fastcap " + std::to_string(fastcap->value) + " " + fastcap->text.c_str());
         else if(auto *file = dynamic_cast<forwarded::GaugerFileOpenMessage *>(message.get()))
            heard.push_back(std::string("file ") + file->file_name.c_str());
      }
      void on_failure(Qel::ToolbarCommunicator *, std::uint32_t failure) override
      { heard.push_back("failure " + std::to_string(failure)); }

      bool order(char const *what)
      {
         heard.push_back(what);
         return orders_done;
      }

      std::vector<std::string> heard;
      bool orders_done = true;
      bool agree_to_close = false;
      bool refuse_at_once = true;
      std::function<void()> inside_close;
   };
}

#endif
