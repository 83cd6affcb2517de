// The simulated launcher tool bar as a program, for trying the programs' link
// by hand: it prints the port it listens on and every message the programs
// send, takes commands on its input, and can start a program with the port in
// its environment. It ends on "quit", a signal, or the end of that program.
#include "platform/ChildProcess.h"
#include "platform/Mutex.h"
#include "tools/launchersim/Launcher.h"
#include "tools/launchersim/Options.h"
#include "tools/launchersim/Record.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{
   // Set by the signal handler and by "quit". The loop in main looks at it between waits of at
   // most 100 ms, so it ends soon after either.
   std::atomic<bool> interrupted{false};

   extern "C" void on_signal(int)
   { interrupted = true; }

   // A line of the input when one is complete; the input's end ends the wait
   // for good.
   class InputLines
   {
   public:
      // Waits at most the milliseconds.
      std::optional<std::string> next(int wait_ms)
      {
         // One read can bring several lines, and those are handed out before waiting again: after
         // "hide\nshow\n" the first call returns "hide" and the second returns "show" without a
         // poll.
         auto line = take_line();
         if(line || ended)
            return line;
         pollfd fd{STDIN_FILENO, POLLIN, 0};
         // A timeout and a wait cut short by a signal both return nothing, which lets the caller
         // look at its flag and its child.
         if(poll(&fd, 1, wait_ms) <= 0)
            return std::nullopt;
         char buffer[512];
         ssize_t const got = ::read(STDIN_FILENO, buffer, sizeof(buffer));
         if(got <= 0)
         {
            // A last line without a newline is still handed out, once; the swap empties pending,
            // so has_ended() is true from then on.
            ended = true;
            if(pending.empty())
               return std::nullopt;
            std::string last;
            last.swap(pending);
            return last;
         }
         // a line longer than this is no command of ours
         if(pending.size() < 64 * 1024)
            pending.append(buffer, static_cast<std::size_t>(got));
         return take_line();
      }

      bool has_ended() const
      { return ended && pending.empty(); }

   private:
      std::optional<std::string> take_line()
      {
         auto const end = pending.find('\n');
         if(end == std::string::npos)
            return std::nullopt;
         // The newline is dropped but a CR before it stays; parse_command treats that as a blank.
         std::string line = pending.substr(0, end);
         pending.erase(0, end + 1);
         return line;
      }

      std::string pending;
      bool ended = false;
   };
}

