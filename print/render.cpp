#include "print/render.h"

#include "print/document_layout.h"
#include "print/font.h"
#include "print/label_layout.h"
#include "print/pdf_writer.h"
#include "print/printed_page.h"
#include "print/test_sheet.h"

#include <algorithm>
#include <cstdio>

namespace tagset::print {

namespace {

// How far `offset` moves the text of `page` past its edges, at the most: the baseline
// of each run from its first character to the end of its last, or (`starts_only`) only
// where it starts, for documents, whose long lines the paper's edge cuts off. Text that
// is off the page where it stands unmoved is not the offset's doing.
double past_the_page(const PdfPage& page, const Offset& offset, const FontMetrics& font, bool starts_only) {
  const auto beyond = [&page](double x, double y) {
    return std::max({-x, -y, x - page.width, y - page.height, 0.0});
  };
  double past = 0;
  const auto reach = [&](double x, double y) {
    if (beyond(x, y) <= kEdgeSlack) past = std::max(past, beyond(x + offset.x, y + offset.y));
  };
  for (const TextRun& run : page.runs) {
    reach(run.x, run.y);
    if (starts_only) continue;
    const double length = font.width(run.text) * run.size;
    run.turned ? reach(run.x, run.y + length) : reach(run.x + length, run.y);
  }
  return past;
}

}  // namespace

RenderResult render_job(std::string_view bytes, const RenderRequest& request) {
  return render_job(bytes_of(bytes), request);
}

RenderResult render_job(const JobBytes& bytes, const RenderRequest& request) {
  RenderResult out;
  std::string font_error;
  const bool documents = request.kind == JobKind::kDocument;
  const Font& font = documents ? monospace_font(&font_error)
                     : request.label_font != nullptr ? *request.label_font
                                                     : label_font("", &font_error);
  if (!documents && request.label_font != nullptr && font.face == nullptr) font_error = "no label font";
  PdfWriter writer(request.offset, font, request.out);
  int pages = 0;
  double past = 0;  // how far the offset moves text past a page's edge
  // Without a font nothing is drawn, but a job that prints nothing still says nothing.
  const auto page_done = [&](PdfPage&& page) {
    if (out.stopped || (request.stop && request.stop())) {
      out.stopped = true;
      return;
    }
    ++pages;
    past = std::max(past, past_the_page(page, request.offset, font.metrics, documents));
    if (font.face != nullptr && past <= kEdgeSlack) writer.add_page(page);
  };
  if (!documents && request.stock == nullptr) {
    out.error = "no label stock";
    return out;
  }
  if (request.kind == JobKind::kLabels) {
    // Labels are measured, then laid out and drawn a page at a time: a job of a million
    // labels holds its bytes and the PDF, not every label's text as well.
    const LabelLayout layout = lay_out_labels([&bytes](const FormSink& take) { for_each_label_band(bytes, take); },
                                              *request.stock, request.start_cell, font.metrics, page_done);
    if (!layout.error.empty()) {
      out.error = layout.error;
      return out;
    }
    out.labels = layout.labels;
    out.next_cell = layout.next_cell;
    out.shrunk = layout.shrunk;
    out.size = layout.size;
  } else if (request.kind == JobKind::kTestSheet) {
    page_done(test_sheet(*request.stock, font.metrics));
  } else {
    for (PdfPage& page : lay_out_document(document_pages(bytes), request.paper, font.metrics))
      page_done(std::move(page));
  }
  if (out.stopped || pages == 0) return RenderResult{.stopped = out.stopped};
  if (past > kEdgeSlack) {
    char mm[32];
    std::snprintf(mm, sizeof mm, "%.1f", past / kPointsPerMm);
    out.error = std::string("The offset moves the text ") + mm + " mm past the edge of the page";
    return out;
  }
  if (font.face == nullptr) {
    out.error = "Nothing can be printed as PDF: " + font_error;
    return out;
  }
  PdfDocument pdf = writer.finish();
  if (!pdf.error.empty()) {
    out.error = pdf.error;
    return out;
  }
  out.pages = pages;
  out.pdf = std::move(pdf.bytes);
  return out;
}

}  // namespace tagset::print
