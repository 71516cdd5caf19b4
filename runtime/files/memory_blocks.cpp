#include "files/memory_blocks.h"

#include <mutex>
#include <unordered_map>

namespace ravelin::files {
namespace {

struct Registry {
  std::mutex lock;  // loaders may one day run beside the main thread
  std::unordered_map<MemoryBlockId, std::shared_ptr<MemoryBlock>> blocks;
  MemoryBlockId lastId = 0;
};

Registry& TheRegistry() {
  // Never destroyed: resolvers release their blocks from static destructors,
  // which may run after this function's statics would have been torn down.
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

MemoryBlockId RegisterMemoryBlock(MemoryBlock bytes) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  do {
    ++r.lastId;
  } while (r.lastId == 0 || r.blocks.count(r.lastId) != 0);
  r.blocks.emplace(r.lastId, std::make_shared<MemoryBlock>(std::move(bytes)));
  return r.lastId;
}

std::shared_ptr<MemoryBlock> FindMemoryBlock(MemoryBlockId id) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.blocks.find(id);
  return it == r.blocks.end() ? nullptr : it->second;
}

bool ReleaseMemoryBlock(MemoryBlockId id) {
  Registry& r = TheRegistry();
  std::shared_ptr<MemoryBlock> released;  // freed outside the lock
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.blocks.find(id);
  if (it == r.blocks.end()) return false;
  released = std::move(it->second);
  r.blocks.erase(it);
  return true;
}

}  // namespace ravelin::files
