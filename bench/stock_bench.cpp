// Label stock lookup benchmark: a template file of many templates whose `equiv` leads
// nowhere but the last one's, as a stock file of the user's (TRLSTOCK=file.xml) may
// be, then the same templates as a database folder listed by tagprint --list.
//
//   build/bench/tagset_stock_bench [templates] [folder]
//
// templates: default 20000; folder: default /tmp/tagset_stock_bench (removed first).
// Prints the wall-clock seconds of each lookup; the run fails when a lookup does not
// find the stock it should.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "print/stock_database.h"

using namespace tagset;

namespace {

// `n` templates of one brand: all but the last are equivalents of parts that are not
// there; the last has its own geometry.
void write_templates(const std::string& path, int n) {
  std::ofstream out(path);
  out << "<?xml version=\"1.0\"?>\n<Glabels-templates>\n";
  for (int i = 0; i + 1 < n; ++i)
    out << "  <Template brand=\"Bench\" part=\"P" << i << "\" equiv=\"missing-" << i << "\"/>\n";
  out << "  <Template brand=\"Bench\" part=\"LAST\" size=\"Other\" width=\"8.5in\" height=\"11in\">\n"
         "    <Label-rectangle id=\"0\" width=\"2.625in\" height=\"1in\"><Markup-margin size=\"0.1in\"/>\n"
         "      <Layout nx=\"3\" ny=\"10\" x0=\"0.2in\" y0=\"0.5in\" dx=\"2.75in\" dy=\"1in\"/>\n"
         "    </Label-rectangle>\n  </Template>\n</Glabels-templates>\n";
}

template <class F>
double seconds(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::stoi(argv[1]) : 20000;
  const std::string folder = argc > 2 ? argv[2] : "/tmp/tagset_stock_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/templates");
  const std::string file = folder + "/templates/bench-templates.xml";
  write_templates(file, n);

  print::StockLookup found;
  const double from_file = seconds([&] { found = print::find_stock(file, {}); });
  if (!found.stock || found.stock->name != "Bench LAST") {
    std::fprintf(stderr, "the stock file gave no stock: %s\n", found.error.c_str());
    return 1;
  }
  std::vector<std::string> listed;
  const double listing = seconds([&] { listed = print::list_stocks("bench", {folder + "/templates"}); });
  if (listed.size() != 1) {
    std::fprintf(stderr, "the listing has %zu stocks, not 1\n", listed.size());
    return 1;
  }
  print::StockLookup unknown;
  const double near = seconds([&] { unknown = print::find_stock("Bench NOPE", {folder + "/templates"}); });
  std::printf("%-40s %9s %10s\n", "lookup", "templates", "seconds");
  std::printf("%-40s %9d %10.3f\n", "stock file (TRLSTOCK=file.xml)", n, from_file);
  std::printf("%-40s %9d %10.3f\n", "listing (tagprint --list bench)", n, listing);
  std::printf("%-40s %9d %10.3f\n", "unknown name and its near names", n, near);
  return 0;
}
