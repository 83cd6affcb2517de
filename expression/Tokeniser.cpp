/*
 * Splits an expression's text into words with their positions, by a state machine that reads one
 * character at a time. run feeds the characters to step, which chooses by the current state
 * whether to extend the word, finish it or throw ExcParseError with the index of the character.
 * When step returns false the same character is read again from between_words; that is how an
 * operator character both ends a word and becomes one itself. Quotes, signs and prefixes stay in
 * the words, since the token factory tells the kinds apart by them.
 */
#include "expression/Tokeniser.h"

#include "expression/ExcParseError.h"

#include "core/Ascii.h"

namespace Qel::Expression
{
   bool is_white_space(wchar_t c)
   {
      // A fixed list, so the answer does not depend on the C locale as that of iswspace does.
      switch(c)
      {
      case 0x0009: case 0x000a: case 0x000b: case 0x000c: case 0x000d:
      case 0x0020: case 0x0085: case 0x00a0: case 0x1680:
      case 0x2028: case 0x2029: case 0x202f: case 0x205f: case 0x3000:
         return true;
      default:
         return c >= 0x2000 && c <= 0x200a;
      }
   }

   bool is_operator_char(wchar_t c)
   {
      // These characters end a word without any white space. Operators spelled with letters are
      // not among them, so "aANDb" is a single name.
      switch(c)
      {
      case L'+': case L'-': case L'*': case L'/': case L'(': case L')':
      case L'^': case L',': case L'=': case L'<': case L'>': case L';':
         return true;
      default:
         return false;
      }
   }

   namespace
   {
      // The state tells what the word read so far is. Only in between_words is the word empty;
      // append relies on this to note where a word starts.
      enum State
      {
         between_words = 0,
         in_name = 1,
         in_quotes = 2,
         in_digits = 3,
         in_fraction = 4,
         after_exponent_letter = 5,
         in_exponent = 6,
         after_ampersand = 7,
         in_hex = 8,
         in_binary = 9,
         after_less = 10,
         after_greater = 11,
         after_dollar = 12,
         in_dollar_quotes = 13
      };

      using Ascii::is_digit;

      bool is_hex_digit(wchar_t c)
      { return Ascii::hex_value(c) >= 0; }

      class Machine
      {
      public:
         // Only a reference is kept, so the text must outlive the machine.
         explicit Machine(StrUni const &text_):
            text(text_)
         { }

         std::vector<Word> run()
         {
            std::uint32_t const length = text.length();
            std::uint32_t i = 0;
            // The loop ends because step returns false only after going back to between_words, and
            // that state always consumes its character. No character is read more than twice.
            while(i < length)
            {
               if(step(text[i], i))
                  ++i;
            }
            // A word still open at the end of the text has not been pushed yet. Its characters are
            // contiguous, so its position follows from the lengths: in "ab + 12" it is 7 - 2 = 5.
            if(word.length() > 0)
               words.push_back({ word, length - word.length() });
            if(state == in_quotes)
               throw ExcParseError(static_cast<int>(length), "Unbalanced quotes in expression");
            // A member is not moved by a plain return, hence the explicit move. It leaves the
            // machine fit for one run only.
            return std::move(words);
         }

      private:
         void append(wchar_t c, std::uint32_t i)
         {
            // Only the first character of a word sets start; later ones must leave it alone.
            if(word.length() == 0)
               start = i;
            word.append_char(c);
         }

         void push()
         {
            words.push_back({ word, start });
            word.clear();
         }

         // Ends the word at an operator character or white space; the
         // operator character is read again between words.
         bool end_word(wchar_t c)
         {
            push();
            state = between_words;
            // White space is used up here, while an operator character gives false and is read
            // again.
            return is_white_space(c);
         }

         [[noreturn]] void fail(std::uint32_t i, char const *message)
         { throw ExcParseError(static_cast<int>(i), message); }

         // A character of a run (digits of a base): appended when it belongs,
         // the end of the word at an operator character or white space, else
         // the error.
         bool run_of(bool belongs, bool ends, wchar_t c, std::uint32_t i, char const *message)
         {
            // Membership is tested before the end of the word, so a character that belongs to the
            // run never ends it.
            if(belongs)
               append(c, i);
            else if(ends)
               return end_word(c);
            else
               fail(i, message);
            return true;
         }

