/*
 * Keeps a list of callbacks shared between a signal and the tokens it hands out. Connect adds a
 * callback under a fresh id, the token removes it by that id, and Emit runs the callbacks in the
 * order they were added. Tokens hold the list weakly, so either side may be destroyed first.
 */
#include "plotwell/graphs/chart/ChangeSignal.h"

#include <algorithm>

namespace Plotwell::Chart
{
   ChangeSignal::Connection::Connection(Connection &&other) noexcept:
      slots(std::move(other.slots)),
      id(other.id)
   {
      other.slots.reset();
   }

   ChangeSignal::Connection &ChangeSignal::Connection::operator=(Connection &&other) noexcept
   {
      if(this != &other)
      {
         Disconnect();
         slots = std::move(other.slots);
         id = other.id;
         other.slots.reset();
      }
      return *this;
   }

   ChangeSignal::Connection::~Connection()
   {
      Disconnect();
   }

   void ChangeSignal::Connection::Disconnect() noexcept
   {
      // The lock fails once the signal is gone; then there is no list left to edit.
      if(auto const owner = slots.lock())
         std::erase_if(owner->list, [this](Slot const &slot) { return slot.id == id; });
      slots.reset();
   }

   ChangeSignal::Connection ChangeSignal::Connect(std::function<void()> call)
   {
      std::uint64_t const id = slots->next_id++;
      slots->list.push_back({id, std::move(call)});
      return Connection(slots, id);
   }

   void ChangeSignal::Emit()
   {
      if(slots->list.empty())
         return;
      std::vector<std::uint64_t> ids;
      ids.reserve(slots->list.size());
      for(Slot const &slot: slots->list)
         ids.push_back(slot.id);
      // A slot may disconnect itself or others while we run.
      auto const keep = slots;
      for(std::uint64_t const id: ids)
      {
         auto const found = std::find_if(keep->list.begin(), keep->list.end(), [id](Slot const &slot) { return slot.id == id; });
         if(found != keep->list.end())
         {
            // Runs a copy, because a slot that disconnects itself destroys the stored function
            // while it is still executing.
            std::function<void()> const call = found->call;
            call();
         }
      }
   }
}
