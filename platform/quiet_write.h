// write(2) with SIGPIPE held back: a pipe or FIFO whose reader has gone gives EPIPE
// (or a short count) to the caller, told as any other failed write, instead of
// ending the process without a word.
#pragma once
#include <sys/types.h>

#include <cstddef>

namespace tagset::platform {

// As write(2), retried on EINTR; errno is as the write left it.
ssize_t write_quietly(int fd, const void* data, size_t length);

}  // namespace tagset::platform
