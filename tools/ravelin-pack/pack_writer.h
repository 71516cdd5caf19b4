// Builds a resource pack from files and appends it to a carrier file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ravelin::pack_tool {

// The whole pack (entry data, directory, trailer) for the files, each entry
// named by its bare file name; offsets count from the end of the carrier so
// the pack stays valid whatever it is appended to. False with a message when
// a file cannot be read, names clash or the pack would grow past 2 GiB.
bool BuildPack(const std::vector<std::string>& files, std::vector<std::uint8_t>& pack,
               std::string& error);
// Appends the pack to carrier (created when missing). A carrier that already
// ends in a pack is refused; a failed write leaves the carrier as it was.
bool AppendPack(const std::string& carrier, const std::vector<std::uint8_t>& pack,
                std::string& error);

}  // namespace ravelin::pack_tool
