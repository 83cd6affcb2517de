#ifndef LAUNCHERSIM_LAUNCHER_H
#define LAUNCHERSIM_LAUNCHER_H

#include "tools/tdwlsim/FrameServer.h"
#include "tools/tdwlsim/Wire.h"

#include "core/StrUni.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace launchersim
{
   // The part of a registration reply after the working directory, which
   // older launchers leave out.
   struct RegistrationTail
   {
      std::string host = "127.0.0.1";
      std::uint32_t port = 6789;
      Qel::StrUni first;
      Qel::StrUni second;
      std::uint32_t mode = 2;
      // Sent after the rest of the tail when there is one.
      std::optional<std::string> application_directory;
   };

   // How the launcher answers a program's registration.
   struct Registration
   {
      using Tail = RegistrationTail;

      bool accept = true;
      std::string working_directory;
      std::optional<Tail> tail;
   };

   // A program that registered on a connection.
   struct Program
   {
      std::uint32_t session = 0;
      std::string name;
      // What the program gave after its name: its program file, if it did.
      std::optional<std::string> path;
   };

   // The simulated launcher tool bar: listens on loopback as the launcher
   // does for the programs it starts, answers their registration, sends
   // orders, close requests and forwarded requests on demand, and records
   // everything the programs send (heartbeats are recorded and otherwise
   // ignored). It serves in the modes of tdwlsim::FrameServer; every public
   // operation is safe to call from any thread, as there.
   class Launcher: public tdwlsim::FrameServer
   {
   public:
      // The environment variable that gives a program the launcher's port.
      static constexpr char const *port_variable = "ToolbarPort";

      using Listener = std::function<void(std::uint32_t connection, tdwlsim::Message const &message)>;

      explicit Launcher(Registration registration = {});
      ~Launcher() override;

      // For the registrations still to come.
      void set_registration(Registration registration);

      // The process's environment with the port variable set to this
      // launcher's port: the environment of a program it starts.
      std::vector<std::string> child_environment() const;

      // The program registered on the connection, if one did.
      std::optional<Program> registered(std::uint32_t connection = latest) const;

      // Each goes on the session of the program registered on the
      // connection; false when none is.
      bool send_order(std::uint32_t order, std::uint32_t connection = latest);
      bool request_close(std::uint32_t connection = latest);
      bool forward(
         std::string const &sender, std::uint32_t request_id, std::uint32_t kind, tdwlsim::Bytes const &payload,
         std::uint32_t connection = latest);
      bool acknowledge_forward(std::uint32_t transaction, std::uint32_t outcome, std::uint32_t connection = latest);
      bool use_style(std::string const &style, std::uint32_t connection = latest);
      static tdwlsim::Bytes fastcap_payload(std::uint32_t value, std::string const &text);
      static tdwlsim::Bytes file_payload(std::string const &file_name);

      // Told of every message but heartbeats, with the lock held, on the
      // serving thread.
      void set_listener(Listener listener);

   protected:
      std::function<void()> take(std::uint32_t connection, tdwlsim::Message const &message) override;
      void on_closed(std::uint32_t connection) override;

   private:
      bool send_to_program(std::uint32_t connection, std::uint32_t type, tdwlsim::Bytes const &body);

      Registration registration;
      std::map<std::uint32_t, Program> programs;
      Listener listener;
   };

   // One line of text for a message of the link, as the program prints it.
   std::string describe(tdwlsim::Message const &message);
}

#endif
