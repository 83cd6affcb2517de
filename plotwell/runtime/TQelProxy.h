#ifndef PLOTWELL_RUNTIME_TQELPROXY_H
#define PLOTWELL_RUNTIME_TQELPROXY_H

#include "plotwell/runtime/TQelMsgHandler.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   class TQelMsgRouter;

   // The base of the server proxies: a session on a router that reports a
   // closed session, a rejected message and the server's query answer
   // through its own overridable operations. Freeing it closes its session.
   // GUI thread.
   class TQelProxy: public TQelMsgHandler
   {
   public:
      ~TQelProxy() override;

      void openSession(TQelMsgRouter *Router);
      void closeSession();
      bool isConnected() const noexcept { return m_router != nullptr; }
      std::uint32_t SessionNumber() const noexcept { return m_sessionNumber; }
      // A QueryServerCmd; QuerySvrResp hears the answer.
      void querySvrCmd();
      // As a session sends, but a closed proxy reports through
      // SessionClosedNotification, and the caller's reference is released
      // in every case.
      void sendMsg(TQelMsg *msg);

      void ClosedSessionNotification(std::int32_t Code, std::string const &reason) override;
      bool HandleQelMsg(TQelMsg *msg) override;

      virtual void MessageRejectedNotification(std::int32_t code, std::string const &text, TQelMsg *msg);
      virtual void SessionClosedNotification(std::int32_t code, std::string const &text);
      virtual void QuerySvrResp(std::u16string const &serverName, std::u16string const &releaseVersion);

   protected:
      TQelMsgRouter *m_router = nullptr;
      std::uint32_t m_sessionNumber = 0;
   };
}

#endif