         // False when the character must be read again.
         bool step(wchar_t c, std::uint32_t i)
         {
            bool const ends = is_operator_char(c) || is_white_space(c);
            switch(state)
            {
            // The two angle brackets are operator characters as well, so they must be tested
            // before the general case: each may be the first half of a two-character operator.
            case between_words:
               if(is_digit(c))
                  go(c, i, in_digits);
               else if(c == L'.')
                  go(c, i, in_fraction);
               else if(c == L'&')
                  go(c, i, after_ampersand);
               else if(c == L'>')
                  go(c, i, after_greater);
               else if(c == L'<')
                  go(c, i, after_less);
               else if(is_operator_char(c))
               {
                  append(c, i);
                  push();
               }
               else if(c == L'"')
                  go(c, i, in_quotes);
               else if(c == L'$')
                  go(c, i, after_dollar);
               else if(!is_white_space(c))
                  go(c, i, in_name);
               return true;
            // A quote inside a name switches to in_quotes and the next one switches back, so a"b
            // c"d is one word with its quotes kept.
            case in_name:
               if(ends)
                  return end_word(c);
               go(c, i, c == L'"' ? in_quotes : in_name);
               return true;
            // White space and operator characters are ordinary here; only another quote leaves the
            // state.
            case in_quotes:
               go(c, i, c == L'"' ? in_name : in_quotes);
               return true;
            // A word that begins with a digit can only be a number, so "12ab" is an error and not
            // a name.
            case in_digits:
               if(is_digit(c))
                  append(c, i);
               else if(c == L'.')
                  go(c, i, in_fraction);
               else if(c == L'e' || c == L'E')
                  go(c, i, after_exponent_letter);
               else if(ends)
                  return end_word(c);
               else
                  fail(i, "Unexpected character in number constant");
               return true;
            case in_fraction:
               if(is_digit(c))
                  append(c, i);
               else if(c == L'e' || c == L'E')
                  go(c, i, after_exponent_letter);
               else if(ends)
                  return end_word(c);
               else
                  fail(i, "Unexpected character in number constant");
               return true;
            // Only here is a sign part of the number. In in_exponent it ends the word, so "1e5+2"
            // gives "1e5", "+" and "2".
            case after_exponent_letter:
               if(c == L'+' || c == L'-' || is_digit(c))
                  go(c, i, in_exponent);
               else
                  fail(i, "Unexpected character in number constant");
               return true;
            case in_exponent:
               return run_of(is_digit(c), ends, c, i, "Unexpected character in number constant");
            case after_ampersand:
               if(c == L'h' || c == L'H')
                  go(c, i, in_hex);
               else if(c == L'b' || c == L'B')
                  go(c, i, in_binary);
               else
                  fail(i, "Invalid ampersand expression");
               return true;
            case in_hex:
               return run_of(is_hex_digit(c), ends, c, i, "Invalid hexadecimal sequence");
            case in_binary:
               return run_of(c == L'0' || c == L'1', ends, c, i, "Invalid binary sequence");
            case after_less:
            case after_greater:
            {
               // Worked out before the state is reset below, because ">" joins only after "<". In
               // "a<=b" the "=" is appended and "<=" is pushed; in "a<b" the "<" is pushed alone
               // and b is read again; "><" gives two words.
               bool const joins = c == L'=' || (state == after_less && c == L'>');
               if(joins)
                  append(c, i);
               push();
               state = between_words;
               return joins;
            }
            case after_dollar:
               if(c != L'"')
                  fail(i, "Double quotes expected after an unquoted dollar sign");
               go(c, i, in_dollar_quotes);
               return true;
            case in_dollar_quotes:
               // The closing quote is appended before it is tested, as make_token recognises a
               // text literal by both its quotes. It also finishes the word at once, so the next
               // character starts a new one even without white space between them.
               append(c, i);
               if(c == L'"')
               {
                  push();
                  state = between_words;
               }
               return true;
            }
            return true;
         }

         void go(wchar_t c, std::uint32_t i, State next)
         {
            append(c, i);
            state = next;
         }

         StrUni const &text;
         std::vector<Word> words;
         StrUni word;
         std::uint32_t start = 0;
         State state = between_words;
      };
   }

   std::vector<Word> tokenise(StrUni const &text)
   {
      // Each call gets a new machine, so no state passes from one text to the next.
      return Machine(text).run();
   }
}
