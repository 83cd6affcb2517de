/*
 * Implements the client interfaces of the messaging transactions so that each callback leaves
 * something a test can compare, either a short text in heard or plain values. The members are
 * public and are read directly after the transaction has run; nothing here clears them, so one
 * object gathers everything across several runs. Some callbacks also ask the transaction for its
 * state while the call is still going on, as a later query may give another answer. There is no
 * locking, so a test must not read the members while callbacks may still arrive on another thread.
 */
#ifndef TESTSUPPORT_RECORDINGCLIENTS_H
#define TESTSUPPORT_RECORDINGCLIENTS_H

#include "messaging/ToolbarCommunicator.h"
#include "messaging/device/ZarvelNeighbourFinder.h"
#include "messaging/tdwl/DeviceMapper.h"
#include "messaging/tdwl/NetworkMapper.h"
#include "messaging/tdwl/ZarvelRoutersEnumerator.h"
#include "messaging/zvrouter/CommResourceManager.h"
#include "messaging/zvrouter/LinksEnumerator.h"
#include "messaging/zvrouter/NodesLister.h"
#include "messaging/zvrouter/Pinger.h"
#include "messaging/zvrouter/RouterResetter.h"
#include "messaging/zvrouter/ZvCtrlMessageSender.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport
{
   // For tests that link messaging: client objects of the transactions that
   // write down what they hear, one text a call (the messages made by hand
   // and the simulated server's alike).

   class RecordingEnumeratorClient: public Ivra::Tdwl::ZarvelRoutersEnumeratorClient
   {
   public:
      // The sign in front tells added from deleted. The name is copied into a std::string within
      // the expression, while the temporary made by to_utf8() is still alive.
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

      // All callbacks share this list, so their order relative to each other can be checked too,
      // as in "started", "+A", "-A".
      std::vector<std::string> heard;
      // Stays 99 when on_started was not called; the same holds for the failure state and
      // on_failure.
      std::uint32_t state_when_started = 99;
      std::uint32_t state_when_failed = 99;
   };

   // Keeps each outcome, so a completion reported twice shows as two entries, but just the last
   // session sum.
   class RecordingResetterClient: public Ivra::ZvRouter::RouterResetterClient
   {
   public:
      void on_complete(Ivra::ZvRouter::RouterResetter *resetter, std::uint32_t outcome) override
      {
         outcomes.push_back(outcome);
         // Both sessions are read inside the callback and folded into one number. The sum does not
         // tell them apart: 0 and 5 give the same result as 5 and 0.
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
      // Hide, show and restore go through order(), which notes the text and gives the answer set
      // in orders_done.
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
         // Copied to the stack because running the member itself would destroy the function in the
         // middle of its own call, should the action delete this client.
         auto const action = inside_close;
         // Calling an empty std::function throws, so a test that sets no action passes by here.
         if(action)
            action();
         // Read before the action ran, so a change the action makes to agree_to_close counts from
         // the next close on.
         return agreed;
      }
      // Leaves no trace in heard, so a test cannot see from the list that it was asked.
      bool send_close_refusal(Qel::ToolbarCommunicator *) override
      { return refuse_at_once; }
      void on_working_directory(Qel::ToolbarCommunicator *, Qel::StrAsc const &directory) override
      { heard.push_back(std::string("directory ") + directory.c_str()); }
      void on_forwarded_message(
         Qel::ToolbarCommunicator *, std::unique_ptr<Qel::ForwardedToolbarMessage::ForwardedMessage> message) override
      {
         namespace forwarded = Qel::ForwardedToolbarMessage;
         // The casts give null for other message types, and for a null message, and then nothing
         // is noted. The message is owned by the parameter and goes with it, so its text is copied
         // into heard.
         if(auto *fastcap = dynamic_cast<forwarded::FastcapConnectMessage *>(message.get()))
            heard.push_back("fastcap " + std::to_string(fastcap->value) + " " + fastcap->text.c_str());
         else if(auto *file = dynamic_cast<forwarded::GaugerFileOpenMessage *>(message.get()))
            heard.push_back(std::string("file ") + file->file_name.c_str());
      }
      void on_failure(Qel::ToolbarCommunicator *, std::uint32_t failure) override
      { heard.push_back("failure " + std::to_string(failure)); }

      // Notes the order before answering, so a refused order appears in heard just as one that was
      // done.
      bool order(char const *what)
      {
         heard.push_back(what);
         return orders_done;
      }

      std::vector<std::string> heard;
      // The answers the client gives, to be set before the transaction asks: by default it does
      // every order, does not agree to close and returns true from send_close_refusal().
      bool orders_done = true;
      bool agree_to_close = false;
      bool refuse_at_once = true;
      // Run by on_close() after "close" is noted and before it returns; it may delete this client.
      std::function<void()> inside_close;
   };

   class RecordingMapClient: public Ivra::Tdwl::DeviceMapperClient
   {
   public:
      void on_change_start(Ivra::Tdwl::DeviceMapper *) override
      { heard.push_back("start"); }
      void on_change_complete(Ivra::Tdwl::DeviceMapper *) override
      { heard.push_back("complete"); }
      void on_device_added(Ivra::Tdwl::DeviceMapper *, device_handle &device) override
      { heard.push_back("added " + std::to_string(device->get_id())); }
      void on_device_deleted(Ivra::Tdwl::DeviceMapper *, device_handle &device) override
      { heard.push_back("deleted " + std::to_string(device->get_id())); }
      // The old name comes as an argument and the new one from the device, so the text is right
      // when the device is already renamed by the time of the call. Device 7 going from A to B
      // gives "renamed 7 A>B".
      void on_device_renamed(Ivra::Tdwl::DeviceMapper *, device_handle &device, Qel::StrUni const &old_name) override
      {
         heard.push_back(
            "renamed " + std::to_string(device->get_id()) + " " + old_name.to_utf8().c_str() + ">" +
            device->get_name().to_utf8().c_str());
      }
      // Built like the rename: the argument is the old parent and the device supplies the new one,
      // so device 7 moved from 3 to 5 gives "parent 7 3>5".
      void on_device_parent_change(Ivra::Tdwl::DeviceMapper *, device_handle &device, std::uint32_t old_parent) override
      {
         heard.push_back(
            "parent " + std::to_string(device->get_id()) + " " + std::to_string(old_parent) + ">" +
            std::to_string(device->get_parent_id()));
      }
      void on_failure(Ivra::Tdwl::DeviceMapper *mapper, std::uint32_t failure) override
      {
         heard.push_back("failure " + std::to_string(failure));
         state_when_failed = mapper->get_mapper_state();
      }

      std::vector<std::string> heard;
      std::uint32_t state_when_failed = 99;
   };

   class RecordingNotifyClient: public Ivra::Tdwl::NetworkMapperClient
   {
   public:
      void on_failure(Ivra::Tdwl::NetworkMapper *, std::uint32_t failure) override
      { heard.push_back("failure " + std::to_string(failure)); }
      // Notes just the count and whether it is the first notification, as "first 12" or "notify
      // 12"; the two unnamed numbers are dropped.
      void on_notify(Ivra::Tdwl::NetworkMapper *, std::uint32_t, std::uint32_t, bool first, std::uint32_t count) override
      { heard.push_back(std::string(first ? "first " : "notify ") + std::to_string(count)); }
      // Joins type, id, name and level with slashes, as in "2/7/mast/1", and adds " last" to the
      // final one.
      void on_device(Ivra::Tdwl::NetworkMapper *, std::uint32_t type, std::uint32_t id, Qel::StrUni const &name,
         std::uint32_t level, bool last) override
      {
         heard.push_back(
            std::to_string(type) + "/" + std::to_string(id) + "/" + name.to_utf8().c_str() + "/" +
            std::to_string(level) + (last ? " last" : ""));
      }

      std::vector<std::string> heard;
   };

   // "+1/11R-2/12 25": the added link's addresses, devices, routers and time.
   class RecordingLinkClient: public Ivra::ZvRouter::LinksEnumeratorClient
   {
   public:
      void on_start(Ivra::ZvRouter::LinksEnumerator *) override
      { heard.push_back("start"); }
      void on_failure(Ivra::ZvRouter::LinksEnumerator *enumerator, std::uint32_t failure) override
      {
         heard.push_back("failure " + std::to_string(failure));
         state_when_failed = enumerator->get_enum_state();
      }
      void on_link_added(Ivra::ZvRouter::LinksEnumerator *, std::uint16_t a1, std::uint32_t d1, bool r1,
         std::uint16_t a2, std::uint32_t d2, bool r2, std::uint32_t time) override
      { heard.push_back("+" + link_text(a1, d1, r1, a2, d2, r2, time)); }
      // Has no router marks and no time, because the callback is given none: "-1/11-2/12".
      void on_link_deleted(
         Ivra::ZvRouter::LinksEnumerator *, std::uint16_t a1, std::uint32_t d1, std::uint16_t a2, std::uint32_t d2) override
      {
         heard.push_back(
            "-" + std::to_string(a1) + "/" + std::to_string(d1) + "-" + std::to_string(a2) + "/" + std::to_string(d2));
      }
      void on_link_changed(Ivra::ZvRouter::LinksEnumerator *, std::uint16_t a1, std::uint32_t d1, bool r1,
         std::uint16_t a2, std::uint32_t d2, bool r2, std::uint32_t time) override
      { heard.push_back("~" + link_text(a1, d1, r1, a2, d2, r2, time)); }

      // Shared by added and changed links, which differ in the sign put in front. Each R follows
      // its own end's device number, so a router at the second end gives "1/11-2/12R 25".
      static std::string link_text(
         std::uint16_t a1, std::uint32_t d1, bool r1, std::uint16_t a2, std::uint32_t d2, bool r2, std::uint32_t time)
      {
         return std::to_string(a1) + "/" + std::to_string(d1) + (r1 ? "R" : "") + "-" + std::to_string(a2) + "/" +
            std::to_string(d2) + (r2 ? "R" : "") + " " + std::to_string(time);
      }

      std::vector<std::string> heard;
      std::uint32_t state_when_failed = 99;
   };

   // Keeps the result of the last completion; calls shows whether there was none, one or more.
   class RecordingListClient: public Ivra::ZvRouter::NodesListerClient
   {
   public:
      void on_complete(Ivra::ZvRouter::NodesLister *lister, std::uint32_t outcome_,
         Ivra::ZvRouter::NodesListerHelpers::nodes_type const &nodes_) override
      {
         ++calls;
         outcome = outcome_;
         // Copies the nodes, as the reference need not stay valid once the callback has returned.
         nodes.assign(nodes_.begin(), nodes_.end());
         state_when_complete = lister->get_lister_state();
      }

      int calls = 0;
      std::uint32_t outcome = 99;
      std::vector<Ivra::ZvRouter::NodesListerHelpers::node_type> nodes;
      std::uint32_t state_when_complete = 99;
   };

   // The node clients: what each heard, in order.

   struct PingHeard
   {
      std::uint32_t outcome;
      std::uint32_t round_trip;
      std::uint16_t bytes;
      // Compares all three members, so a test can hold a whole list of pings against the expected
      // one; != follows from it.
      bool operator==(PingHeard const &) const = default;
   };

   // Lets a ping be written to a stream in readable form: outcome 0, round trip 25 and 32 bytes
   // come out as "{0, 25 ms, 32 bytes}".
   inline std::ostream &operator<<(std::ostream &out, PingHeard const &h)
   { return out << "{" << h.outcome << ", " << h.round_trip << " ms, " << h.bytes << " bytes}"; }

   class RecordingPingClient: public Ivra::ZvRouter::PingerClient
   {
   public:
      // The braces fill PingHeard in the order its members are declared. Outcome and round trip
      // have the same type, so swapping them would still compile.
      void on_ping_complete(Ivra::ZvRouter::Pinger *, std::uint32_t outcome, std::uint32_t round_trip,
         std::uint16_t bytes) override
      { heard.push_back({outcome, round_trip, bytes}); }
      std::vector<PingHeard> heard;
   };

   // Gathers every outcome, while answer and value are overwritten by each completion and so
   // belong to the last entry in outcomes.
   class RecordingSendClient: public Ivra::ZvRouter::ZvCtrlMessageSenderClient
   {
   public:
      void on_complete(Ivra::ZvRouter::ZvCtrlMessageSender *, std::uint32_t outcome,
         Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> &answer_, std::uint32_t value_) override
      {
         outcomes.push_back(outcome);
         answer = answer_;
         value = value_;
      }
      std::vector<std::uint32_t> outcomes;
      Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> answer;
      std::uint32_t value = 99;
   };

   class RecordingResourceClient: public Ivra::ZvRouter::CommResourceManagerClient
   {
   public:
      void on_comm_resource_started(Ivra::ZvRouter::CommResourceManager *) override
      { heard.push_back("started"); }
      // The word here is "failed", as in the finder client below, where the clients above write
      // "failure"; tests that compare the exact text depend on it.
      void on_comm_resource_failed(Ivra::ZvRouter::CommResourceManager *, std::uint32_t failure) override
      { heard.push_back("failed " + std::to_string(failure)); }
      std::vector<std::string> heard;
   };

   class RecordingFinderClient: public Ivra::Device::ZarvelNeighbourFinderClient
   {
   public:
      void on_started(Ivra::Device::ZarvelNeighbourFinder *) override
      { heard.push_back("started"); }
      void on_failure(Ivra::Device::ZarvelNeighbourFinder *finder, std::uint32_t failure) override
      {
         heard.push_back("failed " + std::to_string(failure));
         state_when_failed = finder->get_finder_state();
      }
      std::vector<std::string> heard;
      // Taken from the finder during on_failure; 99 means that no failure was reported, provided
      // the finder has no such state itself.
      std::uint32_t state_when_failed = 99;
   };
}

#endif
