/*
 * Keeps process-wide tables of window classes, windows and message numbers behind one lock, and
 * routes messages to window procedures. Creating a window copies its class's procedure and ties
 * the window to the calling thread's loop. Posting queues a message on that loop, whose thread
 * later hands it to dispatch_message; sending looks up the procedure and calls it at once on the
 * caller's thread. Both copy what they need and drop the lock first, because a procedure may call
 * back into these functions and the mutex is not recursive.
 */
#include "platform/MessageWindow.h"

#include "platform/MessageLoop.h"
#include "platform/ThreadId.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform
{
   namespace
   {
      // Holding the loop keeps it alive while the window exists, even after its thread has ended.
      struct WindowRecord
      {
         std::string class_name;
         std::string text;
         WindowProc proc;
         std::uintptr_t user_data;
         std::shared_ptr<MessageLoop> loop;
      };

      // One lock for classes, windows and message names: every use is short
      // and none calls out while holding it. Made on first use and never
      // destroyed, so static objects of other files may use it at any time.
      struct Registry
      {
         std::mutex lock;
         std::unordered_map<std::string, WindowProc> classes;
         std::unordered_map<std::uintptr_t, WindowRecord> windows;
         std::uintptr_t last_handle = 0;
         std::unordered_map<std::string, std::uint32_t> message_names;
         std::uint32_t next_message = first_registered_message;
      };

      Registry &registry()
      {
         static Registry *const rtn = new Registry;
         return *rtn;
      }

      // The caller holds the lock; the pointer is good only until it is let go, as another thread
      // may then erase the window.
      WindowRecord *find_locked(WindowHandle window)
      {
         auto &windows = registry().windows;
         auto it = windows.find(static_cast<std::uintptr_t>(window));
         return it == windows.end() ? nullptr : &it->second;
      }

      // Class names match without case, of ASCII letters only: the user's
      // locale must not make two names one.
      std::string lower(std::string_view name)
      {
         std::string rtn(name);
         for(char &c: rtn)
            if(c >= 'A' && c <= 'Z')
               c = char(c - 'A' + 'a');
         return rtn;
      }
   }

   bool register_window_class(std::string_view class_name, WindowProc proc)
   {
      if(proc == nullptr || class_name.empty())
         return false;
      auto &reg = registry();
      std::lock_guard<std::mutex> guard(reg.lock);
      // The first registration of a name wins: a second returns false and leaves the procedure as
      // it was.
      return reg.classes.emplace(std::string(class_name), proc).second;
   }

   bool unregister_window_class(std::string_view class_name)
   {
      auto &reg = registry();
      std::lock_guard<std::mutex> guard(reg.lock);
      auto it = reg.classes.find(std::string(class_name));
      if(it == reg.classes.end())
         return false;
      for(auto const &[handle, record]: reg.windows)
      {
         if(record.class_name == class_name)
            return false;
      }
      reg.classes.erase(it);
      return true;
   }

   WindowHandle create_window(std::string_view class_name, std::string_view text)
   {
      // Taken before the lock, since making the first loop of a thread takes another lock and
      // opens a descriptor. It is made even when the class turns out to be unknown.
      auto loop = MessageLoop::current();
      auto &reg = registry();
      std::lock_guard<std::mutex> guard(reg.lock);
      auto it = reg.classes.find(std::string(class_name));
      if(it == reg.classes.end())
         return WindowHandle::none;
      // Counts up from 1 and is not reused after a window goes, so an old handle does not come to
      // name a newer window.
      std::uintptr_t const handle = ++reg.last_handle;
      reg.windows.emplace(handle, WindowRecord{it->first, std::string(text), it->second, 0, std::move(loop)});
      return WindowHandle(handle);
   }

   // Only removes the record: the procedure gets no message about it, and messages already queued
   // are dropped when dispatched.
   bool destroy_window(WindowHandle window)
   {
      std::shared_ptr<MessageLoop> loop;
      {
         auto &reg = registry();
         std::lock_guard<std::mutex> guard(reg.lock);
         auto it = reg.windows.find(static_cast<std::uintptr_t>(window));
         if(it == reg.windows.end())
            return false;
         // The loop may go with its last window: release it outside the lock.
         loop = std::move(it->second.loop);
         reg.windows.erase(it);
      }
      return true;
   }

   bool is_window(WindowHandle window)
   {
      auto &reg = registry();
      std::lock_guard<std::mutex> guard(reg.lock);
      return find_locked(window) != nullptr;
   }

   // Affects this window alone, not its class. Null means nothing was changed; otherwise the
   // caller gets the previous procedure, to pass messages on to.
   WindowProc set_window_proc(WindowHandle window, WindowProc proc)
   {
      if(proc == nullptr)
         return nullptr;
      auto &reg = registry();
      std::lock_guard<std::mutex> guard(reg.lock);
      WindowRecord *record = find_locked(window);
      if(!record)
         return nullptr;
      return std::exchange(record->proc, proc);
   }

   std::uintptr_t set_window_user_data(WindowHandle window, std::uintptr_t data)
   {
      auto &reg = registry();
      std::lock_guard<std::mutex> guard(reg.lock);
      WindowRecord *record = find_locked(window);
      if(!record)
         return 0;
      return std::exchange(record->user_data, data);
   }

   std::uintptr_t window_user_data(WindowHandle window)
   {
      auto &reg = registry();
      std::lock_guard<std::mutex> guard(reg.lock);
      WindowRecord *record = find_locked(window);
      return record ? record->user_data : 0;
   }

   std::string window_class_name(WindowHandle window)
   {
      auto &reg = registry();
      std::lock_guard<std::mutex> guard(reg.lock);
      WindowRecord *record = find_locked(window);
      return record ? record->class_name : std::string();
   }

   std::string window_text(WindowHandle window)
   {
      auto &reg = registry();
      std::lock_guard<std::mutex> guard(reg.lock);
      WindowRecord *record = find_locked(window);
      return record ? record->text : std::string();
   }

   std::uint32_t window_thread_id(WindowHandle window)
   {
      auto &reg = registry();
      std::lock_guard<std::mutex> guard(reg.lock);
      WindowRecord *record = find_locked(window);
      return record ? record->loop->thread_id() : 0;
   }

   bool post_message(WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      std::shared_ptr<MessageLoop> loop;
      {
         auto &reg = registry();
         std::lock_guard<std::mutex> guard(reg.lock);
         WindowRecord *record = find_locked(window);
         if(!record)
            return false;
         loop = record->loop;
      }
      // Posted outside the registry's lock; the copied pointer keeps the loop alive if the window
      // is destroyed meanwhile.
      loop->post(Message{window, message, wparam, lparam});
      return true;
   }

   // No hand-over to the owning thread takes place, so a procedure must be ready to run on the
   // sender's. 0 may be its answer or mean that there is no such window.
   std::intptr_t send_message(WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      WindowProc proc;
      {
         auto &reg = registry();
         std::lock_guard<std::mutex> guard(reg.lock);
         WindowRecord *record = find_locked(window);
         if(!record)
            return 0;
         proc = record->proc;
      }
      return proc(window, message, wparam, lparam);
   }

   std::intptr_t default_window_proc(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) noexcept
   {
      return 0;
   }

   std::uint32_t register_window_message(std::string_view name)
   {
      if(name.empty())
         return 0;
      auto &reg = registry();
      std::lock_guard<std::mutex> guard(reg.lock);
      // Names differing only in ASCII case share one number: "Refresh" and "REFRESH" both look up
      // "refresh".
      std::string key(lower(name));
      auto it = reg.message_names.find(key);
      if(it != reg.message_names.end())
         return it->second;
      // Numbers end at 0xFFFF; after that new names get 0 while known ones are still found above.
      if(reg.next_message > 0xFFFF)
         return 0;
      reg.message_names.emplace(std::move(key), reg.next_message);
      return reg.next_message++;
   }

   bool post_quit_message(std::uint32_t thread_id, int exit_code)
   {
      auto loop = MessageLoop::for_thread(thread_id);
      if(!loop)
         return false;
      loop->post_quit(exit_code);
      return true;
   }

   // The procedure's result has nobody to go to and is dropped. A window destroyed since the post
   // makes this do nothing.
   void dispatch_message(Message const &message)
   {
      send_message(message.window, message.message, message.wparam, message.lparam);
   }
}
