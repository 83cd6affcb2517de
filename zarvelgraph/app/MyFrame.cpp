/*
 * Builds the main window, a graph canvas with dockable panes, menus and a tool bar round it, and
 * carries user commands to the canvas, the dock manager, the settings or the server link. The
 * constructor makes the parts in a fixed order, because later ones read what earlier ones left.
 * Menu items and tool bar check boxes with the same id end in the same handlers, and the boxes are
 * then set again from the real state. Router names arrive singly and a one-shot timer gathers them
 * before the network menu is rebuilt. Closing runs through on_close, which can put the close off
 * while settings dialogs ask or commit, and which otherwise collects the window's state into the
 * settings and saves them.
 */
#include "zarvelgraph/app/MyFrame.h"

#include "zarvelgraph/app/AboutBox.h"
#include "zarvelgraph/app/AppServices.h"
#include "zarvelgraph/app/ComponentList.h"
#include "zarvelgraph/app/FrameIds.h"
#include "zarvelgraph/app/FrameToolBar.h"
#include "zarvelgraph/app/SettingsDialog.h"
#include "zarvelgraph/app/MyCanvas.h"
#include "zarvelgraph/app/MyNode.h"
#include "zarvelgraph/app/Pictures.h"
#include "zarvelgraph/app/QelArtProvider.h"
#include "zarvelgraph/canvas/Navigation.h"
#include "zarvelgraph/app/logic/ZoomSteps.h"
#include "settings/panel/HtmlPrinter.h"
#include "settings/panel/ModalCounter.h"
#include "platform/ReplaceFile.h"
#include "platform/wx/CommandBar.h"

