// Paths, folders and the files the runtime keeps for itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelin::platform {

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

// ---- Folder listings (directory_listing.cpp) ----
struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;  // a folder, or a symbolic link to one
};
// Every entry of a folder, "." and ".." included, in the system's order;
// false (and no entries) when the folder cannot be read.
bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries);

}  // namespace ravelin::platform
