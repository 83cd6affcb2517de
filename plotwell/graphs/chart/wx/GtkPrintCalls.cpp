/*
 * Reaches GTK's printing functions by looking them up by name in the running process, so that a
 * missing one makes a call do nothing or return an empty result. The free functions read and
 * change the settings of a running print operation or of wxPrintData's native data. DialogPresser
 * works from the other side: its timer finds the print dialog on screen, enters a page range if
 * asked, waits for a usable printer and presses Print.
 */
#include "plotwell/graphs/chart/wx/GtkPrintCalls.h"

#include <wx/cmndata.h>
#include <wx/gtk/print.h>
#include <wx/timer.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

namespace Plotwell::Chart::GtkPrint
{
   namespace
   {
      // The desktop library's own types, as far as these calls see them.
      struct GtkListLink
      {
         // The library fills these structures itself, so the members' order and types must match
         // its own list and page range exactly.
         void *data;
         GtkListLink *next;
         GtkListLink *prev;
      };
      struct GtkPagesRange
      {
         int start;
         int end;
      };
      using GtkTypeId = unsigned long;

      // These values are fixed by the library's interface, and no header checks them here.
      constexpr int PagesAll = 0;
      constexpr int PagesRanges = 2;
      constexpr int ResponseOk = -5;
      constexpr int ResponseCancel = -6;

      template <class Function>
      Function Found(char const *name)
      {
         // Searches the libraries already loaded. The signature given is taken on trust by the
         // cast: a wrong one compiles and fails only when called.
         return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
      }

      // Each function once, null when the process has none of it.
#define PLOTWELL_GTK_CALL(name, type) \
   static auto const name = Found<type>(#name)

      void *SettingsOf(GtkPrintOperation *operation)
      {
         // The lookup runs the first time control gets here and its result is kept, null included;
         // a library loaded later would not be noticed.
         PLOTWELL_GTK_CALL(gtk_print_operation_get_print_settings, void *(*)(GtkPrintOperation *));
         if(operation == nullptr || gtk_print_operation_get_print_settings == nullptr)
            return nullptr;
         // The settings still belong to the operation, so callers must not release them.
         return gtk_print_operation_get_print_settings(operation);
      }

      void SetSetting(void *settings, char const *key, std::string const &value)
      {
         PLOTWELL_GTK_CALL(gtk_print_settings_set, void (*)(void *, char const *, char const *));
         if(settings != nullptr && gtk_print_settings_set != nullptr)
            gtk_print_settings_set(settings, key, value.c_str());
      }

      // Copies the value, as the pointer belongs to the settings and may go with the next change.
      // A key that is not set reads as empty.
      std::string Setting(void *settings, char const *key)
      {
         PLOTWELL_GTK_CALL(gtk_print_settings_get, char const *(*)(void *, char const *));
         if(settings == nullptr || gtk_print_settings_get == nullptr)
            return {};
         char const *const value = gtk_print_settings_get(settings, key);
         return value != nullptr ? value : "";
      }

      void FreeMemory(void *memory)
      {
         // Memory allocated by the library has to go back through its own function, not through
         // free or delete.
         PLOTWELL_GTK_CALL(g_free, void (*)(void *));
         if(memory != nullptr && g_free != nullptr)
            g_free(memory);
      }

      std::string FileUri(std::string const &path)
      {
         PLOTWELL_GTK_CALL(g_filename_to_uri, char *(*)(char const *, char const *, void **));
         std::string const absolute = std::filesystem::absolute(path).lexically_normal().string();
         if(g_filename_to_uri == nullptr)
            return "file://" + absolute;
         char *const uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
         std::string const text = uri != nullptr ? uri : "file://" + absolute;
         FreeMemory(uri);
         return text;
      }

      std::string FileOfUri(std::string const &uri)
      {
         PLOTWELL_GTK_CALL(g_filename_from_uri, char *(*)(char const *, char **, void **));
         if(uri.empty() || g_filename_from_uri == nullptr)
            return {};
         char *const file = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
         // A URI that names no local file converts to null and gives an empty string. The text is
         // copied before its memory is freed.
         std::string const text = file != nullptr ? file : "";
         FreeMemory(file);
         return text;
      }

      // The desktop's print dialog showing now, if any.
      void *ShownPrintDialog()
      {
         PLOTWELL_GTK_CALL(gtk_window_list_toplevels, GtkListLink *(*)());
         PLOTWELL_GTK_CALL(g_list_free, void (*)(GtkListLink *));
         PLOTWELL_GTK_CALL(gtk_print_unix_dialog_get_type, GtkTypeId (*)());
         PLOTWELL_GTK_CALL(g_type_check_instance_is_a, int (*)(void *, GtkTypeId));
         PLOTWELL_GTK_CALL(gtk_widget_get_visible, int (*)(void *));
         if(gtk_window_list_toplevels == nullptr || g_list_free == nullptr || gtk_print_unix_dialog_get_type == nullptr ||
            g_type_check_instance_is_a == nullptr || gtk_widget_get_visible == nullptr)
            return nullptr;
         GtkTypeId const dialogType = gtk_print_unix_dialog_get_type();
         GtkListLink *const windows = gtk_window_list_toplevels();
         void *found = nullptr;
         // Goes through the program's top-level windows for a visible one of the print dialog's
         // type; a hidden dialog is passed over.
         for(GtkListLink *link = windows; link != nullptr && found == nullptr; link = link->next)
            if(g_type_check_instance_is_a(link->data, dialogType) != 0 && gtk_widget_get_visible(link->data) != 0)
               found = link->data;
         // Frees the list's links alone; the windows in it are not the caller's.
         g_list_free(windows);
         return found;
      }
   }

