#ifndef PLOTWELL_RUNTIME_TQELMSGROUTER_H
#define PLOTWELL_RUNTIME_TQELMSGROUTER_H

#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/TRBTree.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Plotwell
{
   class TQelConnection;
   class TQelMsg;
   class TQelMsgHandler;

   // Multiplexes sessions over one connection: numbers them (1, 2, ...,
   // never reusing a number), hands every received message to its
   // session's handler at once, and tells every session, the highest number
   // first, when the connection goes away. Session 0 is the connection's
   // own and reaches no handler. Owns its connection; the handlers are not
   // owned. Everything here runs on the GUI thread.
   class TQelMsgRouter: public TObject
   {
   public:
      using TConnectionClosed = std::function<void(std::int32_t Code, std::string const &reason)>;
      using TConnected = std::function<void(TQelMsgRouter *router)>;

      TQelMsgRouter() = default;
      // Takes the connection and becomes its Router.
      explicit TQelMsgRouter(TQelConnection *Connection);
      ~TQelMsgRouter() override;
      TQelMsgRouter(TQelMsgRouter const &) = delete;
      TQelMsgRouter &operator=(TQelMsgRouter const &) = delete;

      // A new number; the first registration before the connection is up
      // asks it to open.
      std::uint32_t registerSession(TQelMsgHandler *handler);
      // Withdraws the handler's queued asynchronous messages and, while the
      // connection is open, sends a Session Close Command. An unknown number
      // is ignored; Handler is not consulted.
      void deregisterSession(std::uint32_t sessionNumber, TQelMsgHandler *Handler);
      std::int32_t getSessionCount() const noexcept { return RBsessionMap.GetCount(); }
      TQelMsgHandler *getHandler(std::uint32_t number) const;

      // To the connection (nothing without one); the caller keeps its reference.
      void sendMsg(TQelMsg *msg);
      // Traces the message and hands it, rewound and with a reference of its
      // own, to its session's handler; a message for session 0 or an
      // unknown session is dropped. The caller keeps its reference.
      void onMsgReceived(TQelMsg *m);

      // The connection's reports.
      void OnConnectionClosed(std::int32_t Code, std::string const &reason);
      void ConnectionConnected(TObject *sender);

      // Frees the connection held (detached first), then refuses while
      // still marked connected; otherwise takes the new one.
      bool SetConnection(TQelConnection *Connection);
      // Tells every session 9 "Manually disconnected", ends the connection's
      // communication while it is open, frees it.
      void ReleaseConnection();
      // The same, but abandons the connection, which then frees itself.
      void CancelConnection();

      void SetOnConnectionClosed(TConnectionClosed callback) { FConnectionClosed = std::move(callback); }
      void SetOnConnected(TConnected callback) { FOnConnected = std::move(callback); }
      bool Connected() const noexcept { return FConnected; }
      TQelConnection *Connection() const noexcept { return FConnection; }

   private:
      void DetachAllSessions(std::int32_t code, std::string const &reason);
      void LetGo(bool abandon);

      TRBTree RBsessionMap;
      TQelConnection *FConnection = nullptr;
      TConnectionClosed FConnectionClosed;
      TConnected FOnConnected;
      bool FConnected = false;
      std::uint32_t sessionNumberGenerator = 0;
   };
}

#endif
