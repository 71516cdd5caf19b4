#include "files/files_lifetime.h"

#include "files/file_channel.h"
#include "files/line_table.h"
#include "files/resolver.h"
#include "files/settings_table.h"
#include "files/unpack_folder.h"

namespace ravelin::files {

void StartFiles() { UnpackedFiles().open(); }

void StopFiles() {
  for (int channel = 0; channel < kChannelCount; ++channel) Channels().find(channel)->close();
  Settings().close();
  Lines().close();
  GeneralResolver().releaseLastResult();
  PlayerResolver().releaseLastResult();
  UnpackedFiles().close();
}

}  // namespace ravelin::files
