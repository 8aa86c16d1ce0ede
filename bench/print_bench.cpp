// Label printing benchmark: the label walk (PRNT_LABELS reading NAMES in name order and
// printing one label section per member to the raw printer, the file PRINTER.OUT)
// beside laying the same labels out as PDF. The PDF must take less time than the walk
// that made them. The font is loaded first: the program does that once per run.
//
//   build/bench/tagset_print_bench [labels] [folder] [stock]
//
// labels: default 10000; folder: default /tmp/tagset_print_bench (removed first);
// stock: default "Avery 5160" (the built-in continuous stock when the template
// database is not installed). Prints one line per figure and the ratio; both figures
// are of the same labels, and the run fails when the walk did not print all of them.
// Each round times a walk and then the PDF of what that walk printed, so that a change
// in the machine's load falls on both alike.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "app/assemble_program.h"
#include "app/globals.h"
#include "platform/bytes.h"
#include "core/calls.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/startup.h"
#include "files/data_format.h"
#include "files/statements.h"
#include "platform/clock.h"
#include "platform/mem_terminal.h"
#include "platform/posix_files.h"
#include "platform/printer_mem.h"
#include "platform/printer_std.h"
#include "print/font.h"
#include "print/label_layout.h"
#include "print/pdf_writer.h"
#include "print/printed_page.h"
#include "print/render.h"
#include "print/stock_database.h"
#include "screen/install.h"

using namespace tagset;

