/*
 * Publishes a fixed-size binary record as a file for as long as a Record object lives. The
 * constructor lays the contents out in memory, writes them to a side file and renames that into
 * place; the destructor removes the file again. The inode number noted on publishing ties the two
 * together, so that an object removes its own file and not a successor's.
 */
#include "tools/launchersim/Record.h"

#include "platform/UserDirs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace launchersim
{
   namespace
   {
      void put_text(tdwlsim::Bytes &record, std::size_t offset, std::string const &text)
      {
         // A text slot is 256 bytes, one for the length and 255 for the text; a longer text is cut
         // so that it can't run into the next field.
         std::size_t const length = std::min<std::size_t>(text.size(), 255);
         record[offset] = static_cast<std::uint8_t>(length);
         std::copy_n(text.begin(), length, record.begin() + static_cast<std::ptrdiff_t>(offset + 1));
      }

      void put_u4(tdwlsim::Bytes &record, std::size_t offset, std::uint32_t value)
      {
         // Low byte first, unlike the numbers on the link: 6789 (0x1A85) becomes 85 1A 00 00.
         for(std::size_t i = 0; i < 4; ++i)
            record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
      }

      // Reads errno, so nothing that may change it should come between the failed call and this
      // one.
      [[noreturn]] void fail(char const *what)
      { throw std::system_error(errno, std::generic_category(), what); }
   }

   std::string Record::path()
   {
      std::string const folder = platform::runtime_directory();
      return folder.empty() ? std::string() : folder + "/Tidewell_3.2";
   }

   tdwlsim::Bytes Record::layout(RecordContents const &contents)
   {
      // Starting from zeros gives defined values to the unused ends of the texts and to the gap at
      // 1033 to 1035.
      tdwlsim::Bytes record(size, 0);
      put_text(record, 0, contents.working_directory);
      put_text(record, 256, contents.host);
      put_u4(record, 512, contents.server_port);
      put_u4(record, 516, contents.launcher_port);
      put_text(record, 520, contents.application_directory);
      put_text(record, 776, contents.owner);
      record[1032] = contents.active ? 1 : 0;
      put_u4(record, 1036, contents.mode);
      return record;
   }

   Record::Record(RecordContents const &contents):
      file(path())
   {
      if(file.empty())
         throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), "no runtime folder");
      // Written aside and renamed, so that no program maps half a record.
      std::string const aside = file + ".new";
      ::unlink(aside.c_str());
      // O_EXCL refuses a name that exists, which is why a side file left behind is unlinked first.
      int const fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      if(fd < 0)
         fail("cannot make the launcher record");
      auto const bytes = layout(contents);
      bool const written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
      struct stat info{};
      bool const known = ::fstat(fd, &info) == 0;
      ::close(fd);
      if(!written || !known || ::rename(aside.c_str(), file.c_str()) != 0)
      {
         // The unlink may set errno itself, and fail() reads it afterwards.
         int const error = errno;
         ::unlink(aside.c_str());
         errno = error;
         fail("cannot publish the launcher record");
      }
      // A rename keeps the inode, so the number taken from the side file also identifies the
      // published one.
      inode = info.st_ino;
   }

   Record::~Record()
   {
      struct stat info{};
      // A launcher started later renames its own file over this one; the inode then differs and
      // the file stays.
      if(::lstat(file.c_str(), &info) == 0 && info.st_ino == inode)
         ::unlink(file.c_str());
   }
}
