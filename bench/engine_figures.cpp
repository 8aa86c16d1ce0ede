/*
 * Measures the keyed-file engine by doing real work in the current folder and reading the
 * station's disk-call counters before and after, so a figure is a difference divided by the number
 * of statements. Adder holds one station open across batches and BareSync holds one open file,
 * which lets a caller alternate the two on the same disk and compare their seconds. engine_detail
 * opens its own station and runs lookups, then browse pages, then deletes, so the deletes cannot
 * disturb the two read figures.
 */
#include "bench/engine_figures.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/people.h"
#include "bench/station.h"
#include "files/statements.h"

namespace tagset::bench {

namespace {

// The trailing space lets the pieces be joined as they are: 500 calls over 200 statements give
// "commits 2.5 ". `ops` must not be 0.
std::string per(const char* what, uint64_t calls, uint32_t ops) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %.1f ", what, static_cast<double>(calls) / ops);
  return buf;
}

}  // namespace

void build_names_key() {
  Station st;
  files::BUILD(st.names.file);
  st.check("BUILD");
  files::CLOSE(st.names.file);
}

struct Adder::Impl {
  Station st;
  DiskCalls before;
};

Adder::Adder() : impl_(new Impl) {
  files::SHARE(impl_->st.names.file);
  impl_->st.check("SHARE");
  // Taken after SHARE, so the disk calls of opening the file are not charged to the ADDs.
  impl_->before = impl_->st.fs.calls;
}

Adder::~Adder() { delete impl_; }

double Adder::add(uint32_t first, uint32_t count) {
  Station& st = impl_->st;
  RuntimeScope scope(*st.runtime);
  const auto t0 = std::chrono::steady_clock::now();
  for (uint32_t n = first; n < first + count; ++n) {
    // Making up the person falls inside the timed span, so the seconds hold that work as well as
    // the ADD.
    put_person(st, person(n));
    files::ADD(st.names.file);
    st.check("ADD");
  }
  added_ += count;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string Adder::detail() const {
  const DiskCalls& a = impl_->before;
  const DiskCalls& b = impl_->st.fs.calls;
  // Before the first batch added_ is 0; dividing by 1 instead gives zeros or small counts, not a
  // division by zero.
  const uint32_t n = std::max<uint32_t>(1, added_);
  return per("commits", b.syncs - a.syncs, n) + per("writes", b.writes - a.writes, n) +
         per("reads", b.reads - a.reads, n) + per("locks", b.locks - a.locks, n);
}

namespace {
constexpr size_t kBareRecord = 2000;
constexpr uint64_t kBareRoom = 4 << 20;
}  // namespace

BareSync::BareSync() {
  fd_ = ::open("BARE.SYN", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    std::perror("BARE.SYN");
    std::exit(1);
  }
  const std::vector<char> zeros(64 * 1024, 0);
  // 4 MiB in blocks of 64 KiB is exactly 64 writes. The room must stay a multiple of the block, or
  // the last write would run past it.
  for (uint64_t at = 0; at < kBareRoom; at += zeros.size())
    if (::pwrite(fd_, zeros.data(), zeros.size(), static_cast<off_t>(at)) != static_cast<ssize_t>(zeros.size())) std::exit(1);
  // Puts the blocks and the file's length on disk now, so that the timed fdatasync calls need not
  // commit a growing file.
  if (::fsync(fd_) != 0) std::exit(1);
}

BareSync::~BareSync() {
  ::close(fd_);
  ::unlink("BARE.SYN");
}

double BareSync::sync(uint32_t count) {
  std::vector<char> record(kBareRecord, 'r');
  const auto t0 = std::chrono::steady_clock::now();
  for (uint32_t i = 0; i < count; ++i) {
    // Starts over at the front when the next record would not fit, so the file never grows: 2,097
    // records end at 4,194,000, and one more would pass 4,194,304.
    if (at_ + kBareRecord > kBareRoom) at_ = 0;
    if (::pwrite(fd_, record.data(), record.size(), static_cast<off_t>(at_)) != static_cast<ssize_t>(record.size()) ||
        ::fdatasync(fd_) != 0)
      std::exit(1);
    at_ += kBareRecord;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string engine_detail(uint32_t records) {
  Station st;
  files::SHARE(st.names.file);
  st.check("SHARE");
  std::string out;
  // The fixed seed picks the same people on each run with the same `records`, which must be at
  // least 1 for the remainder below.
  std::mt19937 rng(1);
  const uint32_t lookups = 2000;
  uint64_t r0 = st.fs.calls.reads;
  for (uint32_t i = 0; i < lookups; ++i) {
    put_person(st, person(1 + rng() % records));
    files::GET(st.names.file, st.names.name_key);
    st.check("GET");
  }
  out += per("GET by key: reads", st.fs.calls.reads - r0, lookups) + "| ";
  r0 = st.fs.calls.reads;
  for (int page = 0; page < 200; ++page) {
    put_person(st, person(1 + rng() % records));
    files::SET(st.names.name_key, st.names.name_key);
    for (int row = 0; row < 15; ++row) files::NEXT(st.names.file);
  }
  // Divided by the 200 pages, not by rows: one page is a SET and 15 NEXTs.
  out += per("browse page of 15: reads", st.fs.calls.reads - r0, 200) + "| ";
  const DiskCalls c0 = st.fs.calls;
  const uint32_t deletes = 200;
  for (uint32_t i = 0; i < deletes; ++i) {
    // Takes records 1, 8, 15 and so on up to 1,394. c0 was read before the loop, so the reads of
    // this GET are part of the DELETE figure.
    files::GET(st.names.file, st.n(static_cast<int32_t>(1 + i * 7)));
    files::DELETE(st.names.file);
    st.check("DELETE");
  }
  out += "DELETE: " + per("commits", st.fs.calls.syncs - c0.syncs, deletes) + per("writes", st.fs.calls.writes - c0.writes, deletes) +
         per("reads", st.fs.calls.reads - c0.reads, deletes);
  return out;
}

}  // namespace tagset::bench
