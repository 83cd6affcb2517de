/*
 * Gathers complaints over two routes: GLib log handlers append to a list as messages arrive, while
 * descriptor 2 points at a temporary file. The constructor opens both routes. Asking for the lines
 * closes the file route for good and joins what both hold, so ask once the work under test is
 * done; the handlers stay until destruction.
 */
#ifndef TESTSUPPORT_WX_TOOLKITCOMPLAINTS_H
#define TESTSUPPORT_WX_TOOLKITCOMPLAINTS_H

// For display tests only: what the toolkit complains of while a test runs.

#include <cstdio>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace testsupport
{
   // Every critical and warning of the toolkit's libraries while it lives,
   // and what the drawing library writes to the standard error stream.
   class ToolkitComplaints
   {
   public:
      ToolkitComplaints()
      {
         auto const set_handler = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "g_log_set_handler"));
         remove_handler = reinterpret_cast<RemoveHandler>(dlsym(RTLD_DEFAULT, "g_log_remove_handler"));
         if(set_handler != nullptr && remove_handler != nullptr)
         {
            // Ids go in the order of the domains, because GLib needs the same domain and id
            // together to remove a handler.
            for(char const *domain: domains)
               ids.push_back(set_handler(domain, critical | warning | fatal | recursion, &record, this));
         }
         else
            logged.push_back("GLib's log hook is not in the process");
         // Flushed first, so that text buffered earlier goes to the real stream and not into the
         // capture.
         std::fflush(stderr);
         saved_stderr = dup(2);
         std::FILE *const file = std::tmpfile();
         captured = file;
         dup2(fileno(file), 2);
      }

      ~ToolkitComplaints()
      {
         restore_stderr();
         // The handlers hold this object's address and must go before it does. Without the hook
         // there are no ids, so the null remove_handler is not called.
         for(std::size_t i = 0; i < ids.size(); ++i)
            remove_handler(domains[i], ids[i]);
         if(captured != nullptr)
            std::fclose(captured);
      }

      std::vector<std::string> lines()
      {
         restore_stderr();
         std::vector<std::string> rtn = logged;
         // The duplicated descriptor shares its offset with this file, which stands at the end
         // after the writes.
         std::rewind(captured);
         char line[512];
         while(std::fgets(line, sizeof line, captured) != nullptr)
         {
            std::string const text(line);
            if(text.find("pixman") != std::string::npos || text.find("Gtk-") != std::string::npos)
               rtn.push_back(text);
         }
         return rtn;
      }

      ToolkitComplaints(ToolkitComplaints const &) = delete;
      ToolkitComplaints &operator=(ToolkitComplaints const &) = delete;

   private:
      // GLib's log hook, found in the process: the tests reach GLib only
      // through the toolkit and have none of its headers.
      using GtkLogHandler = void (*)(char const *domain, int level, char const *message, void *data);
      using SetHandler = unsigned (*)(char const *domain, int levels, GtkLogHandler handler, void *data);
      using RemoveHandler = void (*)(char const *domain, unsigned id);

      // GLib's level bits. A handler gets a message only if its mask has all the message's bits,
      // so a fatal warning (16 + 2 = 18) needs the fatal bit too.
      static constexpr int recursion = 1 << 0;
      static constexpr int fatal = 1 << 1;
      static constexpr int critical = 1 << 3;
      static constexpr int warning = 1 << 4;
      static constexpr char const *domains[] = {"Gtk", "Gdk", "GLib-GObject", "GLib", "GdkPixbuf", "Pango"};

      static void record(char const *domain, int level, char const *message, void *data)
      {
         auto *const self = static_cast<ToolkitComplaints *>(data);
         self->logged.push_back(std::string(domain != nullptr ? domain : "") +
            ((level & critical) != 0 ? "-CRITICAL: " : "-WARNING: ") + (message != nullptr ? message : ""));
      }

      void restore_stderr()
      {
         // -1 marks the stream as already restored, so the destructor may call this again after
         // lines().
         if(saved_stderr < 0)
            return;
         std::fflush(stderr);
         dup2(saved_stderr, 2);
         close(saved_stderr);
         saved_stderr = -1;
      }

      RemoveHandler remove_handler = nullptr;
      std::vector<unsigned> ids;
      std::vector<std::string> logged;
      int saved_stderr = -1;
      std::FILE *captured = nullptr;
   };
}

#endif
