/*
 * Keeps the one view controller shared by the program, and adds helpers that split a text at a
 * delimiter and collect a station header from whichever interfaces a reader supports.
 */
#include "plotwell/datafiles/ViewFileSupport.h"

namespace Plotwell
{
   namespace
   {
      // The static is built on first use, so it exists however early a caller asks.
      IntfPtr<iViewController> &controller_slot()
      {
         static IntfPtr<iViewController> controller;
         return controller;
      }
   }

   iViewController *ViewControl() noexcept
   {
      return controller_slot().get();
   }

   void SetViewControl(iViewController *controller) noexcept
   {
      controller_slot() = IntfPtr<iViewController>(controller);
   }

   std::string BreakString(std::string_view delimiter, std::string &text)
   {
      // An empty delimiter would match at position 0 and never shorten the text, so it counts as
      // not found. In that case the text stays unchanged, and a loop must stop by itself.
      std::size_t const at = delimiter.empty() ? std::string::npos : text.find(delimiter);
      if(at == std::string::npos)
         return text;
      std::string head = text.substr(0, at);
      text.erase(0, at + delimiter.size());
      return head;
   }

   TStationHeader StationHeaderOf(TObject *reader)
   {
      TStationHeader values;
      // The cast gives null for a null reader or an absent interface, leaving those fields empty.
      if(auto *const minimum = dynamic_cast<iMinimumHeader *>(reader))
      {
         values.Station = minimum->GetStationName();
         values.Table = minimum->GetTableName();
      }
      if(auto *const common = dynamic_cast<iCommonHeader *>(reader))
      {
         values.Model = common->GetModelName();
         values.OS = common->GetOSVersion();
         values.DLDName = common->GetDLDName();
         values.DLDSignature = common->GetDLDSignature();
         values.Serial = common->GetSerialNumber();
      }
      return values;
   }
}
