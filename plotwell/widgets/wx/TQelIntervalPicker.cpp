/*
 * Shows a time span as fields with captions and an up-down at the right edge, while picker holds
 * the value and its rules. Keys, clicks and up-down steps go to picker, which calls back OnRepaint
 * when the window must be drawn again and OnRelayout when the texts need new places. Relayout
 * measures the texts into picker's rectangles, and both the best size and OnPaint then read those,
 * so it has to run after each change of font, height or fields.
 */
#include "plotwell/widgets/wx/TQelIntervalPicker.h"

#include "plotwell/widgets/wx/QelUpDown.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace Plotwell
{
   namespace interval_control
   {
      // Pixels, and lower limits only: DoGetBestSize and PlaceUpDown go beyond them when the texts
      // or the arrows need more.
      constexpr int PartWidth = 121;
      constexpr int PartHeight = 21;
      constexpr int UpDownWidth = 17;

      // The viewer's own up-down, wrapping, so that it never stops at a
      // bound of its own: only the button of each click counts.
      class QelUpDownSteps final: public iIntervalUpDown
      {
      public:
         // A plain pointer is enough, since the parent window deletes its child windows.
         explicit QelUpDownSteps(wxWindow *parent): upDown(new TQelUpDown(parent))
         {
            upDown->SetWrap(true);
            upDown->OnClick = [this](wxObject *, TUDBtnType button) {
               if(onStep)
                  onStep(button == TUDBtnType::btNext ? +1 : -1);
            };
         }
         wxWindow *Window() override { return upDown; }
         void SetOnStep(std::function<void(int)> step) override { onStep = std::move(step); }

      private:
         TQelUpDown *upDown;
         std::function<void(int)> onStep;
      };

      // Gives 0 for a key the picker has no use for, which OnKeyDown then passes on.
      int KeyCode(int wxKey)
      {
         switch(wxKey)
         {
         case WXK_LEFT:
         case WXK_NUMPAD_LEFT: return IntervalPicker::VK_LEFT;
         case WXK_RIGHT:
         case WXK_NUMPAD_RIGHT: return IntervalPicker::VK_RIGHT;
         case WXK_UP:
         case WXK_NUMPAD_UP: return IntervalPicker::VK_UP;
         case WXK_DOWN:
         case WXK_NUMPAD_DOWN: return IntervalPicker::VK_DOWN;
         case WXK_DELETE:
         case WXK_NUMPAD_DELETE: return IntervalPicker::VK_DELETE;
         default: return 0;
         }
      }

      wxColour Sys(wxSystemColour colour)
      {
         return wxSystemSettings::GetColour(colour);
      }
   }
   using namespace interval_control;

   // With wxWANTS_CHARS the arrows and Tab arrive here instead of moving the focus, which is why
   // OnKeyDown must handle Tab itself.
   TQelIntervalPicker::TQelIntervalPicker(wxWindow *parent, wxWindowID id, wxString const &name):
      wxControl(parent, id, wxDefaultPosition, wxSize(PartWidth, PartHeight), wxBORDER_NONE | wxWANTS_CHARS,
         wxDefaultValidator, name)
   {
      // The background is not erased before painting, so OnPaint has to fill the whole client
      // area.
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      SetBackgroundColour(Sys(wxSYS_COLOUR_WINDOW));
      SetForegroundColour(Sys(wxSYS_COLOUR_WINDOWTEXT));
      // Made before OnSize is bound and before Relayout runs, because DoGetBestSize and
      // PlaceUpDown use upDown without a null check.
      upDown = std::make_unique<QelUpDownSteps>(this);
      upDown->SetOnStep([this](int n) { picker.AddToCurrField(n); });
      // A click on the up-down gives the picker the focus first.
      upDown->Window()->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &event) {
         SetFocus();
         event.Skip();
      });
      picker.OnRepaint = [this] {
         Refresh(false);
         upDown->Window()->Refresh();
      };
      picker.OnRelayout = [this] { Relayout(); };

      Bind(wxEVT_PAINT, &TQelIntervalPicker::OnPaint, this);
      Bind(wxEVT_KEY_DOWN, &TQelIntervalPicker::OnKeyDown, this);
      Bind(wxEVT_CHAR, &TQelIntervalPicker::OnChar, this);
      Bind(wxEVT_LEFT_DOWN, &TQelIntervalPicker::OnLeftDown, this);
      Bind(wxEVT_SET_FOCUS, &TQelIntervalPicker::OnFocus, this);
      Bind(wxEVT_KILL_FOCUS, &TQelIntervalPicker::OnFocus, this);
      Bind(wxEVT_SIZE, &TQelIntervalPicker::OnSize, this);
      Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent &event) {
         Refresh(false);
         event.Skip();
      });
      // The fields must be measured first: the best size depends on where they end.
      Relayout();
      SetSize(GetBestSize());
   }

   TQelIntervalPicker::~TQelIntervalPicker()
   {
      // Both callbacks capture this window, and upDown is destroyed before picker. They are
      // emptied so that picker can't call into a window that is half gone.
      picker.OnRepaint = nullptr;
      picker.OnRelayout = nullptr;
   }

   // Measures first, then grows the window if it is too small, and never shrinks it. SetSize may
   // come back here through OnSize; that run lays the fields out for the new height and finds the
   // size sufficient, which ends the recursion.
   void TQelIntervalPicker::Relayout()
   {
      wxClientDC dc(this);
      dc.SetFont(GetFont());
      picker.updateTimeUnitRects(GetClientSize().y, [&dc](std::string const &text) {
         return dc.GetTextExtent(wxString::FromUTF8(text)).x;
      });
      // Longer texts than it was made for widen it.
      wxSize const best = DoGetBestSize();
      // Keeps a sizer from squeezing the fields.
      SetMinSize(best);
      if(GetSize().x < best.x || GetSize().y < best.y)
      {
         SetSize(wxSize(std::max(GetSize().x, best.x), std::max(GetSize().y, best.y)));
         if(GetParent() != nullptr && GetParent()->GetSizer() != nullptr)
            GetParent()->Layout();
      }
      PlaceUpDown();
   }

   // With a character height of 15 the texts need 15 + 8 = 23 pixels, more than PartHeight. With
   // fields ending at 150 and an up-down 17 wide, the width is 150 + 4 + 17 + 2 = 173.
   wxSize TQelIntervalPicker::DoGetBestSize() const
   {
      wxClientDC dc(const_cast<TQelIntervalPicker *>(this));
      dc.SetFont(GetFont());
      int const text = dc.GetCharHeight();
      wxSize const arrows = upDown->Window()->GetBestSize();
      int const upDownWidth = std::max(UpDownWidth, arrows.x);
      // The texts stand 2 pixels inside their rectangles, 2 pixels inside the frame.
      int const height = std::max({PartHeight, text + 8, arrows.y + 4});
      int const width = std::max(PartWidth, picker.FieldsRight() + 4 + upDownWidth + 2);
      return wxSize(width, height);
   }

   // Uses the same width rule as DoGetBestSize; the two must agree or the up-down covers the
   // fields. At 121 by 21 it stands at x = 121 - 2 - 17 = 102, is 17 high, and leaves the 2-pixel
   // frame free.
   void TQelIntervalPicker::PlaceUpDown()
   {
      wxSize const size = GetClientSize();
      int const width = std::max(UpDownWidth, upDown->Window()->GetBestSize().x);
      upDown->Window()->SetSize(size.x - 2 - width, 2, width, std::max(1, size.y - 4));
   }

   void TQelIntervalPicker::OnSize(wxSizeEvent &event)
   {
      Relayout();
      Refresh(false);
      event.Skip();
   }

   bool TQelIntervalPicker::SetFont(wxFont const &font)
   {
      bool const changed = wxControl::SetFont(font);
      Relayout();
      Refresh(false);
      return changed;
   }

   bool TQelIntervalPicker::Enable(bool enable)
   {
      bool const changed = wxControl::Enable(enable);
      upDown->Window()->Enable(enable);
      Refresh(false);
      return changed;
   }

   void TQelIntervalPicker::OnPaint(wxPaintEvent &)
   {
      wxAutoBufferedPaintDC dc(this);
      wxSize const size = GetClientSize();
      bool const themed = picker.FollowThemes();
      bool const enabled = IsEnabled();
      wxColour const back = themed ? Sys(wxSYS_COLOUR_WINDOW) : GetBackgroundColour();
      wxColour const text = themed ? Sys(wxSYS_COLOUR_WINDOWTEXT) : GetForegroundColour();
      wxColour const grey = Sys(wxSYS_COLOUR_GRAYTEXT);

      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(back));
      dc.DrawRectangle(0, 0, size.x, size.y);

      // The sunken double frame: each ring dark at the top and left.
      auto ring = [&dc](int inset, int w, int h, wxColour const &topLeft, wxColour const &bottomRight) {
         int const l = inset, t = inset, r = w - 1 - inset, b = h - 1 - inset;
         dc.SetPen(wxPen(topLeft));
         dc.DrawLine(l, b, l, t);
         dc.DrawLine(l, t, r, t);
         dc.SetPen(wxPen(bottomRight));
         dc.DrawLine(r, t, r, b);
         // DrawLine leaves out its end point, so the line runs to l - 1 to reach the corner pixel
         // at l.
         dc.DrawLine(r, b, l - 1, b);
      };
      ring(0, size.x, size.y, Sys(wxSYS_COLOUR_BTNSHADOW), Sys(wxSYS_COLOUR_WINDOW));
      ring(1, size.x, size.y, Sys(wxSYS_COLOUR_3DDKSHADOW), Sys(wxSYS_COLOUR_3DLIGHT));

      dc.SetFont(GetFont());
      wxColour const normal = enabled ? text : grey;
      // The minus sign of the whole span, drawn once in front of the fields.
      if(getInterval() < 0)
      {
         dc.SetPen(wxPen(normal));
         dc.DrawLine(4, size.y / 2 + 1, 7, size.y / 2 + 1);
      }
      bool const focused = HasFocus() && enabled;
      for(int u = TimeUnitCount - 1; u >= 0; --u)
      {
         auto const unit = static_cast<TTimeUnit>(u);
         if(!picker.shownTimeUnits().Contains(unit))
            continue;
         TFieldRect const &number = picker.timeUnitRect(unit);
         TFieldRect const &caption = picker.timeUnitCaptionRect(unit);
         wxString const digits = " " + wxString::FromUTF8(picker.FieldText(unit));
         if(focused && unit == picker.CurrTimeUnit())
         {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(number.Left, number.Top, number.Width(), number.Bottom - number.Top);
            dc.SetTextForeground(Sys(wxSYS_COLOUR_HIGHLIGHTTEXT));
         }
         else
            dc.SetTextForeground(normal);
         dc.DrawText(digits, number.Left + 1, number.Top + 2);
         // The caption is never highlighted, so the colour set for a selected number must be
         // undone.
         dc.SetTextForeground(normal);
         dc.DrawText(wxString::FromUTF8(picker.Caption(unit)), caption.Left + 1, caption.Top + 2);
      }
   }

   void TQelIntervalPicker::OnKeyDown(wxKeyEvent &event)
   {
      if(event.GetKeyCode() == WXK_TAB)
      {
         Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
         return;
      }
      int const key = KeyCode(event.GetKeyCode());
      // Picker sees a key only if it is known and no modifier is held, Shift included. Skipping
      // the others matters: without it wxWidgets sends no character event, and OnChar would get no
      // digits.
      if(key == 0 || event.HasAnyModifiers() || !picker.KeyDown(key))
         event.Skip();
   }

   void TQelIntervalPicker::OnChar(wxKeyEvent &event)
   {
      int const key = event.GetKeyCode();
      if((key >= '0' && key <= '9') || key == '-' || key == WXK_BACK)
         picker.KeyPress(static_cast<char>(key));
      else
         event.Skip();
   }

   void TQelIntervalPicker::OnLeftDown(wxMouseEvent &event)
   {
      SetFocus();
      picker.SelectAt(event.GetX(), event.GetY());
      event.Skip();
   }

   void TQelIntervalPicker::OnFocus(wxFocusEvent &event)
   {
      // The highlight depends on HasFocus, so gaining and losing the focus both need a repaint.
      Refresh(false);
      event.Skip();
   }
}
