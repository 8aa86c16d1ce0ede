// SystemMemory: a large zero-filled buffer taken straight from the system and handed
// back to it when released. The C library's allocator keeps what a program frees on
// its heap, so a few large buffers used once (a key rebuild's sort) would stay part
// of the process for the rest of the run.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tagset::platform {

class SystemMemory {
 public:
  SystemMemory() = default;
  // `bytes` of zeros, committed as they are first touched; empty when the system
  // refuses (data() is then null).
  explicit SystemMemory(size_t bytes);
  ~SystemMemory();
  SystemMemory(SystemMemory&& other) noexcept;
  SystemMemory& operator=(SystemMemory&& other) noexcept;
  SystemMemory(const SystemMemory&) = delete;
  SystemMemory& operator=(const SystemMemory&) = delete;

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  // Gives the memory back now.
  void release();

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace tagset::platform
