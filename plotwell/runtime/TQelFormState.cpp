/*
 * Keeps the bounds a window has while normal and moves them, with its state, to and from an ini
 * section, a registry key or an XML node. Sized and Moved record the bounds from notifications;
 * the saves write that record, not the current bounds, so a maximised window is stored with the
 * size it goes back to. A load that finds its store starts from the record, replaces the values it
 * can read, then goes through Apply, the monitor fit and ApplyState. The state comes last so that
 * position and size are settled before the window is maximised.
 */
#include "plotwell/runtime/TQelFormState.h"

#include "plotwell/runtime/TMemIniFile.h"
#include "plotwell/runtime/TXMLInifile.h"

#include "platform/RegistryStore.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>

namespace Plotwell
{
   namespace
   {
      std::atomic<bool> mainFormClaimed{false};

      // Lowest byte first, the order ReadDword expects: 258 gives the bytes 02 01 00 00.
      std::string Dword(std::int32_t value)
      {
         auto const u = static_cast<std::uint32_t>(value);
         std::string data(4, '\0');
         for(int i = 0; i < 4; ++i)
            data[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
         return data;
      }

      // Gives nothing for a value that is missing, of another type or not four bytes long, so
      // callers fall back field by field with value_or.
      std::optional<std::int32_t> ReadDword(platform::RegKey const &key, std::string_view name)
      {
         platform::RegValue value;
         if(platform::reg_query_value(key, name, value) != platform::reg_result::success
            || value.type != platform::RegType::dword || value.data.size() != 4)
            return std::nullopt;
         std::uint32_t u = 0;
         // From the highest byte down, so 02 01 00 00 gives 258. The unsigned char cast keeps a
         // byte of 0x80 or more from spreading its sign over the upper bits.
         for(int i = 3; i >= 0; --i)
            u = (u << 8) | static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
         return static_cast<std::int32_t>(u);
      }

      // The current node moves for the call and comes back after it.
      class TNodeScope
      {
      public:
         // The member saved takes the current node before the body moves it. The destructor puts
         // it back even when entering failed, so early returns need no clean-up.
         TNodeScope(TXMLInifile &xml, std::string_view nodeName): xml(xml), saved(xml.getRootNode())
         {
            entered = xml.setRootNode(nodeName, true, true);
         }
         ~TNodeScope() { xml.setRootNode(saved); }
         TNodeScope(TNodeScope const &) = delete;
         TNodeScope &operator=(TNodeScope const &) = delete;
         bool Entered() const noexcept { return entered; }

      private:
         TXMLInifile &xml;
         TXMLNode saved;
         bool entered = false;
      };
   }

   TFormBounds forceWindowOnMonitor(TFormBounds b, std::vector<TFormBounds> const &monitors)
   {
      if(monitors.empty())
         return b;
      // The 64-bit type keeps Left + Width from overflowing. The union is one bounding rectangle:
      // two 1920-wide monitors side by side from 0 give left 0 and right 3840.
      std::int64_t left = 99999, top = 99999, right = -99999, bottom = -99999;
      for(auto const &m: monitors)
      {
         left = std::min<std::int64_t>(left, m.Left);
         top = std::min<std::int64_t>(top, m.Top);
         right = std::max<std::int64_t>(right, std::int64_t(m.Left) + m.Width);
         bottom = std::max<std::int64_t>(bottom, std::int64_t(m.Top) + m.Height);
      }
      std::int64_t x = b.Left, y = b.Top;
      if(y + b.Height > bottom)
         y = bottom - b.Height;
      if(y < top)
         y = top;
      // With right at 1920, a 400-wide window at 1800 would end at 2200, so it moves to 1520. One
      // 2500 wide moves to -580, and the left test, which must come second, then puts it at 0.
      if(x + b.Width > right)
         x = right - b.Width;
      if(x < left)
         x = left;
      b.Left = static_cast<std::int32_t>(x);
      b.Top = static_cast<std::int32_t>(y);
      return b;
   }

