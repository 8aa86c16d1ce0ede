// tagprint: lays out a raw printer stream (a PRINTER.OUT, or standard input) as PDF on
// a label stock or on paper, as the program does with TRLPRN=file.pdf. The stock, the
// offset and the label font default to TRLSTOCK, TRLOFFSET and TRLFONT, as for the
// program. Labels are taken out of a stream that holds other prints too (the category
// list, the order form), and what was left out is said on standard error, as is how
// many labels had to be printed smaller than the rest to fit.
//
//   tagprint [--stock NAME|FILE.xml] [--labels|--document] [--start N] [--offset "X Y"]
//            [--font NAME|mono] [-o OUT.pdf] [INPUT]
//   tagprint --test-sheet [--stock NAME|FILE.xml] [--offset "X Y"] [-o OUT.pdf]
//   tagprint --list [WORD]          stocks of the database whose name holds WORD
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/out_of_memory.h"
#include "platform/version.h"
#include "print/file_replace.h"
#include "print/font.h"
#include "print/label_jobs.h"
#include "print/length.h"
#include "print/paper.h"
#include "print/render.h"
#include "print/stock_database.h"

namespace {

using namespace tagset::print;

int usage(const char* why) {
  if (why != nullptr) std::fprintf(stderr, "tagprint: %s\n", why);
  std::fprintf(why != nullptr ? stderr : stdout,
               "usage: tagprint [--stock NAME|FILE.xml] [--labels|--document] [--start N] [--offset \"X Y\"]\n"
               "                [--font NAME|mono] [-o OUT.pdf] [INPUT]\n"
               "       tagprint --test-sheet [--stock NAME|FILE.xml] [--offset \"X Y\"] [-o OUT.pdf]\n"
               "       tagprint --list [WORD]\n"
               "       tagprint -h | --help | --version\n"
               "INPUT is a raw printer stream (PRINTER.OUT); standard input when left out or \"-\".\n"
               "The PDF goes to OUT.pdf, or to standard output when that is not a terminal.\n"
               "Environment: TRLSTOCK, TRLOFFSET and TRLFONT are the defaults of --stock, --offset and\n"
               "--font; "
               "PAPERSIZE (else /etc/papersize) the paper of --document; XDG_DATA_DIRS where the\n"
               "label template database (glabels-data) is looked for.\n"
               "Exit status: 0 done, 1 failed (the reason on standard error), 2 a wrong command line.\n");
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "tagprint: %s\n", message.c_str());
  return 1;
}

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

// All of `in`, read straight into the string (a stream's own copy would hold it twice).
std::string read_all(std::istream& in) {
  std::string out;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) out.append(chunk, static_cast<size_t>(in.gcount()));
  return out;
}

int tagprint_main(int argc, char** argv) {
  std::string stock_name = env("TRLSTOCK") ? env("TRLSTOCK") : "";
  std::string offset_text = env("TRLOFFSET") ? env("TRLOFFSET") : "0 0";
  std::string font_name = env("TRLFONT") ? env("TRLFONT") : "";
  std::string output, input = "-";
  bool labels = false, document = false, list = false, have_input = false, test_sheet = false;
  long start = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--stock") {
      if (!value(&stock_name)) return usage("--stock needs a name");
    } else if (a == "--labels") {
      labels = true;
    } else if (a == "--document") {
      document = true;
    } else if (a == "--start") {
      if (!value(&v)) return usage("--start needs a number");
      char* end = nullptr;
      start = std::strtol(v.c_str(), &end, 10);
      if (end == v.c_str() || *end != '\0') return usage("--start needs a number");
    } else if (a == "--offset") {
      if (!value(&offset_text)) return usage("--offset needs \"X Y\"");
    } else if (a == "--font") {
      if (!value(&font_name)) return usage("--font needs a font name");
    } else if (a == "--test-sheet") {
      test_sheet = true;
    } else if (a == "-o") {
      if (!value(&output)) return usage("-o needs a file name");
    } else if (a == "--list") {
      list = true;
    } else if (a == "-h" || a == "--help") {
      usage(nullptr);
      return 0;
    } else if (a == "--version") {
      std::printf("tagprint %.*s\n", static_cast<int>(tagset::platform::program_version().size()),
                  tagset::platform::program_version().data());
      return 0;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      return usage(("unknown option " + a).c_str());
    } else if (!have_input) {
      input = a;
      have_input = true;
    } else {
      return usage("one input only");
    }
  }

  if (list) {
    const auto folders = template_folders();
    if (folders.empty()) return fail("the label stock database (package glabels-data) is not installed");
    for (const std::string& line : list_stocks(have_input ? input : "", folders)) std::printf("%s\n", line.c_str());
    return 0;
  }
  if (labels && document) return usage("--labels or --document, not both");
  if (test_sheet && (document || have_input)) return usage("--test-sheet prints a stock's sheet, from no input");

  const auto offset = parse_offset(offset_text);
  if (!offset) return fail("the offset \"" + offset_text + "\" is not two lengths with units, as \"1.5mm -0.5mm\"");

  RenderRequest request;
  request.kind = test_sheet ? JobKind::kTestSheet : document ? JobKind::kDocument : JobKind::kLabels;
  request.offset = *offset;
  StockLookup stock;
  if (request.kind != JobKind::kDocument) {
    std::string why;
    request.label_font = &label_font(font_name, &why);
    if (request.label_font->face == nullptr) return fail(why);
    stock = find_stock(stock_name, template_folders());
    if (!stock.stock) return fail(stock.error);
    if (start < 1 || start > stock.stock->labels_per_sheet())
      return fail("--start must be 1 to " + std::to_string(stock.stock->labels_per_sheet()) + " on " +
                  stock.stock->name);
    request.stock = &*stock.stock;
    request.start_cell = static_cast<int>(start);
  } else {
    request.paper = system_paper();
  }

  if (output.empty() && isatty(1)) return usage("give -o OUT.pdf: the PDF would go to the terminal");
  std::string bytes;  // a test sheet reads none
  if (!test_sheet && input == "-") {
    bytes = read_all(std::cin);
  } else if (!test_sheet) {
    std::ifstream in(input, std::ios::binary);
    if (!in) return fail("cannot read " + input + ": " + std::strerror(errno));
    bytes = read_all(in);
  }
  if (request.kind == JobKind::kLabels) {
    const int left_out = leave_out_documents(&bytes);
    if (left_out > 0)
      std::fprintf(stderr, "tagprint: %d page%s of other prints (the category list, the order form) left out\n",
                   left_out, left_out == 1 ? "" : "s");
  }

  const RenderResult r = render_job(bytes, request);
  if (!r.error.empty()) return fail(r.error);
  if (r.pdf.empty()) return fail(request.kind == JobKind::kLabels ? "the input prints no labels" : "the input prints nothing");
  if (r.shrunk > 0)
    std::fprintf(stderr, "tagprint: %d of %d labels printed smaller than %.1f pt, to fit\n", r.shrunk, r.labels, r.size);
  if (output.empty()) {
    std::fwrite(r.pdf.data(), 1, r.pdf.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : fail("cannot write the PDF to standard output");
  }
  std::string error;
  if (!replace_file(output, r.pdf, &error)) return fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tagset::platform::run_guarding_memory("tagprint", [&] { return tagprint_main(argc, argv); });
}
