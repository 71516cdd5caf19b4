/*
 * Starts and stops the files subsystem. StopFiles closes every channel, writes back and empties
 * both tables, drops each resolver's last result, then closes the unpacked files.
 */
#include "files/files_lifetime.h"

#include "files/file_channel.h"
#include "files/line_table.h"
#include "files/resolver.h"
#include "files/settings_table.h"
#include "files/unpack_folder.h"

namespace ravelin::files {

void StartFiles() { UnpackedFiles().Open(); }

void StopFiles() {
  for (int channel = 0; channel < kChannelCount; ++channel) Channels().Find(channel)->Close();
  Settings().Close();
  Lines().Close();
  GeneralResolver().ReleaseLastResult();
  PlayerResolver().ReleaseLastResult();
  UnpackedFiles().Close();
}

}  // namespace ravelin::files
