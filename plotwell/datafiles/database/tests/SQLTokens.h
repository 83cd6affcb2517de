#ifndef PLOTWELL_DATAFILES_DATABASE_TESTS_SQLTOKENS_H
#define PLOTWELL_DATAFILES_DATABASE_TESTS_SQLTOKENS_H

#include "plotwell/datafiles/database/TSQLCreator.h"

#include <cctype>
#include <string>
#include <vector>

// A statement split the way a server of the dialect reads it: delimited
// names, text literals (with MySQL's backslash escapes), comments, words
// and single characters. A name that leaves its quotes shows as tokens a
// statement made of plain names does not have.
namespace sqltest
{
   struct Token
   {
      enum Kind { Word, Name, Text, Comment, Other, Unclosed } kind;
      std::string text;
      bool operator==(Token const &) const = default;
   };

   inline std::vector<Token> Tokens(Plotwell::TQelDatabaseType Dialect, std::string const &SQL)
   {
      char const delimiter = Dialect == Plotwell::MySQL ? '`' : '"';
      std::vector<Token> tokens;
      std::size_t i = 0;
      auto const at = [&](std::size_t k) { return k < SQL.size() ? SQL[k] : '\0'; };
      // Up to the closing quote, a doubled quote standing for one.
      auto const quoted = [&](char quote, bool backslash, Token::Kind kind) {
         std::string content;
         for(++i; i < SQL.size(); ++i)
         {
            if(backslash && SQL[i] == '\\' && i + 1 < SQL.size())
               content += SQL[++i];
            else if(SQL[i] != quote)
               content += SQL[i];
            else if(at(i + 1) == quote)
               content += SQL[++i];
            else
            {
               ++i;
               tokens.push_back({kind, content});
               return;
            }
         }
         tokens.push_back({Token::Unclosed, content});
      };
      while(i < SQL.size())
      {
         char const c = SQL[i];
         if(c == ' ')
            ++i;
         else if(c == delimiter)
            quoted(delimiter, false, Token::Name);
         else if(c == '\'')
            quoted('\'', Dialect == Plotwell::MySQL, Token::Text);
         else if((c == '-' && at(i + 1) == '-') || (c == '#' && Dialect == Plotwell::MySQL) ||
                 (c == '/' && at(i + 1) == '*'))
         {
            tokens.push_back({Token::Comment, SQL.substr(i)});
            i = SQL.size();
         }
         else if(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')
         {
            std::size_t const start = i;
            while(i < SQL.size() && (std::isalnum(static_cast<unsigned char>(SQL[i])) || SQL[i] == '_' || SQL[i] == '.'))
               ++i;
            tokens.push_back({Token::Word, SQL.substr(start, i - start)});
         }
         else
            tokens.push_back({Token::Other, std::string(1, SQL[i++])});
      }
      return tokens;
   }

   // The tokens with every delimited name that is one of Names written as
   // the plain name "n<index>" (the names are told apart by their place).
   inline std::vector<Token> AsPlainNames(std::vector<Token> tokens, std::vector<std::string> const &Names)
   {
      for(Token &token: tokens)
         if(token.kind == Token::Name)
            for(std::size_t k = 0; k < Names.size(); ++k)
               if(token.text == Names[k])
               {
                  token.text = "n" + std::to_string(k);
                  break;
               }
      return tokens;
   }
}

#endif
