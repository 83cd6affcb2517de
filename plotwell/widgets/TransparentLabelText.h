#ifndef PLOTWELL_WIDGETS_TRANSPARENTLABELTEXT_H
#define PLOTWELL_WIDGETS_TRANSPARENTLABELTEXT_H

#include <functional>
#include <string>

namespace Plotwell
{
   // The text a label measures: a lone "&" with the prefix shown, or an
   // empty text, measures as a space would.
   std::string LabelMeasureText(std::string const &caption, bool showAccelChar);

   // A wrapped label's text cut until it fits: while fits says no, the text
   // loses everything from its last space or tab (or its last character)
   // and takes "..." at its end. Each pass shortens it, so it ends.
   std::string CutLabelText(std::string const &text, std::function<bool(std::string const &candidate)> const &fits);
}

#endif
