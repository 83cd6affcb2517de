#ifndef PLOTWELL_RUNTIME_TQELCONNECTION_H
#define PLOTWELL_RUNTIME_TQELCONNECTION_H

#include "plotwell/runtime/TObject.h"

namespace Plotwell
{
   class TQelMsg;
   class TQelMsgRouter;

   // The connection a message router drives. It reports to its Router on
   // the GUI thread: ConnectionConnected once it is up, onMsgReceived for
   // every message, OnConnectionClosed with a reason code and text when it
   // ends. The router owns it, except once abandoned: then it frees itself
   // when it is done.
   class TQelConnection: public TObject
   {
   public:
      // The router it reports to; none while detached.
      TQelMsgRouter *Router = nullptr;

      virtual bool GetPaused() = 0;
      virtual void SetPaused(bool paused) = 0;
      // Starts connecting; ConnectionConnected follows when it is up.
      virtual void openConnection() = 0;
      virtual bool getIsOpened() = 0;
      // Sends, or queues until the connection is up; a connection that
      // keeps the message adds a reference of its own.
      virtual void sendMsg(TQelMsg *msg) = 0;
      // Ends the communication in order (the router frees it after).
      virtual void finalizeConnectionCommunication() = 0;
      // The router lets go without waiting: the connection ends and frees itself.
      virtual void AbandonConnection() = 0;

      bool Paused() { return GetPaused(); }
   };
}

#endif
