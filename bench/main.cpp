// tagset_bench: the program's speed and memory beside SQLite's on the same people.
//
//   tagset_bench [records] [folder] [runs]    (defaults 1000000, /tmp/tagset_bench, 5)
//   tagset_bench --one build|walk|walk-all|zip|zip-all|memory|pdf|duplicates|add folder
//                                             one figure of ours in this process, in a
//                                             folder an earlier run left (for profiling)
//
// The figures, each taken in a child process of its own (so that its memory is its
// own) and the median of `runs` runs printed beside SQLite's on the same rows:
//   - start-up BUILD: program start to the start screen, NAMES.K01 missing, against
//     CREATE INDEX on the name;
//   - the label walk: PRINT LABELS for category 1 through the program's menus, the
//     printer writing to a file, against an index-order scan with the same filter,
//     and the same mailing in ZIP code order (sorted at print time, with its summary),
//     against that walk, with the peak memory of each;
//   - resident memory with the address list open after that start-up BUILD, and after
//     that BUILD and the walk (raw, and as PDF on Avery 5160);
//   - committed ADD into a shared file of 100,000 people, against autocommit INSERT
//     into an indexed table in WAL mode with synchronous=FULL, and against a bare
//     write of 2,000 bytes and fdatasync on the same disk;
//   - tagdata duplicates over all the people, its time beside the label walk's and
//     its peak memory (it sorts through a temporary file to stay bounded).
// Then the engine's calls to the disk per statement, for reading the figures.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/engine_figures.h"
#include "bench/people.h"
#include "bench/program_figures.h"
#include "bench/sqlite_side.h"
#include "tools/tagdata/commands.h"

using namespace tagset::bench;

namespace {

constexpr uint32_t kAddFileRecords = 100000;
constexpr uint32_t kAdds = 2000, kAddBatch = 100;
constexpr int kCategory = 1;

// Runs `body` in a child process in `folder`; returns the numbers it gives back.
std::vector<double> in_child(const std::string& folder, const std::function<std::vector<double>()>& body,
                             std::string* text = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::filesystem::current_path(folder);
    std::string extra;
    std::vector<double> out = body();
    if (text) extra = *text;
    const size_t n = out.size(), len = extra.size();
    if (write(fds[1], &n, sizeof n) < 0 || write(fds[1], out.data(), n * sizeof(double)) < 0 ||
        write(fds[1], &len, sizeof len) < 0 || write(fds[1], extra.data(), len) < 0)
      _exit(1);
    _exit(0);
  }
  ::close(fds[1]);
  size_t n = 0, len = 0;
  std::vector<double> out;
  bool ok = read(fds[0], &n, sizeof n) == sizeof n;
  if (ok) {
    out.resize(n);
    ok = read(fds[0], out.data(), n * sizeof(double)) == static_cast<ssize_t>(n * sizeof(double)) &&
         read(fds[0], &len, sizeof len) == sizeof len;
  }
  if (ok && text) {
    text->resize(len);
    ok = len == 0 || read(fds[0], text->data(), len) == static_cast<ssize_t>(len);
  }
  ::close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a figure's process failed (status %d)\n", status);
    std::exit(1);
  }
  return out;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::string list(const std::vector<double>& v, const char* format) {
  std::string out;
  for (double x : v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, x);
    out += (out.empty() ? "" : " ") + std::string(buf);
  }
  return out;
}

// tagdata duplicates in the current folder: seconds, peak resident KiB, and its summary.
std::vector<double> duplicates(std::string* summary) {
  std::ostringstream out, err;
  tagset::tagdata::Io io{out, err, false};
  const auto start = std::chrono::steady_clock::now();
  const int rc = tagset::tagdata::tagdata_main({"duplicates"}, io);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (rc != 0) {
    std::fprintf(stderr, "tagdata duplicates failed: %s\n", err.str().c_str());
    std::exit(1);
  }
  const std::string text = out.str();
  const size_t last = text.rfind("tagdata: ");
  *summary = last == std::string::npos ? "" : text.substr(last, text.find_first_of(";\n", last) - last);
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return {secs, static_cast<double>(use.ru_maxrss)};
}