   void TQelFormState::Sized(std::int32_t sizeType, std::int32_t width, std::int32_t height)
   {
      std::int32_t const state =
         sizeType == window_state::minimised || sizeType == window_state::maximised ? sizeType : window_state::normal;
      std::int32_t const previous = newWindowState;
      newWindowState = state;
      // The size is recorded before any event fires, so a handler already sees the new state and
      // bounds. Minimised and maximised sizes must not overwrite the normal ones.
      if(state == window_state::normal)
      {
         unMaximizedWidth = width;
         unMaximizedHeight = height;
      }
      // A further size in the same state updates the record but raises no event.
      if(state == previous)
         return;
      auto const &event = state == window_state::normal ? OnNormalize
         : state == window_state::minimised            ? OnMinimize
                                                       : OnMaximize;
      if(event)
         event();
      // Comes after the event of the new state: minimised to maximised raises OnMaximize, then
      // OnRestore, while maximised to normal raises OnNormalize alone.
      if(previous == window_state::minimised && OnRestore)
         OnRestore();
   }

   void TQelFormState::Moved(std::int32_t left, std::int32_t top)
   {
      // Asks the window itself, since newWindowState lags until Sized has been called for a
      // change.
      if(window.WindowState() != window_state::normal)
         return;
      unMaximizedLeft = left;
      unMaximizedTop = top;
   }

   bool TQelFormState::TakeAfterFormShow() noexcept
   {
      if(afterFormShowFired)
         return false;
      afterFormShowFired = true;
      return true;
   }

   bool TQelFormState::ClaimMainForm() noexcept
   {
      // The exchange reads and sets the mark in one atomic step, so of two callers at once just
      // one sees the old false and gets true.
      return !mainFormClaimed.exchange(true);
   }

   TFormBounds TQelFormState::Normal() const noexcept
   {
      return {unMaximizedLeft, unMaximizedTop, unMaximizedWidth, unMaximizedHeight};
   }

   void TQelFormState::Apply(TFormBounds const &b)
   {
      TFormBounds applied = b;
      // A window with a fixed border keeps its present size; only the position is taken from b.
      if(!window.Sizeable())
      {
         TFormBounds const now = window.Bounds();
         applied.Width = now.Width;
         applied.Height = now.Height;
      }
      window.SetBounds(applied);
      // Recorded after SetBounds, so these values win over what a notification during that call
      // may have written.
      unMaximizedLeft = applied.Left;
      unMaximizedTop = applied.Top;
      unMaximizedWidth = applied.Width;
      unMaximizedHeight = applied.Height;
   }

   void TQelFormState::ApplyState(std::int32_t stored)
   {
      // A stored minimised window comes back normal; wx knows no states
      // beyond the three.
      window.SetWindowState(stored == window_state::maximised ? window_state::maximised : window_state::normal);
   }

   void TQelFormState::forceWindowOnMonitor()
   {
      TFormBounds const now = window.Bounds();
      // The qualifier is needed because the member's own name hides the free function. Bounds that
      // already fit are not applied again, which leaves the record untouched.
      TFormBounds const fitted = Plotwell::forceWindowOnMonitor(now, window.Monitors());
      if(fitted != now)
         Apply(fitted);
   }

   void TQelFormState::SaveSizeInfo(TMemIniFile *ini, std::string_view section) const
   {
      if(ini == nullptr)
         return;
      ini->WriteInteger(section, "left", unMaximizedLeft);
      ini->WriteInteger(section, "top", unMaximizedTop);
      if(window.Sizeable())
      {
         ini->WriteInteger(section, "width", unMaximizedWidth);
         ini->WriteInteger(section, "height", unMaximizedHeight);
      }
      ini->WriteInteger(section, "WindowState", window.WindowState());
   }

