/*
 * Drives a server that lives in a shared library loaded at run time. LoadIvralibDLL opens the
 * library and fills a table of function pointers; the start, stop, query and set methods call
 * through that table, and without a library they do nothing or return false or an empty text. The
 * table and the library's file name are process-wide, so all TIvra_Server objects share them, and
 * no lock is taken here. Load first, then set the address, directory and hooks, then start: a
 * setter called before loading has no effect.
 */
#include "plotwell/runtime/serverclient/TIvra_Server.h"

#include "plotwell/runtime/TextEncoding.h"

#include "platform/SharedLibrary.h"
#include "platform/UserDirs.h"

#include <array>
#include <type_traits>
#include <utility>

namespace Plotwell
{
   namespace
   {
      extern "C"
      {
         using TIntCall = std::int32_t (*)();
         using TVoidCall = void (*)();
         using TTextCall = char16_t const *(*)();
         using TFillCall = void (*)(char16_t *buffer, std::int32_t length);
         using TSetText = void (*)(char16_t const *text);
         using TSetInt = void (*)(std::int32_t value);
         using TRegister = void (*)(TIvra_ServerMessage hook);
      }

      // The library writes these into a buffer of this many characters.
      constexpr std::int32_t text_buffer = 100;

      // Pointers into the library, usable only while the library member holds it open; null means
      // that the function cannot be called. Keeping both in one struct lets them be reset
      // together.
      struct Entries
      {
         platform::SharedLibrary library;
         TIntCall start_server = nullptr;
         TIntCall start_server_without_automation = nullptr;
         TIntCall enable_automation = nullptr;
         TVoidCall stop_server = nullptr;
         TIntCall server_is_started = nullptr;
         TTextCall get_version = nullptr;
         TTextCall get_build_date = nullptr;
         TFillCall get_ip_bind_address = nullptr;
         TFillCall get_start_server_error = nullptr;
         TSetText set_ip_bind_address = nullptr;
         TSetText set_log_file_directory = nullptr;
         TRegister register_start_hook = nullptr;
         TRegister register_stop_hook = nullptr;
         TSetText set_working_directory = nullptr;
         TSetInt set_should_enforce_security = nullptr;
         TSetInt set_should_support_ip = nullptr;
         TSetInt set_ip_port = nullptr;
         TVoidCall use_default_creation_map = nullptr;
      };

      Entries &entries()
      {
         static Entries process_wide;
         return process_wide;
      }

      // Kept apart from the table, so unloading does not reset the chosen file.
      std::string &library_file()
      {
         static std::string file = "libivralib3.so";
         return file;
      }

      // Utf16ToUtf8 takes bytes, so each unit is split with its low byte first: U+20AC becomes AC,
      // then 20. A surrogate pair passes as two units.
      std::string narrow(char16_t const *text, std::size_t length)
      {
         std::string bytes;
         bytes.reserve(length * 2);
         for(std::size_t i = 0; i < length; ++i)
         {
            bytes.push_back(static_cast<char>(text[i] & 0xFF));
            bytes.push_back(static_cast<char>(text[i] >> 8));
         }
         std::size_t replaced = 0;
         return Utf16ToUtf8(bytes, false, replaced);
      }

      std::string narrow(char16_t const *text)
      {
         // A null text gives an empty string; any other must end in a zero, as the length is found
         // by looking for it.
         if(text == nullptr)
            return {};
         std::size_t length = 0;
         while(text[length] != u'\0')
            ++length;
         return narrow(text, length);
      }

      std::u16string widen(std::string const &text)
      {
         std::size_t replaced = 0;
         return Utf8ToUtf16(text, replaced);
      }

      std::string filled(TFillCall call)
      {
         if(call == nullptr)
            return {};
         // Zeroed first, so a call that writes nothing reads as an empty text.
         std::array<char16_t, text_buffer> buffer{};
         call(buffer.data(), text_buffer);
         // A library that fills every character leaves no zero: stop at the end.
         std::size_t length = 0;
         while(length < buffer.size() && buffer[length] != u'\0')
            ++length;
         return narrow(buffer.data(), length);
      }
   }

   TIvra_Server::TIvra_Server(): FworkDir(platform::home_directory() + "/brenmoorinst/qeltdwl/workdir/") {}

   TIvra_Server::~TIvra_Server()
   {
      if(ServerRunning())
         entries().stop_server();
   }

