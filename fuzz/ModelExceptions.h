#ifndef FUZZ_MODELEXCEPTIONS_H
#define FUZZ_MODELEXCEPTIONS_H

#include "settings/components/settingcomp/InvalidComponentConversion.h"

#include "messaging/Stream.h"

#include "core/MsgExcept.h"

#include <regex>
#include <stdexcept>
#include <typeinfo>

namespace fuzz_model
{
   // Runs fn; true when it raised one of the exceptions the device settings
   // model raises by design. Anything else escapes and stops the fuzzer.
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
      catch(std::bad_cast const &)
      {
      }
      catch(Qel::MsgExcept const &)
      {
      }
      catch(Stream::ReadException const &)
      {
      }
      catch(Stream::WriteException const &)
      {
      }
      catch(Qel::Prydon::SettingComp::InvalidComponentConversion const &)
      {
      }
      return true;
   }
}

#endif
