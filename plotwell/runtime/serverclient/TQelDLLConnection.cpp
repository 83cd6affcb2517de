/*
 * Passes a router's messages to a server library and brings the library's messages back to the GUI
 * thread. Outgoing, sendMsg flattens a message and calls the library directly. Incoming,
 * ConnectionCallback finds the connection by identifier, notes the buffer as pending and posts it
 * to the hidden window, where WindowProc has ProcessMessage rebuild the message for the router.
 * The process-wide live list and its lock join the two sides. Received buffers belong to the
 * library and go back through its delete export, which must happen before the library is closed.
 */
#include "plotwell/runtime/serverclient/TQelDLLConnection.h"

#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TQelMsg.h"
#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/WindowMessages.h"
#include "plotwell/runtime/serverclient/TIvra_Server.h"

#include "platform/Mutex.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace Plotwell
{
   namespace
   {
      constexpr char window_class[] = "TQelDLLConnectionWindow";
      // Session and type come first in every buffer.
      constexpr std::uint32_t header_size = 8;

      // The live connections, not owned: created with the first and freed
      // with the last. Locked because the library's threads look them up.
      struct LiveList
      {
         platform::Mutex lock;
         // Null while no connection lives, so it is tested before use.
         std::vector<TQelDLLConnection *> *connections QEL_GUARDED_BY(lock) = nullptr;
         // Identifiers of connections already destroyed, with the buffer
         // delete of their library: a message the library still hands over
         // for one of them is freed, not lost. The oldest go first.
         std::deque<std::pair<std::uint32_t, void (*)(std::uint8_t *)>> retired QEL_GUARDED_BY(lock);
      };
      // Bounds what is remembered of destroyed connections: at 70 entries the oldest 6 are
      // dropped.
      constexpr std::size_t max_retired = 64;
      // Lets the callback's loop run zero times when the list is null, without copying a vector.
      std::vector<TQelDLLConnection *> const no_connections;

      LiveList &live()
      {
         // A function-local static: the language initialises it once even when several threads
         // arrive together.
         static LiveList list;
         return list;
      }

      // Big-endian whatever the host's order: the bytes 00 00 01 02 give 258.
      std::uint32_t ReadWord(std::uint8_t const *p)
      {
         return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
      }

      // The inverse of ReadWord, high byte first: 258 appends 00 00 01 02.
      void PutWord(std::vector<std::uint8_t> &bytes, std::uint32_t value)
      {
         for(int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
      }
   }

   // The order matters: exports are bound, the window is created and the object is listed before
   // Open lets the library call back, because the callback needs all three. A library that does
   // not load is traced, and the object still comes up, unconnected.
   TQelDLLConnection::TQelDLLConnection(std::string const &DllFileName): IvralibHandle(DllFileName)
   {
      ivra_start_connection = platform::library_function<TStart>(IvralibHandle, "ivra_start_connection");
      ivra_messaging_call_forward = platform::library_function<TForward>(IvralibHandle, "ivra_messaging_call_forward");
      ivra_messaging_buffer_delete =
         platform::library_function<TBufferDelete>(IvralibHandle, "ivra_messaging_buffer_delete");
      if(!IvralibHandle.loaded())
         trace("TQelDLLConnection: " + IvralibHandle.error());
      DLLConnectionHWnd = CreateHiddenWindow(window_class, &WindowProc, this);
      {
         // Listed before the first opening, so that its first message finds us.
         LiveList &list = live();
         platform::LockGuard guard(list.lock);
         if(list.connections == nullptr)
            list.connections = new std::vector<TQelDLLConnection *>;
         list.connections->push_back(this);
      }
      Open();
   }

   TQelDLLConnection::~TQelDLLConnection()
   {
      // WindowProc tests this flag, so a message arriving during teardown gets default handling
      // instead of reaching ProcessMessage.
      destroying = true;
      *alive = false;
      // The timer is bound to this object and must not fire once it is gone.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TQelDLLConnection::HeartBeat));
      {
         LiveList &list = live();
         platform::LockGuard guard(list.lock);
         if(ivra_messaging_buffer_delete != nullptr)
         {
            for(std::uint32_t id: former_ids)
               list.retired.emplace_back(id, ivra_messaging_buffer_delete);
            if(connection_id != 0)
               list.retired.emplace_back(connection_id, ivra_messaging_buffer_delete);
            while(list.retired.size() > max_retired)
               list.retired.pop_front();
         }
         if(list.connections != nullptr)
         {
            auto &v = *list.connections;
            // From here the callback no longer finds this connection, so pending stops growing and
            // is read below without the lock.
            v.erase(std::remove(v.begin(), v.end(), this), v.end());
            if(v.empty())
            {
               delete list.connections;
               list.connections = nullptr;
            }
         }
      }
      ReleaseReceived();
      // Messages still queued hold library buffers: the window drops them.
      DestroyHiddenWindow(DLLConnectionHWnd, window_class);
      // What was posted but not processed, messages held back by a pause included.
      for(std::uint8_t *buffer: pending)
         FreeBuffer(buffer);
      // Last, because FreeBuffer calls into the library.
      IvralibHandle.close();
   }

   std::size_t TQelDLLConnection::LiveConnections()
   {
      LiveList &list = live();
      platform::LockGuard guard(list.lock);
      return list.connections != nullptr ? list.connections->size() : 0;
   }

   // Also serves a reopening: if the first opening gave 3 and the next gives 4, former_ids holds 3
   // and connection_id is 4. A failed start leaves connection_id at 0, and the earlier identifier
   // still moves to former_ids.
   bool TQelDLLConnection::Open()
   {
      // Without all three exports nothing can pass: stay unconnected.
      bool const usable = ivra_start_connection != nullptr && ivra_messaging_call_forward != nullptr &&
         ivra_messaging_buffer_delete != nullptr;
      {
         // Held while the library starts the connection, so that its first
         // message waits until the new identifier is ours. The earlier
         // opening's buffers may still come: they are freed, not delivered.
         LiveList &list = live();
         platform::LockGuard guard(list.lock);
         std::uint32_t const started = usable ? ivra_start_connection(&ConnectionCallback) : 0;
         if(connection_id != 0)
            former_ids.push_back(connection_id);
         connection_id = started;
         // A library loaded anew counts from 1 again.
         auto &retired = list.retired;
         retired.erase(std::remove_if(retired.begin(), retired.end(),
                          [started](auto const &entry) { return entry.first == started; }),
            retired.end());
      }
      FConnected = connection_id != 0;
      bool const connected = FConnected;
      // The router's handlers may free us: nothing of ours after the call.
      if(Router != nullptr)
      {
         if(connected)
            Router->ConnectionConnected(this);
         else
            Router->OnConnectionClosed(1, "Failed to connect to server DLL.");
      }
      return connected;
   }

   // The message stays the caller's; its bytes are copied behind the two header words. A body of
   // 12 bytes makes a buffer of 20.
   void TQelDLLConnection::sendMsg(TQelMsg *msg)
   {
      TraceMsgOut(*msg);
      std::vector<std::uint8_t> buffer;
      buffer.reserve(header_size + msg->Size());
      PutWord(buffer, msg->sesNbr);
      PutWord(buffer, static_cast<std::uint32_t>(msg->msgType));
      buffer.insert(buffer.end(), msg->Bytes().begin(), msg->Bytes().end());
      // The library gets a pointer into a local vector, valid only during the call. Kind 1 marks a
      // message, as it does in the callback.
      if(FConnected && ivra_messaging_call_forward != nullptr)
         ivra_messaging_call_forward(connection_id, 1, static_cast<std::uint32_t>(buffer.size()), buffer.data());
      // Cancelled before it is started again, so a heartbeat goes out only after a full interval
      // without another send.
      TQelOneShotMethod const beat(this, &TQelDLLConnection::HeartBeat);
      TQelOneShot::cancel(beat);
      TQelOneShot::start(beat, HeartBeatInterval);
   }

   void TQelDLLConnection::HeartBeat()
   {
      // sendMsg does not take ownership, so the hold releases the message. The same call sets the
      // next heartbeat going.
      TQelMsgHold<TQelMsg> const beat(TQelMsg::createMsg(QelMsgType::Heartbeat));
      sendMsg(beat.get());
   }

   // Kind 2 with no bytes tells the library that this side is done; it is skipped when no server
   // runs.
   void TQelDLLConnection::finalizeConnectionCommunication()
   {
      TQelOneShot::cancel(TQelOneShotMethod(this, &TQelDLLConnection::HeartBeat));
      if(TIvra_Server::ServerRunning() && FConnected && ivra_messaging_call_forward != nullptr)
         ivra_messaging_call_forward(connection_id, 2, 0, nullptr);
   }

   // The router is cleared first so that the teardown cannot reach it. The object must have been
   // created with new, and the caller must not touch it afterwards.
   void TQelDLLConnection::AbandonConnection()
   {
      Router = nullptr;
      finalizeConnectionCommunication();
      delete this;
   }

   std::int32_t TQelDLLConnection::ConnectionCallback(
      std::uint32_t id, std::int32_t kind, std::uint32_t count, std::uint8_t *buffer)
   {
      // 0 is no library connection: the unopened ones hold it.
      if(id == 0)
         return 1;
      LiveList &list = live();
      platform::LockGuard guard(list.lock);
      bool held = false;
      for(TQelDLLConnection *connection: list.connections != nullptr ? *list.connections : no_connections)
      {
         // A former identifier counts as held, so the retired list is not searched for it; only a
         // message brings a buffer to free.
         auto const &former = connection->former_ids;
         if(std::find(former.begin(), former.end(), id) != former.end())
         {
            held = true;
            if(kind == 1)
               connection->FreeBuffer(buffer);
            break;
         }
         if(connection->connection_id != id)
            continue;
         held = true;
         // Posted under the lock, so the window outlives the post.
         if(kind == 1)
         {
            // Noted before the post and under the lock TakeBack takes, so the GUI thread finds the
            // entry however soon it handles the message.
            if(buffer != nullptr)
               connection->pending.push_back(buffer);
            platform::post_message(connection->DLLConnectionHWnd, DLLWindowMessage::MessageReceived, count,
               reinterpret_cast<std::intptr_t>(buffer));
         }
         else if(kind == 2)
            platform::post_message(connection->DLLConnectionHWnd, DLLWindowMessage::Closed, 0, 0);
         break;
      }
      if(!held && kind == 1 && buffer != nullptr)
         for(auto const &[retired_id, buffer_delete]: list.retired)
            if(retired_id == id)
            {
               buffer_delete(buffer);
               break;
            }
      return 1;
   }

   // Removes one entry; a buffer that is not listed, null included, changes nothing.
   void TQelDLLConnection::TakeBack(std::uint8_t *buffer)
   {
      LiveList &list = live();
      platform::LockGuard guard(list.lock);
      auto const found = std::find(pending.begin(), pending.end(), buffer);
      if(found != pending.end())
         pending.erase(found);
   }

   void TQelDLLConnection::FreeBuffer(std::uint8_t *buffer)
   {
      if(buffer != nullptr && ivra_messaging_buffer_delete != nullptr)
         ivra_messaging_buffer_delete(buffer);
   }

   // The pointer is cleared before the release, so a second call does nothing.
   void TQelDLLConnection::ReleaseReceived()
   {
      if(rxMsg != nullptr)
         std::exchange(rxMsg, nullptr)->release();
   }

   // A count of 8 is a valid message with an empty body; 7 or less cannot hold the header and is
   // dropped. The buffer is freed once its bytes are copied, before the router sees the message.
   void TQelDLLConnection::ProcessMessage(std::uint32_t count, std::uint8_t *buffer)
   {
      ReleaseReceived();
      TakeBack(buffer);
      if(buffer == nullptr || count < header_size)
      {
         trace("TQelDLLConnection: dropped a message of " + std::to_string(count) + " bytes");
         FreeBuffer(buffer);
         return;
      }
      auto *msg = TQelMsg::createMsg(static_cast<std::int32_t>(ReadWord(buffer + 4)));
      msg->sesNbr = ReadWord(buffer);
      msg->Write(buffer + header_size, count - header_size);
      msg->rewind();
      FreeBuffer(buffer);
      // Kept here so that the router can use the message until the next one, a close or the
      // destructor releases it. The router call comes last because its handlers may free this
      // object.
      rxMsg = msg;
      if(Router != nullptr)
         Router->onMsgReceived(msg);
   }

   void TQelDLLConnection::ProcessClose()
   {
      ReleaseReceived();
      if(Router != nullptr)
         Router->OnConnectionClosed(4, "normal, deregisterSession()");
   }

   std::intptr_t TQelDLLConnection::WindowProc(
      platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      auto *const self = HiddenWindowOwner<TQelDLLConnection>(window);
      // No owner, or one being destroyed: a posted buffer is still in pending, and the destructor
      // frees it.
      if(self == nullptr || self->destroying)
         return platform::default_window_proc(window, message, wparam, lparam);
      switch(message)
      {
      case DLLWindowMessage::MessageReceived:
         if(self->FPaused)
         {
            // To the back of the queue until the pause ends.
            ++self->reposts;
            // The buffer stays in pending while it goes round, so destroying a paused connection
            // still frees it.
            platform::post_message(window, message, wparam, lparam);
            return 0;
         }
         self->ProcessMessage(static_cast<std::uint32_t>(wparam), reinterpret_cast<std::uint8_t *>(lparam));
         return 0;
      case DLLWindowMessage::Closed:
         self->ProcessClose();
         return 0;
      default:
         return platform::default_window_proc(window, message, wparam, lparam);
      }
   }
}
