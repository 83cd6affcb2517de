// Parses arbitrary UTF-8 as an expression, sets every variable as a double,
// an integer and a text in turn, evaluates three times, and runs the data
// requests and the column-name reader over the same text. Only the engine's
// own errors may leave; a parse error must point inside the text.
#include "expression/DataRequests.h"
#include "expression/ExcInvalidState.h"
#include "expression/ExcParseError.h"
#include "expression/ExpressionHandler.h"
#include "expression/Variable.h"
#include "expression/datasources/ColumnName.h"

#include "core/MsgExcept.h"
#include "core/StrUni.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

namespace
{
   using namespace Qel::Expression;

   template <class Fn>
   void engine_errors_only(Fn &&fn, std::uint32_t length)
   {
      try
      {
         fn();
      }
      catch(ExcParseError const &e)
      {
         if(e.get_position() < 0 || std::uint32_t(e.get_position()) > length)
            std::abort();
      }
      catch(ExcInvalidState const &)
      { }
      catch(Qel::MsgExcept const &)
      { }
      catch(std::invalid_argument const &)
      { }
      catch(std::bad_cast const &)
      { }
      catch(Qel::SharedPtrException<Variable> const &)
      { }
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 4096)
      return 0;
   Qel::StrUni text;
   text.append_utf8(reinterpret_cast<char const *>(data), static_cast<std::uint32_t>(size));
   std::uint32_t const length = text.length();

   ExpressionHandler handler;
   engine_errors_only([&] { handler.parse(text); }, length);
   for(int round = 0; round < 3; ++round)
   {
      Qel::LgrDate const stamp(round * 1000000000LL);
      for(auto &entry: handler.get_variables())
      {
         Variable &variable = *entry.second;
         if(round == 0)
            variable.set_val_double(1.5, stamp);
         else if(round == 1)
            variable.set_val_int8(-3, stamp);
         else
            variable.set_val_string("2", stamp);
      }
      engine_errors_only([&] { handler.evaluate(); }, length);
   }
   engine_errors_only(
      [&] {
         Qel::StrUni copy(text);
         std::vector<Qel::SharedPtr<Ivra::DataSources::Request>> requests;
         create_data_requests(1, copy, requests, Qel::StrUni(L"st."));
      },
      length);
   engine_errors_only([&] { Ivra::DataSources::ColumnName column(text); }, length);
   return 0;
}
