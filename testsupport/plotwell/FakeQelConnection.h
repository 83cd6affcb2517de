#ifndef TESTSUPPORT_PLOTWELL_FAKEQELCONNECTION_H
#define TESTSUPPORT_PLOTWELL_FAKEQELCONNECTION_H

#include "plotwell/runtime/TQelConnection.h"
#include "plotwell/runtime/TQelMsg.h"
#include "plotwell/runtime/TQelMsgRouter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport::plotwell
{
   // What a FakeQelConnection saw; it outlives the connection, which its
   // router frees.
   struct FakeQelLink
   {
      struct Sent
      {
         std::int32_t type;
         std::uint32_t session;
         std::vector<std::uint8_t> body;
         bool operator==(Sent const &) const = default;
      };

      std::vector<Sent> sent;
      int opens = 0;
      int finalized = 0;
      int abandoned = 0;
      bool opened = false;
      bool paused = false;
      bool freed = false;
   };

   // A connection in memory that stands in for the TCP one: it records what
   // its router sends, and the test plays the peer (Connect, Deliver, Close).
   class FakeQelConnection: public Plotwell::TQelConnection
   {
   public:
      explicit FakeQelConnection(FakeQelLink &link_): link(link_) {}
      ~FakeQelConnection() override { link.freed = true; }

      bool GetPaused() override { return link.paused; }
      void SetPaused(bool paused) override { link.paused = paused; }
      void openConnection() override { ++link.opens; }
      bool getIsOpened() override { return link.opened; }
      void sendMsg(Plotwell::TQelMsg *msg) override
      {
         link.sent.push_back(FakeQelLink::Sent{msg->msgType, msg->sesNbr, msg->Bytes()});
      }
      void finalizeConnectionCommunication() override
      {
         ++link.finalized;
         link.opened = false;
      }
      // Once abandoned a connection frees itself.
      void AbandonConnection() override
      {
         ++link.abandoned;
         delete this;
      }

      // The peer's side.
      void Connect()
      {
         link.opened = true;
         Router->ConnectionConnected(this);
      }
      void Deliver(Plotwell::TQelMsg *msg) { Router->onMsgReceived(msg); }
      void Deliver(std::int32_t type, std::uint32_t session, std::vector<std::uint8_t> const &body = {})
      {
         Plotwell::TQelMsgHold<Plotwell::TQelMsg> const msg(Plotwell::TQelMsg::createMsg(type));
         msg->sesNbr = session;
         msg->Write(body.data(), body.size());
         Deliver(msg.get());
      }
      void Close(std::int32_t code, std::string const &reason)
      {
         link.opened = false;
         Router->OnConnectionClosed(code, reason);
      }

   private:
      FakeQelLink &link;
   };
}

#endif
