#ifndef PLOTWELL_RUNTIME_WX_QELFORM_H
#define PLOTWELL_RUNTIME_WX_QELFORM_H

#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TQelFormState.h"
#include "plotwell/runtime/wx/QelHelp.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Plotwell
{
   class TMemIniFile;
   class TXMLInifile;

   // Restores w when it is iconised and raises it; true when it is the
   // active window then. The desktop decides: nothing forces it.
   bool ForceForegroundWindow(wxWindow *w);

   // The application's reading direction, which its forms take; by default
   // the toolkit's, from the language of the locale.
   void SetApplicationLayoutDirection(wxLayoutDirection direction);
   wxLayoutDirection ApplicationLayoutDirection();

   // The monitors' full rectangles and the primary screen.
   std::vector<TFormBounds> DisplayBounds();
   TFormBounds PrimaryScreenBounds();

   using TFormEvent = std::function<void(wxObject *sender)>;

   // A tabbed child frame is a frame by its class but a child window in the
   // toolkit: the frame's own realize handler would ask the toolkit's window
   // functions about it (its modal state, its resize grip). Made in two
   // steps, so that the handler below is in place when the window is
   // realized at once in a parent already on screen.
   template <class Child>
   class TTabbedChildFrame: public Child
   {
   public:
      template <class Parent, class... Args>
      explicit TTabbedChildFrame(Parent *parent, Args &&...args)
      {
         this->Create(parent, std::forward<Args>(args)...);
      }

#ifdef __WXGTK__
      void GTKHandleRealized() override { wxWindow::GTKHandleRealized(); }
#endif
   };

   // A frame lends its status line to the help of the menu item or tool
   // the mouse visits and then gives back what was there. The toolkit
   // marks an empty line it took with a lone NUL character and gives that
   // mark back: the line is empty again instead.
   template <class Frame>
   class TStatusHelpFrame: public Frame
   {
   public:
      using Frame::Frame;

      void DoGiveHelp(wxString const &help, bool show) override
      {
         Frame::DoGiveHelp(help, show);
         wxStatusBar *const bar = this->GetStatusBar();
         int const pane = this->GetStatusBarPane();
         if(show || bar == nullptr || pane < 0)
            return;
         wxString const text = bar->GetStatusText(pane);
         if(text.length() == 1 && text[0] == wxUniChar(0))
            bar->SetStatusText(wxString(), pane);
      }
   };

   template <class Base>
   using TFormBase = std::conditional_t<std::is_base_of_v<wxTDIChildFrame, Base>, TTabbedChildFrame<Base>,
      std::conditional_t<std::is_base_of_v<wxFrame, Base>, TStatusHelpFrame<Base>, Base>>;

   // The base of every window of the viewer, over wxFrame, wxDialog and the
   // AUI MDI parent and child frames: translation before the first show,
   // the normal bounds and their stores, the state events, a one-time
   // after-show event, the help key and the launcher's orders.
   template <class Base>
   class TQelForm: public TFormBase<Base>, private iFormWindow
   {
   public:
      template <class... Args>
      explicit TQelForm(Args &&...args): TFormBase<Base>(std::forward<Args>(args)...), Sizes(*this)
      {
         isMainform = TQelFormState::ClaimMainForm();
         this->Bind(wxEVT_SIZE, &TQelForm::OnSizeEvent, this);
         this->Bind(wxEVT_MOVE, &TQelForm::OnMoveEvent, this);
         this->Bind(wxEVT_ACTIVATE, &TQelForm::OnActivateEvent, this);
         this->Bind(wxEVT_MAXIMIZE, &TQelForm::OnStateEvent, this);
         this->Bind(wxEVT_ICONIZE, &TQelForm::OnStateEvent, this);
         this->Bind(wxEVT_CHAR_HOOK, &TQelForm::OnCharHook, this);
         this->Bind(wxEVT_MENU_OPEN, &TQelForm::OnMenuOpen, this);
         this->Bind(wxEVT_MENU_CLOSE, &TQelForm::OnMenuClose, this);
         this->Bind(wxEVT_MENU_HIGHLIGHT, &TQelForm::OnMenuHighlight, this);
         Sizes.OnNormalize = [this] { Fire(OnNormalize); };
         Sizes.OnMinimize = [this] { Fire(OnMinimize); };
         Sizes.OnMaximize = [this] { Fire(OnMaximize); };
         Sizes.OnRestore = [this] { Fire(OnRestore); };
      }

      TFormEvent OnAfterFormShow;
      TFormEvent OnMinimize;
      TFormEvent OnMaximize;
      TFormEvent OnNormalize;
      TFormEvent OnRestore;

      // Not owned; the one-argument stores use it.
      TMemIniFile *inifile = nullptr;
      bool isMainform = false;
      bool minimizeOnFirstShow = false;
      // The form's context menu, not owned; the help key asks it after the
      // main menu.
      wxMenu *PopupMenu = nullptr;

      TQelFormState &SizeState() noexcept { return Sizes; }
      TQelFormState const &SizeState() const noexcept { return Sizes; }

      bool Show(bool show = true) override
      {
         // The derived constructor makes the controls, after ours: the
         // texts can only be translated now.
         if(show && !translated)
         {
            translated = true;
            fillForm(this, "");
            // The toolkit reports no size or place the window had from
            // the start: the normal bounds begin as they stand.
            Track();
            wxPoint const at = this->GetPosition();
            Sizes.Moved(at.x, at.y);
         }
         if(show && !this->IsShown())
            KeepBarsOutOfFirstPlacement();
         bool const changed = Base::Show(show);
         if(show)
         {
            if(minimizeOnFirstShow)
            {
               minimizeOnFirstShow = false;
               this->Iconize(true);
            }
            this->CallAfter([this] {
               if(Sizes.TakeAfterFormShow())
                  Fire(OnAfterFormShow);
            });
         }
         return changed;
      }

      // The controls never get less than their minimum: in a client area
      // smaller than the sizer needs (the toolkit shows a window first at
      // two pixels by one while it learns the desktop's borders) they keep
      // their minimum sizes and the window cuts them off.
      bool Layout() override
      {
         if(wxSizer *const sizer = this->GetSizer())
         {
            wxSize const client = this->GetClientSize();
            wxSize const minimum = sizer->GetMinSize();
            if(client.GetWidth() < minimum.GetWidth() || client.GetHeight() < minimum.GetHeight())
            {
               wxSize room = client;
               room.IncTo(minimum);
               sizer->SetDimension(this->GetClientAreaOrigin(), room);
               return true;
            }
         }
         return Base::Layout();
      }

      void SaveSizeInfo(std::string_view section) const { Sizes.SaveSizeInfo(inifile, section); }
      void SaveSizeInfo(TMemIniFile *ini, std::string_view section) const { Sizes.SaveSizeInfo(ini, section); }
      void SaveSizeInfo(TCurrentUserRegistry r, std::string_view key) const { Sizes.SaveSizeInfo(r, key); }
      void SaveSizeInfo(TXMLInifile &xml, std::string_view node) const { Sizes.SaveSizeInfo(xml, node); }
      void LoadSizeInfo(std::string_view section) { Sizes.LoadSizeInfo(inifile, section); }
      void LoadSizeInfo(TMemIniFile *ini, std::string_view section) { Sizes.LoadSizeInfo(ini, section); }
      void loadSizeInfo(TCurrentUserRegistry r, std::string_view key) { Sizes.loadSizeInfo(r, key); }
      void loadSizeInfo(TXMLInifile &xml, std::string_view node) { Sizes.loadSizeInfo(xml, node); }
      void forceWindowOnMonitor() { Sizes.forceWindowOnMonitor(); }

      bool BringToFront() { return ForceForegroundWindow(this); }

      void HideClient()
      {
         if(wxWindow *const main = wxTheApp->GetTopWindow())
            main->Hide();
      }
      void ShowClient()
      {
         if(wxWindow *const main = wxTheApp->GetTopWindow())
            main->Show(true);
      }
      virtual void RestoreClient()
      {
         ShowClient();
         wxWindow *const main = wxTheApp->GetTopWindow();
         if(main == nullptr)
            return;
         if(this->IsIconized())
            if(auto *const top = dynamic_cast<wxTopLevelWindow *>(main))
               top->Iconize(false);
         ForceForegroundWindow(main);
      }

   protected:
      // A place the program or the user gives a shown window stands: the
      // stored one is not taken again.
      void DoSetSize(int x, int y, int width, int height, int flags) override
      {
         if(this->IsShown())
            placing.reset();
         TFormBase<Base>::DoSetSize(x, y, width, height, flags);
      }

   private:
      // The first frame the toolkit shows before it knows the desktop's
      // borders it lays out once at two pixels by one: the menu, tool and
      // status bars cannot shrink to that. They stay hidden until the
      // window is on the desktop at its size.
      void KeepBarsOutOfFirstPlacement()
      {
#ifdef __WXGTK__
         if constexpr(std::is_base_of_v<wxFrame, Base> && !std::is_base_of_v<wxTDIChildFrame, Base>)
         {
            if(!this->m_deferShow || this->m_decorSize.top != 0 || !hiddenBars.empty())
               return;
            for(wxWindow *const bar: {static_cast<wxWindow *>(this->GetMenuBar()), static_cast<wxWindow *>(this->GetToolBar()),
                   static_cast<wxWindow *>(this->GetStatusBar())})
               if(bar != nullptr && bar->IsShown())
               {
                  bar->Hide();
                  hiddenBars.push_back(bar);
               }
            if(hiddenBars.empty())
               return;
            this->Bind(wxEVT_SHOW, &TQelForm::OnFirstShown, this);
         }
#endif
      }

      // Shown, the window may still stand at two pixels by one until the
      // window manager gives it its size: the bars come back once it has
      // it, for a bar that comes earlier makes the toolkit ask the manager
      // for the small size again.
      void OnFirstShown(wxShowEvent &event)
      {
         event.Skip();
         if(!event.IsShown())
            return;
         this->Unbind(wxEVT_SHOW, &TQelForm::OnFirstShown, this);
         barsAwaitSize = true;
         if(Placed())
            BringBarsBack();
      }

      bool Placed() const
      {
         wxSize const client = this->GetClientSize();
         return client.GetWidth() > 2 && client.GetHeight() > 1;
      }

      void BringBarsBack()
      {
         barsAwaitSize = false;
         for(wxWindow *const bar: hiddenBars)
            bar->Show();
         hiddenBars.clear();
         this->SendSizeEvent();
      }

      // The size the window manager gives comes while the toolkit lays the
      // window out: the bars come right after.
      void BringBarsBackOncePlaced()
      {
         if(!barsAwaitSize || hiddenBars.empty() || !Placed())
            return;
         barsAwaitSize = false;
         this->CallAfter([this] {
            barsAwaitSize = true;
            BringBarsBack();
         });
      }

      void Fire(TFormEvent const &event)
      {
         if(event)
            event(this);
      }

      std::int32_t CurrentState() const
      {
         if(this->IsIconized())
            return window_state::minimised;
         return this->IsMaximized() ? window_state::maximised : window_state::normal;
      }

      void Track()
      {
         wxSize const size = this->GetSize();
         Sizes.Sized(CurrentState(), size.GetWidth(), size.GetHeight());
      }

      void OnSizeEvent(wxSizeEvent &event)
      {
         BringBarsBackOncePlaced();
         Track();
         event.Skip();
      }
      void OnStateEvent(wxEvent &event)
      {
         Track();
         event.Skip();
      }
      void OnMoveEvent(wxMoveEvent &event)
      {
         TakePlace();
         wxPoint const at = this->GetPosition();
         Sizes.Moved(at.x, at.y);
         event.Skip();
      }
      void OnActivateEvent(wxActivateEvent &event)
      {
         if(event.GetActive())
            TakePlace();
         event.Skip();
      }
      // A window manager puts a new window where it likes, whatever place
      // was asked for before it showed: the first move it reports after the
      // showing (or the first activation, when it reports none) brings the
      // window to the place its stored bounds gave.
      // The move waits for the event being handled to end: moving within it
      // would dispatch again into the handlers being searched.
      void TakePlace()
      {
         if(!placing || !this->IsShown())
            return;
         wxPoint const wanted = *placing;
         placing.reset();
         this->CallAfter([this, wanted] {
            if(this->GetPosition() != wanted)
               this->Move(wanted);
         });
      }
      void OnMenuOpen(wxMenuEvent &event)
      {
         // Nothing in it is highlighted yet: the help key asks the menu.
         ++openMenus;
         menuItemId.reset();
         lastMenu = event.GetMenu();
         event.Skip();
      }
      void OnMenuClose(wxMenuEvent &event)
      {
         if(openMenus > 0 && --openMenus == 0)
         {
            menuItemId.reset();
            lastMenu = nullptr;
         }
         event.Skip();
      }
      // Leaving an item highlights "none": the item last highlighted stays
      // the one asked about.
      void OnMenuHighlight(wxMenuEvent &event)
      {
         if(event.GetMenuId() != wxID_NONE && event.GetMenuId() != wxID_SEPARATOR)
         {
            menuItemId = event.GetMenuId();
            lastMenu = event.GetMenu();
         }
         event.Skip();
      }
      void OnCharHook(wxKeyEvent &event)
      {
         if(event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE)
         {
            if(openMenus > 0)
            {
               auto *const frame = dynamic_cast<wxFrame *>(this);
               ShowHelpFromMenu(frame != nullptr ? frame->GetMenuBar() : nullptr, PopupMenu,
                  menuItemId ? *menuItemId : wxID_NONE, lastMenu);
               return;
            }
            wxWindow *const focus = wxWindow::FindFocus();
            ShowHelpFrom(focus != nullptr && wxGetTopLevelParent(focus) == this ? focus : this);
            return;
         }
         event.Skip();
      }

      TFormBounds Bounds() const override
      {
         wxRect const r = this->GetRect();
         return {r.x, r.y, r.width, r.height};
      }
      void SetBounds(TFormBounds const &b) override
      {
         this->SetSize(b.Left, b.Top, b.Width, b.Height);
         // a tab of the main window has no place of its own on the desktop
         if constexpr(!std::is_base_of_v<wxTDIChildFrame, Base>)
            if(!this->IsShown())
               placing = wxPoint(b.Left, b.Top);
      }
      std::int32_t WindowState() const override { return CurrentState(); }
      void SetWindowState(std::int32_t state) override
      {
         if(state == window_state::maximised)
            this->Maximize(true);
         else if(state == window_state::minimised)
            this->Iconize(true);
         else
         {
            if(this->IsIconized())
               this->Iconize(false);
            if(this->IsMaximized())
               this->Maximize(false);
         }
         Track();
      }
      bool Sizeable() const override { return this->HasFlag(wxRESIZE_BORDER); }
      std::vector<TFormBounds> Monitors() const override { return DisplayBounds(); }
      TFormBounds Screen() const override { return PrimaryScreenBounds(); }

      TQelFormState Sizes;
      bool translated = false;
      std::vector<wxWindow *> hiddenBars;
      bool barsAwaitSize = false;
      // Where stored bounds put the window before it showed, until it has
      // been brought there.
      std::optional<wxPoint> placing;
      // While a menu is open: the item last highlighted and its menu (only
      // compared, never followed).
      int openMenus = 0;
      std::optional<int> menuItemId;
      wxMenu const *lastMenu = nullptr;
   };
}

#endif
