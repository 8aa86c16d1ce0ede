// One print job's bytes made into a PDF: a label job on a label stock, a document job
// on the paper; or a stock's test sheet. Nothing is made when the job prints nothing.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "print/font.h"
#include "print/job_bytes.h"
#include "print/job_kind.h"
#include "print/label_stock.h"
#include "print/length.h"
#include "print/paper.h"
#include "print/pdf_writer.h"

namespace tagset::print {

struct RenderRequest {
  JobKind kind = JobKind::kDocument;
  const LabelStock* stock = nullptr;  // label jobs and test sheets
  int start_cell = 1;                 // label jobs: the cell of the first label
  // Label jobs and test sheets: the label font (TRLFONT); nullptr for the default.
  const Font* label_font = nullptr;
  Paper paper;                        // document jobs
  Offset offset;
  // Asked between pages: true stops the job, and nothing is made of it. A long job
  // takes seconds to lay out, which the user may cut short.
  std::function<bool()> stop;
  // Where the PDF goes as it is made; empty: into RenderResult::pdf.
  PdfSink out;
};

struct RenderResult {
  std::string pdf;    // without `out`; empty when the job printed nothing, or on an error
  std::string error;  // a message for the user: the text does not fit, no font, ...
  int pages = 0;      // 0 when nothing was made
  int labels = 0;     // label jobs: the labels printed
  int next_cell = 1;  // label jobs: the cell after the last label
  int shrunk = 0;     // label jobs: labels printed smaller than the job's size, to fit
  double size = 0;    // label jobs: the job's font size
  bool stopped = false;  // stop said so: nothing was made, and nothing is wrong
};

// A job of `request.kind`; for JobKind::kTestSheet the bytes are not read.
RenderResult render_job(const JobBytes& bytes, const RenderRequest& request);
RenderResult render_job(std::string_view bytes, const RenderRequest& request);

}  // namespace tagset::print
