#ifndef PLOTWELL_RUNTIME_TQELFORMSTATE_H
#define PLOTWELL_RUNTIME_TQELFORMSTATE_H

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Plotwell
{
   class TMemIniFile;
   class TXMLInifile;

   // Window-state numbers of every size store.
   namespace window_state
   {
      constexpr std::int32_t normal = 0;
      constexpr std::int32_t minimised = 1;
      constexpr std::int32_t maximised = 2;
   }

   struct TFormBounds
   {
      std::int32_t Left = 0;
      std::int32_t Top = 0;
      std::int32_t Width = 0;
      std::int32_t Height = 0;
      bool operator==(TFormBounds const &) const = default;
   };

   // Pulls bounds back inside the union of the monitors' full rectangles:
   // bottom, then top, then right, then left, so a window larger than the
   // desktop ends at the desktop's top-left corner.
   TFormBounds forceWindowOnMonitor(TFormBounds bounds, std::vector<TFormBounds> const &monitors);

   // The registry store of the current user's hive, as a size store.
   struct TCurrentUserRegistry
   {
   };

   // What the size rules need of the window they keep.
   class iFormWindow
   {
   public:
      virtual TFormBounds Bounds() const = 0;
      virtual void SetBounds(TFormBounds const &bounds) = 0;
      virtual std::int32_t WindowState() const = 0;
      virtual void SetWindowState(std::int32_t state) = 0;
      // Only a sizeable border stores and loads width and height.
      virtual bool Sizeable() const = 0;
      virtual std::vector<TFormBounds> Monitors() const = 0;
      // The primary screen, for centring.
      virtual TFormBounds Screen() const = 0;

   protected:
      ~iFormWindow() = default;
   };

   // The window-independent half of the base form: the last normal bounds
   // and state as the size and move notifications report them, the state
   // events, the stores and the one-time after-show. Main thread only.
   class TQelFormState
   {
   public:
      explicit TQelFormState(iFormWindow &window): window(window) {}

      std::int32_t unMaximizedLeft = 0;
      std::int32_t unMaximizedTop = 0;
      std::int32_t unMaximizedWidth = 0;
      std::int32_t unMaximizedHeight = 0;
      std::int32_t newWindowState = window_state::normal;

      std::function<void()> OnNormalize;
      std::function<void()> OnMinimize;
      std::function<void()> OnMaximize;
      std::function<void()> OnRestore;

      // A size notification: sizeType is the new state (anything else is
      // normal), width and height the window's size then.
      void Sized(std::int32_t sizeType, std::int32_t width, std::int32_t height);
      // A move notification; counts only while the window is normal.
      void Moved(std::int32_t left, std::int32_t top);

      // Whether the after-show event is due now; true once per form.
      bool TakeAfterFormShow() noexcept;
      bool AfterFormShowFired() const noexcept { return afterFormShowFired; }

      // Nothing without an ini file.
      void SaveSizeInfo(TMemIniFile *ini, std::string_view section) const;
      void LoadSizeInfo(TMemIniFile *ini, std::string_view section);
      // A key under the current user's hive, values as dwords. A load
      // without the key centres the window on the screen.
      void SaveSizeInfo(TCurrentUserRegistry, std::string_view registryKey) const;
      void loadSizeInfo(TCurrentUserRegistry, std::string_view registryKey);
      // A node path relative to the file's current node, made when missing;
      // the current node is left as it was.
      void SaveSizeInfo(TXMLInifile &xml, std::string_view nodeName) const;
      void loadSizeInfo(TXMLInifile &xml, std::string_view nodeName);

      void forceWindowOnMonitor();

      // The first form of the process claims the main-form mark; it is never
      // given back.
      static bool ClaimMainForm() noexcept;

   private:
      void Apply(TFormBounds const &bounds);
      void ApplyState(std::int32_t stored);
      TFormBounds Normal() const noexcept;

      iFormWindow &window;
      bool afterFormShowFired = false;
   };
}

#endif
