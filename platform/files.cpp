// Numbered file channels on the C library's streams, and the system services.
#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

enum class Kind { NONE, TEXT, RECORDS, DIRECT };

struct Channel {
  std::FILE* f = nullptr;
  Kind kind = Kind::NONE;
  int record_bytes = 0;
  bool failed = false;  // a write went wrong since the open
  std::string name;
  char* buffer = nullptr;  // the stream buffer of every file of the unit
};

// not reset: the open files by unit, which the routines that open them close
Channel g_units[MAX_UNIT + 1];

// A unit's files share one stream buffer, made at its first open: a buffer
// a file cost more than reading a small file. Never freed, as the streams
// still open at exit are flushed after the tables are gone.
constexpr std::size_t UNIT_BUFFER = 4096;

std::FILE* with_unit_buffer(Channel* c, std::FILE* f) {
  if (!f) return f;
  if (!c->buffer) c->buffer = new char[UNIT_BUFFER];
  std::setvbuf(f, c->buffer, _IOFBF, UNIT_BUFFER);
  return f;
}

Channel* unit_of(int unit) {
  if (unit < 0 || unit > MAX_UNIT) return nullptr;
  return &g_units[unit];
}

// The unit C now reads or writes F, of KIND, by NAME.
void attach(Channel* c, std::FILE* f, Kind kind, const std::string& name, int record_bytes = 0) {
  c->f = f;
  c->kind = kind;
  c->record_bytes = record_bytes;
  c->failed = false;
  c->name = name;
}

Channel* open_unit(int unit, Kind want) {
  Channel* c = unit_of(unit);
  if (!c || !c->f || c->kind != want) return nullptr;
  return c;
}

const char* mode_for(FileStatus status, FileAccess access, bool exists, bool binary) {
  bool keep = access == FileAccess::READ || (status == FileStatus::OLD && access == FileAccess::READWRITE);
  if (keep) {
    if (access == FileAccess::READ) return binary ? "rb" : "r";
    return binary ? "r+b" : "r+";
  }
  (void)exists;
  return binary ? "w+b" : "w+";
}

int do_open(int unit, const std::string& name, FileStatus status, FileAccess access, Kind kind, int record_bytes) {
  Channel* c = unit_of(unit);
  if (!c) return 1;
  if (c->f) FILE_CLOSE(unit);
  if (name.empty()) return 2;
  bool exists = FILE_EXISTS(name);
  if (status == FileStatus::OLD && !exists) return 2;
  if (status == FileStatus::NEW && exists) return 3;
  if (access == FileAccess::READ && !exists) return 2;
  bool binary = kind != Kind::TEXT;
  const char* mode;
  if (kind == Kind::DIRECT) {
    // Direct access keeps what is there unless the file is replaced.
    if (access == FileAccess::READ) mode = "rb";
    else if (exists && status != FileStatus::REPLACE) mode = "r+b";
    else mode = "w+b";
  } else {
    mode = mode_for(status, access, exists, binary);
  }
  std::FILE* f = with_unit_buffer(c, std::fopen(name.c_str(), mode));
  if (!f) return errno ? errno : 4;
  attach(c, f, kind, name, record_bytes);
  return 0;
}

void put_le32(unsigned char* b, uint32_t v) {
  b[0] = v & 0xff;
  b[1] = (v >> 8) & 0xff;
  b[2] = (v >> 16) & 0xff;
  b[3] = (v >> 24) & 0xff;
}

uint32_t get_le32(const unsigned char* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// not reset: the command line, set once at start; test switches (a fixed date and time) their test puts back
std::string g_command_line;
std::string g_test_date, g_test_time;

}  // namespace

int FILE_OPEN_TEXT(int unit, const std::string& name, FileStatus status, FileAccess access) {
  return do_open(unit, name, status, access, Kind::TEXT, 0);
}

int FILE_OPEN_RECORDS(int unit, const std::string& name, FileStatus status, FileAccess access) {
  return do_open(unit, name, status, access, Kind::RECORDS, 0);
}

int FILE_OPEN_DIRECT(int unit, const std::string& name, FileStatus status, int record_bytes, FileAccess access) {
  if (record_bytes <= 0) return 5;
  return do_open(unit, name, status, access, Kind::DIRECT, record_bytes);
}

