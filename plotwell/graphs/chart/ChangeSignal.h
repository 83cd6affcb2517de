#ifndef PLOTWELL_GRAPHS_CHART_CHANGESIGNAL_H
#define PLOTWELL_GRAPHS_CHART_CHANGESIGNAL_H

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Plotwell::Chart
{
   // A signal without arguments. Connect returns a token that disconnects
   // when it is destroyed, so a view that goes away is never called again.
   // GUI thread only.
   class ChangeSignal
   {
      struct Slot
      {
         std::uint64_t id;
         std::function<void()> call;
      };
      struct Slots
      {
         std::vector<Slot> list;
         std::uint64_t next_id = 1;
      };

   public:
      class [[nodiscard]] Connection
      {
      public:
         Connection() = default;
         Connection(Connection &&other) noexcept;
         Connection &operator=(Connection &&other) noexcept;
         Connection(Connection const &) = delete;
         Connection &operator=(Connection const &) = delete;
         ~Connection();
         void Disconnect() noexcept;
         bool Connected() const noexcept { return !slots.expired(); }

      private:
         friend class ChangeSignal;
         Connection(std::weak_ptr<Slots> slots_, std::uint64_t id_): slots(std::move(slots_)), id(id_) {}
         std::weak_ptr<Slots> slots;
         std::uint64_t id = 0;
      };

      ChangeSignal(): slots(std::make_shared<Slots>()) {}
      ChangeSignal(ChangeSignal const &) = delete;
      ChangeSignal &operator=(ChangeSignal const &) = delete;

      Connection Connect(std::function<void()> call);
      // Calls every slot connected when the emission starts and still
      // connected when its turn comes.
      void Emit();

   private:
      std::shared_ptr<Slots> slots;
   };
}

#endif
