/*
 * Serves registry-style keys and values from one text file per hive, with a parsed copy kept in
 * memory. Lookups go through load(), which stats the file and hands back the cached parse while
 * the file's identity still matches, and otherwise reads and parses it. Changes go through
 * modify(), which takes a lock file, loads the store, edits a copy, writes that to a temporary,
 * renames it over the store and caches the result. Cache, reported failures and parse counter
 * share one State behind one mutex, which is not held during file work.
 */
#include "platform/RegistryStore.h"

#include "platform/Mutex.h"
#include "platform/StaleTemporaries.h"
#include "platform/Trace.h"
#include "platform/UserDirs.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
   namespace
   {
      // A store this large is not one we wrote; refusing it keeps a stray
      // file from eating memory.
      constexpr off_t max_store_size = 16 * 1024 * 1024;

      std::string store_dir()
      {
         return config_directory() + "/qel-registry";
      }

      char const *hive_file(Hive hive)
      {
         return hive == Hive::local_machine ? "HKLM.txt" : "HKCU.txt";
      }

      std::string errno_text(int code)
      {
         return std::strerror(code);
      }

      // Each text is also part of the key under which a failure is remembered, so report_success()
      // must be given the same one as the report_failure() it cancels.
      constexpr char const failed_read[] = "cannot be read and is left untouched";
      constexpr char const failed_write[] = "cannot be written";

      // What tells a store file from the same file changed: a writer of ours
      // always renames a new file over the old one, and an editor that writes
      // in place changes the size or the time.
      struct FileIdentity
      {
         dev_t device = 0;
         ino_t inode = 0;
         off_t size = 0;
         struct timespec modified{};

         explicit FileIdentity(struct stat const &info):
            device(info.st_dev), inode(info.st_ino), size(info.st_size), modified(info.st_mtim)
         { }
         bool operator==(FileIdentity const &other) const
         {
            // Nanoseconds count too, so two in-place edits of equal length within one second can
            // still be told apart.
            return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
         }
      };

      // What load() hands out: data is null exactly when the state is unreadable, and points to an
      // empty hive when there is no file. The tree is const because the cache and several callers
      // may share it.
      struct Loaded
      {
         RegistryStoreStatus status;
         std::shared_ptr<RegistryData const> data;
      };

      // The store as last parsed, per hive, with the file it came from.
      struct Cached
      {
         std::string path;
         // Empty until the first remember(), so an unused entry matches no file.
         std::optional<FileIdentity> identity;
         Loaded loaded;
      };

      // Shared by every thread; made on first use and never destroyed, so
      // that registry calls made during static destruction still find it.
      struct State
      {
         Mutex lock;
         // The last failure reported per file and kind (reading or writing),
         // so that a store that stays broken is traced once, not on every
         // call; a success of the same kind forgets it.
         std::map<std::string, std::string> reported QEL_GUARDED_BY(lock);
         Cached cache[2] QEL_GUARDED_BY(lock);
         // Counts attempts, including those that end in a parse error; cache hits and saves leave
         // it alone.
         std::uint64_t parses QEL_GUARDED_BY(lock) = 0;
      };

      State &state()
      {
         // A function-local static is initialised once even when several threads arrive together.
         static State *const rtn = new State;
         return *rtn;
      }

      std::size_t hive_index(Hive hive)
      {
         return hive == Hive::local_machine ? 0 : 1;
      }

      // Traces a failure unless the same text was the last one reported for this file and kind.
      // Three calls that all meet "Permission denied" give one trace line; a different reason
      // after them gives another.
      void report_failure(std::string const &path, char const *what, std::string const &detail)
      {
         State &s = state();
         {
            // The guard's block ends before trace_line() runs, so tracing does not happen under
            // the lock. The reference into the map is used only inside the block.
            LockGuard<Mutex> guard(s.lock);
            auto &last = s.reported[path + '\n' + what];
            if(last == detail)
               return;
            last = detail;
         }
         trace_line("registry store \"" + path + "\" " + what + ": " + detail);
      }

      void report_success(std::string const &path, char const *what)
      {
         State &s = state();
         LockGuard<Mutex> guard(s.lock);
         s.reported.erase(path + '\n' + what);
      }

      // Gives the last parse if it came from this path and this very file, else nothing. The copy
      // returned shares the tree by shared_ptr, so a later remember() on another thread cannot
      // free it under the caller.
      std::optional<Loaded> cached(Hive hive, std::string const &path, FileIdentity const &identity)
      {
         State &s = state();
         LockGuard<Mutex> guard(s.lock);
         Cached const &entry = s.cache[hive_index(hive)];
         if(entry.path == path && entry.identity && *entry.identity == identity)
            return entry.loaded;
         return std::nullopt;
      }

      // Takes failed loads as well as good ones: a broken file is then not parsed again until its
      // identity changes.
      void remember(Hive hive, std::string const &path, FileIdentity const &identity, Loaded const &loaded)
      {
         State &s = state();
         LockGuard<Mutex> guard(s.lock);
         Cached &entry = s.cache[hive_index(hive)];
         entry.path = path;
         entry.identity = identity;
         entry.loaded = loaded;
      }

      std::shared_ptr<RegistryData const> empty_hive()
      {
         return std::make_shared<RegistryData const>();
      }

      // Reads and parses the open store file.
      Loaded read_store(int fd, struct stat const &info)
      {
         // An empty detail means no fault so far. Each check below records its fault there, and
         // the final state is derived from it.
         Loaded rtn;
         std::string text;
         if(!S_ISREG(info.st_mode))
            rtn.status.detail = "not a regular file";
         else if(info.st_size > max_store_size)
            rtn.status.detail = "larger than " + std::to_string(max_store_size) + " bytes";
         else
         {
            text.reserve(std::size_t(info.st_size));
            char buffer[8192];
            while(true)
            {
               ssize_t const got = ::read(fd, buffer, sizeof(buffer));
               if(got < 0)
               {
                  if(errno == EINTR)
                     continue;
                  rtn.status.detail = errno_text(errno);
                  break;
               }
               if(got == 0)
                  break;
               text.append(buffer, std::size_t(got));
               // The size from fstat is only a first check, since the file can grow while it is
               // read. Exactly 16777216 bytes still pass; one more is refused.
               if(text.size() > std::size_t(max_store_size))
               {
                  rtn.status.detail = "larger than " + std::to_string(max_store_size) + " bytes";
                  break;
               }
            }
         }
         if(rtn.status.detail.empty())
         {
            // Parsed into a fresh object that becomes rtn.data only on success, so a partly
            // understood store is never handed out.
            auto data = std::make_shared<RegistryData>();
            {
               State &s = state();
               LockGuard<Mutex> guard(s.lock);
               ++s.parses;
            }
            if(auto const error = RegistryData::parse(text, *data))
               rtn.status.detail = error->line == 0 ? error->detail : "line " + std::to_string(error->line) + ": " + error->detail;
            else
               rtn.data = std::move(data);
         }
         rtn.status.state = rtn.status.detail.empty() ? RegistryStoreStatus::State::readable : RegistryStoreStatus::State::unreadable;
         return rtn;
      }

      // The store as it stands in its file, parsed again only when the file
      // changed since the last parse.
      Loaded load(Hive hive)
      {
         std::string const path = registry_store_path(hive);
         Loaded rtn;
         struct stat info{};
         // A failed stat is not judged here. The open below fails in its turn, and its errno
         // decides between absent and unreadable.
         if(::stat(path.c_str(), &info) == 0)
         {
            if(auto found = cached(hive, path, FileIdentity(info)))
               rtn = std::move(*found);
         }
         // A cached failure has no data but does have a detail, so it is returned as it is. Only
         // when both are missing was nothing found in the cache.
         if(!rtn.data && rtn.status.detail.empty())
         {
            // Readers take no file lock: modify() replaces the store by rename, so this descriptor
            // stays on one file, the old or the new, whichever the path named when it was opened.
            int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if(fd < 0)
            {
               int const code = errno;
               if(code == ENOENT || code == ENOTDIR)   // no store file, so nothing to protect
               {
                  rtn.status.state = RegistryStoreStatus::State::absent;
                  rtn.data = empty_hive();
               }
               else
               {
                  // A file that exists but cannot be opened must not pass for an absent one:
                  // modify() would then start from an empty hive and rename it over the real
                  // store.
                  rtn.status.state = RegistryStoreStatus::State::unreadable;
                  rtn.status.detail = errno_text(code);
               }
            }
            else
            {
               // Taken again from the descriptor, because the path may have been given a new file
               // since the stat above. The identity remembered has to be that of the file actually
               // read.
               if(::fstat(fd, &info) != 0)
               {
                  rtn.status.state = RegistryStoreStatus::State::unreadable;
                  rtn.status.detail = errno_text(errno);
               }
               else
               {
                  rtn = read_store(fd, info);
                  // Anything but a regular file is left out of the cache and examined afresh on
                  // the next call.
                  if(S_ISREG(info.st_mode))
                     remember(hive, path, FileIdentity(info), rtn);
               }
               ::close(fd);
            }
         }
         rtn.status.path = path;
         // Forgets an earlier read failure, so that if the store breaks again, even for the same
         // reason, it is traced again.
         if(rtn.status.state != RegistryStoreStatus::State::unreadable)
            report_success(path, failed_read);
         return rtn;
      }

      // Loads the store for an operation; a store that cannot be read is
      // traced and gives false.
      bool load_for_use(Hive hive, Loaded &loaded)
      {
         loaded = load(hive);
         if(loaded.status.state != RegistryStoreStatus::State::unreadable)
            return true;
         report_failure(loaded.status.path, failed_read, loaded.status.detail);
         return false;
      }

      // Runs a registry call; running out of memory, on a store too large or
      // too deep for what is left, fails the call instead of leaving it.
      template <class Call>
      long guarded(Call call) noexcept
      {
         try
         {
            // Only the two exceptions caught below become a result; since the function is
            // noexcept, any other one ends the process.
            return call();
         }
         catch(std::bad_alloc &)
         {
         }
         catch(std::length_error &)
         {
         }
         return reg_result::out_of_memory;
      }

      // Creates the path one component at a time: "/a/b" makes "/a", then "/a/b". The search
      // starts at 1 to step over a leading slash, and at the last component sep is npos, so substr
      // takes the whole path.
      bool make_dirs(std::string const &path)
      {
         std::size_t pos = 1;
         while(true)
         {
            std::size_t const sep = path.find('/', pos);
            std::string const part = path.substr(0, sep);
            if(::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
               return false;
            if(sep == std::string::npos)
               break;
            pos = sep + 1;
         }
         // mkdir also answers EEXIST when the name belongs to a plain file, so the end result is
         // checked to be a directory.
         struct stat info{};
         return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
      }

      // Writes the whole text, going on after a short write from where it stopped: if 4 of 10
      // bytes were taken, the next call offers the other 6. On false, errno still holds the
      // reason.
      bool write_all(int fd, std::string const &text)
      {
         std::size_t done = 0;
         while(done < text.size())
         {
            ssize_t const put = ::write(fd, text.data() + done, text.size() - done);
            if(put < 0)
            {
               if(errno == EINTR)
                  continue;
               return false;
            }
            done += std::size_t(put);
         }
         return true;
      }

      // Holds an exclusive flock on a file for the object's lifetime, waiting until it is free.
      // Each object opens the file itself, and flock belongs to that opening, so it keeps apart
      // threads of one process as well as processes. Callers must test held(), as the constructor
      // does not throw when opening or locking fails.
      class FileLock
      {
      public:
         explicit FileLock(std::string const &path)
         {
            // O_CLOEXEC matters for the lock: a program started meanwhile would otherwise inherit
            // the descriptor and keep the lock after this object has closed its own.
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if(fd >= 0)
            {
               while(::flock(fd, LOCK_EX) != 0)
               {
                  if(errno != EINTR)
                  {
                     ::close(fd);
                     fd = -1;
                     break;
                  }
               }
            }
         }
         ~FileLock()
         {
            if(fd >= 0)
               ::close(fd);   // closing releases the lock
         }
         FileLock(FileLock const &) = delete;
         FileLock &operator=(FileLock const &) = delete;
         bool held() const { return fd >= 0; }

      private:
         int fd = -1;
      };

      // Reads, changes and atomically replaces the store of the hive.
      template<class Change>
      long modify(Hive hive, Change change)
      {
         std::string const dir = store_dir();
         std::string const path = registry_store_path(hive);
         if(!make_dirs(dir))
         {
            report_failure(path, failed_write, "cannot create " + dir + ": " + errno_text(errno));
            return reg_result::io_failed;
         }
         // The lock sits on a file of its own because each save puts a new file in the store's
         // place, and a lock on the old one would not stop a writer that opens the new one. The
         // file is left behind after use; its ending "lock" has four letters, so the search for
         // six-letter temporaries below passes it by.
         FileLock const lock(path + ".lock");
         if(!lock.held())
         {
            report_failure(path, failed_write, "cannot lock: " + errno_text(errno));
            return reg_result::io_failed;
         }
         // Loaded only once the lock is held, so the change builds on the latest save and cannot
         // undo that of another writer.
         Loaded loaded;
         if(!load_for_use(hive, loaded))
            return reg_result::store_unreadable;
         // A copy, since the loaded tree is shared with the cache and with readers. If the change
         // or the save fails, the copy is dropped and they have seen nothing of it.
         RegistryData changed(*loaded.data);
         long const rtn = change(changed);
         if(rtn != reg_result::success)
            return rtn;
         std::string const text = changed.format();

         // under the lock no other save is under way: every temporary is a killed one's
         remove_stale_temporaries(path, std::chrono::seconds(0));
         // The temporary lies beside the store because rename replaces a file in one step only
         // within one file system. mkostemp overwrites the six X, after which temp holds the real
         // name.
         std::string temp = path + ".XXXXXX";
         int const fd = ::mkostemp(temp.data(), O_CLOEXEC);
         if(fd < 0)
         {
            report_failure(path, failed_write, errno_text(errno));
            return reg_result::io_failed;
         }
         struct stat info{};
         // The data is synced before the rename, so the store's name is not moved to contents
         // still waiting to be written. The fstat comes after the last write, and the rename keeps
         // device, inode, size and modification time, so this identity will match the next stat of
         // the store.
         bool ok = write_all(fd, text) && ::fsync(fd) == 0 && ::fstat(fd, &info) == 0;
         // Saved at once because close() can change errno. If a write failed with a full disk,
         // that reason is kept even when close() fails as well.
         int code = errno;
         if(::close(fd) != 0 && ok)
         {
            ok = false;
            code = errno;
         }
         if(ok && ::rename(temp.c_str(), path.c_str()) != 0)
         {
            ok = false;
            code = errno;
         }
         if(!ok)
         {
            ::unlink(temp.c_str());
            report_failure(path, failed_write, errno_text(code));
            return reg_result::io_failed;
         }
         // The file now holds exactly what we wrote: no need to read it back.
         Loaded written;
         written.status.state = RegistryStoreStatus::State::readable;
         written.status.path = path;
         written.data = std::make_shared<RegistryData const>(std::move(changed));
         // The next load() finds this entry and does not parse the text just written.
         remember(hive, path, FileIdentity(info), written);
         report_success(path, failed_write);
         return reg_result::success;
      }
   }

   std::string registry_store_path(Hive hive)
   {
      return store_dir() + "/" + hive_file(hive);
   }

   // Reports the state of the store without tracing a failure. When memory runs out, the status
   // says unreadable and its path stays empty.
   RegistryStoreStatus registry_store_status(Hive hive)
   {
      try
      {
         return load(hive).status;
      }
      catch(std::bad_alloc &)
      {
      }
      catch(std::length_error &)
      {
      }
      RegistryStoreStatus rtn;
      rtn.state = RegistryStoreStatus::State::unreadable;
      rtn.detail = "out of memory";
      return rtn;
   }

   std::uint64_t registry_store_parse_count()
   {
      State &s = state();
      LockGuard<Mutex> guard(s.lock);
      return s.parses;
   }

   long reg_open_key(Hive hive, std::string_view path, RegKey &key)
   {
      return guarded([&]() -> long {
         std::optional<std::string> normal = normalise_key_path(path);
         if(!normal)
            return reg_result::bad_path;
         Loaded loaded;
         if(!load_for_use(hive, loaded))
            return reg_result::store_unreadable;
         if(!loaded.data->key_exists(*normal))
            return reg_result::not_found;
         // The key is filled in only on success, so after a failure the caller's key is unchanged.
         key.hive = hive;
         key.path = std::move(*normal);
         return reg_result::success;
      });
   }

   long reg_create_key(Hive hive, std::string_view path, RegKey &key)
   {
      return guarded([&]() -> long {
         std::optional<std::string> normal = normalise_key_path(path);
         if(!normal)
            return reg_result::bad_path;
         // An existing key needs no rewrite of the store.
         long rtn = reg_open_key(hive, *normal, key);
         if(rtn == reg_result::not_found)
         {
            rtn = modify(hive, [&normal](RegistryData &data) {
               data.create_key(*normal);
               return reg_result::success;
            });
         }
         if(rtn == reg_result::success)
         {
            key.hive = hive;
            key.path = std::move(*normal);
         }
         return rtn;
      });
   }

   long reg_query_value(RegKey const &key, std::string_view name, RegValue &value)
   {
      return guarded([&]() -> long {
         Loaded loaded;
         if(!load_for_use(key.hive, loaded))
            return reg_result::store_unreadable;
         // Points into the tree that loaded keeps alive, so the value is copied out before loaded
         // goes.
         RegValue const *found = loaded.data->find_value(key.path, name);
         if(found == nullptr)
            return reg_result::not_found;
         value = *found;
         return reg_result::success;
      });
   }

   long reg_set_value(RegKey const &key, std::string_view name, RegType type, std::string_view data)
   {
      return guarded([&]() -> long {
         // A dword is stored as 4 raw bytes, so the number 1 comes in as 01 00 00 00; other types
         // may have any length, even none.
         if(type == RegType::dword && data.size() != 4)
            return reg_result::invalid_parameter;
         if(!normalise_key_path(key.path))
            return reg_result::bad_path;
         // The store is rewritten even if the value is the same as before. A key that has vanished
         // since it was opened is created again by set_value().
         return modify(key.hive, [&](RegistryData &store) {
            store.set_value(key.path, name, type, std::string(data));
            return reg_result::success;
         });
      });
   }
}
