#ifndef EXPRESSION_TOKENISER_H
#define EXPRESSION_TOKENISER_H

#include "core/StrUni.h"

#include <cstdint>
#include <vector>

namespace Qel::Expression
{
   // One word of an expression text and the index (in UTF-16 units) of its
   // first character.
   struct Word
   {
      StrUni text;
      std::uint32_t position;
   };

   // Unicode White_Space of the basic plane, whatever the locale.
   bool is_white_space(wchar_t c);

   // One of "+-*/()^,=<>;".
   bool is_operator_char(wchar_t c);

   // Splits an expression text into words: names (with any double-quoted
   // parts), numbers, &H and &B literals, $"…" texts and the operator words.
   // Throws ExcParseError at the character that breaks a number or literal,
   // or at the text's length when it ends inside double quotes.
   std::vector<Word> tokenise(StrUni const &text);
}

#endif