int main(int argc, char **argv)
{
   launchersim::Options options;
   try
   {
      options = launchersim::parse_options(std::vector<std::string>(argv + 1, argv + argc));
   }
   catch(std::exception &e)
   {
      std::cerr << "launchersim: " << e.what() << "\n" << launchersim::usage();
      // Exit code 2 stands for a bad command line and 1 for a failure later on; otherwise the code
      // is the child's, or 0.
      return 2;
   }
   if(options.help)
   {
      std::cout << launchersim::usage() << launchersim::commands_help();
      return 0;
   }
   try
   {
      // Standard output is shared by this thread and the serving thread that runs the listener.
      // The mutex is declared before the launcher so that it outlives it, as the listener holds a
      // reference to it.
      platform::Mutex output;
      launchersim::Launcher launcher(options.registration);
      // Listening comes first because the record and the child's environment both carry the port.
      launcher.listen(options.port);
      // what arrives is printed; the record need not keep it all
      auto limits = launcher.get_limits();
      limits.record_limit = 10000;
      launcher.set_limits(limits);
      // Set before start(), so that no message is served without being printed.
      launcher.set_listener([&](std::uint32_t connection, tdwlsim::Message const &message) {
         platform::LockGuard guard(output);
         std::cout << "connection " << connection << " " << launchersim::describe(message) << std::endl;
      });
      // From here on a signal just sets the flag, so one that comes during start-up still leads
      // through the clean-up after the loop.
      std::signal(SIGINT, on_signal);
      std::signal(SIGTERM, on_signal);
      launcher.start();
      {
         platform::LockGuard guard(output);
         std::cout << "launchersim listening on 127.0.0.1:" << launcher.get_port() << std::endl;
      }

      std::unique_ptr<launchersim::Record> record;
      // Published before the child starts, so that the record is there when the program looks for
      // it. The file goes away when this pointer is destroyed, also on the early return below.
      if(options.record)
      {
         launchersim::RecordContents contents;
         contents.working_directory = options.registration.working_directory;
         contents.launcher_port = launcher.get_port();
         // Without a tail the defaults of RecordContents stand, and they differ from the tail's:
         // --record alone publishes mode 1 and server port 0, while adding --application-directory
         // publishes mode 2 and port 6789.
         if(auto const &tail = options.registration.tail)
         {
            contents.host = tail->host;
            contents.server_port = tail->port;
            contents.mode = tail->mode;
            contents.application_directory = tail->application_directory.value_or("");
         }
         record = std::make_unique<launchersim::Record>(contents);
         platform::LockGuard guard(output);
         std::cout << "launcher record at " << launchersim::Record::path() << std::endl;
      }

      std::unique_ptr<platform::ChildProcess> child;
      if(!options.run.empty())
      {
         auto const environment = launcher.child_environment();
         // The first word is the program itself and is passed separately.
         std::vector<std::string> const arguments(options.run.begin() + 1, options.run.end());
         try
         {
            child = std::make_unique<platform::ChildProcess>(options.run.front(), arguments, &environment);
         }
         catch(std::system_error &e)
         {
            std::cerr << "launchersim: cannot start " << options.run.front() << ": " << e.code().message() << "\n";
            return 1;
         }
      }

      InputLines input;
      int exit_code = 0;
      while(!interrupted)
      {
         // A wait of 0 ms just asks whether the child has ended. Its exit code then becomes the
         // exit code of launchersim.
         if(child && child->wait_for(std::chrono::milliseconds(0)))
         {
            exit_code = child->get_exit_code();
            break;
         }
         // After the end of the input next() returns at once, so without the sleep this loop would
         // spin.
         if(input.has_ended())
         {
            // serves on until a signal or the program's end
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
         }
         // The short wait keeps the checks of the flag and the child going while nobody types.
         auto const line = input.next(100);
         if(!line)
            continue;
         try
         {
            auto const command = launchersim::parse_command(*line);
            if(!command)
               continue;
            // Stays true for "quit", which sends nothing.
            bool sent = true;
            switch(command->kind)
            {
            case launchersim::Command::Kind::order:
               sent = launcher.send_order(command->order);
               break;
            case launchersim::Command::Kind::close:
               sent = launcher.request_close();
               break;
            case launchersim::Command::Kind::forward:
               sent = launcher.forward("launchersim", command->request_id, command->forward_kind, command->payload);
               break;
            case launchersim::Command::Kind::acknowledge:
               sent = launcher.acknowledge_forward(command->request_id, command->outcome);
               break;
            case launchersim::Command::Kind::style:
               sent = launcher.use_style(command->style);
               break;
            case launchersim::Command::Kind::quit:
               interrupted = true;
               break;
            }
            if(!sent)
            {
               platform::LockGuard guard(output);
               std::cout << "no program has registered" << std::endl;
            }
         }
         catch(std::invalid_argument &e)
         {
            // A mistyped command costs just this message and the loop goes on; other exceptions
            // reach the outer handler and end the program.
            platform::LockGuard guard(output);
            std::cout << e.what() << "\n" << launchersim::commands_help() << std::flush;
         }
      }
      // True after "quit" or a signal with the child still running; exit_code is then still 0.
      if(child && !child->has_ended())
         child->terminate();
      launcher.stop();
      return exit_code;
   }
   catch(std::exception &e)
   {
      std::cerr << "launchersim: " << e.what() << "\n";
      return 1;
   }
}
