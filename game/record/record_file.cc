// Record files: POSIX calls so the data reaches the disk before it replaces the old copy.
#include "game/record/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvora {
namespace {

// The reason text comes from errno at the moment of the call, so a caller that cleans up first has
// to put the original errno back before coming here.
bool Fail(std::string* error, std::string what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

// write may accept fewer bytes than asked, so the pointer and the remaining size move on by what
// was taken. An interrupted call is retried, and any other error gives up with errno still set for
// the caller.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadRecordFile(const std::filesystem::path& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> result;
  struct stat st {};
  // Opening a directory read-only succeeds, so the type is checked here, and the size limit is
  // applied before the buffer is allocated.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= maxBytes) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      // A read of 0 means the file ended before its reported size. The count then falls short and
      // the result stays empty instead of holding a partial record. A file of size 0 skips the
      // loop and yields an empty vector, not nullopt.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == bytes.size()) result = std::move(bytes);
  }
  ::close(fd);
  return result;
}

bool ReplaceRecordFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // The temporary must share the target's folder because rename cannot cross file systems. mkstemp
  // overwrites the X's in place, so from then on this string is the real name used for the rename
  // and the cleanup.
  std::string tmpl = (folder / (path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return Fail(error, "cannot create " + tmpl);
  // mkstemp creates the file readable by its owner only, hence the fchmod. The data must be
  // flushed before the rename, or a crash could leave the new name on incomplete contents.
  const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, 0644) == 0 && ::fdatasync(fd) == 0;
  const int savedErrno = errno;
  // close stands first in the condition so that the descriptor is released even after a failed
  // write. The write's errno takes precedence over whatever close leaves.
  if (::close(fd) != 0 || !written) {
    errno = written ? errno : savedErrno;
    ::unlink(tmpl.c_str());
    return Fail(error, "cannot write " + tmpl);
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(tmpl.c_str());
    errno = renameErrno;
    return Fail(error, "cannot replace " + path.string());
  }
  // The rename is only durable once the folder's entry is on disk.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

int RemoveStaleRecordTemporaries(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string prefix = path.filename().string() + ".";
  constexpr std::size_t kSuffix = 6;  // mkstemp's "XXXXXX"
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For "GameData.dat" the prefix has 13 characters, so only names of exactly 19 that start with
    // it match, and the record itself, with 12, is passed over.
    if (name.size() != prefix.size() + kSuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!it->is_regular_file(ec)) continue;
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

}  // namespace kelvora
