#ifndef PLOTWELL_APP_ISHELLPROMPTS_H
#define PLOTWELL_APP_ISHELLPROMPTS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Plotwell
{
   // The questions the controller puts to the user; the window layer asks
   // them over the main window, tests answer them. GUI thread only.
   class iShellPrompts
   {
   public:
      // A question with Yes and No, kept on top: true for Yes.
      virtual bool AskYesNo(std::string const &Text) = 0;
      // The open dialog with the filter's pairs of description and pattern
      // ("Labels|*.fsl"); the chosen file's full name, none when cancelled.
      virtual std::optional<std::string> ChooseFileToOpen(std::string const &Filter) = 0;
      // The arrays of the file beyond those it opened at once, offered in
      // a list: the ids the user picked (none when cancelled).
      virtual std::vector<std::int32_t> ChooseArrays(std::string const &Filename,
         std::vector<std::int32_t> const &Ids) = 0;

   protected:
      ~iShellPrompts() = default;
   };
}

#endif
