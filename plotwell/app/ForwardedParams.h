#ifndef PLOTWELL_APP_FORWARDEDPARAMS_H
#define PLOTWELL_APP_FORWARDEDPARAMS_H

#include "plotwell/runtime/TAppMutex.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // The text a later instance hands over: each parameter in double quotes,
   // the quoted parameters joined with nothing between them.
   std::string JoinForwardedParams(std::vector<std::string> const &Params);

   // The file names in a handed-over text. Outside quotes a blank ends a
   // name and other characters belong to it; inside them a blank belongs
   // to the name; every double quote toggles the quotes, a closing one
   // ends the name. A name is dropped when a quote or the text's start came
   // just before the blank or end that ends it; a parameter holding a
   // double quote does not come back whole.
   std::vector<std::string> SplitForwardedParams(std::string_view Text);

   // The longest path an entry takes: its text less the two quotes.
   constexpr std::size_t ForwardPathLimit = ForwardTextLimit - 2;

   struct TRefusedFile
   {
      std::string Name;
      std::string Reason;
      bool operator==(TRefusedFile const &) const = default;
   };

   // What a later instance writes: entries of whole quoted paths, each at
   // most ForwardTextLimit bytes, in the order given; the empty text when
   // no file is handed over, so that the running instance still comes
   // forward. A relative name is made absolute on CurrentFolder (the first
   // instance has another folder); an empty name stays as it is.
   struct TForwardPlan
   {
      std::vector<std::string> Entries;
      std::vector<TRefusedFile> Refused;
   };

   // A name longer than ForwardPathLimit or holding a double quote is
   // refused, and so is a relative one without a current folder.
   TForwardPlan PlanForwarding(std::vector<std::string> const &Files, std::string const &CurrentFolder);

   // The later instance: hands the files to the first through the guard and
   // tells Errors what could not be handed over. ExitNotForwarded when
   // anything was refused or not taken, 0 when all arrived.
   int ForwardToFirstInstance(TAppMutex &Guard, std::vector<std::string> const &Files,
      std::string const &CurrentFolder, std::ostream &Errors);

   // The process's current folder; empty when it cannot be read.
   std::string CurrentFolderName();
}

#endif
