// Writes generated data files for tests, benchmarks and the demo.
#include "tools/datagen/Options.h"
#include "tools/datagen/Shapes.h"

#include <exception>
#include <iostream>

// Exit status 0 covers the help, the shape list and a finished write; 2 means the command line was
// refused, 1 that an exception ended the writing.
int main(int argc, char **argv)
{
   std::vector<std::string> args(argv + 1, argv + argc);
   if(!args.empty() && (args[0] == "--help" || args[0] == "-h"))
   {
      std::cout << Datagen::usage();
      return 0;
   }
   // Taken as a command when it stands alone; with further arguments it goes to parse_arguments
   // like the rest.
   if(args.size() == 1 && args[0] == "shapes")
   {
      std::cout << Datagen::shape_list();
      return 0;
   }
   Datagen::Request request;
   std::string error;
   if(!Datagen::parse_arguments(args, request, error))
   {
      std::cerr << "datagen: " << error << "\n" << Datagen::usage();
      return 2;
   }
   try
   {
      std::uint64_t const lines = Datagen::write_request(request);
      std::cout << request.path << ": " << lines << " data lines\n";
   }
   catch(std::exception const &e)
   {
      std::cerr << "datagen: " << e.what() << "\n";
      return 1;
   }
   return 0;
}