namespace {

constexpr size_t kRecord = 143;  // NAMES record with its 5-byte prefix

// Runs `body` inside the program (files shared) on the in-memory terminal and printer.
void in_program(platform::Printer& printer, const std::function<void()>& body) {
  platform::ManualClock clock;
  platform::MemTerminal term(&clock);
  platform::PosixFileSystem files;
  Program program;
  app::build_program(program);
  program.on_start = [&body] {
    screen::install_screen_hooks();
    for (Operand file : {app::G.names.file, app::G.returns.file, app::G.categories.file}) {
      files::SHARE(file);
      if (error_code() == kErrFileNotFound) {
        files::CREATE(file);
        files::CLOSE(file);
        files::SHARE(file);
      } else if (error_code() == kErrRebuildKeys) {  // the generated names have no key file yet
        files::CLOSE(file);
        files::BUILD(file);
        files::CLOSE(file);
        files::SHARE(file);
      }
    }
    body();
    end_program(0);
  };
  const char* argv[] = {"tagset"};
  RunOptions options;
  options.install_signals = false;
  run_program(platform::Platform{&clock, &term, &files, &printer}, 1, argv, program, options);
}

void put_text(std::vector<uint8_t>& rec, size_t at, size_t width, const std::string& s) {
  std::memcpy(&rec[5 + at], s.data(), std::min(width, s.size()));
}

// NAMES.DAT with `n` members of category 1, written straight into the file (its key
// is built when the program first shares it).
void generate(int n) {
  platform::MemPrinter none;
  in_program(none, [] {
    files::CLOSE(app::G.names.file);
    std::filesystem::remove("NAMES.K01");
    clear(app::G.categories.record);
    put(app::G.categories.cat_no, 1);
    put(app::G.categories.category, "Members");
    files::ADD(app::G.categories.file);
  });
  FILE* f = std::fopen("NAMES.DAT", "r+b");
  uint8_t hdr[files::kHeaderSize];
  if (f == nullptr || std::fread(hdr, 1, sizeof hdr, f) != sizeof hdr) std::exit(1);
  std::fseek(f, 0, SEEK_END);
  std::vector<uint8_t> rec(kRecord);
  for (int i = 1; i <= n; ++i) {
    std::fill(rec.begin(), rec.end(), ' ');
    rec[0] = files::kStatusAdded;
    std::memset(&rec[1], 0, 4);
    const std::string num = std::to_string(100000 + (i * 7919) % 100000);
    put_text(rec, 0, 30, "Person" + num + ", Ann");
    put_text(rec, 30, 30, std::to_string(i) + " Main Street");
    put_text(rec, 90, 18, "Springfield");
    put_text(rec, 108, 2, "IL");
    put_text(rec, 110, 10, "62701");
    std::memset(&rec[5 + 120], 0, 18);
    rec[5 + 126] = 1;  // NAM:CAT1
    std::fwrite(rec.data(), 1, rec.size(), f);
  }
  put_u32(hdr + 5, static_cast<uint32_t>(n));
  put_u32(hdr + 25, static_cast<uint32_t>(n));
  put_u32(hdr + 29, n ? 1 : 0);
  std::fseek(f, 0, SEEK_SET);
  std::fwrite(hdr, 1, sizeof hdr, f);
  std::fclose(f);
}

// Processor time of this thread, in seconds: on a busy machine the wall clock says more
// about the other processes than about the work measured.
double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

constexpr int kRounds = 5;  // each figure is the best of five

// The same pages with the runs of each baseline joined into one run: cairo then moves
// the text position only from one line to the next, never within a line. No layout of
// these characters on these lines costs cairo less, so the time it takes this is what
// the PDF needs at the least, whatever the writer asks of cairo.
std::vector<print::PdfPage> one_run_a_line(const std::vector<print::PdfPage>& pages) {
  std::vector<print::PdfPage> out;
  for (const print::PdfPage& page : pages) {
    print::PdfPage joined = page;
    joined.runs.clear();
    std::map<std::tuple<bool, double, double>, size_t> line_at;  // (turned, size, baseline) -> run
    for (const print::TextRun& run : page.runs) {
      const auto [at, fresh] = line_at.try_emplace({run.turned, run.size, run.turned ? run.x : run.y}, joined.runs.size());
      if (fresh) {
        joined.runs.push_back(run);
      } else {
        joined.runs[at->second].text += run.text;
      }
    }
    out.push_back(std::move(joined));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int labels = argc > 1 ? std::stoi(argv[1]) : 10000;
  const std::string folder = argc > 2 ? argv[2] : "/tmp/tagset_print_bench";
  const std::string stock_name = argc > 3 ? argv[3] : "Avery 5160";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  generate(labels);
  platform::MemPrinter none;
  in_program(none, [] {});  // builds the name key

  const print::Font& font = print::label_font("");
  print::StockLookup stock = print::find_stock(stock_name, print::template_folders());
  if (!stock.stock) stock = print::find_stock("", {});
  print::RenderRequest request;
  request.kind = print::JobKind::kLabels;
  request.stock = &*stock.stock;

  double walk = 1e9, render = 1e9, cairo = 1e9, least = 1e9;
  std::string bytes;
  print::RenderResult r;
  for (int round = 0; round < kRounds; ++round) {
    std::filesystem::remove("PRINTER.OUT");
    platform::StandardPrinter printer(std::string("PRINTER.OUT"));  // a file, as with TRLPRN=PRINTER.OUT
    in_program(printer, [&] {
      const double t0 = cpu_seconds();
      put(app::G.category, 1);
      invoke_procedure(app::G.proc.PRNT_LABELS);
      printer.end_job();
      walk = std::min(walk, cpu_seconds() - t0);
    });
    std::ifstream in("PRINTER.OUT", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

    double t0 = cpu_seconds();
    r = print::render_job(bytes, request);
    render = std::min(render, cpu_seconds() - t0);
    if (!r.error.empty()) {
      std::fprintf(stderr, "render: %s\n", r.error.c_str());
      return 1;
    }
    // The part of it that cairo's PDF surface takes: the same pages, laid out beforehand.
    const std::vector<print::PdfPage> pages =
        print::lay_out_labels(print::label_bands(bytes), *request.stock, 1, font.metrics).pages;
    t0 = cpu_seconds();
    print::write_pdf(pages, {}, font);
    cairo = std::min(cairo, cpu_seconds() - t0);
    const std::vector<print::PdfPage> lines = one_run_a_line(pages);
    t0 = cpu_seconds();
    print::write_pdf(lines, {}, font);
    least = std::min(least, cpu_seconds() - t0);
  }
  if (r.labels != labels) {
    std::fprintf(stderr, "the walk printed %d labels, not %d\n", r.labels, labels);
    return 1;
  }
  std::printf("%-34s %8s %12s  %s\n", "operation", "labels", "CPU seconds", "(best of 5)");
  std::printf("%-34s %8d %12.3f  %zu bytes\n", "label walk (PRNT_LABELS, raw)", labels, walk, bytes.size());
  std::printf("%-34s %8d %12.3f  %d pages, %zu bytes\n", ("PDF on " + stock.stock->name).c_str(), labels, render,
              r.pages, r.pdf.size());
  std::printf("%-34s %8d %12.3f\n", "  of which writing it with cairo", labels, cairo);
  std::printf("%-34s %8d %12.3f\n", "  cairo's least for those lines", labels, least);
  std::printf("PDF / walk: %.2f (%s)\n", render / walk, render < walk ? "the PDF takes less time" : "TOO SLOW");
  return render < walk ? 0 : 1;
}
