#ifndef MESSAGING_TDWL_LOGCONTROL_H
#define MESSAGING_TDWL_LOGCONTROL_H

#include "messaging/Setting.h"

#include <cstdint>

namespace Ivra::Tdwl
{
   // How the server keeps one of its logs: whether it writes it to disc, and
   // in how many bales of what size. Wire form: bool, u4, u4; text form
   // "1 5 1200000". A failed read or parse keeps the fields taken before the
   // failure.
   class LogControl: public Setting
   {
   public:
      LogControl(std::uint32_t identifier, bool to_disc_, std::uint32_t bale_count_, std::uint32_t bale_size_):
         Setting(identifier),
         to_disc(to_disc_),
         bale_count(bale_count_),
         bale_size(bale_size_)
      { }

      bool get_to_disc() const noexcept
      { return to_disc; }
      void set_to_disc(bool to_disc_) noexcept
      { to_disc = to_disc_; }
      std::uint32_t get_bale_count() const noexcept
      { return bale_count; }
      void set_bale_count(std::uint32_t bale_count_) noexcept
      { bale_count = bale_count_; }
      std::uint32_t get_bale_size() const noexcept
      { return bale_size; }
      void set_bale_size(std::uint32_t bale_size_) noexcept
      { bale_size = bale_size_; }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   private:
      bool to_disc;
      std::uint32_t bale_count;
      std::uint32_t bale_size;
   };
}

#endif
