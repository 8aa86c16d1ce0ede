// The bytes of a print job as the layout reads them: in pieces, from the first byte
// on, as often as the layout asks (a label job is read twice, once to measure its text
// and once to lay it out), so that a job kept in a spool is never held whole in memory.
#pragma once
#include <functional>
#include <string_view>

#include "platform/spool.h"

namespace tagset::print {

using BytePiece = std::function<void(std::string_view)>;
// Hands every byte of the job to its argument, piece after piece, in order. A piece
// that cannot be read ends the job's bytes early; its spool then says why.
using JobBytes = std::function<void(const BytePiece&)>;

// `bytes` in one piece; they must outlast the JobBytes.
JobBytes bytes_of(std::string_view bytes);
// The spool's bytes; it must outlast the JobBytes.
JobBytes bytes_of(platform::Spool& spool);

}  // namespace tagset::print
