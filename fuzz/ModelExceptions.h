#ifndef FUZZ_MODELEXCEPTIONS_H
#define FUZZ_MODELEXCEPTIONS_H

#include "settings/components/settingcomp/InvalidComponentConversion.h"

#include "messaging/Stream.h"

#include "core/MsgExcept.h"

#include <regex>
#include <stdexcept>

namespace fuzz_model
{
   // Runs fn; true when it raised one of the exceptions that setting
   // components and the device settings model raise by design. Anything else escapes and stops the fuzzer.
   template <class Fn>
   bool refused(Fn &&fn)
   {
      try
      {
         fn();
         return false;
      }
      catch(std::invalid_argument const &)
      {
      }
      catch(std::out_of_range const &)
      {
      }
      catch(std::range_error const &)
      {
      }
      catch(std::regex_error const &)
      {
      }
      catch(Qel::MsgExcept const &)
      {
      }
      catch(Stream::ReadException const &)
      {
      }
      catch(Qel::Prydon::SettingComp::InvalidComponentConversion const &)
      {
      }
      return true;
   }
}

#endif
