#ifndef PLOTWELL_RUNTIME_SERVERCLIENT_TQELDLLCONNECTION_H
#define PLOTWELL_RUNTIME_SERVERCLIENT_TQELDLLCONNECTION_H

#include "plotwell/runtime/TQelConnection.h"

#include "platform/MessageWindow.h"
#include "platform/SharedLibrary.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   class TQelMsg;

   // What the connection callback posts to a connection's hidden window.
   namespace DLLWindowMessage
   {
      constexpr std::uint32_t MessageReceived = 2374;   // wparam byte count, lparam the library's buffer
      constexpr std::uint32_t Closed = 2375;
   }

   // A router's connection to a server library loaded from a file
   // ("libivralib3d.so" by default): messages pass as function calls, a
   // buffer of session (4 bytes big-endian), type (the same) and body.
   //
   // GUI thread, except ConnectionCallback, which the library calls on
   // threads of its own: it only finds the connection and posts to its window.
   class TQelDLLConnection: public TQelConnection
   {
   public:
      // Loads the library, binds its three exports and opens (Open).
      explicit TQelDLLConnection(std::string const &DllFileName);
      ~TQelDLLConnection() override;
      TQelDLLConnection(TQelDLLConnection const &) = delete;
      TQelDLLConnection &operator=(TQelDLLConnection const &) = delete;

      bool GetPaused() override { return FPaused; }
      // Messages wait while paused; a close does not.
      void SetPaused(bool paused) override { FPaused = paused; }
      void openConnection() override { Open(); }
      // Starts a new library connection in place of the last one; the
      // router hears ConnectionConnected, or 1 "Failed to connect to server
      // DLL." when it failed or the library lacks an export. True when connected.
      bool Open();
      bool getIsOpened() override { return connection_id != 0; }
      // Hands the message to the library while connected; restarts the
      // heartbeat timer either way.
      void sendMsg(TQelMsg *msg) override;
      void finalizeConnectionCommunication() override;
      // There is no abandoning a library connection: it is finalised and freed.
      void AbandonConnection() override;

      bool Connected() const noexcept { return FConnected; }
      std::uint32_t ConnectionId() const noexcept { return connection_id; }
      bool LibraryLoaded() const noexcept { return IvralibHandle.loaded(); }
      platform::WindowHandle Window() const noexcept { return DLLConnectionHWnd; }
      // How often a received message was put back because of the pause.
      std::size_t PausedReposts() const noexcept { return reposts; }

      // The callback the library is given: kind 1 a message, kind 2 the
      // library closed the connection. Always 1.
      static std::int32_t ConnectionCallback(
         std::uint32_t id, std::int32_t kind, std::uint32_t count, std::uint8_t *buffer);
      static std::size_t LiveConnections();
      static constexpr std::uint32_t HeartBeatInterval = 60000;

   private:
      using TStartConnection = std::int32_t (*)(std::uint32_t, std::int32_t, std::uint32_t, std::uint8_t *);
      using TStart = std::uint32_t (*)(TStartConnection);
      using TForward = void (*)(std::uint32_t, std::int32_t, std::uint32_t, std::uint8_t const *);
      using TBufferDelete = void (*)(std::uint8_t *);

      static std::intptr_t WindowProc(
         platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
      void ProcessMessage(std::uint32_t count, std::uint8_t *buffer);
      void ProcessClose();
      void FreeBuffer(std::uint8_t *buffer);
      // No longer waiting in the window's queue.
      void TakeBack(std::uint8_t *buffer);
      void HeartBeat();
      void ReleaseReceived();

      std::uint32_t connection_id = 0;
      bool FConnected = false;
      bool FPaused = false;
      TQelMsg *rxMsg = nullptr;
      platform::WindowHandle DLLConnectionHWnd = platform::WindowHandle::none;
      platform::SharedLibrary IvralibHandle;
      TStart ivra_start_connection = nullptr;
      TForward ivra_messaging_call_forward = nullptr;
      TBufferDelete ivra_messaging_buffer_delete = nullptr;
      std::size_t reposts = 0;
      // Buffers posted and not yet processed, and the identifiers of earlier
      // openings; guarded by the live list's lock.
      std::vector<std::uint8_t *> pending;
      std::vector<std::uint32_t> former_ids;
      bool destroying = false;
      // Cleared when the object goes: a delivery that freed us stops.
      std::shared_ptr<bool> alive = std::make_shared<bool>(true);
   };
}

#endif
