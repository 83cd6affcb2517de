// The in-process server's exports: a server that only keeps its state
// (started, paused, stopped) and records each call, for the client's tests.
#include "tools/ivralibstub/Exports.h"
#include "platform/Mutex.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

namespace
{
   // Guards the recorded calls, the bind address and the hooks. started and paused are atomics and
   // are read without it.
   platform::Mutex lock;
   std::string calls QEL_GUARDED_BY(lock);            // names of the calls so far, each followed by ";"
   std::u16string const version = u"3.1.0.7";
   std::u16string const build_date = u"2026-12-01";
   std::u16string bind_address QEL_GUARDED_BY(lock);
   bool bind_address_set QEL_GUARDED_BY(lock) = false;
   ivralibstub::Hook started_hook QEL_GUARDED_BY(lock) = nullptr;
   ivralibstub::Hook stopped_hook QEL_GUARDED_BY(lock) = nullptr;
   std::atomic<bool> started{false};
   std::atomic<bool> paused{false};

   // Takes the lock itself, so the exports call it before their own guard, not under it.
   void record(char const *name)
   {
      platform::LockGuard guard(lock);
      calls.append(name).append(";");
   }

   // Each byte becomes one UTF-16 unit, with no decoding of UTF-8. The cast keeps high bytes from
   // being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9. text must not be null.
   std::u16string widen(char const *text)
   {
      std::u16string rtn;
      for(; *text != '\0'; ++text)
         rtn.push_back(static_cast<unsigned char>(*text));
      return rtn;
   }

   // length counts char16_t units and includes the terminator: "abcdef" with length 4 gives "abc"
   // and the zero. A null buffer or a length below 1 writes nothing.
   void copy_out(std::u16string const &text, char16_t *buffer, std::int32_t length)
   {
      if(buffer == nullptr || length <= 0)
         return;
      std::size_t const count = std::min(text.size(), static_cast<std::size_t>(length - 1));
      std::memcpy(buffer, text.data(), count * sizeof(char16_t));
      buffer[count] = u'\0';
   }

   // A start that is set to fail returns 0 before any state changes. Starting again while started
   // sets paused anew and runs the hook again.
   std::int32_t start(bool with_automation)
   {
      if(ivralibstub::start_fails())
         return 0;
      started = true;
      paused = !with_automation;
      ivralibstub::Hook hook;
      {
         // The hook is copied under the lock and called after its release, because a hook may call
         // exports that take the lock themselves.
         platform::LockGuard guard(lock);
         hook = started_hook;
      }
      if(hook != nullptr)
         hook();
      return 1;
   }
}

IVRALIBSTUB_EXPORT std::int32_t ivra_start_server()
{
   record("ivra_start_server");
   return start(true);
}

IVRALIBSTUB_EXPORT std::int32_t ivra_start_server_without_automation()
{
   record("ivra_start_server_without_automation");
   return start(false);
}

IVRALIBSTUB_EXPORT std::int32_t ivra_enable_automation()
{
   record("ivra_enable_automation");
   // Fails before a start, and leaves paused as it was.
   if(!started)
      return 0;
   paused = false;
   return 1;
}

IVRALIBSTUB_EXPORT void ivra_stop_server()
{
   record("ivra_stop_server");
   // The exchange lets only one caller see true, so a second stop, or a stop before any start,
   // does not run the hook.
   if(!started.exchange(false))
      return;
   ivralibstub::Hook hook;
   {
      platform::LockGuard guard(lock);
      hook = stopped_hook;
   }
   if(hook != nullptr)
      hook();
}

IVRALIBSTUB_EXPORT std::int32_t ivra_server_is_started()
{
   record("ivra_server_is_started");
   return started ? 1 : 0;
}

IVRALIBSTUB_EXPORT char16_t const *ivra_get_version()
{
   record("ivra_get_version");
   // Points into a constant of the module: the caller must not free it, nor use it after the
   // module is unloaded.
   return version.c_str();
}

IVRALIBSTUB_EXPORT char16_t const *ivra_get_build_date()
{
   record("ivra_get_build_date");
   return build_date.c_str();
}

IVRALIBSTUB_EXPORT void ivra_get_ip_bind_address(char16_t *buffer, std::int32_t length)
{
   record("ivra_get_ip_bind_address");
   platform::LockGuard guard(lock);
   // The flag, not the text, decides: an address that was set wins even when it is empty. Until
   // then the environment is read at each call.
   copy_out(bind_address_set ? bind_address : widen(ivralibstub::setting("IVRALIBSTUB_BIND_ADDRESS")), buffer, length);
}

IVRALIBSTUB_EXPORT void ivra_get_start_server_error(char16_t *buffer, std::int32_t length)
{
   record("ivra_get_start_server_error");
   // Written whether or not a start has failed.
   copy_out(widen(ivralibstub::setting("IVRALIBSTUB_START_ERROR")), buffer, length);
}

IVRALIBSTUB_EXPORT void ivra_set_ip_bind_address(char16_t const *address)
{
   record("ivra_set_ip_bind_address");
   platform::LockGuard guard(lock);
   // Null is stored as an empty address and still counts as set.
   bind_address = address != nullptr ? address : u"";
   bind_address_set = true;
}

IVRALIBSTUB_EXPORT void ivra_set_log_file_directory(char16_t const *)
{
   record("ivra_set_log_file_directory");
}

IVRALIBSTUB_EXPORT void ivra_register_start_hook(ivralibstub::Hook hook)
{
   record("ivra_register_start_hook");
   platform::LockGuard guard(lock);
   // Null takes the hook away, as start() tests for it.
   started_hook = hook;
}

IVRALIBSTUB_EXPORT void ivra_register_stop_hook(ivralibstub::Hook hook)
{
   record("ivra_register_stop_hook");
   platform::LockGuard guard(lock);
   stopped_hook = hook;
}

// These leave their arguments unused; only the call's name is kept.
IVRALIBSTUB_EXPORT void ivra_set_working_directory(char16_t const *) { record("ivra_set_working_directory"); }
IVRALIBSTUB_EXPORT void ivra_set_should_enforce_security(std::int32_t) { record("ivra_set_should_enforce_security"); }
IVRALIBSTUB_EXPORT void ivra_set_should_support_ip(std::int32_t) { record("ivra_set_should_support_ip"); }
IVRALIBSTUB_EXPORT void ivra_set_ip_port(std::int32_t) { record("ivra_set_ip_port"); }
IVRALIBSTUB_EXPORT void ivra_use_default_creation_map() { record("ivra_use_default_creation_map"); }

// Not the maker's: what the tests read and reset.
IVRALIBSTUB_EXPORT char const *ivralibstub_calls()
{
   // Static so that the pointer outlives the guard; the next call overwrites the text it points
   // to.
   static std::string copy;
   platform::LockGuard guard(lock);
   copy = calls;
   return copy.c_str();
}

IVRALIBSTUB_EXPORT std::int32_t ivralibstub_paused() { return paused ? 1 : 0; }

// Puts the state back without running the stop hook, and drops both hooks. Settings in the
// environment stay as they are.
IVRALIBSTUB_EXPORT void ivralibstub_reset()
{
   platform::LockGuard guard(lock);
   calls.clear();
   bind_address.clear();
   bind_address_set = false;
   started_hook = nullptr;
   stopped_hook = nullptr;
   started = false;
   paused = false;
}