#include "core/FileUtils.h"
#include "core/LanguageChoice.h"
#include "core/LocalStringLoader.h"
#include "core/RegistryManager.h"
#include "core/ScreenPlace.h"
#include "core/wx/OwxStringStream.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/html/htmprint.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/wrapsizer.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ZarvelGraph
{
   namespace
   {
      // The first number of a row is the id that text() looks up, and frame_commands and
      // build_menus spell the same number as a string: "39" there is row 39 here. Renumbering a
      // row means changing those places too.
      Qel::LocalStringLoader::default_type const frame_rows[] = {
         {1, "&Select Server...", "Menu Item to change the server connection", 0},
         {2, "Change server connection", "Help for the menu item to change the server connection", 0},
         {3, "&Print...", "Menu item for printing", 0},
         {4, "Print the graph representation", nullptr, 0},
         {5, "E&xit", nullptr, 0},
         {6, "Exit this program", nullptr, 0},
         {7, "Show List &View", nullptr, 0},
         {8, "Show a list of all nodes", nullptr, 0},
         {9, "Show &Log", nullptr, 0},
         {10, "Show a log of events", nullptr, 0},
         {11, "Show &Hop Metrics", nullptr, 0},
         {12, "Show link response times", nullptr, 0},
         {13, "Show &Tool Bar", nullptr, 0},
         {14, "Show the Zarvel Graph tool bar", nullptr, 0},
         {15, "Show &Status Bar", nullptr, 0},
         {16, "Show the Zarvel Graph status bar", nullptr, 0},
         {17, "Unlock All Positions", nullptr, 0},
         {18, "Unlock any nodes that have had their position locked", nullptr, 0},
         {21, "Zarvel Graph &Help", nullptr, 0},
         {22, "Display the help", nullptr, 0},
         {23, "&About Zarvel Graph", nullptr, 0},
         {24, "Display the about box", nullptr, 0},
         {25, "&File", nullptr, 0},
         {26, "&View", nullptr, 0},
         {27, "&Zarvel Network", nullptr, 0},
         {28, "&Help", nullptr, 0},
         {29, "Zarvel Network", nullptr, 0},
         {30, "Show List View", nullptr, 0},
         {31, "Show Log", nullptr, 0},
         {32, "Show Hop Metrics", nullptr, 0},
         {33, "Sort by name", nullptr, 0},
         {34, "Log Messages", nullptr, 0},
         {35, "Save Log", nullptr, 0},
         {36, "Clear Log", nullptr, 0},
         {37, "Pause", nullptr, 0},
         {38, "Save Log File", nullptr, 0},
         {39, "Restore Default View", nullptr, 0},
         {40, "Restores the default view of all the tool bars and windows", nullptr, 0},
         {41, "Zarvel Nodes", nullptr, 0},
         {43, "Zoom &In", nullptr, 0},
         {44, "Zoom In", nullptr, 0},
         {45, "Zoom &Out", nullptr, 0},
         {46, "Zoom Out", nullptr, 0},
         {47, "The help file is missing: ", "help_missing", 0},
         {0, nullptr, nullptr, 0}};
      Qel::LocalStringLoader const frame_strings(product_name, strings_version, "MyFrame", frame_rows);

      wxString text(std::uint32_t id)
      { return make_wxString(frame_strings.get_string(id)); }

      char const about_notice[] = "Built by the Tidewell desktop suite's developers, 2024-2026";

      // The toolkit's own record of a window's geometry: what it gives and
      // takes on GTK are the position, the outer size and the window
      // manager's frame ("decor_l", "decor_r", "decor_t", "decor_b").
      class GeometryRecord: public wxTopLevelWindow::GeometrySerializer
      {
      public:
         // Returning true lets SaveGeometry go on to the next field; a false would make the whole
         // save fail. The toolkit declares this method const, which is why the map it fills is
         // mutable.
         bool SaveField(wxString const &name, int value) const override
         {
            fields[name] = value;
            return true;
         }

         // A field that was never put into the record is reported as missing and leaves *value as
         // it was.
         bool RestoreField(wxString const &name, int *value) override
         {
            auto const found = fields.find(name);
            if(found == fields.end())
               return false;
            *value = found->second;
            return true;
         }

         FrameDecor decor() const
         {
            FrameDecor rtn;
            rtn.left = field("decor_l");
            rtn.right = field("decor_r");
            rtn.top = field("decor_t");
            rtn.bottom = field("decor_b");
            return rtn;
         }

         void set_decor(FrameDecor const &decor)
         {
            fields["decor_l"] = decor.left;
            fields["decor_r"] = decor.right;
            fields["decor_t"] = decor.top;
            fields["decor_b"] = decor.bottom;
         }

         mutable std::map<wxString, int> fields;

      private:
         // Looks up with find, not with [], so that asking for a missing field gives 0 without
         // adding it to the record.
         int field(char const *name) const
         {
            auto const found = fields.find(name);
            return found == fields.end() ? 0 : found->second;
         }
      };

      // A stored place that no display shows any more gives way to the
      // middle of the first display; the size never exceeds the display.
      wxRect placed_on_a_display(wxPoint const &position, wxSize size)
      {
         std::vector<Qel::DesktopRect> areas;
         for(unsigned i = 0; i < wxDisplay::GetCount(); ++i)
         {
            // The client area leaves out the desktop's own bars, so a frame placed by it does not
            // end up behind one.
            wxRect const area = wxDisplay(i).GetClientArea();
            areas.push_back({area.x, area.y, area.width, area.height});
         }
         if(auto const place = Qel::keep_on_screen({position.x, position.y, size.x, size.y}, areas))
            return wxRect(place->x, place->y, place->width, place->height);
         // The size is cut down first and then centred. On a client area of 1920 by 1040 at the
         // origin, a frame of 800 by 600 goes to (560, 220); one of 2500 by 600 becomes 1920 wide
         // and goes to (0, 220).
         wxRect const area = wxDisplay(0u).GetClientArea();
         size.DecTo(area.GetSize());
         return wxRect(area.GetPosition() + (area.GetSize() - size) / 2, size);
      }

      // A frame whose size is stored is built at the toolkit's size and given
      // its stored geometry afterwards (restore_geometry).
      wxSize built_size(wxSize const &size)
      {
         // Called from the frame's base initialiser, before the config member exists, so the
         // settings are taken from AppServices.
         auto const &config = AppServices::get().config;
         return config.get_rep() != nullptr && config->frame_size_stored ? wxDefaultSize : size;
      }
   }

   // This table serves the controls in the tool bar and the panes. The menu items' handlers are
   // bound by the command bar in build_menus, except for the routers, whose number varies and
   // which therefore come in as a range of ids.
   wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
      EVT_BUTTON(id_select_server, MyFrame::on_select_server)
      EVT_BUTTON(id_clear_log, MyFrame::on_clear_log)
      EVT_BUTTON(id_save_log, MyFrame::on_save_log)
      EVT_CHOICE(id_router_choice, MyFrame::on_router_choice)
      EVT_CHECKBOX(id_show_list, MyFrame::on_show_list)
      EVT_CHECKBOX(id_show_log, MyFrame::on_show_log)
      EVT_CHECKBOX(id_show_hop_metrics, MyFrame::on_show_hop_metrics)
      EVT_CHECKBOX(id_sort_by_name, MyFrame::on_sort_by_name)
      EVT_CHECKBOX(id_pause_log, MyFrame::on_pause_log)
      EVT_MENU_RANGE(id_first_router, id_last_router, MyFrame::on_router_menu)
      EVT_CHAR_HOOK(MyFrame::on_char_hook)
      EVT_CLOSE(MyFrame::on_close)
      EVT_MAXIMIZE(MyFrame::on_maximize)
      EVT_SIZE(MyFrame::on_size)
      EVT_UPDATE_UI_RANGE(id_update_ui_first, id_update_ui_last, MyFrame::on_update_ui)
      EVT_COMBOBOX(id_zoom_box, MyFrame::on_zoom_text)
      EVT_TEXT_ENTER(id_zoom_box, MyFrame::on_zoom_text)
   wxEND_EVENT_TABLE()

   MyFrame::MyFrame(
      Qel::SharedPtr<Qel::LoginManager> login_store_, wxString const &title, wxPoint const &position,
      wxSize const &size, long style):
      wxFrame(nullptr, wxID_ANY, title, position, built_size(size), style, "frame"),
      frame_timer(0),
      file_menu(nullptr),
      select_server_item(nullptr),
      view_menu(nullptr),
      network_menu(nullptr),
      canvas(nullptr),
      tool_bar(nullptr),
      status_bar(nullptr),
      router_choice(nullptr),
      log_grid(nullptr),
      list_check(nullptr),
      hop_metrics_check(nullptr),
      log_check(nullptr),
      pause_check(nullptr),
      zoom_box(nullptr),
      node_list(nullptr),
      sort_check(nullptr),
      login_store(login_store_),
      config(AppServices::get().config),
      html_printer(nullptr),
      load_problem_told(false),
      log_messages_width(0),
      exit_timer(this)
   {
      // From here on idle events go only to windows that ask for them by their extra style. The
      // mode is the whole program's, so a window that relies on idle events must set that style.
      wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
      Bind(wxEVT_TIMER, &MyFrame::on_exit_wait, this, exit_timer.GetId());

      // The language strings have to be loaded before the menus, tool bar and panes are built:
      // those look their captions up once, while being made.
      Qel::StrAsc languages;
      Qel::Win32::read_registry_string(languages, "Languages", Qel::Win32::HKEY_LOCAL_MACHINE);
      if(languages.length() != 0)
         Qel::LocalStringLoader::load_strings(languages, Qel::get_user_language_id());

      // panel_printer is built on a reference to html_printer, so html_printer must outlive it;
      // the destructor takes them down in that order.
      html_printer = new wxHtmlEasyPrinting("Settings Summary Printing", nullptr);
      panel_printer = std::make_unique<PanelTunewright2::EasyHtmlPrinter>(*html_printer);
      // The provider stack belongs to the whole program and takes ownership of what is pushed. The
      // flag keeps a second frame from pushing another provider on top.
      static bool art_pushed = false;
      if(!art_pushed)
      {
         wxArtProvider::Push(new QelArtProvider);
         art_pushed = true;
      }

      manager.SetManagedWindow(this);
      manager.SetFlags(wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT);
      // the log's pane may take its best width, more than the toolkit's third of the frame
      manager.SetDockSizeConstraint(0.5, 0.5);
      // The menus come before the tool bar because build_toolbar takes its tools from the command
      // bar that build_menus creates.
      build_menus();
      build_toolbar();
      // no less, and wide enough for the side panes' least widths and the graph's share (FrameManager)
      manager.set_least_frame_size(wxSize(150, 150));
      SetIcons(Pictures::app_icons());

      // The canvas must exist before build_node_list_pane, which hands it to the node list.
      canvas = new MyCanvas(this, login_store, this);
      canvas->set_link_filter(2, false);
      canvas->set_show_metrics(settings().show_metrics);
      manager.AddPane(canvas, wxAuiPaneInfo().Name(pane_canvas).CenterPane().PaneBorder(true));

      build_node_list_pane();
      build_log_pane();

      status_bar = new MyStatusBar(this, wxID_ANY, this);
      manager.AddPane(status_bar, wxAuiPaneInfo()
         .Name(pane_status_bar).Bottom().CloseButton(false).CaptionVisible(false)
         .Gripper(false).Floatable(false).DockFixed(true));

      // Taken once all the panes are in and before a stored layout is loaded, so that
      // on_restore_default_view returns to the arrangement built above and not to the user's.
      default_perspective = manager.SavePerspective();
      SetBackgroundColour(tool_bar->GetBackgroundColour());
      // When update_last_language() returns true a stored layout is passed over and the panes stay
      // as built. It stands first in the test, so it is called whether or not a layout is stored.
      if(!settings().update_last_language() && settings().internal_layout.length() != 0)
         load_layout(make_wxString(settings().internal_layout));
      // Both ways need the finished panes: the first adds up their best sizes, the second sets a
      // size that they must then share.
      if(!settings().frame_size_stored)
         grow_to_first_size();
      else
         restore_geometry(position, size);
      canvas->expand_overview(settings().show_nav_window);
      canvas->show_pan_buttons(settings().show_pan_btns);
      sync_check_boxes();
      // With a launcher link the launcher's answer starts the connection.
      server_link = std::make_unique<ServerLink>(this, login_store);
      if(!server_link->start_launcher_link())
         canvas->start();
      SendSizeEvent();
      manager.lay_out();
   }

   MyFrame::~MyFrame()
   {
      // Told first, while the frame's members are all still there.
      if(auto const &gone = AppServices::get().frame_gone)
         gone();
      // Before html_printer, to which it holds a reference.
      panel_printer.reset();
      delete html_printer;
      html_printer = nullptr;
      server_link.reset();
      // While the item is in the file menu, the menu deletes it. Once show_select_server has
      // removed it the frame is its only owner and must delete it here.
      if(select_server_item != nullptr && file_menu->FindItem(id_select_server) == nullptr)
         delete select_server_item;
      // The dock manager hooks itself into the frame's event handling and has to be detached
      // before the frame is gone.
      manager.UnInit();
      // Only a pointer to this very frame is cleared; another frame may have taken the place in
      // the meantime.
      if(AppServices::get().frame == this)
         AppServices::get().frame = nullptr;
   }

   AppConfig &MyFrame::settings()
   {
      // The pointer is not tested here. Code that allows for having no settings asks
      // config.get_rep() first, as clear_log does.
      return *config;
   }

   // Gives the table from which the command bar makes the menus and the tools. Captions and hints
   // are string ids written as text, which build_menus turns into words; an entry without a menu,
   // such as the zoom commands, appears only as a tool.
   std::vector<MyFrame::FrameCommand> MyFrame::frame_commands()
   {
      // A menu item's handler as the event table would call it, checked as
      // its item is.
      auto handler = [this](int id, void (MyFrame::*method)(wxCommandEvent &)) {
         // The id and the method are captured by value because the closure outlives this call. It
         // also holds the frame's pointer, so the commands must not be run after the frame is
         // gone.
         return [this, id, method] {
            wxCommandEvent event(wxEVT_MENU, id);
            // The toolkit has already flipped a checkable item when its handler runs, so the
            // item's state is the new one. Ticking the list item gives SetInt(1), and on_show_list
            // then reads IsChecked() as true, just as it does for the check box.
            if(wxMenuItem const *const item = GetMenuBar()->FindItem(id); item != nullptr && item->IsCheckable())
               event.SetInt(item->IsChecked() ? 1 : 0);
            (this->*method)(event);
         };
      };
      using platform::CommandStyle;
      return {
         {.id = id_select_server, .caption = {"1"}, .hint = {"2"}, .menu = menu_file,
            .run = handler(id_select_server, &MyFrame::on_select_server)},
         {.id = id_print, .caption = {"3"}, .hint = {"4"}, .menu = menu_file, .run = handler(id_print, &MyFrame::on_print)},
         {.id = wxID_EXIT, .caption = {"5"}, .hint = {"6"}, .menu = menu_file, .run = handler(wxID_EXIT, &MyFrame::on_exit)},
         {.id = id_show_list, .caption = {"7"}, .hint = {"8"}, .menu = menu_view, .style = CommandStyle::check,
            .run = handler(id_show_list, &MyFrame::on_show_list)},
         {.id = id_show_log, .caption = {"9"}, .hint = {"10"}, .menu = menu_view, .style = CommandStyle::check,
            .run = handler(id_show_log, &MyFrame::on_show_log)},
         {.id = id_show_hop_metrics, .caption = {"11"}, .hint = {"12"}, .menu = menu_view, .style = CommandStyle::check,
            .run = handler(id_show_hop_metrics, &MyFrame::on_show_hop_metrics)},
         {.id = id_show_toolbar, .caption = {"13"}, .hint = {"14"}, .menu = menu_view, .separator_before_item = true,
            .style = CommandStyle::check, .run = handler(id_show_toolbar, &MyFrame::on_show_toolbar)},
         {.id = id_show_status_bar, .caption = {"15"}, .hint = {"16"}, .menu = menu_view, .style = CommandStyle::check,
            .run = handler(id_show_status_bar, &MyFrame::on_show_status_bar)},
         {.id = id_unlock_all, .caption = {"17"}, .hint = {"18"}, .menu = menu_view, .separator_before_item = true,
            .run = handler(id_unlock_all, &MyFrame::on_unlock_all)},
         {.id = id_restore_default_view, .caption = {"39"}, .hint = {"40"}, .menu = menu_view,
            .separator_before_item = true, .run = handler(id_restore_default_view, &MyFrame::on_restore_default_view)},
         {.id = id_help, .caption = {"21"}, .hint = {"22"}, .menu = menu_help, .run = handler(id_help, &MyFrame::on_help)},
         {.id = wxID_ABOUT, .caption = {"23"}, .hint = {"24"}, .menu = menu_help, .separator_before_item = true,
            .run = handler(wxID_ABOUT, &MyFrame::on_about)},
         // The tool bar's own: after its controls (build_toolbar).
         {.id = id_zoom_out, .caption = {"45"}, .hint = {"46"}, .picture = wxART_MINUS, .tool = 0,
            .run = handler(id_zoom_out, &MyFrame::on_zoom)},
         {.id = id_zoom_in, .caption = {"43"}, .hint = {"44"}, .picture = wxART_PLUS, .tool = 1,
            .run = handler(id_zoom_in, &MyFrame::on_zoom)},
      };
   }

   void MyFrame::build_menus()
   {
      // The order must agree with menu_file, menu_view, menu_network and menu_help. The network
      // menu is third, which is the index 2 given to EnableTop here and in build_port_menu.
      static platform::MenuRecord const menus[] = {{{"25"}}, {{"26"}}, {{"27"}}, {{"28"}}};
      commands = std::make_unique<platform::CommandBar>(frame_commands(), [](platform::CommandText const &words) {
         // from_chars leaves id untouched when the text does not start with a number, so such a
         // caption would be looked up as 0. "39" becomes 39.
         std::uint32_t id = 0;
         std::from_chars(words.id.data(), words.id.data() + words.id.size(), id);
         return text(id).utf8_string();
      });
      wxMenuBar *const menu_bar = commands->make_menu_bar(menus);
      // Each item's hint is its help text in the status bar.
      for(platform::CommandFace const &face: commands->faces())
         if(face.menu != platform::no_place)
            menu_bar->SetHelpString(face.id, commands->text(face.hint));
      file_menu = commands->menu(menu_file);
      view_menu = commands->menu(menu_view);
      network_menu = commands->menu(menu_network);
      // Kept because show_select_server takes the item out of the menu and puts the same one back;
      // while it is out, the menu can no longer find it.
      select_server_item = menu_bar->FindItem(id_select_server);
      SetMenuBar(menu_bar);
      commands->bind(*this, {});
      // There are no routers to list yet; build_port_menu enables the menu once there are. A
      // top-level menu can be enabled or disabled only after its bar belongs to a frame, hence
      // after SetMenuBar.
      menu_bar->EnableTop(2, false);
   }

   void MyFrame::build_toolbar()
   {
      // what a narrowed frame cannot show stays reachable through the overflow
      // button and the menus (FrameToolBar)
      tool_bar = new FrameToolBar(this, wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_OVERFLOW);
      wxColour const background = tool_bar->GetBackgroundColour();
      auto *label = new wxStaticText(tool_bar, wxID_ANY, text(29));
      label->SetBackgroundColour(background);
      tool_bar->AddControl(label);
      router_choice = new wxChoice(tool_bar, id_router_choice, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
         wxDefaultValidator, "choice");
      router_choice->SetMinSize(wxSize(180, -1));
      tool_bar->AddControl(router_choice);
      tool_bar->AddSeparator();
      // Makes a box with the id of the matching menu item, so that both reach the same handler
      // method and on_update_ui can answer for both.
      auto check_box = [&](int id, std::uint32_t label_id) {
         auto *box = new wxCheckBox(tool_bar, id, text(label_id), wxDefaultPosition, wxDefaultSize, 0,
            wxDefaultValidator, "CheckBox");
         // no colour of its own: GTK paints it over the check mark, so a checked
         // box looks unchecked; the tool bar shows through anyway
         tool_bar->AddControl(box);
         return box;
      };
      list_check = check_box(id_show_list, 30);
      log_check = check_box(id_show_log, 31);
      hop_metrics_check = check_box(id_show_hop_metrics, 32);
      tool_bar->AddSeparator();
      // A click on a tool arrives as a menu event with the command's id. The picture's name is
      // passed with its length, so it need not end in a null character.
      for(platform::CommandFace const *const face: commands->tools())
         tool_bar->AddTool(face->id, commands->text(face->caption),
            wxArtProvider::GetBitmap(wxString(face->picture.data(), face->picture.size()), wxART_TOOLBAR),
            commands->text(face->hint));
      wxArrayString labels;
      // The table of steps ends with an entry whose scale is not above zero, which gives no label.
      for(ZoomStep const *step = zoom_steps; step->scale > 0; ++step)
         labels.Add(step->label);
      // Without wxTE_PROCESS_ENTER the box would send no event for Enter, and a typed zoom would
      // never reach on_zoom_text.
      zoom_box = new wxComboBox(tool_bar, id_zoom_box, "100%", wxDefaultPosition, wxDefaultSize, labels,
         wxCB_DROPDOWN | wxTE_PROCESS_ENTER, wxDefaultValidator, "comboBox");
      tool_bar->AddControl(zoom_box);
      // Realize computes the bar's layout and size, so it follows the last control and precedes
      // the pane that uses that size.
      tool_bar->Realize();
      // A higher layer lies further from the centre, so the tool bar spans the frame above the
      // side panes instead of sitting between them.
      manager.AddPane(tool_bar, wxAuiPaneInfo()
         .Name(pane_toolbar).ToolbarPane().Gripper(true).CaptionVisible(false).Resizable(false).Layer(10).Top());
   }

   void MyFrame::build_log_pane()
   {
      auto *panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
      auto *sizer = new wxBoxSizer(wxVERTICAL);
      log_grid = new wxGrid(panel, wxID_ANY);
      // One column for the message; the time stamp of a line is its row label. The rows come from
      // add_log_at and show_log_rows.
      log_grid->CreateGrid(0, 1, wxGrid::wxGridSelectCells);
      log_grid->EnableEditing(false);
      log_grid->EnableDragRowSize(false);
      log_grid->EnableDragColSize(false);
      log_grid->SetRowMinimalAcceptableHeight(1);
      log_grid->SetColLabelValue(0, wxString());
      // room for a whole time stamp in the row labels
      log_grid->SetRowLabelSize(log_grid->GetTextExtent("00:00:00.000").x + 16);
      sizer->Add(log_grid, 1, wxEXPAND | wxALL, 10);
      auto *buttons = new wxPanel(panel, wxID_ANY);
      // a pane narrower than the row puts the buttons on more lines
      auto *row = new wxWrapSizer(wxHORIZONTAL);
      row->Add(new wxButton(buttons, id_save_log, text(35), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "button"), 0, wxALIGN_CENTER | wxALL, 5);
      row->Add(new wxButton(buttons, id_clear_log, text(36), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
         "button"), 0, wxALIGN_CENTER | wxALL, 5);
      pause_check = new wxCheckBox(buttons, id_pause_log, text(37), wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "CheckBox");
      row->Add(pause_check, 0, wxALIGN_CENTER | wxALL, 5);
      buttons->SetSizer(row);
      sizer->Add(buttons, 0, wxEXPAND);
      panel->SetSizer(sizer);
      // Bound to the grid's inner window and not to the grid, since the inner window's width is
      // what remains for the cells beside the row labels and the scroll bar.
      log_grid->GetGridWindow()->Bind(wxEVT_SIZE, &MyFrame::on_log_grid_size, this);
      // Has to be read before SetMinSize below: afterwards the panel's minimum would be fully
      // given and would be taken for its best size.
      wxSize best = panel->GetMinSize().IsFullySpecified() ? panel->GetMinSize() : panel->GetBestSize();
      // room for a time stamp and a network line of sixty characters beside it
      best.x = std::max(best.x, log_grid->GetRowLabelSize() + 52 * log_grid->GetCharWidth() +
         wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, log_grid) + 20);
      // the pane's width is its dock's, which the user or a narrowing frame
      // may make less than the panel would like (FrameManager), though never
      // less than its widest button needs
      // and than a time stamp with a few characters of its line beside it
      int least = log_grid->GetRowLabelSize() + 8 * log_grid->GetCharWidth() +
         wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, log_grid) + 20;
      // The 10 is the border of 5 on either side of each control: a button 120 wide needs a pane
      // of at least 130. The pause box is among the children and counts too.
      for(wxWindow *const control: buttons->GetChildren())
         least = std::max(least, control->GetBestSize().x + 10);
      wxSize const minimum(least, 50);
      panel->SetMinSize(minimum);
      manager.AddPane(panel, wxAuiPaneInfo()
         .Name(pane_log).Caption(text(34)).BestSize(best).MinSize(minimum).Right().Row(1));
   }

   // Returns the time stamp the line was given, so that a caller can refer to it.
   Qel::StrAsc MyFrame::add_log(wxString const &message)
   {
      return add_log_at(Qel::LgrDate::local(), message);
   }

   Qel::StrAsc MyFrame::add_log_at(Qel::LgrDate const &time, wxString const &message)
   {
      // log_lines decides what becomes of the line and the grid follows its answer. A queued line
      // is left out of the grid and comes in later through on_pause_log; shown_after_clear means
      // the older rows go before this one is added.
      auto const added = log_lines.add_at(time, make_StrAsc(message));
      if(added.how == LogLines::Added::queued)
         return added.time_stamp;
      log_grid->BeginBatch();
      if(added.how == LogLines::Added::shown_after_clear && log_grid->GetNumberRows() > 0)
         log_grid->DeleteRows(0, log_grid->GetNumberRows());
      log_grid->AppendRows(1);
      int const row = log_grid->GetNumberRows() - 1;
      log_grid->SetRowLabelValue(row, make_wxString(added.time_stamp));
      log_grid->SetCellValue(row, 0, message);
      // Fitting measures all the rows again, so it is done only for the lines where log_lines asks
      // for it.
      if(added.resize)
      {
         log_grid->AutoSizeColumns(true);
         log_grid->AutoSizeRows(true);
         log_grid->SetColLabelSize(1);
         // The width the messages themselves need is noted before fit_log_column may stretch the
         // column. Reading it back later would give the stretched width, and the column could not
         // shrink again with the pane.
         log_messages_width = log_grid->GetColSize(0);
         fit_log_column();
      }
      log_grid->EndBatch();
      show_newest_log_row();
      return added.time_stamp;
   }

   // Adds to the grid the lines of log_lines from index first on, taking those before it as
   // already shown.
   void MyFrame::show_log_rows(std::size_t first)
   {
      auto const &rows = log_lines.rows();
      // Also keeps the unsigned subtraction below from wrapping round when there is nothing to
      // add.
      if(first >= rows.size())
         return;
      log_grid->BeginBatch();
      int row = log_grid->GetNumberRows();
      log_grid->AppendRows(static_cast<int>(rows.size() - first));
      for(std::size_t i = first; i < rows.size(); ++i, ++row)
      {
         log_grid->SetRowLabelValue(row, make_wxString(rows[i].time_stamp));
         log_grid->SetCellValue(row, 0, make_wxString(rows[i].message));
      }
      log_grid->AutoSizeColumns(true);
      log_grid->AutoSizeRows(true);
      log_messages_width = log_grid->GetColSize(0);
      fit_log_column();
      log_grid->EndBatch();
      show_newest_log_row();
   }

   // Brings the last row into view and keeps the left edge of the messages there. Needs at least
   // one row; both callers have just added some.
   void MyFrame::show_newest_log_row()
   {
      // Once the batch has ended: the grid has then made room for a
      // horizontal scroll bar that a wider line brought, and the row goes
      // above it, not half under it.
      log_grid->MakeCellVisible(log_grid->GetNumberRows() - 1, 0);
      // MakeCellVisible may have scrolled sideways as well. The vertical position is read in
      // scroll units, the same that Scroll takes, and only the horizontal one is set back to 0.
      int y = 0;
      log_grid->GetViewStart(nullptr, &y);
      log_grid->Scroll(0, y);
   }

   // Makes the column as wide as the longest message or the visible room, whichever is more.
   // Messages of 300 in a window of 500 give a column of 500, without an empty strip beside it;
   // messages of 800 keep 800 and are scrolled.
   void MyFrame::fit_log_column()
   {
      int const rest = log_grid->GetGridWindow()->GetClientSize().x;
      int const width = std::max(log_messages_width, rest);
      // An unchanged width is not set again, so that a size event does not cause needless layout
      // and painting.
      if(width > 0 && width != log_grid->GetColSize(0))
         log_grid->SetColSize(0, width);
   }

   void MyFrame::on_log_grid_size(wxSizeEvent &event)
   {
      fit_log_column();
      event.Skip();
   }

   // Used when no size is stored yet: adds up what the panes would like, with the dock manager's
   // borders and sashes, and widens the frame to that within the limits of the screen.
   void MyFrame::grow_to_first_size()
   {
      wxAuiDockArt *const art = manager.GetArtProvider();
      int const sash = art->GetMetric(wxAUI_DOCKART_SASH_SIZE);
      // Both edges of a pane, so this is already twice the metric in the sums below.
      int const border = 2 * art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
      int const caption = art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
      int const gripper = art->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE);
      wxSize const bar = tool_bar->GetBestSize();
      wxSize const nodes = manager.GetPane(pane_node_list).best_size;
      wxSize const log = manager.GetPane(pane_log).best_size;
      wxSize const status = status_bar->GetBestSize();
      // the canvas keeps room around its overview
      wxSize const overview = canvas->get_navigation()->GetSize();
      wxSize const view(3 * overview.x + 30, 3 * overview.y + 30);
      wxSize needed;
      // The wider of the tool bar and the row of three panes counts. With nodes 150, an overview
      // 100 wide (view 330), log 500, border 2 and sash 4 the row needs 150 + 330 + 500 + 3 * 6 =
      // 998; a bar needing 719 changes nothing.
      needed.x = std::max(bar.x + gripper + border + 2 * sash,
         nodes.x + view.x + log.x + 3 * (border + sash));
      // From top to bottom: tool bar, caption, the tallest of the three panes, status bar, and the
      // borders and sashes between them.
      needed.y = bar.y + border + sash + caption + std::max({nodes.y, log.y, view.y}) + border + 2 * sash + status.y;
      // IncTo only ever enlarges, so the frame does not become smaller than the toolkit made it.
      wxSize const client = GetClientSize();
      needed.IncTo(client);
      // never beyond the screen the frame opens on
      wxRect const screen = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND
         ? 0u : static_cast<unsigned>(wxDisplay::GetFromWindow(this))).GetClientArea();
      // The screen limits the outer size while needed is a client size, so the frame's own edges
      // are taken off first: with edges of 10 in all on a screen 1920 wide, the client area gets
      // at most 1910.
      wxSize const outside = GetSize() - client;
      needed.DecTo(screen.GetSize() - outside);
      if(needed != client)
         SetClientSize(needed);
   }

   // Hands the stored position and size to the toolkit as if they had come from its own
   // SaveGeometry, by filling a GeometryRecord under the field names the toolkit asks for.
   void MyFrame::restore_geometry(wxPoint const &position, wxSize const &size)
   {
      // With the window manager's frame known the toolkit shows the window
      // at once at this outer size and place. Not knowing it, the toolkit
      // would first show it at a size of its own, too small for the menus
      // and the panes (GTK complains of each), and the window manager would
      // then place it where it likes. An unknown frame is taken as one pixel
      // of title, which the real one replaces once it is known.
      FrameDecor decor = settings().frame_decor;
      if(!decor.is_known())
         decor = FrameDecor{0, 0, 1, 0};
      // The displays may have changed since the values were stored, so the place is checked before
      // use and the checked one is used throughout.
      wxRect const place = placed_on_a_display(position, size);
      GeometryRecord record;
      record.fields["x"] = place.x;
      record.fields["y"] = place.y;
      record.fields["w"] = place.width;
      record.fields["h"] = place.height;
      record.set_decor(decor);
      RestoreToGeometry(record);
      // The toolkit's restore fits the frame round its children (the whole
      // tool bar); the stored size, now with the frame known, stands.
      if(GetSize() != place.GetSize())
         SetSize(place.GetSize());
   }

   void MyFrame::clear_log()
   {
      // Grid and log_lines are emptied together: show_log_rows appends to the grid by index in
      // log_lines and relies on the two agreeing.
      if(log_grid->GetNumberRows() > 0)
         log_grid->DeleteRows(0, log_grid->GetNumberRows());
      log_lines.clear();
      // Without this the column would keep the width of messages that are gone.
      log_messages_width = 0;
      fit_log_column();
      // a settings file that did not load is told once the log is in use
      if(!load_problem_told && config.get_rep() != nullptr && config->load_problem.length() != 0)
      {
         // Set so that a later clearing of the log does not bring the message back.
         load_problem_told = true;
         add_log(make_wxString(config->load_problem));
      }
   }

   void MyFrame::on_clear_log(wxCommandEvent &)
   {
      clear_log();
   }

   void MyFrame::on_pause_log(wxCommandEvent &event)
   {
      // Counted before set_paused, which may move the waiting lines into rows(). With 40 rows
      // shown and 3 waiting, before is 40 and show_log_rows adds the rows 40 to 42.
      std::size_t const before = log_lines.rows().size();
      std::size_t const shown = log_lines.set_paused(event.IsChecked());
      if(shown > 0)
         show_log_rows(before);
   }

   bool MyFrame::save_log_to(wxString const &path)
   {
      std::string error;
      return save_log_to(path, error);
   }

   // The whole log is put together in memory and then handed over in one call. On failure error
   // holds the reason, which on_save_log shows to the user.
   bool MyFrame::save_log_to(wxString const &path, std::string &error)
   {
      std::ostringstream out;
      log_lines.write(out);
      platform::ReplaceOptions shared;
      shared.new_mode = 0666;
      // The buffer from utf8_str() lives until the end of this full expression, which covers the
      // call that reads it.
      return platform::replace_file(path.utf8_str().data(), out.str(), error, nullptr, shared);
   }

   void MyFrame::on_save_log(wxCommandEvent &)
   {
      wxFileDialog dialog(nullptr, text(38), make_wxString(settings().last_log_file_dir), "ZarvelGraph.log", "*.log",
         wxFD_SAVE, wxDefaultPosition, wxDefaultSize, "filedlg");
      if(dialog.ShowModal() != wxID_OK)
         return;
      // Remembered before the log is written, so the next dialog opens in this directory even if
      // this save fails. A cancelled dialog has returned above and changes nothing.
      settings().last_log_file_dir = make_StrAsc(wxFileName(dialog.GetPath()).GetPath());
      settings().save_needed = true;
      std::string error;
      if(!save_log_to(dialog.GetPath(), error))
      {
         wxString const message = wxString::FromUTF8(("The log could not be saved: " + error).c_str());
         add_log(message);
         ModalCounter counter;
         wxMessageBox(message, wxStripMenuCodes(text(35)), wxOK | wxICON_ERROR, this);
      }
   }

   // Gathers a run of router changes into one update. A timer already running is reset instead of
   // a second one being armed, so several routers added in quick succession lead to one rebuilt
   // menu.
   void MyFrame::arm_frame_timer()
   {
      auto &timer = AppServices::get().timer;
      if(frame_timer == 0)
         frame_timer = timer->arm(this, frame_timer_ms);
      else
         timer->reset(frame_timer);
   }

   void MyFrame::onOneShotFired(std::uint32_t id)
   {
      // Ignores a firing that is not the one being waited for. frame_timer is 0 while nothing is
      // armed, so an id of 0 must not count as a match.
      if(id == 0 || id != frame_timer)
         return;
      // Cleared so that the next change arms a new timer instead of resetting one that has already
      // fired.
      frame_timer = 0;
      if(router_choice->GetCount() == 1)
         router_choice->SetSelection(0);
      show_followed_router();
      build_port_menu();
   }

   // Rebuilds the network menu from the router choice, which is the one list of routers the frame
   // keeps. The menu therefore lags behind the choice until the timer fires.
   void MyFrame::build_port_menu()
   {
      // Destroy removes the item and deletes it, and the rest move up, so position 0 is taken
      // until none is left.
      while(network_menu->GetMenuItemCount() > 0)
         network_menu->Destroy(network_menu->FindItemByPosition(0));
      for(unsigned i = 0; i < router_choice->GetCount(); ++i)
      {
         // The item's id carries its index in the choice: the third router gets id_first_router +
         // 2, and on_router_menu subtracts the first id again.
         auto *item = network_menu->AppendCheckItem(id_first_router + static_cast<int>(i), router_choice->GetString(i),
            wxString());
         item->Check(static_cast<int>(i) == router_choice->GetSelection());
      }
      GetMenuBar()->EnableTop(2, router_choice->GetCount() > 0);
   }

   void MyFrame::on_router_added(Qel::StrAsc const &name)
   {
      router_choice->Append(make_wxString(name));
      arm_frame_timer();
   }

   // Removes the first router whose name matches without regard to case and stops there, as the
   // indexes behind it have shifted. The timer is armed even when no name matched.
   void MyFrame::on_router_deleted(Qel::StrAsc const &name)
   {
      wxString const wanted = make_wxString(name);
      for(unsigned i = 0; i < router_choice->GetCount(); ++i)
      {
         if(router_choice->GetString(i).CmpNoCase(wanted) != 0)
            continue;
         if(router_choice->GetSelection() == static_cast<int>(i))
            router_choice->SetSelection(0);
         router_choice->Delete(i);
         if(router_choice->GetCount() == 1)
            router_choice->SetSelection(0);
         break;
      }
      arm_frame_timer();
   }

   void MyFrame::clear_routers()
   {
      router_choice->Clear();
      // The menu still lists the old routers until the timer fires; build_port_menu then finds
      // none, empties it and disables it.
      arm_frame_timer();
   }

   // Gives the first router when none is chosen, in line with show_followed_router, and an empty
   // string when there are none or the tool bar is not built yet.
   wxString MyFrame::get_selected_router()
   {
      if(router_choice == nullptr || router_choice->GetCount() == 0)
         return wxString();
      int const selected = router_choice->GetSelection();
      return router_choice->GetString(selected == wxNOT_FOUND ? 0 : static_cast<unsigned>(selected));
   }

   // Does nothing until both the box and the canvas exist, as the tool bar is built before the
   // canvas. SetValue sends neither of the events that on_zoom_text handles, so showing a scale
   // does not set it again.
   void MyFrame::update_zoom_text()
   {
      if(zoom_box != nullptr && canvas != nullptr)
         zoom_box->SetValue(make_wxString(zoom_text(canvas->get_scale())));
   }

   void MyFrame::layout_resized()
   {
      SendSizeEvent();
      manager.lay_out();
   }

   void MyFrame::start_network_mapper()
   { server_link->start_network_mapper(); }

   void MyFrame::refresh_node_list()
   {
      if(node_list != nullptr)
         node_list->refresh();
   }

   // A null node takes the selection away in the list: the list is then given no address.
   void MyFrame::select_in_node_list(MyNode *node)
   {
      if(node_list == nullptr)
         return;
      if(node != nullptr)
         node_list->select_node(node->get_address());
      else
         node_list->select_node(std::nullopt);
   }

   bool MyFrame::can_select_server() const
   { return server_link->get_connection_mode() != ServerLink::mode_launcher_port; }

   void MyFrame::on_status_double_click()
   { server_link->on_status_double_click(); }

   void MyFrame::on_select_server(wxCommandEvent &)
   { server_link->on_select_server(); }

   void MyFrame::build_node_list_pane()
   {
      auto *const panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
      auto *const column = new wxBoxSizer(wxVERTICAL);
      sort_check = new wxCheckBox(panel, id_sort_by_name, text(33), wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "CheckBox");
      // Setting a check box by code sends no event, so the list is told the same value separately
      // below.
      sort_check->SetValue(settings().sort_by_name);
      column->Add(sort_check, 0, wxALL, 10);
      node_list = new ComponentList(canvas, panel);
      node_list->set_sort_by_name(settings().sort_by_name);
      column->Add(node_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
      panel->SetSizer(column);
      wxSize const best(panel->GetMinSize().IsFullySpecified() ? panel->GetMinSize() : panel->GetBestSize());
      // narrower than it would like (FrameManager), never narrower than its check box
      wxSize const minimum(std::max(sort_check->GetBestSize().x + 20, 70), 50);
      // A check box 90 wide makes the least width 110, its border of 10 on both sides; one of 40
      // would give 60 and is raised to 70.
      panel->SetMinSize(minimum);
      manager.AddPane(panel, wxAuiPaneInfo()
         .Name(pane_node_list).Caption(text(41)).BestSize(best).MinSize(minimum).Left().Row(1));
   }

   void MyFrame::load_layout(wxString const &layout)
   {
      // The false holds back the layout, so that the corrections below are in place when lay_out
      // applies everything at once.
      manager.LoadPerspective(layout, false);
      // A fixed pane keeps the width it had when the layout was saved; the
      // status bar spans the frame whatever the layout says.
      manager.GetPane(pane_status_bar).Resizable(true);
      // and a side pane's least size is what its controls need now, not what
      // a layout of an earlier version or font stored
      for(char const *const name: {pane_log, pane_node_list})
      {
         wxAuiPaneInfo &pane = manager.GetPane(name);
         if(pane.IsOk())
            pane.MinSize(pane.window->GetMinSize());
      }
      manager.lay_out();
   }

   // Changes over to the other server's settings. The window's present state is saved first,
   // because switch_server is called on the same settings object and the values read after it are
   // the ones to apply.
   void MyFrame::reload_settings()
   {
      save_settings();
      AppConfig &config_ = settings();
      config_.switch_server();
      // The plain size is set before Maximize, so that it is the size the frame returns to when it
      // is no longer maximized.
      SetSize(placed_on_a_display(wxPoint(config_.xpos, config_.ypos), wxSize(config_.width, config_.height)));
      Maximize(config_.maximized);
      if(config_.internal_layout.length() != 0)
         load_layout(make_wxString(config_.internal_layout));
      SendSizeEvent();
      manager.lay_out();
   }

   wxTopLevelWindow *MyFrame::get_frame()
   { return this; }

   // Remove takes the item out without deleting it, so the same item can be inserted again, at the
   // top. From then until it is back the frame owns it (see the destructor). Asking for the state
   // that already holds does nothing.
   void MyFrame::show_select_server(bool shown)
   {
      bool const there = file_menu->FindItem(id_select_server) != nullptr;
      if(!shown && there)
         file_menu->Remove(select_server_item);
      else if(shown && !there)
         file_menu->Insert(0, select_server_item);
   }

   Qel::EventReceiver *MyFrame::get_view_receiver()
   { return canvas; }

   ConnectionStatus *MyFrame::get_status()
   { return status_bar; }

   void MyFrame::log_line(wxString const &line)
   { add_log(line); }

   void MyFrame::cancel_connect_timers()
   { canvas->cancel_connect_timers(); }

   void MyFrame::clear_tracker_started()
   { canvas->clear_tracker_started(); }

   // Chooses the router named in the settings, without regard to case. With no name stored, or
   // none that matches, the first router is only shown as chosen: neither the setting nor the
   // tracker is touched.
   void MyFrame::choose_saved_router()
   {
      wxString const saved(make_wxString(settings().router_selection));
      for(unsigned i = 0; !saved.empty() && i < router_choice->GetCount(); ++i)
      {
         if(router_choice->GetString(i).CmpNoCase(saved) == 0)
         {
            router_choice->SetSelection(static_cast<int>(i));
            // SetSelection sends no event, so the handler is called directly; it does not look at
            // the event it is given.
            wxCommandEvent choice;
            on_router_choice(choice);
            return;
         }
      }
      show_followed_router();
   }

   void MyFrame::show_followed_router()
   {
      // with nothing chosen the view follows the first router: the choice says so
      if(router_choice->GetCount() > 0 && router_choice->GetSelection() == wxNOT_FOUND)
         router_choice->SetSelection(0);
   }

   Ivra::ClientBase *MyFrame::get_enumeration_client()
   { return canvas->get_routers_enumerator(); }

   // Used by the check boxes, the menu items and the tool bar's own entries alike. A name the
   // manager does not know is ignored.
   void MyFrame::show_pane(char const *name, bool show)
   {
      wxAuiPaneInfo &pane = manager.GetPane(name);
      if(!pane.IsOk())
         return;
      pane.Show(show);
      manager.lay_out();
      sync_check_boxes();
   }

   void MyFrame::sync_check_boxes()
   {
      // not only from idle time: the loop may be busy with the network for long
      list_check->SetValue(is_pane_shown(pane_node_list));
      log_check->SetValue(is_pane_shown(pane_log));
      hop_metrics_check->SetValue(settings().show_metrics);
   }

   bool MyFrame::is_pane_shown(char const *name)
   {
      wxAuiPaneInfo &pane = manager.GetPane(name);
      return pane.IsOk() && pane.IsShown();
   }

   void MyFrame::on_show_list(wxCommandEvent &event)
   {
      show_pane(pane_node_list, event.IsChecked());
   }

   void MyFrame::on_show_log(wxCommandEvent &event)
   {
      show_pane(pane_log, event.IsChecked());
   }

   void MyFrame::on_show_toolbar(wxCommandEvent &event)
   {
      show_pane(pane_toolbar, event.IsChecked());
   }

   void MyFrame::on_show_status_bar(wxCommandEvent &event)
   {
      show_pane(pane_status_bar, event.IsChecked());
   }

   void MyFrame::on_show_hop_metrics(wxCommandEvent &event)
   {
      // Hop metrics have no pane whose state could be asked, so the setting is what the check box
      // and the menu item are set from.
      settings().show_metrics = event.IsChecked();
      settings().save_needed = true;
      canvas->set_show_metrics(event.IsChecked());
      sync_check_boxes();
   }

   void MyFrame::on_sort_by_name(wxCommandEvent &event)
   {
      // Only the list changes here; the setting is taken from the check box when save_settings
      // runs.
      node_list->set_sort_by_name(event.IsChecked());
      refresh_node_list();
   }

   // Also called directly with an empty event by choose_saved_router and on_router_menu, so it
   // takes the router from the choice and not from the event. The choice must be set before the
   // call. The timer then brings the ticks in the network menu up to date.
   void MyFrame::on_router_choice(wxCommandEvent &)
   {
      settings().router_selection = make_StrAsc(get_selected_router());
      settings().save_needed = true;
      canvas->start_tracker();
      arm_frame_timer();
   }

   void MyFrame::on_router_menu(wxCommandEvent &event)
   {
      int const index = event.GetId() - id_first_router;
      // The menu can be older than the choice while the timer is still running, so an item may
      // stand for a router that is no longer there.
      if(index < 0 || index >= static_cast<int>(router_choice->GetCount()))
         return;
      router_choice->SetSelection(index);
      wxCommandEvent choice;
      on_router_choice(choice);
      settings().router_selection = make_StrAsc(router_choice->GetString(static_cast<unsigned>(index)));
   }

   // Moves one step up or down from the present scale. No step, or one equal to the present scale,
   // leaves the view alone.
   void MyFrame::on_zoom(wxCommandEvent &event)
   {
      double const scale = canvas->get_scale();
      auto const step = event.GetId() == id_zoom_in ? zoom_in_from(scale) : zoom_out_from(scale);
      if(step && *step != scale)
         canvas->zoom_about_centre(*step);
   }

   // Runs for a label picked from the list and for a typed value confirmed with Enter. Text that
   // gives no scale is ignored and stays in the box.
   void MyFrame::on_zoom_text(wxCommandEvent &)
   {
      auto const scale = zoom_from_text(make_StrAsc(zoom_box->GetValue()));
      if(scale)
         canvas->zoom_about_centre(*scale);
   }

   // The ticks are set from the real state of the pane or the setting, not from the last click, so
   // a pane closed by its own button loses its ticks as well. Ids in the range without a case keep
   // whatever state they have.
   void MyFrame::on_update_ui(wxUpdateUIEvent &event)
   {
      switch(event.GetId())
      {
      case id_show_log:
         event.Check(is_pane_shown(pane_log));
         log_check->SetValue(is_pane_shown(pane_log));
         break;
      case id_show_hop_metrics:
         event.Check(settings().show_metrics);
         hop_metrics_check->SetValue(settings().show_metrics);
         break;
      case id_show_list:
         event.Check(is_pane_shown(pane_node_list));
         list_check->SetValue(is_pane_shown(pane_node_list));
         break;
      case id_show_toolbar:
         event.Check(is_pane_shown(pane_toolbar));
         break;
      case id_show_status_bar:
         event.Check(is_pane_shown(pane_status_bar));
         break;
      default:
         break;
      }
   }

   // Resets the settings and the canvas side by side. save_settings does not collect the scale and
   // the origin, so they are put into the settings here, under the chosen router.
   void MyFrame::on_restore_default_view(wxCommandEvent &)
   {
      settings().show_metrics = true;
      settings().show_pan_btns = true;
      settings().show_nav_window = true;
      settings().set_scale_factor(1.0, settings().router_selection);
      settings().set_origin(0, 0, settings().router_selection);
      settings().save_needed = true;
      canvas->set_show_metrics(true);
      canvas->show_pan_buttons(true);
      canvas->expand_overview(true);
      canvas->set_scale(1.0);
      canvas->set_origin({0, 0});
      load_layout(default_perspective);
      sync_check_boxes();
      canvas->schedule_layout();
   }

   void MyFrame::on_unlock_all(wxCommandEvent &)
   {
      if(canvas != nullptr)
         canvas->unlock_all_positions();
   }

   void MyFrame::on_print(wxCommandEvent &)
   {
      if(canvas != nullptr)
         canvas->print();
   }

   // A help file set on the frame goes first; otherwise the page is looked for beside the program.
   wxString MyFrame::get_help_file() const
   {
      if(!help_file.empty())
         return help_file;
      Qel::StrAsc path;
      Qel::get_program_path(path);
      path += "/zarvelgraph.html";
      return make_wxString(path);
   }

   void MyFrame::show_help()
   {
      wxString const path(get_help_file());
      if(wxFileName::FileExists(path))
      {
         // Turned into a file URL first, so that spaces and other special characters in the path
         // reach the browser escaped.
         wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(path)));
         return;
      }
      add_log(text(47) + path);
      wxMessageBox(text(47) + path, wxStripMenuCodes(text(21)), wxOK | wxICON_WARNING, this);
   }

   void MyFrame::on_help(wxCommandEvent &)
   {
      show_help();
   }

   // Sees keys before the focused control does. Escape and F1 end here; the rest must be skipped,
   // or no control in the frame would receive any typing.
   void MyFrame::on_char_hook(wxKeyEvent &event)
   {
      if(event.GetKeyCode() == WXK_ESCAPE)
      {
         if(canvas != nullptr)
            canvas->set_selected_node(nullptr);
      }
      else if(event.GetKeyCode() == WXK_F1)
         show_help();
      else
         event.Skip();
   }

   void MyFrame::on_exit(wxCommandEvent &)
   {
      close_asking();
   }

   // Close sends the close event and returns after on_close has run, so kept_open is already
   // settled. The result is false only if a dialog refused; while a commit is being waited for it
   // is true, though the frame is still open.
   bool MyFrame::close_asking()
   {
      kept_open = false;
      Close(false);
      return !kept_open;
   }

   MyFrame::ExitAnswer MyFrame::ask_settings_dialogs()
   {
      // weak: a node may destroy its dialog while another one asks
      std::vector<wxWeakRef<SettingsDialog>> dialogs;
      // The dialogs are collected before any of them is asked, because asking can close windows
      // and so change the toolkit's list during the walk.
      for(wxWindow *const window: wxTopLevelWindows)
      {
         if(auto *const dialog = dynamic_cast<SettingsDialog *>(window); dialog != nullptr)
            dialogs.emplace_back(dialog);
      }
      for(auto const &dialog: dialogs)
      {
         // Looked up again on each turn, since an earlier question may have destroyed this dialog.
         // The first refusal ends the round and the remaining dialogs are not asked.
         if(dialog.get() != nullptr && dialog->has_unapplied_changes())
         {
            dialog->Raise();
            if(!dialog->close_asking())
               return ExitAnswer::keep_running;
         }
      }
      // a dialog hidden while its commit or cancel runs goes once it has ended
      exit_waits.clear();
      // A second pass, because the answers given in the first may have started commits. With two
      // dialogs, one gone and one hidden with its commit running, exit_waits holds one entry and
      // the answer is wait.
      for(auto const &dialog: dialogs)
      {
         if(dialog.get() != nullptr && !dialog->IsShown() &&
            (dialog->is_commit_running() || dialog->get_close_timer() != 0))
            exit_waits.emplace_back(dialog.get());
      }
      return exit_waits.empty() ? ExitAnswer::close_now : ExitAnswer::wait;
   }

   // Checks at each tick of exit_timer how the dialogs in exit_waits have fared. One that is
   // destroyed has ended, one still hidden keeps the wait going, and one that is shown again calls
   // the exit off.
   void MyFrame::on_exit_wait(wxTimerEvent &)
   {
      bool waiting = false;
      for(auto const &dialog: exit_waits)
      {
         if(dialog.get() == nullptr)
            continue;
         // its commit failed: it shows why, and the program stays
         if(dialog->IsShown())
         {
            exit_timer.Stop();
            exit_waits.clear();
            return;
         }
         waiting = true;
      }
      if(waiting)
         return;
      exit_timer.Stop();
      // Must come before Close: on_close asks its questions only when exit_waits is empty, so this
      // new close also asks about changes made during the wait.
      exit_waits.clear();
      Close(false);
   }

   void MyFrame::on_about(wxCommandEvent &)
   {
      Qel::StrUni extra;
      // Without a client the about box is given an empty text here.
      if(Ivra::ClientBase *const client = canvas->get_routers_enumerator())
         extra = client->get_server_name();
      wxBitmap icon(Pictures::bitmap("APP_ICON"));
      // White areas of the picture become transparent. The bitmap takes ownership of the mask, so
      // it is not deleted here.
      icon.SetMask(new wxMask(icon, *wxWHITE));
      AboutBox box(program_title, VersionNumber(work_dir_version), about_notice, icon, extra, nullptr);
      box.ShowModal();
   }

   void MyFrame::on_size(wxSizeEvent &event)
   {
      // Size events can arrive while the constructor is still running, before there is a canvas.
      // Skipping the event lets the other handlers lay the frame out.
      if(canvas != nullptr)
         canvas->update_background();
      event.Skip();
   }

   void MyFrame::on_maximize(wxMaximizeEvent &event)
   {
      static bool every_other = false;
      every_other = !every_other;
      if(every_other)
         SendSizeEvent();
      event.Skip();
   }

   // Collects the state of the frame, the panes and the check boxes into the settings and marks
   // them as changed. Nothing is written to disk here; on_close does that afterwards.
   void MyFrame::save_settings()
   {
      AppConfig &config_ = settings();
      wxString const router = get_selected_router();
      // With no routers listed, for instance before a connection, the name stored earlier is kept.
      if(!router.empty())
         config_.router_selection = make_StrAsc(router);
      // Taken before the frame is restored below, so the pane sizes are those the user saw and not
      // those of a frame just made smaller.
      config_.set_internal_layout(make_StrAsc(manager.save_layout()));
      config_.set_show_nav_window(canvas->is_navigation_expanded());
      config_.set_show_pan_btns(canvas->are_pan_buttons_shown());
      if(IsIconized())
         Iconize(false);
      // The position and size of the unmaximized frame are what is stored, with the maximized
      // state beside them; otherwise leaving the maximized state next time would change nothing.
      // The frame stays unmaximized after this, and reload_settings maximizes it again where that
      // is wanted.
      bool const was_maximized = IsMaximized();
      if(was_maximized)
         Maximize(false);
      wxPoint const position = GetPosition();
      wxSize const size = GetSize();
      config_.xpos = position.x;
      config_.ypos = position.y;
      config_.width = size.x;
      config_.height = size.y;
      config_.maximized = was_maximized;
      config_.frame_size_stored = true;
      GeometryRecord record;
      // If the window manager's frame is not known now, the value stored earlier stays, as
      // restore_geometry can still use it.
      if(SaveGeometry(record) && record.decor().is_known())
         config_.frame_decor = record.decor();
      config_.show_metrics = hop_metrics_check->GetValue();
      config_.sort_by_name = sort_check->GetValue();
      config_.save_needed = true;
   }

   void MyFrame::on_close(wxCloseEvent &event)
   {
      // Device settings not applied are asked about as their dialog's close
      // does. A close by force (a logout or a kill) asks nothing, nor does
      // a second close while the first waits for a commit: that one goes.
      if(event.CanVeto() && exit_waits.empty())
      {
         // Only close_now goes on below. Otherwise the event is vetoed: keep_running tells
         // close_asking through kept_open, and wait leaves the timer to try the close again.
         ExitAnswer const answer = ask_settings_dialogs();
         if(answer != ExitAnswer::close_now)
         {
            event.Veto();
            if(answer == ExitAnswer::keep_running)
               kept_open = true;
            else
               exit_timer.Start(exit_wait_ms);
            return;
         }
      }
      // Needed for a close that arrives during the wait: it skips the questions, and a tick still
      // to come must not start another close.
      exit_timer.Stop();
      exit_waits.clear();
      save_settings();
      // Saved here, not at the end, so that a failure can still be told;
      // a close by force has nobody to answer a box.
      if(config.get_rep() != nullptr && !config->save())
      {
         wxString const message = make_wxString(config->save_problem);
         add_log(message);
         if(event.CanVeto())
         {
            ModalCounter counter;
            wxMessageBox(message, make_wxString(program_title), wxOK | wxICON_ERROR, this);
         }
      }
      // Skipping passes the event on to the toolkit's own close handler, which destroys the frame.
      // Without it the window would stay open.
      event.Skip();
      if(!event.GetVeto())
         canvas->set_closing();
   }
}
