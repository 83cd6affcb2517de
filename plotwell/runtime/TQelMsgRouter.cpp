/*
 * Keeps a map from session number to handler and passes messages between those handlers and one
 * connection. Registering a session may start the connection; received messages are looked up by
 * number and delivered at once. When the connection closes or is let go, the sessions are told
 * from a snapshot and the map is emptied. FConnected follows the connection's own reports, while
 * FConnection only says whether one is held.
 */
#include "plotwell/runtime/TQelMsgRouter.h"

#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TQelConnection.h"
#include "plotwell/runtime/TQelMsg.h"
#include "plotwell/runtime/TQelMsgHandler.h"
#include "plotwell/runtime/TqelAsynchronousMessageRouter.h"

#include <utility>
#include <vector>

namespace Plotwell
{
   namespace
   {
      constexpr std::int32_t manually_disconnected = 9;
      constexpr char manually_disconnected_text[] = "Manually disconnected";

      std::int32_t Key(std::uint32_t sessionNumber) noexcept
      {
         // The tree takes signed keys. Distinct session numbers stay distinct after the cast,
         // though those from 2147483648 up become negative.
         return static_cast<std::int32_t>(sessionNumber);
      }
   }

   TQelMsgRouter::TQelMsgRouter(TQelConnection *Connection): FConnection(Connection)
   {
      if(FConnection != nullptr)
         FConnection->Router = this;
   }

   TQelMsgRouter::~TQelMsgRouter()
   {
      ReleaseConnection();
   }

   std::uint32_t TQelMsgRouter::registerSession(TQelMsgHandler *handler)
   {
      std::uint32_t const number = ++sessionNumberGenerator;
      // The handler is in the map before the connection is asked to open, so a closure reported
      // during that call would find it.
      RBsessionMap.Add(Key(number), handler);
      // Messages sent before the connection is up wait in the transport.
      if(!FConnected && FConnection != nullptr)
         FConnection->openConnection();
      return number;
   }

   void TQelMsgRouter::deregisterSession(std::uint32_t sessionNumber, TQelMsgHandler *)
   {
      TObject *found = nullptr;
      if(!RBsessionMap.Find(Key(sessionNumber), found))
         return;
      // The handler comes from the map, not from the caller. Its queued messages go first, then
      // the peer is told, and the entry is removed last.
      FlushQelAsynchronousMessagesFor(found);
      if(FConnection != nullptr && FConnection->getIsOpened())
      {
         TQelMsgHold<TQelMsg> const close(TQelMsg::createMsg(QelMsgType::SessionCloseCommand));
         close->sesNbr = sessionNumber;
         sendMsg(close.get());
      }
      RBsessionMap.Remove(Key(sessionNumber));
   }

   TQelMsgHandler *TQelMsgRouter::getHandler(std::uint32_t number) const
   {
      TObject *found = nullptr;
      return RBsessionMap.Find(Key(number), found) ? dynamic_cast<TQelMsgHandler *>(found) : nullptr;
   }

   void TQelMsgRouter::sendMsg(TQelMsg *msg)
   {
      if(FConnection != nullptr)
         FConnection->sendMsg(msg);
   }

   void TQelMsgRouter::onMsgReceived(TQelMsg *m)
   {
      TraceMsgIn(*m);
      if(m->sesNbr == 0)
         return;
      TQelMsgHandler *const handler = getHandler(m->sesNbr);
      if(handler == nullptr)
         return;
      // The handler's receive releases one reference, so one is added for it here; without it the
      // caller's own would be used up.
      m->incRefCnt();
      m->rewind();
      handler->receive(m);
   }

   void TQelMsgRouter::OnConnectionClosed(std::int32_t Code, std::string const &reason)
   {
      // The flag is cleared before anyone is told, so handlers and the callback already see the
      // router as not connected. The callback comes last, when the session map is empty.
      FConnected = false;
      DetachAllSessions(Code, reason);
      if(FConnectionClosed)
         FConnectionClosed(Code, reason);
   }

   void TQelMsgRouter::ConnectionConnected(TObject *)
   {
      FConnected = true;
      if(FOnConnected)
         FOnConnected(this);
   }

   bool TQelMsgRouter::SetConnection(TQelConnection *Connection)
   {
      if(FConnection != nullptr)
      {
         // Detached first, so that the connection no longer points to this router while it is
         // destroyed.
         FConnection->Router = nullptr;
         delete std::exchange(FConnection, nullptr);
      }
      if(FConnected)
         return false;
      FConnection = Connection;
      if(FConnection != nullptr)
         FConnection->Router = this;
      return true;
   }

   void TQelMsgRouter::ReleaseConnection()
   {
      LetGo(false);
   }

   void TQelMsgRouter::CancelConnection()
   {
      LetGo(true);
   }

   void TQelMsgRouter::LetGo(bool abandon)
   {
      // Sessions are told while FConnection is still set, so a handler that deregisters in
      // response can still send its close command over an open connection.
      if(RBsessionMap.GetCount() > 0)
         DetachAllSessions(manually_disconnected, manually_disconnected_text);
      RBsessionMap.Clear();
      // Emptying FConnection first means that a call coming back into the router during the
      // shutdown finds no connection to send on or to free again.
      if(TQelConnection *const connection = std::exchange(FConnection, nullptr))
      {
         if(abandon)
         {
            // An abandoned connection lives on after this call and may outlast the router, so the
            // link back is cut before it is let go.
            connection->Router = nullptr;
            connection->AbandonConnection();
         }
         else
         {
            // The router stays attached while the communication ends and is detached only before
            // the delete.
            if(connection->getIsOpened())
               connection->finalizeConnectionCommunication();
            connection->Router = nullptr;
            delete connection;
         }
      }
      FConnected = false;
   }

   void TQelMsgRouter::DetachAllSessions(std::int32_t code, std::string const &reason)
   {
      // A notification may change the map, which would upset a walk in progress, so numbers and
      // handlers are copied first. The copy is walked backwards, and each pair is checked against
      // the map again before its handler is used.
      std::vector<std::pair<std::int32_t, TObject *>> sessions;
      sessions.reserve(static_cast<std::size_t>(RBsessionMap.GetCount()));
      RBsessionMap.Reset();
      while(TObject *const handler = RBsessionMap.Next())
         sessions.emplace_back(RBsessionMap.CurrentId(), handler);
      for(auto it = sessions.rbegin(); it != sessions.rend(); ++it)
      {
         // A handler that an earlier one's notification closed (or freed,
         // as a proxy closes on its end) is no longer told.
         TObject *still = nullptr;
         // Comparing the pointers only needs the saved address, so a handler freed meanwhile is
         // not dereferenced.
         if(!RBsessionMap.Find(it->first, still) || still != it->second)
            continue;
         FlushQelAsynchronousMessagesFor(still);
         if(auto *const handler = dynamic_cast<TQelMsgHandler *>(still))
            handler->ClosedSessionNotification(code, reason);
      }
      RBsessionMap.Clear();
   }
}