int FILE_OPEN_TEXT_OVER(int unit, const std::string& name) {
  Channel* c = unit_of(unit);
  if (!c) return 1;
  if (c->f) FILE_CLOSE(unit);
  if (name.empty()) return 2;
  // Only a regular file, or a new one: a FIFO (or a link to one) would hold
  // the writer for ever once its buffer is full, and a device node is no
  // listing. Looked at before the open, and on what was opened (without
  // waiting for a reader), so that nothing put there between is written.
  struct stat st;
  if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return FILE_NOT_REGULAR;
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NONBLOCK, 0666);
  if (fd < 0) return errno ? errno : 4;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FILE_NOT_REGULAR;
  }
  // Emptied at once, in place (its links and permissions stay): a run that
  // is killed leaves a prefix of its own text, never an earlier run's tail.
  if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    const int e = errno ? errno : 4;
    ::close(fd);
    return e;
  }
  std::FILE* f = with_unit_buffer(c, ::fdopen(fd, "w+"));
  if (!f) {
    const int e = errno ? errno : 4;
    ::close(fd);
    return e;
  }
  attach(c, f, Kind::TEXT, name);
  return 0;
}

int FILE_OPEN_APPEND(int unit, const std::string& name) {
  Channel* c = unit_of(unit);
  if (!c) return 1;
  if (c->f) FILE_CLOSE(unit);
  std::FILE* f = with_unit_buffer(c, std::fopen(name.c_str(), "a"));
  if (!f) return errno ? errno : 4;
  attach(c, f, Kind::TEXT, name);
  return 0;
}

int FILE_CLOSE(int unit) {
  Channel* c = unit_of(unit);
  if (!c || !c->f) return 0;
  int rc = c->failed ? 6 : 0;
  if (std::fflush(c->f) != 0 || std::ferror(c->f)) rc = 6;
  if (std::fclose(c->f) != 0) rc = 6;
  c->f = nullptr;
  c->kind = Kind::NONE;
  c->name.clear();
  return rc;
}

int FILE_CLOSE_DELETE(int unit) {
  Channel* c = unit_of(unit);
  if (!c || !c->f) return 0;
  std::string name = c->name;
  FILE_CLOSE(unit);
  return FILE_DELETE(name);
}

int FILE_REWIND(int unit) {
  Channel* c = unit_of(unit);
  if (!c || !c->f) return 1;
  std::rewind(c->f);
  return 0;
}

bool FILE_IS_OPEN(int unit) {
  Channel* c = unit_of(unit);
  return c && c->f;
}

std::string FILE_NAME_OF(int unit) {
  Channel* c = unit_of(unit);
  return c && c->f ? c->name : std::string();
}

int WRITE_LINE(int unit, std::string_view line) {
  Channel* c = open_unit(unit, Kind::TEXT);
  if (!c) return 1;
  if (std::fwrite(line.data(), 1, line.size(), c->f) != line.size() || std::fputc('\n', c->f) == EOF) {
    c->failed = true;
    return 6;
  }
  return 0;
}

int WRITE_FMT(int unit, std::string_view fmt, const FmtArgs& args) {
  return WRITE_LINE(unit, FORMAT(fmt, args));
}

namespace {

// One line buffer for every list-directed line written: a listing writes
// thousands.
int write_list(int unit, const FmtArg* first, const FmtArg* last) {
  // not reset: scratch that keeps only its room, filled at every call
  static std::string line;
  line.clear();
  APPEND_LIST_LINE(line, first, last);
  return WRITE_LINE(unit, line);
}

}  // namespace

int WRITE_LIST(int unit, const FmtArgs& args) { return write_list(unit, args.data(), args.data() + args.size()); }
int WRITE_LIST(int unit, std::initializer_list<FmtArg> args) { return write_list(unit, args.begin(), args.end()); }

