// File and system services of the run-time: numbered file channels (formatted
// text lines, unformatted records of 4-byte words, direct-access records), file
// and folder operations, environment, command line, date and time.
//
// Status codes: 0 = done; -1 = end of file; a positive value = an error.
// Unformatted records are framed on disk by their byte length as a 4-byte
// little-endian integer before and after each record. Text files are written
// with LF line ends and read with LF or CRLF.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format.h"

enum class FileStatus {
  UNKNOWN,   // create, or open an existing file (a writer starts from the beginning)
  OLD,       // the file must exist
  NEW,       // the file must not exist
  REPLACE,   // create or truncate
};

enum class FileAccess { READWRITE, READ, WRITE };

constexpr int MAX_UNIT = 999;

// Opening a unit that is open closes it first. Text files opened for writing
// with UNKNOWN or REPLACE start empty; opened READ they must exist.
int FILE_OPEN_TEXT(int unit, const std::string& name, FileStatus status, FileAccess access = FileAccess::READWRITE);
int FILE_OPEN_RECORDS(int unit, const std::string& name, FileStatus status, FileAccess access = FileAccess::READWRITE);
int FILE_OPEN_DIRECT(int unit, const std::string& name, FileStatus status, int record_bytes,
                     FileAccess access = FileAccess::READWRITE);
// Appends to a text file (creating it when missing).
int FILE_OPEN_APPEND(int unit, const std::string& name);
// A text file for writing over what it held (a listing of every analysis):
// emptied when it is opened, so whatever ends the run, the file holds only
// this run's text. A name that is, or leads to, anything but a regular file
// (a FIFO, a device node) is not opened: FILE_NOT_REGULAR.
constexpr int FILE_NOT_REGULAR = 8;
int FILE_OPEN_TEXT_OVER(int unit, const std::string& name);

// Closing reports a failed flush, so a writer knows its file is whole.
int FILE_CLOSE(int unit);
int FILE_CLOSE_DELETE(int unit);
int FILE_REWIND(int unit);
bool FILE_IS_OPEN(int unit);
std::string FILE_NAME_OF(int unit);

// One line per call; a line with '\n' in it writes several lines.
int WRITE_LINE(int unit, std::string_view line);
int WRITE_FMT(int unit, std::string_view fmt, const FmtArgs& args);
inline int WRITE_FMT(int unit, std::string_view fmt, std::initializer_list<FmtArg> args) {
  return WRITE_FMT(unit, fmt, FmtArgs(args));
}
int WRITE_LIST(int unit, const FmtArgs& args);
int WRITE_LIST(int unit, std::initializer_list<FmtArg> args);
int READ_LINE(int unit, std::string& line);

// Unformatted sequential records of N 4-byte words.
int WRITE_RECORD(int unit, const int32_t* words, int n);
// Reads the next record: -1 at the end of the file; a record shorter than N
// words or a broken frame is an error (2), and a longer one gives its first N.
int READ_RECORD(int unit, int32_t* words, int n);

// Direct-access records, numbered from 1.
int WRITE_DIRECT(int unit, int record, const void* bytes, int n);
int READ_DIRECT(int unit, int record, void* bytes, int n);
// N bytes, whole records from record RECORD on, put into the file in place
// by one write of the file (not through the stream's buffer), under a write
// lock (fcntl) on their range, so that a reader that takes a read lock over
// its read finds them there together. The lock is tried, never waited for:
// while another process holds a lock on the range nothing is written and the
// status is FILE_LOCKED.
constexpr int FILE_LOCKED = 7;
int WRITE_DIRECT_BLOCK(int unit, int record, const void* bytes, std::size_t n);

// File and folder operations.
int FILE_DELETE(const std::string& name);
int FILE_RENAME(const std::string& from, const std::string& to);
bool FILE_EXISTS(const std::string& name);
bool FOLDER_EXISTS(const std::string& name);
// What stands at NAME (followed through symbolic links) when it is no
// regular file: "a folder", "a FIFO", "a device", "a socket"; "" when NAME is
// a regular file or nothing.
std::string NON_FILE_KIND(const std::string& name);
int MAKE_FOLDER(const std::string& name);
std::string CURRENT_FOLDER();
// NAME as a path from the root: a relative NAME is taken from the current
// folder; "." components and doubled slashes go, ".." takes back the
// component before it, as the file dialog writes a path.
std::string FULL_PATH(const std::string& name);

// Replacing a file so that its name always holds a whole one. A new file of
// a unique name in the folder of NAME, created exclusively and opened as a
// records unit; TEMPORARY receives its name. The new file takes the
// permissions NAME has, or the usual ones of a new file.
int FILE_OPEN_RECORDS_BESIDE(int unit, const std::string& name, std::string& temporary);
int FILE_OPEN_TEXT_BESIDE(int unit, const std::string& name, std::string& temporary);
int FILE_OPEN_DIRECT_BESIDE(int unit, const std::string& name, int record_bytes, std::string& temporary);
// Closes a unit once its data has reached the disk.
int FILE_CLOSE_SYNCED(int unit);
// Puts FROM in the place of TO in one step (TO replaced whole or not at all)
// and makes the change of the folder durable.
int FILE_REPLACE(const std::string& from, const std::string& to);
// A second name TO for the file FROM, replacing whatever is at TO in one
// step: a hard link, or a copy where the file system has none.
int FILE_KEEP_COPY(const std::string& from, const std::string& to);
// The file NAME leads to through symbolic links (relative links read from
// the folder of the link); NAME itself when it is no link. Blank after too
// many links.
std::string FILE_LINK_TARGET(const std::string& name);
// Two names of one existing file.
bool SAME_FILE(const std::string& a, const std::string& b);
// Which file NAME leads to (through symbolic links): equal identities are
// one file. False when NAME leads to none.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};
bool FILE_IDENTITY(const std::string& name, FileIdentity& id);
// The lookups of SAME_FILE and FILE_IDENTITY made so far in the process, one
// per name: a test counts what a routine costs with it.
long FILE_IDENTITY_LOOKUPS();
// Fuzz runs only (the program never calls it): false leaves out the waits
// for the disk (the syncs of replaced files and their folders); the order of
// the steps, and so what a save leaves, stays the same.
void SET_FILE_SYNC_FOR_TESTS(bool ON);
// A write past the file-size limit then fails as any other write does,
// rather than ending the program.
void IGNORE_FILE_SIZE_SIGNAL();
// The files of FOLDER whose names end in ENDING in any letter case, as full
// paths (FOLDER, "/", the name), sorted by name as text; none when the folder
// cannot be read.
std::vector<std::string> FOLDER_FILES(const std::string& FOLDER, std::string_view ENDING);
std::string ENV_VALUE(const std::string& name);  // blank when unset

// The command line as one text: the arguments joined by blanks.
void SET_COMMAND_LINE(int argc, char** argv);
std::string COMMAND_LINE();

// "dd/mm/yy" and "hh:mm:ss" of the local clock.
std::string SYSTEM_DATE();
std::string SYSTEM_TIME();
// Tests fix the clock; blank texts return to the real one.
void SET_CLOCK_FOR_TESTS(const std::string& date, const std::string& time);
