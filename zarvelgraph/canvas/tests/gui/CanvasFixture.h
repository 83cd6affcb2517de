/*
 * Builds a real canvas inside a shown frame for each test and drives it by handing events straight
 * to a window's event handler. SetUp goes through make_canvas, which a test may call again to
 * start over with another layer mask. Shapes come in through add_shape, and render with pixel
 * reads back the colours that draw left at a point.
 */
#ifndef ZARVELGRAPH_CANVAS_TESTS_GUI_CANVASFIXTURE_H
#define ZARVELGRAPH_CANVAS_TESTS_GUI_CANVASFIXTURE_H

#include "testsupport/wx/WxTestApp.h"
#include "zarvelgraph/canvas/CanvasBase.h"
#include "zarvelgraph/canvas/ShapeBase.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <memory>
#include <string>

namespace canvas_tests
{
   // A shape of a fixed size that needs no font, with a tool-tip text.
   class TestShape: public Shapes::ShapeBase
   {
   public:
      TestShape(Shapes::CanvasBase *canvas, int width_ = 40, int height_ = 30):
         ShapeBase(canvas), width(width_), height(height_)
      { }
      int get_width() override { return width; }
      int get_height() override { return height; }
      void write_tooltip(std::ostream &out) override { out << tip; }

      int width;
      int height;
      std::string tip;
   };

   // The two overrides only count their calls and do not pass them on to CanvasBase. The using
   // line makes get_hover_timer callable from tests.
   class TestCanvas: public Shapes::CanvasBase
   {
   public:
      using CanvasBase::CanvasBase;
      using CanvasBase::get_hover_timer;
      void on_left_up_empty(int, int) override { ++left_ups_empty; }
      void on_controls_toggled() override { ++toggles; }
      int left_ups_empty = 0;
      int toggles = 0;
   };

   inline Qel::SharedPtr<Shapes::ShapeBase> add_shape(Shapes::CanvasBase *canvas, Shapes::WorldPoint at,
      wxColour const &fill = *wxWHITE)
   {
      Qel::SharedPtr<Shapes::ShapeBase> shape(new TestShape(canvas));
      shape->set_position(at, false);
      shape->set_fill_colour(fill);
      canvas->add_shape(shape);
      return shape;
   }

   // A canvas filling a shown frame of a known client size.
   class CanvasTest: public ::testing::Test
   {
   protected:
      static constexpr int width = 600;
      static constexpr int height = 400;

      void SetUp() override { make_canvas(1); }

      void make_canvas(int layer_mask)
      {
         // On a repeated call this gives up the earlier frame and its child canvas, so pointers
         // taken from the old canvas must not be used afterwards.
         frame.reset(new wxFrame(nullptr, wxID_ANY, "canvas", wxPoint(0, 0)));
         canvas = new TestCanvas(frame.get(), layer_mask);
         frame->SetClientSize(width, height);
         frame->Show();
         // Size changes may arrive only while events run. The frame stretches its single child
         // over the client area, so the wait ends once the canvas itself measures 600 x 400.
         ASSERT_TRUE(testsupport::pump_wx_until([this] {
            return canvas->GetClientSize() == wxSize(width, height);
         }));
      }

      void send(wxWindow *window, wxEvent &event)
      {
         // ProcessEvent runs the handlers before it returns, so a test can check the effects on
         // its next line.
         event.SetEventObject(window);
         window->GetEventHandler()->ProcessEvent(event);
      }

      void mouse(wxWindow *window, wxEventType type, wxPoint at, bool left_down = false)
      {
         wxMouseEvent event(type);
         event.SetPosition(at);
         // The button state is separate from the event type: a press passes true, a release keeps
         // the default false.
         event.m_leftDown = left_down;
         send(window, event);
      }

      void key(int code)
      {
         wxKeyEvent event(wxEVT_KEY_DOWN);
         event.m_keyCode = code;
         send(canvas, event);
      }

      void click(int id)
      {
         wxCommandEvent event(wxEVT_BUTTON, id);
         send(canvas, event);
      }

      // What draw paints over the client area.
      wxImage render()
      {
         wxBitmap bitmap(width, height);
         {
            // The inner scope ends the DC first, which releases the bitmap before its pixels are
            // read.
            wxMemoryDC dc(bitmap);
            canvas->draw(dc);
         }
         return bitmap.ConvertToImage();
      }

      static wxColour pixel(wxImage const &image, wxPoint p)
      { return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)); }

      static wxImage solid_picture(int w, int h, wxColour const &colour)
      {
         wxImage picture(w, h);
         picture.SetRGB(wxRect(0, 0, w, h), colour.Red(), colour.Green(), colour.Blue());
         return picture;
      }

      // Owns the frame, and through it the canvas, which is a plain pointer because its parent
      // window destroys it.
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      TestCanvas *canvas = nullptr;
   };
}

#endif