int READ_LINE(int unit, std::string& line) {
  line.clear();
  Channel* c = open_unit(unit, Kind::TEXT);
  if (!c) return 1;
  // The line in one call, NUL bytes included: a call a character cost more
  // than parsing the line.
  // not reset: scratch that keeps only its room, filled at every call
  static char* buf = nullptr;
  static std::size_t cap = 0;
  ssize_t n = ::getline(&buf, &cap, c->f);
  if (n <= 0) return std::ferror(c->f) ? 7 : -1;
  line.assign(buf, static_cast<std::size_t>(n));
  if (line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}

// A record goes through the stream in pieces of up to this many words, its
// frames with the first and last: a call a word cost more than the rest of
// reading or writing a network.
constexpr int RECORD_PIECE = 256;

int WRITE_RECORD(int unit, const int32_t* words, int n) {
  Channel* c = open_unit(unit, Kind::RECORDS);
  if (!c || n < 0) return 1;
  const uint32_t len = static_cast<uint32_t>(n) * 4u;
  unsigned char piece[4 * (RECORD_PIECE + 2)];
  std::size_t at = 0;
  put_le32(piece, len);
  at = 4;
  bool ok = true;
  for (int i = 0; ok && i < n; i += RECORD_PIECE) {
    const int m = std::min(RECORD_PIECE, n - i);
    for (int l = 0; l < m; ++l, at += 4) put_le32(piece + at, static_cast<uint32_t>(words[i + l]));
    if (i + m < n) {
      ok = std::fwrite(piece, 1, at, c->f) == at;
      at = 0;
    }
  }
  if (ok) {
    put_le32(piece + at, len);
    at += 4;
    ok = std::fwrite(piece, 1, at, c->f) == at;
  }
  if (!ok) {
    c->failed = true;
    return 6;
  }
  return 0;
}

int READ_RECORD(int unit, int32_t* words, int n) {
  Channel* c = open_unit(unit, Kind::RECORDS);
  if (!c || n < 0) return 1;
  unsigned char frame[4];
  std::size_t got = std::fread(frame, 1, 4, c->f);
  if (got == 0) return -1;
  if (got < 4) return 2;
  uint32_t len = get_le32(frame);
  if (len % 4 != 0 || len < static_cast<uint32_t>(n) * 4u) return 2;
  const uint32_t rest = len - static_cast<uint32_t>(n) * 4u;
  unsigned char piece[4 * (RECORD_PIECE + 1)];
  for (int i = 0; i < n; i += RECORD_PIECE) {
    const int m = std::min(RECORD_PIECE, n - i);
    // The closing frame with the last piece when nothing lies between them.
    const bool with_frame = i + m == n && rest == 0;
    const std::size_t want = 4u * (m + (with_frame ? 1 : 0));
    if (std::fread(piece, 1, want, c->f) != want) return 2;
    for (int l = 0; l < m; ++l) words[i + l] = static_cast<int32_t>(get_le32(piece + 4 * l));
    if (with_frame) return get_le32(piece + 4 * m) == len ? 0 : 2;
  }
  if (rest && std::fseek(c->f, static_cast<long>(rest), SEEK_CUR) != 0) return 2;
  if (std::fread(frame, 1, 4, c->f) != 4 || get_le32(frame) != len) return 2;
  return 0;
}

int WRITE_DIRECT(int unit, int record, const void* bytes, int n) {
  Channel* c = open_unit(unit, Kind::DIRECT);
  if (!c || record < 1 || n < 0 || n > c->record_bytes) return 1;
  long off = static_cast<long>(record - 1) * c->record_bytes;
  if (std::fseek(c->f, off, SEEK_SET) != 0) return 6;
  std::string buf(static_cast<std::size_t>(c->record_bytes), '\0');
  if (n) std::memcpy(buf.data(), bytes, n);
  if (std::fwrite(buf.data(), 1, buf.size(), c->f) != buf.size()) {
    c->failed = true;
    return 6;
  }
  return 0;
}

int WRITE_DIRECT_BLOCK(int unit, int record, const void* bytes, std::size_t n) {
  Channel* c = open_unit(unit, Kind::DIRECT);
  if (!c || record < 1 || n % static_cast<std::size_t>(c->record_bytes) != 0) return 1;
  if (std::fflush(c->f) != 0) {
    c->failed = true;
    return 6;
  }
  const int fd = ::fileno(c->f);
  const off_t off = static_cast<off_t>(record - 1) * c->record_bytes;
  // A write lock on the range, so that a reader holding a read lock over
  // its read finds the records of one write only. A file system without
  // locks still takes the write, unlocked. Only tried: a reader that holds
  // its lock for long must not hold the writer with it.
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = off;
  range.l_len = static_cast<off_t>(n);
  bool locked = n > 0;
  while (locked && ::fcntl(fd, F_SETLK, &range) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return FILE_LOCKED;
    if (errno != ENOLCK && errno != EINVAL && errno != EOPNOTSUPP) {
      c->failed = true;
      return 6;
    }
    locked = false;
  }
  const char* from = static_cast<const char*>(bytes);
  int result = 0;
  for (std::size_t done = 0; done < n;) {
    const ssize_t w = ::pwrite(fd, from + done, n - done, off + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      c->failed = true;
      result = 6;
      break;
    }
    done += static_cast<std::size_t>(w);
  }
  if (locked) {
    range.l_type = F_UNLCK;
    ::fcntl(fd, F_SETLK, &range);
  }
  return result;
}

int READ_DIRECT(int unit, int record, void* bytes, int n) {
  Channel* c = open_unit(unit, Kind::DIRECT);
  if (!c || record < 1 || n < 0 || n > c->record_bytes) return 1;
  long off = static_cast<long>(record - 1) * c->record_bytes;
  if (std::fseek(c->f, off, SEEK_SET) != 0) return -1;
  if (std::fread(bytes, 1, n, c->f) != static_cast<std::size_t>(n)) return -1;
  return 0;
}

int FILE_DELETE(const std::string& name) { return std::remove(name.c_str()) == 0 ? 0 : (errno ? errno : 1); }

int FILE_RENAME(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : (errno ? errno : 1);
}

bool FILE_EXISTS(const std::string& name) {
  struct stat st;
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FOLDER_EXISTS(const std::string& name) {
  struct stat st;
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string NON_FILE_KIND(const std::string& name) {
  struct stat st;
  if (name.empty() || ::stat(name.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "no regular file";
}

int MAKE_FOLDER(const std::string& name) {
  if (::mkdir(name.c_str(), 0777) == 0) return 0;
  return errno ? errno : 1;
}

std::vector<std::string> FOLDER_FILES(const std::string& FOLDER, std::string_view ENDING) {
  std::vector<std::string> names;
  if (FOLDER.empty()) return names;
  DIR* dir = ::opendir(FOLDER.c_str());
  if (!dir) return names;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name(e->d_name);
    if (name.size() < ENDING.size()) continue;
    const std::string_view tail = name.substr(name.size() - ENDING.size());
    if (!std::equal(tail.begin(), tail.end(), ENDING.begin(), ENDING.end(),
                    [&](char a, char b) { return lower(a) == lower(b); }))
      continue;
    if (FILE_EXISTS(FOLDER + "/" + std::string(name))) names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (std::string& n : names) n = FOLDER + "/" + n;
  return names;
}

std::string CURRENT_FOLDER() {
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return ".";
  return buf;
}

std::string FULL_PATH(const std::string& name) {
  if (name.empty()) return name;
  std::filesystem::path p(name);
  if (p.is_relative()) p = std::filesystem::path(CURRENT_FOLDER()) / p;
  return p.lexically_normal().string();
}

namespace {

// Off only in fuzz runs, where a save a millisecond is the point.
// not reset: a switch of the fuzz runs, set once for the process
bool g_sync_to_disk = true;

int error_code() { return errno ? errno : 1; }

std::string folder_of(const std::string& name) {
  std::size_t sep = name.find_last_of('/');
  if (sep == std::string::npos) return ".";
  return sep == 0 ? "/" : name.substr(0, sep);
}

// A unique file in the folder of NAME, created exclusively; -1 on failure.
int make_unique_beside(const std::string& name, std::string& unique) {
  std::size_t sep = name.find_last_of('/');
  std::string base = sep == std::string::npos ? name : name.substr(sep + 1);
  // Room for the suffix within the longest name a folder entry may have.
  if (base.size() > 200) base.resize(200);
  std::string pattern = (sep == std::string::npos ? std::string() : name.substr(0, sep + 1)) + base + ".XXXXXX";
  std::string buf = pattern;
  int fd = ::mkstemp(buf.data());
  if (fd >= 0) unique = buf;
  return fd;
}

// The permissions a replacement of NAME gets: those NAME has, or those of
// a new file under the process's mask.
mode_t mode_for_replacement(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) == 0) return st.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void sync_folder(const std::string& name) {
  if (!g_sync_to_disk) return;
  int fd = ::open(folder_of(name).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool copy_into(int from_fd, int to_fd) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(from_fd, buf, sizeof buf);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(to_fd, buf + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += w;
    }
  }
}

}  // namespace

namespace {

int open_beside(int unit, const std::string& name, std::string& temporary, Kind kind, int record_bytes = 0) {
  Channel* c = unit_of(unit);
  if (!c) return 1;
  if (c->f) FILE_CLOSE(unit);
  if (name.empty()) return 2;
  std::string unique;
  int fd = make_unique_beside(name, unique);
  if (fd < 0) return error_code();
  ::fchmod(fd, mode_for_replacement(name));
  std::FILE* f = with_unit_buffer(c, ::fdopen(fd, kind == Kind::TEXT ? "w+" : "w+b"));
  if (!f) {
    int rc = error_code();
    ::close(fd);
    ::unlink(unique.c_str());
    return rc;
  }
  attach(c, f, kind, unique, record_bytes);
  temporary = unique;
  return 0;
}

}  // namespace

int FILE_OPEN_RECORDS_BESIDE(int unit, const std::string& name, std::string& temporary) {
  return open_beside(unit, name, temporary, Kind::RECORDS);
}

int FILE_OPEN_TEXT_BESIDE(int unit, const std::string& name, std::string& temporary) {
  return open_beside(unit, name, temporary, Kind::TEXT);
}

int FILE_OPEN_DIRECT_BESIDE(int unit, const std::string& name, int record_bytes, std::string& temporary) {
  if (record_bytes <= 0) return 5;
  return open_beside(unit, name, temporary, Kind::DIRECT, record_bytes);
}

int FILE_CLOSE_SYNCED(int unit) {
  Channel* c = unit_of(unit);
  if (!c || !c->f) return 0;
  int rc = 0;
  if (std::fflush(c->f) != 0 || std::ferror(c->f) || (g_sync_to_disk && ::fsync(::fileno(c->f)) != 0)) rc = 6;
  int close_rc = FILE_CLOSE(unit);
  return rc != 0 ? rc : close_rc;
}

int FILE_REPLACE(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return error_code();
  sync_folder(to);
  return 0;
}

int FILE_KEEP_COPY(const std::string& from, const std::string& to) {
  std::string unique;
  int fd = make_unique_beside(to, unique);
  if (fd < 0) return error_code();
  // A hard link costs nothing; it goes in under a name of its own first, as
  // a link cannot replace a name.
  std::string linked = unique + "L";
  if (::link(from.c_str(), linked.c_str()) == 0) {
    ::close(fd);
    int rc = std::rename(linked.c_str(), to.c_str()) == 0 ? 0 : error_code();
    // A rename onto another name of the same file does nothing and succeeds
    // (a concurrent save may have linked it already): the link name must go
    // in every case. The unique name held it reserved until now.
    ::unlink(linked.c_str());
    ::unlink(unique.c_str());
    return rc;
  }
  int in = ::open(from.c_str(), O_RDONLY);
  bool ok = in >= 0 && copy_into(in, fd) && ::fchmod(fd, mode_for_replacement(from)) == 0 &&
            (!g_sync_to_disk || ::fsync(fd) == 0);
  int rc = ok ? 0 : error_code();
  if (in >= 0) ::close(in);
  if (::close(fd) != 0 && ok) {
    ok = false;
    rc = error_code();
  }
  if (ok && std::rename(unique.c_str(), to.c_str()) != 0) {
    ok = false;
    rc = error_code();
  }
  if (!ok) ::unlink(unique.c_str());
  return rc;
}

std::string FILE_LINK_TARGET(const std::string& name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(4096, '\0');
    ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return "";
    target.resize(static_cast<std::size_t>(n));
    std::size_t sep = path.find_last_of('/');
    if (target[0] == '/' || sep == std::string::npos)
      path = target;
    else
      path = path.substr(0, sep + 1) + target;
  }
  return "";
}

namespace {
// not reset: a count that only grows; a test compares it before and after
long g_identity_lookups = 0;
}  // namespace

bool SAME_FILE(const std::string& a, const std::string& b) {
  FileIdentity ia, ib;
  return FILE_IDENTITY(a, ia) && FILE_IDENTITY(b, ib) && ia == ib;
}

bool FILE_IDENTITY(const std::string& name, FileIdentity& id) {
  ++g_identity_lookups;
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return false;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

long FILE_IDENTITY_LOOKUPS() { return g_identity_lookups; }

void SET_FILE_SYNC_FOR_TESTS(bool ON) { g_sync_to_disk = ON; }

void IGNORE_FILE_SIZE_SIGNAL() { std::signal(SIGXFSZ, SIG_IGN); }

std::string ENV_VALUE(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

void SET_COMMAND_LINE(int argc, char** argv) {
  g_command_line.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) g_command_line += ' ';
    g_command_line += argv[i];
  }
}

std::string COMMAND_LINE() { return g_command_line; }

std::string SYSTEM_DATE() {
  if (!g_test_date.empty()) return g_test_date;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d/%m/%y", &tm);
  return buf;
}

std::string SYSTEM_TIME() {
  if (!g_test_time.empty()) return g_test_time;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return buf;
}

void SET_CLOCK_FOR_TESTS(const std::string& date, const std::string& time) {
  g_test_date = date;
  g_test_time = time;
}
