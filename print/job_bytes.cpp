#include "print/job_bytes.h"

namespace tagset::print {

JobBytes bytes_of(std::string_view bytes) {
  return [bytes](const BytePiece& piece) {
    if (!bytes.empty()) piece(bytes);
  };
}

JobBytes bytes_of(platform::Spool& spool) {
  return [&spool](const BytePiece& piece) {
    for (uint64_t at = 0; at < spool.size();) {
      const std::string_view p = spool.read(at);
      if (p.empty()) return;
      piece(p);
      at += p.size();
    }
  };
}

}  // namespace tagset::print