// One figure in this process, in `folder`/names or `folder`/adds.
int one(const std::string& figure, const std::string& folder) {
  if (figure == "build") {
    std::filesystem::current_path(folder + "/names");
    const StartFigures f = start_and_browse(true);
    std::printf("start-up BUILD %.3f s, browsing %.1f MiB\n", f.to_start_screen, f.browse_kib / 1024.0);
  } else if (figure == "walk" || figure == "walk-all" || figure == "zip" || figure == "zip-all") {
    // The mailing to category 1, or to everyone ("-all"); in ZIP code order for "zip".
    std::filesystem::current_path(folder + "/names");
    const bool all = figure.size() > 4, by_zip = figure.rfind("zip", 0) == 0;
    uint64_t n = 0;
    long peak = 0;
    const double secs = label_walk(all ? "*" : std::to_string(kCategory), "LABELS.OUT", &n, by_zip, &peak);
    std::printf("%s %.3f s, %llu labels, peak %.1f MiB\n", by_zip ? "ZIP-order mailing" : "label walk", secs,
                static_cast<unsigned long long>(n), peak / 1024.0);
  } else if (figure == "memory" || figure == "pdf") {
    std::filesystem::current_path(folder + "/names");
    const bool pdf = figure == "pdf";
    const StartFigures f = browse_after_walk(kCategory, pdf ? "LABELS.PDF" : "LABELS.OUT", pdf);
    std::printf("browsing after BUILD and walk%s %.1f MiB, %.1f MiB of it anonymous (peak %.1f MiB)\n", pdf ? " (PDF)" : "",
                f.browse_kib / 1024.0, f.anon_kib / 1024.0, f.peak_kib / 1024.0);
  } else if (figure == "duplicates") {
    std::filesystem::current_path(folder + "/names");
    std::string summary;
    const std::vector<double> d = duplicates(&summary);
    std::printf("tagdata duplicates %.3f s, peak %.1f MiB: %s\n", d[0], d[1] / 1024, summary.c_str());
  } else if (figure == "add") {
    std::filesystem::current_path(folder + "/adds");
    Adder adder;
    BareSync syncs;
    double secs = 0, bare = 0;
    for (uint32_t done = 0; done < kAdds; done += kAddBatch) {
      secs += adder.add(1000001 + done, kAddBatch);
      bare += syncs.sync(kAddBatch);
    }
    std::printf("ADD %.0f /s (%.0f us), bare sync %.0f us, per ADD: %s\n", kAdds / secs, secs * 1e6 / kAdds,
                bare * 1e6 / kAdds, adder.detail().c_str());
  } else {
    std::fprintf(stderr, "--one build, walk, walk-all, zip, zip-all, memory, pdf, duplicates or add\n");
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--one") return one(argv[2], argv[3]);
  const uint32_t records = argc > 1 ? static_cast<uint32_t>(std::stoul(argv[1])) : 1000000;
  const std::string root = argc > 2 ? argv[2] : "/tmp/tagset_bench";
  const int runs = argc > 3 ? std::max(1, std::stoi(argv[3])) : 5;
  const std::string names = root + "/names", adds = root + "/adds";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(names);
  std::filesystem::create_directories(adds);
  // The cores the run may use (taskset narrows them) of the machine's.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int usable = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  std::printf("%u records, %d runs, %d of %ld cores\n", records, runs, usable, sysconf(_SC_NPROCESSORS_ONLN));

  // The files: the program's, and SQLite's tables of the same people.
  in_child(names, [&] {
    write_files(records);
    sqlite_load("names.db", records);
    return std::vector<double>{};
  });
  in_child(adds, [&] {
    write_files(kAddFileRecords);
    build_names_key();
    sqlite_load("names.db", kAddFileRecords);
    sqlite_create_index("names.db");
    return std::vector<double>{};
  });

  std::vector<double> build, index, walk, scan, browse, peak, add, insert, bare, zip, walk_peak, zip_peak, after_walk,
      after_walk_peak, after_walk_anon, after_pdf, pdf_peak, pdf_anon, dups, dups_peak;
  std::string dups_summary;
  uint64_t labels = 0, rows = 0, zip_labels = 0;
  std::string add_detail;
  for (int run = 0; run < runs; ++run) {
    const auto s = in_child(names, [] {
      const StartFigures f = start_and_browse(true);
      return std::vector<double>{f.to_start_screen, static_cast<double>(f.browse_kib), static_cast<double>(f.peak_kib)};
    });
    build.push_back(s[0]);
    browse.push_back(s[1] / 1024);
    peak.push_back(s[2] / 1024);
    index.push_back(in_child(names, [] { return std::vector<double>{sqlite_create_index("names.db")}; })[0]);
    // The label walk, then the same mailing in ZIP order: seconds, labels, peak KiB.
    auto mailing = [&](bool by_zip) {
      return in_child(names, [by_zip] {
        uint64_t n = 0;
        long peak_kib = 0;
        const double secs = label_walk(std::to_string(kCategory), "LABELS.OUT", &n, by_zip, &peak_kib);
        return std::vector<double>{secs, static_cast<double>(n), static_cast<double>(peak_kib)};
      });
    };
    const auto w = mailing(false);
    walk.push_back(w[0]);
    labels = static_cast<uint64_t>(w[1]);
    walk_peak.push_back(w[2] / 1024);
    const auto z = mailing(true);
    zip.push_back(z[0]);
    zip_labels = static_cast<uint64_t>(z[1]);
    zip_peak.push_back(z[2] / 1024);
    const auto q = in_child(names, [] {
      uint64_t n = 0;
      const double secs = sqlite_scan("names.db", kCategory, &n);
      return std::vector<double>{secs, static_cast<double>(n)};
    });
    scan.push_back(q[0]);
    rows = static_cast<uint64_t>(q[1]);
    for (const bool pdf : {false, true}) {
      const auto m = in_child(names, [pdf] {
        const StartFigures f = browse_after_walk(kCategory, pdf ? "LABELS.PDF" : "LABELS.OUT", pdf);
        return std::vector<double>{static_cast<double>(f.browse_kib), static_cast<double>(f.peak_kib),
                                   static_cast<double>(f.anon_kib)};
      });
      (pdf ? after_pdf : after_walk).push_back(m[0] / 1024);
      (pdf ? pdf_peak : after_walk_peak).push_back(m[1] / 1024);
      (pdf ? pdf_anon : after_walk_anon).push_back(m[2] / 1024);
    }
    const auto d = in_child(names, [&] { return duplicates(&dups_summary); }, &dups_summary);
    dups.push_back(d[0]);
    dups_peak.push_back(d[1] / 1024);
    // ADD, INSERT and the bare sync take turns in batches, so that all meet the same disk.
    const uint32_t first = kAddFileRecords + 1 + static_cast<uint32_t>(run) * kAdds;
    const auto r = in_child(adds, [&] {
      Adder adder;
      SqliteInserts inserts("names.db");
      BareSync syncs;
      double ours = 0, theirs = 0, bare_time = 0;
      for (uint32_t done = 0; done < kAdds; done += kAddBatch) {
        ours += adder.add(first + done, kAddBatch);
        theirs += inserts.insert(first + done, kAddBatch);
        bare_time += syncs.sync(kAddBatch);
      }
      add_detail = adder.detail();
      return std::vector<double>{kAdds / ours, kAdds / theirs, kAdds / bare_time};
    }, &add_detail);
    add.push_back(r[0]);
    insert.push_back(r[1]);
    bare.push_back(r[2]);
  }
  const auto plain = in_child(names, [] {
    const StartFigures f = start_and_browse(false);
    return std::vector<double>{static_cast<double>(f.browse_kib)};
  });
  std::string detail;
  in_child(adds, [&] {
    detail = engine_detail(kAddFileRecords);
    return std::vector<double>{};
  }, &detail);

  if (zip_labels != labels) std::printf("warning: %llu labels in ZIP order, %llu in name order\n",
                                        static_cast<unsigned long long>(zip_labels), static_cast<unsigned long long>(labels));
  if (labels != rows) std::printf("warning: %llu labels printed, SQLite found %llu rows\n",
                                  static_cast<unsigned long long>(labels), static_cast<unsigned long long>(rows));
  std::printf("\n%-52s %10s %10s %7s %8s %8s\n", "figure (median)", "tagset", "SQLite", "ratio", "must", "goal");
  std::printf("%-52s %8.3f s %8.3f s %6.2fx %8s %8s\n", "start-up BUILD of NAMES.K01 / CREATE INDEX", median(build),
              median(index), median(build) / median(index), "<= 1.0x", "<= 0.6x");
  char what[80];
  std::snprintf(what, sizeof what, "label walk, category %d (%llu labels) / scan", kCategory,
                static_cast<unsigned long long>(labels));
  std::printf("%-52s %8.3f s %8.3f s %6.2fx %8s %8s\n", what, median(walk), median(scan), median(walk) / median(scan),
              "<= 2.0x", "<= 1.0x");
  std::printf("%-52s %8.3f s %8.3f s %6.2fx\n", "  the same in ZIP code order, with its summary / walk", median(zip),
              median(walk), median(zip) / median(walk));
  std::printf("%-52s %6.1f MiB %6.1f MiB\n", "  peak memory: ZIP-order mailing / label walk", median(zip_peak),
              median(walk_peak));
  std::printf("%-52s %6.1f MiB %10s %7s %8s %8s\n", "resident memory browsing after that BUILD", median(browse), "", "",
              "< 16", "< 8");
  std::printf("%-52s %6.1f MiB\n", "  (browsing with no BUILD at start)", plain[0] / 1024);
  std::printf("%-52s %6.1f MiB %10s %7s %8s %8s\n", "resident memory browsing after BUILD and that walk", median(after_walk),
              "", "", "", "< 8");
  std::printf("%-52s %6.1f MiB %10s %7s %8s %8s\n", "  the same walk as PDF on Avery 5160", median(after_pdf), "", "", "",
              "< 8");
  std::printf("%-52s %6.1f MiB %6.1f MiB\n", "  of them anonymous (no file's pages): raw / PDF", median(after_walk_anon),
              median(pdf_anon));
  std::printf("%-52s %6.0f /s %6.0f /s %6.2fx %8s %8s\n", "committed ADD into a shared 100k file / INSERT", median(add),
              median(insert), median(add) / median(insert), ">= 1.0x", ">= 1.5x");
  std::printf("%-52s %6.0f us %6.0f us %6.2fx %8s %8s\n", "  per ADD / bare 2,000-byte write + fdatasync", 1e6 / median(add),
              1e6 / median(bare), median(bare) / median(add), "", "<= 1.25x");
  std::printf("%-52s %8.3f s %8.3f s %6.2fx\n", "tagdata duplicates, all the people / label walk", median(dups),
              median(walk), median(dups) / median(walk));
  std::printf("%-52s %6.1f MiB %10s %7s %8s\n", "  its peak resident memory", median(dups_peak), "", "", "< 64");
  std::printf("  (%s)\n", dups_summary.c_str());
  std::printf("\nruns: BUILD %s s; CREATE INDEX %s s\n", list(build, "%.3f").c_str(), list(index, "%.3f").c_str());
  std::printf("      walk %s s; scan %s s\n", list(walk, "%.3f").c_str(), list(scan, "%.3f").c_str());
  std::printf("      ZIP order %s s (peak %s MiB; the walk's %s MiB)\n", list(zip, "%.3f").c_str(),
              list(zip_peak, "%.1f").c_str(), list(walk_peak, "%.1f").c_str());
  std::printf("      browsing %s MiB (peak of the run %s MiB)\n", list(browse, "%.1f").c_str(), list(peak, "%.1f").c_str());
  std::printf("      after the walk %s MiB (anonymous %s, peak %s MiB); as PDF %s MiB (anonymous %s, peak %s MiB)\n",
              list(after_walk, "%.1f").c_str(), list(after_walk_anon, "%.1f").c_str(), list(after_walk_peak, "%.1f").c_str(),
              list(after_pdf, "%.1f").c_str(), list(pdf_anon, "%.1f").c_str(), list(pdf_peak, "%.1f").c_str());
  std::printf("      ADD %s /s; INSERT %s /s; bare sync %s /s\n", list(add, "%.0f").c_str(), list(insert, "%.0f").c_str(),
              list(bare, "%.0f").c_str());
  std::printf("      duplicates %s s, peak %s MiB\n", list(dups, "%.3f").c_str(), list(dups_peak, "%.1f").c_str());
  std::printf("per ADD: %s\n%s\n", add_detail.c_str(), detail.c_str());
  return 0;
}
