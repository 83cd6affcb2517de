#ifndef PLOTWELL_RUNTIME_TQELSESSION_H
#define PLOTWELL_RUNTIME_TQELSESSION_H

#include "plotwell/runtime/TQelMsgHandler.h"
#include "plotwell/runtime/TqelMethodIntList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Plotwell
{
   class TQelMsgRouter;

   // A session that dispatches by message type through a table of
   // callbacks. The table is searched first, so an entry for type 3 or 4
   // takes the place of the built-in handling of a closed session and a
   // rejected message. GUI thread.
   class TQelSession: public TQelMsgHandler
   {
   public:
      using TMessageHandler = std::function<void(TQelMsg *)>;

      // Each optional.
      std::function<void(std::int32_t code, std::string const &text)> OnClosedSessionNotification;
      std::function<void(TQelMsg *msg, std::int32_t code, std::string const &text)> OnMessageRejectedNotification;
      std::function<void(TQelMsg *msg)> OnMessageNotHandledNotification;

      void AddMessage(std::int32_t MessageType, TMessageHandler handler);
      // The first entry of the type.
      void RemoveMessage(std::int32_t MessageType);

      void openSession(TQelMsgRouter *Router);
      void closeSession();
      // Stamps the session number and hands the message to the router; a
      // closed session reports 4 "Session is not open" instead. The caller
      // keeps its reference.
      void sendMsg(TQelMsg *msg);
      bool isConnected() const noexcept { return FRouter != nullptr; }
      std::uint32_t SessionNumber() const noexcept { return FSessionNumber; }
      TQelMsgRouter *Router() const noexcept { return FRouter; }

      bool HandleQelMsg(TQelMsg *msg) override;
      void QelMsgWasNotHandled(TQelMsg *msg) override;
      void ClosedSessionNotification(std::int32_t Code, std::string const &reason) override;

   private:
      TQelMsgRouter *FRouter = nullptr;
      std::uint32_t FSessionNumber = 0;
      TqelMethodIntList<TMessageHandler> m_MethodTable;
   };
}

#endif