   void TQelFormState::LoadSizeInfo(TMemIniFile *ini, std::string_view section)
   {
      if(ini == nullptr)
         return;
      // The recorded bounds serve as defaults, so a key missing from the section changes nothing.
      TFormBounds b = Normal();
      b.Left = ini->ReadInteger(section, "left", b.Left);
      b.Top = ini->ReadInteger(section, "top", b.Top);
      if(window.Sizeable())
      {
         b.Width = ini->ReadInteger(section, "width", b.Width);
         b.Height = ini->ReadInteger(section, "height", b.Height);
      }
      Apply(b);
      forceWindowOnMonitor();
      ApplyState(ini->ReadInteger(section, "WindowState", window.WindowState()));
   }

   void TQelFormState::SaveSizeInfo(TCurrentUserRegistry, std::string_view registryKey) const
   {
      platform::RegKey key;
      if(platform::reg_create_key(platform::Hive::current_user, registryKey, key) != platform::reg_result::success)
         return;
      auto const put = [&key](std::string_view name, std::int32_t value) {
         platform::reg_set_value(key, name, platform::RegType::dword, Dword(value));
      };
      put("left", unMaximizedLeft);
      put("top", unMaximizedTop);
      if(window.Sizeable())
      {
         put("width", unMaximizedWidth);
         put("height", unMaximizedHeight);
      }
      put("WindowState", window.WindowState());
   }

   void TQelFormState::loadSizeInfo(TCurrentUserRegistry, std::string_view registryKey)
   {
      platform::RegKey key;
      if(platform::reg_open_key(platform::Hive::current_user, registryKey, key) != platform::reg_result::success)
      {
         // Without the key the window is centred and its state left alone: on a 1920-wide screen
         // an 800-wide window gets Left (1920 - 800) / 2 = 560.
         TFormBounds const screen = window.Screen();
         TFormBounds b = window.Bounds();
         b.Left = (screen.Width - b.Width) / 2;
         b.Top = (screen.Height - b.Height) / 2;
         Apply(b);
         return;
      }
      TFormBounds b = Normal();
      b.Left = ReadDword(key, "left").value_or(b.Left);
      b.Top = ReadDword(key, "top").value_or(b.Top);
      if(window.Sizeable())
      {
         b.Width = ReadDword(key, "width").value_or(b.Width);
         b.Height = ReadDword(key, "height").value_or(b.Height);
      }
      Apply(b);
      forceWindowOnMonitor();
      // Without a stored state the window keeps its own, even minimised; the ini and XML loads
      // instead pass the current state through ApplyState, which turns minimised into normal.
      if(auto const state = ReadDword(key, "WindowState"))
         ApplyState(*state);
   }

   void TQelFormState::SaveSizeInfo(TXMLInifile &xml, std::string_view nodeName) const
   {
      TNodeScope scope(xml, nodeName);
      if(!scope.Entered())
         return;
      xml.writeInteger("left", unMaximizedLeft);
      xml.writeInteger("top", unMaximizedTop);
      if(window.Sizeable())
      {
         xml.writeInteger("width", unMaximizedWidth);
         xml.writeInteger("height", unMaximizedHeight);
      }
      xml.writeInteger("WindowState", window.WindowState());
   }

   void TQelFormState::loadSizeInfo(TXMLInifile &xml, std::string_view nodeName)
   {
      // Entering makes a missing node here too, so a first load adds it and then works from the
      // defaults.
      TNodeScope scope(xml, nodeName);
      if(!scope.Entered())
         return;
      TFormBounds b = Normal();
      b.Left = xml.readInteger("left", b.Left);
      b.Top = xml.readInteger("top", b.Top);
      if(window.Sizeable())
      {
         b.Width = xml.readInteger("width", b.Width);
         b.Height = xml.readInteger("height", b.Height);
      }
      Apply(b);
      forceWindowOnMonitor();
      ApplyState(xml.readInteger("WindowState", window.WindowState()));
   }
}
