// The platform layer: the only part of the runtime that talks to SDL, X11 or
// POSIX. Everything above it asks for operations by what they do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelin::platform {

// ---- Clock (clock.cpp) ----
// Frequency of the monotonic counter in counts per second; false when there is none.
bool MonotonicFrequency(std::int64_t& countsPerSecond);
std::int64_t MonotonicCounter();  // counts since an arbitrary origin
std::uint32_t TickCountMs();      // coarse milliseconds, wraps after ~49.7 days
void SleepMs(int milliseconds);   // negative counts sleep 0
// Sleeps until MonotonicCounter() reaches `counter` (returns at once when it has).
void SleepUntilCounter(std::int64_t counter);

// ---- Paths and files (paths.cpp) ----
std::string NativePath(std::string path);  // "\" turned into "/" before a system call
std::string TempDirectory();               // $TMPDIR or /tmp, always ending in "/"
std::string ExecutablePath();              // the running program's file
std::string ExecutableDirectory();         // its folder, ending in "/"
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);
bool RemoveFile(const std::string& path);  // false when absent or not removable
// A new folder under parent (which ends in "/") with a fresh name starting
// with prefix, readable and writable by this user alone; false when none could be made.
bool MakePrivateDirectory(const std::string& parent, const std::string& prefix, std::string& path);
// The path is a folder (not a link to one) of this user that no one else may enter.
bool IsPrivateDirectory(const std::string& path);
// Removes a folder with everything in it, never following a symbolic link out of it.
bool RemoveDirectoryTree(const std::string& path);
// Appends bytes to a file, creating it; never follows a symbolic link.
bool AppendToFile(const std::string& path, const char* bytes, std::size_t count);

// ---- Debugger and console (debugger.cpp) ----
// True when a tracer is attached, or RAVELIN_DEBUG_OUTPUT=1 asks for the output anyway.
bool DebuggerAttached();
void DebuggerOutput(const std::string& text);  // to standard error
bool AttachConsole();  // the controlling terminal becomes standard input and output

// ---- Dialogs (dialogs.cpp) ----
// True when RAVELIN_NO_DIALOGS is set to a non-empty value other than "0".
bool DialogsSuppressed();
enum class MessageKind { Information, Warning, Error };
// A modal message box; returns at once when dialogs are suppressed.
void ShowMessageBox(const std::string& caption, const std::string& text, MessageKind kind);

// ---- Processes (process.cpp) ----
// Splits a command line into arguments: blanks separate, double quotes group.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
// Starts a program from a command line without a shell and without waiting.
bool StartProcess(const std::string& commandLine);
// The process's own command line rebuilt from argv (program path first).
std::string JoinCommandLine(int argc, char** argv);
int ProcessId();

// ---- Keyboard (keyboard.cpp) ----
constexpr int kKeyCount = 256;
// Fills state[key] with 0x80 for every key held down, 0 otherwise. Keys use
// the classic scan-code numbering (1 = Escape, 56 = left Alt, 62 = F4).
void ReadKeyboard(std::uint8_t state[kKeyCount]);

// ---- Reading and writing files for the virtual-file layer (files.cpp) ----
// A regular file opened read-only; closed when destroyed. Folders, devices and
// pipes are refused, so opening never blocks and a folder never reads as a file.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool open(const std::string& path);  // false when missing, unreadable or not a regular file
  void close();
  bool isOpen() const { return descriptor_ >= 0; }
  std::uint64_t size() const { return size_; }  // byte size when opened
  bool seek(std::uint64_t offset);               // from the start; false past the end
  // Reads until count bytes arrived, the file ended or reading failed; returns the bytes read.
  std::size_t read(void* buffer, std::size_t count);

 private:
  int descriptor_ = -1;
  std::uint64_t size_ = 0;
};
// Creates a file with the given bytes, readable by this user alone; fails when
// anything (a file, a symbolic link) already has the name. On a failed write
// the partial file is removed.
bool WriteNewFile(const std::string& path, const void* bytes, std::size_t count);

// ---- Files the program names: channels, copies, settings and line files (program_files.cpp) ----
// A file opened on the program's behalf; closed when destroyed.
class ProgramFile {
 public:
  enum class Mode {
    ReadExisting,    // read-only; only an existing regular file
    ReplaceAndOpen,  // a file of the name is removed, then a new one is opened read-write
    AppendOrCreate,  // write-only, created when missing, positioned at its end
  };
  enum class Origin { Start, Current, End };

  ProgramFile() = default;
  ~ProgramFile();
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;

  // False when the file cannot be opened; both writing modes also refuse a
  // name that stands for a FIFO, a device or a folder (links followed) and
  // leave it untouched.
  bool open(const std::string& path, Mode mode);
  void close();
  bool isOpen() const { return descriptor_ >= 0; }
  std::uint64_t size() const { return size_; }  // byte size when opened (0 for a new file)
  // Reads until count bytes arrived, the file ended or reading failed; returns the bytes read.
  std::size_t read(void* buffer, std::size_t count);
  // Writes until count bytes went out or writing failed; returns the bytes written.
  std::size_t write(const void* buffer, std::size_t count);
  bool seek(std::int64_t offset, Origin origin);  // false when the system refuses the move

 private:
  int descriptor_ = -1;
  std::uint64_t size_ = 0;
};
// Gives the file a name stands for (symbolic links followed) the bytes as its
// whole contents: written to a new file beside it, flushed to disk and renamed
// over it, keeping its mode and, where allowed, its owner. A missing file is
// created. False, with nothing changed, when the name stands for something
// other than a regular file or writing fails.
bool ReplaceFileContents(const std::string& path, const void* bytes, std::size_t count);
bool RegularFileSize(const std::string& path, std::uint64_t& size);  // false when missing or not a regular file
bool IsDirectory(const std::string& path);    // the path exists and is a folder
bool MakeDirectory(const std::string& path);  // one folder level, no parents
// A relative path made absolute against the current folder, so a later
// write-back lands where the file was named even after the folder changes.
std::string AbsolutePath(const std::string& path);

// ---- Machine information (machine_info.cpp) ----
// System files are read under `root` ("/" on a live system) so tests can give
// a folder of their own.
// The first 32 bits of <root>etc/machine-id (its first 8 hex digits); false when missing or malformed.
bool MachineIdPrefix(std::uint32_t& value, const std::string& root = "/");
// Charge in percent (0..100) of the first of <root>sys/class/power_supply/BAT* that reports one, else 255.
int BatteryPercent(const std::string& root = "/");
// The locale naming the user-interface language: first non-empty of LC_ALL, LC_MESSAGES, LANG; "" when none.
std::string UiLocaleName();
// XDG_DOCUMENTS_DIR from the user-dirs file, else $HOME/Documents; false without either.
bool DocumentsFolder(std::string& path);
struct LocalDateTime {
  std::int64_t year = 0;
  int month = 0, day = 0, hour = 0, minute = 0, second = 0;  // month and day from 1
};
bool LocalTimeNow(LocalDateTime& now);  // false when the clock cannot be read or converted
// Whether the current GL driver offers the named entry point (not merely a dispatch stub).
bool GlEntryPointKnown(const char* name);

}  // namespace ravelin::platform
