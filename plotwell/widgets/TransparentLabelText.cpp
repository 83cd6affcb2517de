/*
 * Prepares label texts for measuring and shortens those that a caller's test refuses.
 */
#include "plotwell/widgets/TransparentLabelText.h"

namespace Plotwell
{
   std::string LabelMeasureText(std::string const &caption, bool showAccelChar)
   {
      if(caption.empty() || (showAccelChar && caption == "&"))
         return caption + " ";
      return caption;
   }

   std::string CutLabelText(std::string const &text, std::function<bool(std::string const &candidate)> const &fits)
   {
      if(fits(text))
         return text;
      std::string body = text;
      while(!body.empty())
      {
         // "one two three" is tried as "one two...", then "one...", then "on...".
         std::size_t const blank = body.find_last_of(" \t");
         if(blank != std::string::npos)
            body.erase(blank);
         else
         {
            // The last character, not the last byte of it.
            std::size_t last = body.size() - 1;
            // In UTF-8 the bytes after a character's first have the form 10xxxxxx, so this steps
            // back to the first one.
            while(last > 0 && (static_cast<unsigned char>(body[last]) & 0xC0) == 0x80)
               --last;
            body.erase(last);
         }
         std::string const candidate = body + "...";
         if(fits(candidate))
            return candidate;
      }
      // Returned even though fits has refused it, or was never asked when the text was empty.
      return "...";
   }
}
