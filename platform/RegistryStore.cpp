#include "platform/RegistryStore.h"

#include "platform/Trace.h"
#include "platform/UserDirs.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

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

      // Remembers the last failure reported per file and kind (reading or
      // writing), so that a store that stays broken is traced once, not on
      // every call; a success of the same kind forgets it.
      constexpr char const failed_read[] = "cannot be read and is left untouched";
      constexpr char const failed_write[] = "cannot be written";
      std::mutex reported_lock;
      std::map<std::string, std::string> reported;

      void report_failure(std::string const &path, char const *what, std::string const &detail)
      {
         {
            std::lock_guard<std::mutex> guard(reported_lock);
            auto &last = reported[path + '\n' + what];
            if(last == detail)
               return;
            last = detail;
         }
         trace_line("registry store \"" + path + "\" " + what + ": " + detail);
      }

      void report_success(std::string const &path, char const *what)
      {
         std::lock_guard<std::mutex> guard(reported_lock);
         reported.erase(path + '\n' + what);
      }

      struct Loaded
      {
         RegistryStoreStatus status;
         RegistryData data;
      };

      Loaded load(Hive hive)
      {
         Loaded rtn;
         rtn.status.path = registry_store_path(hive);
         int const fd = ::open(rtn.status.path.c_str(), O_RDONLY | O_CLOEXEC);
         if(fd < 0)
         {
            int const code = errno;
            if(code == ENOENT || code == ENOTDIR)   // no store file, so nothing to protect
            {
               rtn.status.state = RegistryStoreStatus::State::absent;
               report_success(rtn.status.path, failed_read);
               return rtn;
            }
            rtn.status.state = RegistryStoreStatus::State::unreadable;
            rtn.status.detail = errno_text(code);
            return rtn;
         }
         std::string text;
         struct stat info{};
         if(fstat(fd, &info) != 0)
            rtn.status.detail = errno_text(errno);
         else if(!S_ISREG(info.st_mode))
            rtn.status.detail = "not a regular file";
         else if(info.st_size > max_store_size)
            rtn.status.detail = "larger than " + std::to_string(max_store_size) + " bytes";
         else
         {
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
               if(text.size() > std::size_t(max_store_size))
               {
                  rtn.status.detail = "larger than " + std::to_string(max_store_size) + " bytes";
                  break;
               }
            }
         }
         ::close(fd);
         if(rtn.status.detail.empty())
         {
            if(auto const error = RegistryData::parse(text, rtn.data))
            {
               rtn.status.detail = error->line == 0 ? error->detail : "line " + std::to_string(error->line) + ": " + error->detail;
            }
         }
         if(rtn.status.detail.empty())
         {
            rtn.status.state = RegistryStoreStatus::State::readable;
            report_success(rtn.status.path, failed_read);
         }
         else
            rtn.status.state = RegistryStoreStatus::State::unreadable;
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
         struct stat info{};
         return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
      }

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

      class FileLock
      {
      public:
         explicit FileLock(std::string const &path)
         {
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
         FileLock const lock(path + ".lock");
         if(!lock.held())
         {
            report_failure(path, failed_write, "cannot lock: " + errno_text(errno));
            return reg_result::io_failed;
         }
         Loaded loaded;
         if(!load_for_use(hive, loaded))
            return reg_result::store_unreadable;
         long const rtn = change(loaded.data);
         if(rtn != reg_result::success)
            return rtn;

         std::string temp = path + ".XXXXXX";
         int const fd = ::mkostemp(temp.data(), O_CLOEXEC);
         if(fd < 0)
         {
            report_failure(path, failed_write, errno_text(errno));
            return reg_result::io_failed;
         }
         bool ok = write_all(fd, loaded.data.format()) && ::fsync(fd) == 0;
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
         report_success(path, failed_write);
         return reg_result::success;
      }
   }

   std::string registry_store_path(Hive hive)
   {
      return store_dir() + "/" + hive_file(hive);
   }

   RegistryStoreStatus registry_store_status(Hive hive)
   {
      return load(hive).status;
   }

   long reg_open_key(Hive hive, std::string_view path, RegKey &key)
   {
      std::optional<std::string> normal = normalise_key_path(path);
      if(!normal)
         return reg_result::bad_path;
      Loaded loaded;
      if(!load_for_use(hive, loaded))
         return reg_result::store_unreadable;
      if(!loaded.data.key_exists(*normal))
         return reg_result::not_found;
      key.hive = hive;
      key.path = std::move(*normal);
      return reg_result::success;
   }

   long reg_create_key(Hive hive, std::string_view path, RegKey &key)
   {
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
   }

   long reg_query_value(RegKey const &key, std::string_view name, RegValue &value)
   {
      Loaded loaded;
      if(!load_for_use(key.hive, loaded))
         return reg_result::store_unreadable;
      RegValue const *found = loaded.data.find_value(key.path, name);
      if(found == nullptr)
         return reg_result::not_found;
      value = *found;
      return reg_result::success;
   }

   long reg_set_value(RegKey const &key, std::string_view name, RegType type, std::string_view data)
   {
      if(type == RegType::dword && data.size() != 4)
         return reg_result::invalid_parameter;
      if(!normalise_key_path(key.path))
         return reg_result::bad_path;
      return modify(key.hive, [&](RegistryData &store) {
         store.set_value(key.path, name, type, std::string(data));
         return reg_result::success;
      });
   }
}
