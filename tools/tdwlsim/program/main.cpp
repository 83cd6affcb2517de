// The simulated Tidewell server as a program, for the demo and for trying the
// clients by hand. It prints the port it listens on and serves until it is
// interrupted.
#include "tools/tdwlsim/Options.h"
#include "tools/tdwlsim/Presets.h"
#include "tools/tdwlsim/Server.h"

#include <csignal>
#include <exception>
#include <iostream>

namespace
{
   tdwlsim::Server *serving = nullptr;

   extern "C" void on_signal(int)
   {
      if(serving != nullptr)
         serving->request_stop();
   }
}

int main(int argc, char **argv)
{
   tdwlsim::Options options;
   try
   {
      options = tdwlsim::parse_options(std::vector<std::string>(argv + 1, argv + argc));
   }
   catch(tdwlsim::ScenarioError &e)
   {
      std::cerr << "tdwlsim: " << e.what() << "\n";
      return 2;
   }
   catch(std::exception &e)
   {
      std::cerr << "tdwlsim: " << e.what() << "\n" << tdwlsim::usage();
      return 2;
   }
   if(options.help)
   {
      std::cout << tdwlsim::usage();
      return 0;
   }
   if(options.list_presets)
   {
      std::cout << tdwlsim::preset_list();
      return 0;
   }
   try
   {
      tdwlsim::Server server(options.scenario);
      server.set_limits(options.limits);
      server.listen(options.port);
      serving = &server;
      std::signal(SIGINT, on_signal);
      std::signal(SIGTERM, on_signal);
      std::cout << "tdwlsim listening on 127.0.0.1:" << server.get_port() << std::endl;
      server.run();
      serving = nullptr;
   }
   catch(std::exception &e)
   {
      std::cerr << "tdwlsim: " << e.what() << "\n";
      return 1;
   }
   return 0;
}
