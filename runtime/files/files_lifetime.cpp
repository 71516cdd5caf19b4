#include "files/files_lifetime.h"

#include "files/file_channel.h"
#include "files/line_table.h"
#include "files/resolver.h"
#include "files/settings_table.h"

namespace ravelin::files {

void StartFiles() {}

void StopFiles() {
  for (int channel = 0; channel < kChannelCount; ++channel) Channels().find(channel)->close();
  Settings().close();
  Lines().close();
  GeneralResolver().releaseLastResult();
  PlayerResolver().releaseLastResult();
}

}  // namespace ravelin::files
