/*
 * Packs file names into quoted text entries and hands them to the Plotwell that is already
 * running. PlanForwarding makes relative names absolute, refuses those that would not survive the
 * trip and fills entries up to a size limit; ForwardToFirstInstance sends them through the guard
 * and reports each failure. SplitForwardedParams reads the format that JoinForwardedParams writes.
 */
#include "plotwell/app/ForwardedParams.h"

#include "plotwell/app/PlotwellCommandLine.h"
#include "plotwell/runtime/TextEncoding.h"
#include "plotwell/runtime/Trace.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace Plotwell
{
   std::string JoinForwardedParams(std::vector<std::string> const &Params)
   {
      std::string rtn;
      for(std::string const &param: Params)
         rtn.append(1, '"').append(param).append(1, '"');
      return rtn;
   }

   // justEnded means that a quote has just dealt with the name, so the blank after it adds no
   // empty one. For "a b" c the closing quote stores a b, the blank stores nothing and sets
   // justEnded to false, and the end of the text stores c.
   std::vector<std::string> SplitForwardedParams(std::string_view Text)
   {
      std::vector<std::string> rtn;
      bool inQuotes = false;
      bool justEnded = true;
      std::string name;
      for(char const c: Text)
      {
         if(c == ' ' && !inQuotes)
         {
            if(!justEnded)
               rtn.push_back(name);
            name.clear();
            justEnded = false;
         }
         else if(c == '"')
         {
            if(inQuotes)
            {
               rtn.push_back(name);
               name.clear();
            }
            inQuotes = !inQuotes;
            justEnded = true;
         }
         else
            name += c;
      }
      if(!justEnded)
         rtn.push_back(name);
      return rtn;
   }

   TForwardPlan PlanForwarding(std::vector<std::string> const &Files, std::string const &CurrentFolder)
   {
      TForwardPlan rtn;
      std::string entry;
      bool entryUsed = false;
      for(std::string const &file: Files)
      {
         std::string name = file;
         if(!name.empty() && name.front() != '/')
         {
            if(CurrentFolder.empty())
            {
               rtn.Refused.push_back({file, "the current folder cannot be read"});
               continue;
            }
            // A folder of "/" already ends in the slash, so "x" becomes "/x".
            name = CurrentFolder + (CurrentFolder.back() == '/' ? "" : "/") + name;
         }
         // The quoted form has no escape, so a quote inside a name would end it early.
         if(name.find('"') != std::string::npos)
         {
            rtn.Refused.push_back({file, "its name holds a double quote"});
            continue;
         }
         // the running one reads entries as UTF-8 and would look for another name
         std::size_t replaced = 0;
         ValidUtf8(name, replaced);
         if(replaced != 0)
         {
            rtn.Refused.push_back({file, "its name is not UTF-8"});
            continue;
         }
         if(name.size() > ForwardPathLimit)
         {
            rtn.Refused.push_back({file, "its path is longer than " + std::to_string(ForwardPathLimit) + " bytes"});
            continue;
         }
         std::string const quoted = JoinForwardedParams({name});
         // Starts a new entry when this name would pass the limit; a text exactly at the limit
         // still fits. entryUsed keeps an empty entry from being stored ahead of the first name.
         if(entryUsed && entry.size() + quoted.size() > ForwardTextLimit)
         {
            rtn.Entries.push_back(entry);
            entry.clear();
         }
         entry += quoted;
         entryUsed = true;
      }
      // Without any name one empty entry is still planned, which asks the running Plotwell to come
      // forward.
      if(entryUsed || rtn.Entries.empty())
         rtn.Entries.push_back(entry);
      return rtn;
   }

   int ForwardToFirstInstance(TAppMutex &Guard, std::vector<std::string> const &Files,
      std::string const &CurrentFolder, std::ostream &Errors)
   {
      if(!Guard.HasMap())
      {
         Errors << "plotwell: cannot reach the running Plotwell (" << Guard.MapError() << ")\n";
         return ExitNotForwarded;
      }
      TForwardPlan const plan = PlanForwarding(Files, CurrentFolder);
      int rtn = 0;
      for(TRefusedFile const &refused: plan.Refused)
      {
         Errors << "plotwell: cannot hand " << refused.Name << " to the running Plotwell: " << refused.Reason << "\n";
         rtn = ExitNotForwarded;
      }
      for(std::string const &entry: plan.Entries)
      {
         trace("        Parameters: " + entry);
         // A failed entry does not stop the ones after it.
         if(Guard.ForwardParams(entry))
            continue;
         rtn = ExitNotForwarded;
         std::vector<std::string> const names = SplitForwardedParams(entry);
         if(names.empty())
            Errors << "plotwell: the running Plotwell did not take the call to come forward\n";
         for(std::string const &name: names)
            Errors << "plotwell: the running Plotwell did not take " << name << "\n";
      }
      return rtn;
   }

   std::string CurrentFolderName()
   {
      std::error_code error;
      std::filesystem::path const folder = std::filesystem::current_path(error);
      // An empty result makes PlanForwarding refuse relative names, while absolute ones can still
      // go.
      return error ? std::string() : folder.string();
   }
}
