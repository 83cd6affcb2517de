#ifndef MESSAGING_SETTING_H
#define MESSAGING_SETTING_H

#include <cstdint>
#include <iosfwd>

class Packet;

namespace Ivra
{
   // One setting of the Tidewell server or of a device in its network map:
   // an identifier and a typed value that travels in a wire form and is
   // shown and typed in a text form. Wire forms are big-endian. Neither read
   // nor parse ever throws for bad input; each says false, and what a failed
   // call leaves behind is told with each kind. Used on the GUI thread only.
   class Setting
   {
   public:
      explicit Setting(std::uint32_t identifier_):
         identifier(identifier_)
      { }
      virtual ~Setting() = default;

      // Writes the text form.
      virtual void format(std::ostream &out) const = 0;

      // Takes the value at the message's read position; false when the
      // message ends too early or the value is refused.
      virtual bool read(Packet &message) = 0;

      // Takes the value from its text form (UTF-8); false when the text is
      // refused.
      virtual bool parse(char const *text) = 0;

      // Appends the wire form.
      virtual void write(Packet &message) const = 0;

      // Only a password shows differently when masked.
      virtual void mask_value()
      { }

      std::uint32_t get_identifier() const noexcept
      { return identifier; }

      // The result of the last attempt to change the setting, as the
      // setters store it: 1 set, 2 read only, 4 invalid value, 5
      // unsupported setting, 6 network locked, 0 unknown.
      std::uint32_t get_outcome() const noexcept
      { return outcome; }
      void set_outcome(std::uint32_t outcome_) noexcept
      { outcome = outcome_; }

   protected:
      Setting(Setting const &) = default;
      Setting &operator=(Setting const &) = default;

   private:
      std::uint32_t identifier;
      std::uint32_t outcome = 0;
   };
}

#endif
