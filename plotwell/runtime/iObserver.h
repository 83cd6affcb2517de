#ifndef PLOTWELL_RUNTIME_IOBSERVER_H
#define PLOTWELL_RUNTIME_IOBSERVER_H

#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/TObject.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <typeinfo>

namespace Plotwell
{
   // The untyped tag of a notification; what it holds (a count, a pointer)
   // belongs to the message number.
   using TObserverTag = std::uintptr_t;

   // A set of the message numbers 0 to 255: number n is bit n mod 32 of
   // word n div 32. Numbers above 255 are never members.
   class TMessageSet
   {
   public:
      TMessageSet() noexcept = default;
      TMessageSet(std::initializer_list<std::uint32_t> numbers) noexcept
      {
         for(std::uint32_t n: numbers)
            Include(n);
      }

      static TMessageSet All() noexcept
      {
         TMessageSet set;
         set.words.fill(0xFFFFFFFFu);
         return set;
      }

      void Include(std::uint32_t n) noexcept
      {
         if(n <= 255)
            words[n / 32] |= std::uint32_t(1) << (n % 32);
      }
      void Exclude(std::uint32_t n) noexcept
      {
         if(n <= 255)
            words[n / 32] &= ~(std::uint32_t(1) << (n % 32));
      }
      bool Contains(std::uint32_t n) const noexcept
      {
         return n <= 255 && (words[n / 32] >> (n % 32) & 1) != 0;
      }
      bool Empty() const noexcept
      {
         for(std::uint32_t w: words)
            if(w != 0)
               return false;
         return true;
      }
      std::uint32_t Word(unsigned index) const noexcept { return words[index]; }
      friend bool operator==(TMessageSet const &, TMessageSet const &) = default;

   private:
      std::array<std::uint32_t, 8> words{};
   };

   // Something that hears notifications: Sender is the object that raised
   // one, ObsMessage its number (only 0 to 255 ever arrive) and tag its data.
   class iObserver: public virtual IInterface
   {
   public:
      virtual void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) = 0;

      // Asked anew before every notification, so the set may change at any time.
      virtual TMessageSet GetSubscribedMessages() = 0;

      // Names the observer in trace texts.
      virtual std::type_info const &ClassType() const { return typeid(*this); }

   protected:
      ~iObserver() = default;
   };
}

#endif