   bool TIvra_Server::LoadIvralibDLL()
   {
      Entries &e = entries();
      // A second load keeps the open library, so a new SetLibraryFile takes effect only after
      // UnloadIvralibDLL.
      if(e.library.loaded())
         return true;
      e.library = platform::SharedLibrary(library_file());
      if(!e.library.loaded())
         return false;
      // The field's own type picks the signature, so a field declared with the wrong type would be
      // called wrongly without an error from the compiler. The names must match the library's
      // exports exactly.
      auto const bind = [&e](auto &entry, char const *name) {
         entry = platform::library_function<std::remove_reference_t<decltype(entry)>>(e.library, name);
      };
      bind(e.start_server, "ivra_start_server");
      bind(e.start_server_without_automation, "ivra_start_server_without_automation");
      bind(e.enable_automation, "ivra_enable_automation");
      bind(e.stop_server, "ivra_stop_server");
      bind(e.server_is_started, "ivra_server_is_started");
      bind(e.get_version, "ivra_get_version");
      bind(e.get_build_date, "ivra_get_build_date");
      bind(e.get_ip_bind_address, "ivra_get_ip_bind_address");
      bind(e.get_start_server_error, "ivra_get_start_server_error");
      bind(e.set_ip_bind_address, "ivra_set_ip_bind_address");
      bind(e.set_log_file_directory, "ivra_set_log_file_directory");
      bind(e.register_start_hook, "ivra_register_start_hook");
      bind(e.register_stop_hook, "ivra_register_stop_hook");
      bind(e.set_working_directory, "ivra_set_working_directory");
      bind(e.set_should_enforce_security, "ivra_set_should_enforce_security");
      bind(e.set_should_support_ip, "ivra_set_should_support_ip");
      bind(e.set_ip_port, "ivra_set_ip_port");
      bind(e.use_default_creation_map, "ivra_use_default_creation_map");
      return true;
   }

   void TIvra_Server::UnloadIvralibDLL()
   {
      // Assigning an empty table clears the pointers together with the library, so IvralibLoaded
      // and ServerRunning turn false and a later load binds anew.
      entries() = Entries{};
   }

   bool TIvra_Server::IvralibLoaded() { return entries().library.loaded(); }

   void TIvra_Server::SetLibraryFile(std::string file) { library_file() = std::move(file); }

   std::string TIvra_Server::LibraryFile() { return library_file(); }

   bool TIvra_Server::ServerRunning()
   {
      Entries const &e = entries();
      // The order matters: the pointer is tested before it is called, and any nonzero answer
      // counts as running.
      return e.library.loaded() && e.server_is_started != nullptr && e.server_is_started() != 0;
   }

   bool TIvra_Server::StartServer()
   {
      // False also when a server already runs, so false alone does not tell of a failed start.
      if(ServerRunning() || entries().start_server == nullptr)
         return false;
      return entries().start_server() != 0;
   }

   // Starts through the entry without automation; EnableServer is the separate second step.
   bool TIvra_Server::StartServerPaused()
   {
      if(ServerRunning() || entries().start_server_without_automation == nullptr)
         return false;
      return entries().start_server_without_automation() != 0;
   }

   bool TIvra_Server::EnableServer()
   {
      return entries().enable_automation != nullptr && entries().enable_automation() != 0;
   }

   bool TIvra_Server::StopServer()
   {
      if(ServerRunning() && entries().stop_server != nullptr)
         entries().stop_server();
      // Asks again rather than relying on the call, so the result is true also when nothing ran or
      // no library is loaded.
      return !ServerRunning();
   }

   std::string TIvra_Server::version() const
   {
      return entries().get_version != nullptr ? narrow(entries().get_version()) : std::string();
   }

   std::string TIvra_Server::buildDate() const
   {
      return entries().get_build_date != nullptr ? narrow(entries().get_build_date()) : std::string();
   }

   std::string TIvra_Server::ipBindAddress() const { return filled(entries().get_ip_bind_address); }

   void TIvra_Server::setIpBindAddress(std::string const &address)
   {
      // The widened text is a temporary that lives only until the call returns, so the pointer
      // must not be used after that.
      if(entries().set_ip_bind_address != nullptr)
         entries().set_ip_bind_address(widen(address).c_str());
   }

   std::string TIvra_Server::startError() const { return filled(entries().get_start_server_error); }

   void TIvra_Server::SetLogDirectory(std::string const &LogDir)
   {
      if(entries().set_log_file_directory != nullptr)
         entries().set_log_file_directory(widen(LogDir).c_str());
   }

   void TIvra_Server::SetStartedMethod(TIvra_ServerMessage ServerStarted)
   {
      // Without a loaded library the hook is dropped, not kept for later, so register it after
      // each load.
      if(entries().register_start_hook != nullptr)
         entries().register_start_hook(ServerStarted);
   }

   void TIvra_Server::SetStoppedMethod(TIvra_ServerMessage ServerStopped)
   {
      if(entries().register_stop_hook != nullptr)
         entries().register_stop_hook(ServerStopped);
   }
}