   GtkPrintOperation *RunningOperation(wxPrintData &data)
   {
      // The cast gives null when the native data is of another kind, and callers take null for no
      // job.
      auto *const native = dynamic_cast<wxGtkPrintNativeData *>(data.GetNativeData());
      return native != nullptr ? native->GetPrintJob() : nullptr;
   }

   std::vector<std::pair<int, int>> EnteredRanges(GtkPrintOperation *operation)
   {
      PLOTWELL_GTK_CALL(gtk_print_settings_get_print_pages, int (*)(void *));
      PLOTWELL_GTK_CALL(gtk_print_settings_get_page_ranges, GtkPagesRange *(*)(void *, int *));
      void *const settings = SettingsOf(operation);
      std::vector<std::pair<int, int>> ranges;
      // Ranges count only while the settings print by range; text left over from an earlier choice
      // is ignored in the other modes.
      if(settings == nullptr || gtk_print_settings_get_print_pages == nullptr || gtk_print_settings_get_page_ranges == nullptr ||
         gtk_print_settings_get_print_pages(settings) != PagesRanges)
         return ranges;
      int count = 0;
      GtkPagesRange *const entered = gtk_print_settings_get_page_ranges(settings, &count);
      // The library counts from 0: pages 2 to 4 arrive as 1 and 3 and are returned as 2 and 4. An
      // end before its start is raised to the start, which gives a single page.
      for(int i = 0; entered != nullptr && i < count; ++i)
         ranges.emplace_back(entered[i].start + 1, std::max(entered[i].start, entered[i].end) + 1);
      FreeMemory(entered);
      return ranges;
   }

   void AskForEveryPage(GtkPrintOperation *operation)
   {
      PLOTWELL_GTK_CALL(gtk_print_settings_set_print_pages, void (*)(void *, int));
      // Changes the mode only. EnteredRanges finds nothing after this, so it has to be called
      // earlier.
      if(void *const settings = SettingsOf(operation); settings != nullptr && gtk_print_settings_set_print_pages != nullptr)
         gtk_print_settings_set_print_pages(settings, PagesAll);
   }

   std::string OutputFile(GtkPrintOperation *operation)
   {
      void *const settings = SettingsOf(operation);
      // The settings can hold an output URI while another printer is chosen, so the printer's name
      // decides whether a file is written.
      if(settings == nullptr || Setting(settings, "printer") != FilePrinterName())
         return {};
      return FileOfUri(Setting(settings, "output-uri"));
   }

   void Cancel(GtkPrintOperation *operation)
   {
      PLOTWELL_GTK_CALL(gtk_print_operation_cancel, void (*)(GtkPrintOperation *));
      if(operation != nullptr && gtk_print_operation_cancel != nullptr)
         gtk_print_operation_cancel(operation);
   }

   std::string FilePrinterName()
   {
      PLOTWELL_GTK_CALL(g_dgettext, char const *(*)(char const *, char const *));
      // The printer goes by its translated name, so the name is fetched from the library's own
      // catalogue; g_dgettext returns the English text when there is no translation. ChooseFile
      // and OutputFile must both use this name to match.
      char const *const name = g_dgettext != nullptr ? g_dgettext("gtk30", "Print to File") : nullptr;
      return name != nullptr ? name : "Print to File";
   }

