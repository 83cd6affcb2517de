#ifndef PLOTWELL_RUNTIME_SERVERCLIENT_TIVRA_SERVER_H
#define PLOTWELL_RUNTIME_SERVERCLIENT_TIVRA_SERVER_H

#include "plotwell/runtime/TObject.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   // A callback of the server library without arguments.
   extern "C" using TIvra_ServerMessage = void (*)();

   // A server running inside this process, driven through the maker's
   // server library ("libivralib3.so"). The library's entry points are
   // process-wide, one handle for all; an entry the library lacks is never
   // called: its operation answers false or empty text. Work directory,
   // port and the two flags are kept here only; the library is not told.
   // GUI thread.
   class TIvra_Server: public TObject
   {
   public:
      TIvra_Server();
      // Stops the server when it runs.
      ~TIvra_Server() override;
      TIvra_Server(TIvra_Server const &) = delete;
      TIvra_Server &operator=(TIvra_Server const &) = delete;

      // Loads the library and binds its sixteen exports; true when it loaded.
      static bool LoadIvralibDLL();
      static void UnloadIvralibDLL();
      static bool IvralibLoaded();
      // The file LoadIvralibDLL loads: the name, searched as the loader
      // searches, or a path. Tests point it at their stand-in.
      static void SetLibraryFile(std::string file);
      static std::string LibraryFile();

      // The library is loaded and says the server runs.
      static bool ServerRunning();

      bool StartServer();
      bool StartServerPaused();
      bool EnableServer();
      // True when the server no longer runs.
      bool StopServer();

      std::string version() const;
      std::string buildDate() const;
      std::string ipBindAddress() const;
      void setIpBindAddress(std::string const &address);
      std::string startError() const;
      void SetLogDirectory(std::string const &LogDir);
      void SetStartedMethod(TIvra_ServerMessage ServerStarted);
      void SetStoppedMethod(TIvra_ServerMessage ServerStopped);

      std::string const &workDir() const noexcept { return FworkDir; }
      void setWorkDir(std::string dir) { FworkDir = std::move(dir); }
      bool enforceSecurity() const noexcept { return FenforceSecurity != 0; }
      void setEnforceSecurity(bool value) noexcept { FenforceSecurity = value ? 1 : 0; }
      bool supportIP() const noexcept { return FsupportIP != 0; }
      void setSupportIP(bool value) noexcept { FsupportIP = value ? 1 : 0; }
      std::int32_t ipPort() const noexcept { return FipPort; }
      void setIpPort(std::int32_t port) noexcept { FipPort = port; }

   private:
      std::int32_t FsupportIP = 1;
      std::int32_t FenforceSecurity = 0;
      std::int32_t FipPort = 6789;
      std::string FworkDir;
   };
}

#endif
