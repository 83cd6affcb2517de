// Stored creation strings and passwords. The first byte picks:
//  0: the rest is a creation string, parsed; a number item that is no
//     number may raise the conversion error, nothing else.
//  1: the rest is a stored password, deciphered.
//  2: a data source from six counted texts, a type, an authentication byte
//     and a flag; written and read back it must be equal, as long as its
//     texts hold no ';', '"' or item key (the stored form cannot).
#include "ByteSource.h"

#include "plotwell/datafiles/database/TQelDataSource.h"
#include "plotwell/runtime/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <typeinfo>

using namespace Plotwell;

namespace
{
   char const *const Keys[] = {"DBType=", "Data Source=\"", "User ID=\"", "Password=\"", "Provider=", "Integrated Security=",
      "Initial Catalog=", "Database=", "AuthenticationType=", "AutoLogin="};

   // The stored form closes a quoted value with '"', so a text ending in
   // "Data Source=" reads back as holding that key too.
   bool Storable(std::string const &text)
   {
      if(text.find_first_of(";\"") != std::string::npos)
         return false;
      std::string const closed = text + '"';
      for(auto key: Keys)
         if(closed.find(key) != std::string::npos)
            return false;
      return true;
   }

   std::string Text(fuzzing::ByteSource &in)
   {
      auto bytes = in.bytes();
      return std::string(bytes.begin(), bytes.end());
   }

   void RoundTrip(fuzzing::ByteSource &in)
   {
      auto type = static_cast<TQelDatabaseType>(in.byte() % 4);
      auto source = NewConnectionString(type, Text(in));
      source->UserID = Text(in);
      source->Password = Text(in);
      source->Provider = Text(in);
      source->IntegratedSecurity = Text(in);
      source->InitialCatalog = Text(in);
      source->AuthenticationType = static_cast<TQelDatabaseAuthenticationType>(in.byte());
      source->AutoLogin = in.byte() & 1;
      for(auto const *text: {&source->DataSource, &source->UserID, &source->Password, &source->Provider,
             &source->IntegratedSecurity, &source->InitialCatalog})
         if(!Storable(*text))
            return;
      for(unsigned char c: source->Password)
         if(c < 32)
            return;
      // What each class's stored form leaves out.
      if(type != SQLServer)
         source->IntegratedSecurity.clear();
      else if(!source->UserID.empty())
         source->IntegratedSecurity = "SSPI";
      else
         source->Password.clear();
      if(type == SQLServerCompact || type == UnKnown)
      {
         source->UserID.clear();
         source->Password.clear();
         source->InitialCatalog.clear();
      }
      std::string stored;
      try
      {
         stored = source->GetDataSourceCreationString();
      }
      catch(ERangeError const &)
      {
         if(source->Password.size() <= 120)
            std::abort();
         return;
      }
      TQelDataSource read(stored);
      auto const &back = read.GetConnectionString();
      auto const &written = *source;
      if(typeid(back) != typeid(written) || back.DataSource != source->DataSource || back.UserID != source->UserID ||
         back.Password != source->Password || back.Provider != source->Provider ||
         back.IntegratedSecurity != source->IntegratedSecurity || back.InitialCatalog != source->InitialCatalog ||
         back.DBType != source->DBType || back.AuthenticationType != source->AuthenticationType ||
         back.AutoLogin != source->AutoLogin)
         std::abort();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzing::ByteSource in{data, size};
   auto mode = in.byte() % 3;
   std::string rest(reinterpret_cast<char const *>(data) + in.at, size - in.at);
   switch(mode)
   {
   case 0:
      try
      {
         TQelDataSource source(rest);
         source.GetDataSourceCreationString();
      }
      catch(EConvertError const &)
      {
      }
      catch(ERangeError const &)
      {
      }
      break;
   case 1: TSQLConnectionString::DecryptDBPassword(rest); break;
   default: RoundTrip(in); break;
   }
   return 0;
}