   void ChooseFile(wxPrintData &data, std::string const &path)
   {
      data.SetPrinterName(wxString::FromUTF8(FilePrinterName()));
      // Carries the printer's name over into the native settings, to which the file's URI and
      // format are then added directly.
      data.ConvertToNative();
      auto *const native = dynamic_cast<wxGtkPrintNativeData *>(data.GetNativeData());
      if(native == nullptr)
         return;
      std::string extension = std::filesystem::path(path).extension().string();
      // Lowers ASCII letters only, whatever the locale, so "plot.SVG" is written as svg. Any other
      // extension, or none, gives pdf.
      std::transform(extension.begin(), extension.end(), extension.begin(),
         [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
      SetSetting(native->GetPrintConfig(), "output-uri", FileUri(path));
      SetSetting(native->GetPrintConfig(), "output-file-format", extension == ".ps" ? "ps" : extension == ".svg" ? "svg" : "pdf");
   }

   // Polls for the dialog, because the call that shows it blocks until it is closed. Each tick
   // either waits, takes one step or gives up, so nothing here may assume that the dialog or its
   // printers are ready.
   class DialogPresser::Timer: public wxTimer
   {
   public:
      // A last page below the first, such as 0 for none given, becomes the first: 3 and 0 print
      // page 3 alone.
      Timer(bool toFile, int from, int to): toFile(toFile), from(from), to(std::max(from, to)) {}

      void Begin() { Start(TickMs); }
      bool Pressed() const noexcept { return pressed; }

      void Notify() override
      {
         PLOTWELL_GTK_CALL(gtk_print_unix_dialog_get_selected_printer, void *(*)(void *));
         PLOTWELL_GTK_CALL(gtk_printer_is_virtual, int (*)(void *));
         PLOTWELL_GTK_CALL(gtk_dialog_get_widget_for_response, void *(*)(void *, int));
         PLOTWELL_GTK_CALL(gtk_widget_is_sensitive, int (*)(void *));
         PLOTWELL_GTK_CALL(gtk_dialog_response, void (*)(void *, int));
         void *const dialog = ShownPrintDialog();
         // The count starts with the timer, not with the dialog. Once it runs out, a dialog still
         // showing is cancelled so that the blocked print call returns.
         if(++ticks > GiveUpTicks || gtk_dialog_response == nullptr)
         {
            Stop();
            if(dialog != nullptr && gtk_dialog_response != nullptr)
               gtk_dialog_response(dialog, ResponseCancel);
            return;
         }
         if(dialog == nullptr || gtk_print_unix_dialog_get_selected_printer == nullptr || gtk_printer_is_virtual == nullptr ||
            gtk_dialog_get_widget_for_response == nullptr || gtk_widget_is_sensitive == nullptr)
            return;
         // Done in a tick of its own, before the printer is looked at, and tried only once even if
         // EnterRange could not set the range.
         if(from > 0 && !rangeEntered)
         {
            EnterRange(dialog);
            rangeEntered = true;
            return;
         }
         void *const printer = gtk_print_unix_dialog_get_selected_printer(dialog);
         // The printers may be listed some time after the dialog appears. For a file, the wait
         // goes on until the one selected is virtual, so that nothing goes to a real printer.
         if(printer == nullptr || (toFile && gtk_printer_is_virtual(printer) == 0))
            return;
         void *const print = gtk_dialog_get_widget_for_response(dialog, ResponseOk);
         // The button stays insensitive until the dialog can accept, and pressing it through a
         // response would pass over that check.
         if(print == nullptr || gtk_widget_is_sensitive(print) == 0)
            return;
         // Stopped before responding, as the response starts the job, and a further tick during it
         // could answer a second time.
         Stop();
         pressed = true;
         gtk_dialog_response(dialog, ResponseOk);
      }

   private:
      // Half a minute of ticks.
      static constexpr int TickMs = 20;
      // 30000 / 20 makes 1500 ticks.
      static constexpr int GiveUpTicks = 30000 / TickMs;

      void EnterRange(void *dialog)
      {
         PLOTWELL_GTK_CALL(gtk_print_unix_dialog_get_settings, void *(*)(void *));
         PLOTWELL_GTK_CALL(gtk_print_unix_dialog_set_settings, void (*)(void *, void *));
         PLOTWELL_GTK_CALL(g_object_unref, void (*)(void *));
         if(gtk_print_unix_dialog_get_settings == nullptr || gtk_print_unix_dialog_set_settings == nullptr || g_object_unref == nullptr)
            return;
         void *const settings = gtk_print_unix_dialog_get_settings(dialog);
         if(settings == nullptr)
            return;
         // The settings count pages from 0.
         SetSetting(settings, "print-pages", "ranges");
         // Pages 2 to 4 become "1-3".
         SetSetting(settings, "page-ranges", std::to_string(from - 1) + "-" + std::to_string(to - 1));
         // The settings fetched are separate from the dialog's, so they have to be handed back to
         // take effect; the reference got with them is then released.
         gtk_print_unix_dialog_set_settings(dialog, settings);
         g_object_unref(settings);
      }

      bool toFile;
      int from, to;
      int ticks = 0;
      bool rangeEntered = false;
      bool pressed = false;
   };

#undef PLOTWELL_GTK_CALL

   // Polling starts at once, so a presser has to be made before the call that shows the dialog.
   DialogPresser::DialogPresser(bool toFile, int from, int to): timer(new Timer(toFile, from, to))
   {
      timer->Begin();
   }

   DialogPresser::~DialogPresser()
   {
      // Stopped first so that no tick reaches a deleted timer. The deletion belongs in this file,
      // where Timer is a complete type.
      timer->Stop();
      delete timer;
   }

   bool DialogPresser::Pressed() const noexcept
   {
      // Stays false when the timer gave up, which tells a dialog that was answered from one that
      // was cancelled.
      return timer->Pressed();
   }
}
