// tagset_share_bench: many stations on one folder at once.
//
//   tagset_share_bench [records] [folder] [rounds] [limit]
//       (defaults 1000000, /tmp/tagset_share_bench, 3, 300 seconds)
//
// Writes `records` people into NAMES.DAT in a fresh `folder`, then times, each in
// processes of their own started together:
//   - `tagdata import names` of 500 and of 2,000 new people, alone;
//   - 8 and 16 such imports at once (the 16 of 2,000 beside two label walks);
//   - the label walk (PRINT LABELS for category 1 through the program's menus)
//     alone and two side by side;
//   - an import of 20,000 sent SIGINT, and one sent SIGTERM, once it is under way:
//     how long it takes to stop, its exit status, and that it added nothing;
//   - `tagdata check` of the folder: time and peak resident memory.
// Every import must end with exit status 0 and the file must hold exactly the
// people imported more; a run that takes longer than `limit` seconds is stopped
// (SIGKILL) and shown as "> limit". The import's peak memory is its own (wait4).
// `tagdata` is the one beside this program's folder (build/tagdata), or $TAGDATA.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/engine_figures.h"
#include "bench/people.h"
#include "bench/program_figures.h"
#include "files/data_format.h"
#include "platform/bytes.h"

using namespace tagset::bench;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kCategory = "1";

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

std::string g_tagdata;
double g_limit = 300;

// What one process of a run did.
struct Outcome {
  double seconds = 0;   // from the start of the run to its end
  int status = 0;       // as waitpid gives it
  long peak_kib = 0;    // its peak resident memory
  double figure = 0;    // a walk's own time (from the key that starts it)
  bool killed = false;  // stopped at the limit
};

// A process of a run: started, it waits for the run's start (a pipe that the parent
// closes) and then does its work.
struct Process {
  pid_t pid = -1;
  int result = -1;  // a walk's pipe for its figure
};

int g_start[2] = {-1, -1};

void wait_for_start() {
  ::close(g_start[1]);
  char c;
  while (read(g_start[0], &c, 1) < 0 && errno == EINTR) {
  }
  ::close(g_start[0]);
}

Process start_import(const std::string& folder, const std::string& csv) {
  Process p;
  std::fflush(nullptr);
  p.pid = fork();
  if (p.pid == 0) {
    wait_for_start();
    if (chdir(folder.c_str()) != 0) _exit(120);
    std::freopen("/dev/null", "w", stdout);
    std::freopen((csv + ".log").c_str(), "w", stderr);
    execl(g_tagdata.c_str(), "tagdata", "import", "names", csv.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return p;
}

Process start_walk(const std::string& folder, int n) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  Process p;
  std::fflush(nullptr);
  p.pid = fork();
  if (p.pid == 0) {
    ::close(fds[0]);
    wait_for_start();
    if (chdir(folder.c_str()) != 0) _exit(120);
    uint64_t labels = 0;
    const std::string out = "LABELS" + std::to_string(n) + ".OUT";
    const double secs = label_walk(kCategory, out.c_str(), &labels);
    std::filesystem::remove(out);
    if (write(fds[1], &secs, sizeof secs) != sizeof secs) _exit(1);
    _exit(0);
  }
  ::close(fds[1]);
  p.result = fds[0];
  return p;
}

// Starts `make` processes, lets them go at once, and waits for all of them; one that
// is still running after the limit is killed.
std::vector<Outcome> run_together(const std::vector<std::function<Process()>>& make) {
  if (pipe(g_start) != 0) std::exit(1);
  std::vector<Process> ps;
  for (const auto& m : make) ps.push_back(m());
  ::close(g_start[0]);
  const auto t0 = Clock::now();
  ::close(g_start[1]);
  std::vector<Outcome> out(ps.size());
  size_t left = ps.size();
  bool killed = false;
  while (left > 0) {
    int status = 0;
    struct rusage ru {};
    const pid_t pid = wait4(-1, &status, WNOHANG, &ru);
    if (pid <= 0) {
      if (!killed && since(t0) > g_limit) {
        killed = true;
        for (size_t i = 0; i < ps.size(); ++i)
          if (ps[i].pid > 0) {
            out[i].killed = true;
            kill(ps[i].pid, SIGKILL);
          }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    for (size_t i = 0; i < ps.size(); ++i) {
      if (ps[i].pid != pid) continue;
      out[i].seconds = since(t0);
      out[i].status = status;
      out[i].peak_kib = ru.ru_maxrss;
      if (ps[i].result >= 0) {
        if (read(ps[i].result, &out[i].figure, sizeof(double)) != sizeof(double)) out[i].figure = -1;
        ::close(ps[i].result);
      }
      ps[i].pid = -1;
      --left;
    }
  }
  return out;
}

// New people numbered from `first`, as a CSV file that `tagdata import names` takes.
void write_csv(const std::string& path, uint32_t first, uint32_t count) {
  std::ofstream f(path);
  f << "name,address,address1,city,state,zip,phone,cat1,cat2,cat3,cat4,cat5,cat6\n";
  auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
  for (uint32_t n = first; n < first + count; ++n) {
    const Person p = person(n);
    f << quoted(p.name) << ',' << quoted(p.address) << ',' << quoted(p.address1) << ',' << p.city << ',' << p.state
      << ',' << p.zip << ',' << p.phone;
    for (int c : p.cats) {
      f << ',';
      if (c) f << c;
    }
    f << '\n';
  }
}

// The live records of NAMES.DAT in `folder`: record slots less the deleted ones.
int64_t live_records(const std::string& folder) {
  std::ifstream f(folder + "/NAMES.DAT", std::ios::binary);
  uint8_t h[tagset::files::kHeaderSize];
  if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return -1;
  return static_cast<int64_t>(tagset::get_u32(h + 5)) - tagset::get_u32(h + 9);
}

struct Stats {
  double low = 0, high = 0, median = 0;
  long peak_kib = 0;
  bool all_ok = true;
  bool killed = false;
};

Stats stats_of(const std::vector<Outcome>& v, bool walks) {
  Stats s;
  std::vector<double> t;
  for (const Outcome& o : v) {
    t.push_back(walks ? o.figure : o.seconds);
    s.peak_kib = std::max(s.peak_kib, o.peak_kib);
    s.killed = s.killed || o.killed;
    s.all_ok = s.all_ok && !o.killed && WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0;
  }
  std::sort(t.begin(), t.end());
  if (!t.empty()) {
    s.low = t.front();
    s.high = t.back();
    s.median = t[t.size() / 2];
  }
  return s;
}

std::string range(const Stats& s) {
  char buf[64];
  if (s.killed)
    std::snprintf(buf, sizeof buf, "> %.0f s (stopped)", g_limit);
  else if (s.high - s.low < 0.0005)
    std::snprintf(buf, sizeof buf, "%.2f s", s.low);
  else
    std::snprintf(buf, sizeof buf, "%.2f-%.2f s", s.low, s.high);
  return buf;
}

struct Bench {
  std::string folder;
  uint32_t next_person;
  int64_t expected;
  int csvs = 0;

  // `count` imports of `rows` new people each, beside `walks` label walks.
  std::pair<Stats, Stats> imports(int count, uint32_t rows, int walks) {
    std::vector<std::function<Process()>> make;
    for (int i = 0; i < count; ++i) {
      const std::string csv = folder + "/../import" + std::to_string(++csvs) + ".csv";
      write_csv(csv, next_person, rows);
      next_person += rows;
      make.push_back([this, csv] { return start_import(folder, std::filesystem::absolute(csv)); });
    }
    for (int w = 0; w < walks; ++w) make.push_back([this, w] { return start_walk(folder, w); });
    const std::vector<Outcome> out = run_together(make);
    const std::vector<Outcome> imp(out.begin(), out.begin() + count), walk(out.begin() + count, out.end());
    Stats s = stats_of(imp, false);
    if (s.all_ok) expected += static_cast<int64_t>(count) * rows;
    return {s, stats_of(walk, true)};
  }
  Stats walks(int count) {
    std::vector<std::function<Process()>> make;
    for (int w = 0; w < count; ++w) make.push_back([this, w] { return start_walk(folder, w); });
    return stats_of(run_together(make), true);
  }
};

// An import of `rows` sent `sig` once it has read its file and is at work.
void stop_figure(Bench& b, int sig, uint32_t rows) {
  const std::string csv = b.folder + "/../stop.csv";
  write_csv(csv, b.next_person, rows);
  b.next_person += rows;
  const int64_t before = live_records(b.folder);
  if (pipe(g_start) != 0) std::exit(1);
  Process p = start_import(b.folder, std::filesystem::absolute(csv));
  ::close(g_start[0]);
  ::close(g_start[1]);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const auto t0 = Clock::now();
  kill(p.pid, sig);
  int status = 0;
  double secs = 0;
  for (;;) {
    const pid_t got = waitpid(p.pid, &status, WNOHANG);
    if (got == p.pid) {
      secs = since(t0);
      break;
    }
    if (since(t0) > g_limit) {
      kill(p.pid, SIGKILL);
      waitpid(p.pid, &status, 0);
      secs = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const int64_t after = live_records(b.folder);
  const std::string how = WIFEXITED(status)     ? "exit status " + std::to_string(WEXITSTATUS(status))
                          : WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                                : "?";
  std::printf("%-44s %s after %.3f s, %lld records added\n", sig == SIGINT ? "import of 20000 sent SIGINT"
                                                                            : "import of 20000 sent SIGTERM",
              how.c_str(), secs, static_cast<long long>(after - before));
  if (after != before) b.expected += after - before;
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t records = argc > 1 ? static_cast<uint32_t>(std::stoul(argv[1])) : 1000000;
  const std::string root = argc > 2 ? argv[2] : "/tmp/tagset_share_bench";
  const int rounds = argc > 3 ? std::max(1, std::stoi(argv[3])) : 3;
  if (argc > 4) g_limit = std::stod(argv[4]);
  const char* env = std::getenv("TAGDATA");
  g_tagdata = env ? env : (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "tagdata").string();
  if (!std::filesystem::exists(g_tagdata)) {
    std::fprintf(stderr, "no tagdata at %s (set TAGDATA)\n", g_tagdata.c_str());
    return 1;
  }
  std::filesystem::remove_all(root);
  Bench b{root + "/names", records + 1, records};
  std::filesystem::create_directories(b.folder);
  std::printf("%u records, %d rounds, %ld cores, tagdata %s\n", records, rounds, sysconf(_SC_NPROCESSORS_ONLN),
              g_tagdata.c_str());
  std::fflush(nullptr);
  if (fork() == 0) {
    if (chdir(b.folder.c_str()) != 0) _exit(1);
    write_files(records);
    build_names_key();
    _exit(0);
  }
  wait(nullptr);

  auto line = [](const char* what, const Stats& s, const char* extra = "") {
    std::printf("%-44s %-22s %7.1f MiB%s%s\n", what, range(s).c_str(), s.peak_kib / 1024.0,
                s.all_ok ? "" : "  NOT ALL ENDED WELL", extra);
    std::fflush(stdout);
  };
  std::printf("%-44s %-22s %11s\n", "run", "each", "peak memory");
  for (int r = 0; r < rounds; ++r) {
    std::printf("round %d\n", r + 1);
    line("1 import of 500 alone", b.imports(1, 500, 0).first);
    line("1 import of 2000 alone", b.imports(1, 2000, 0).first);
    line("1 label walk alone", b.walks(1));
    line("2 label walks side by side", b.walks(2));
    line("8 imports of 500", b.imports(8, 500, 0).first);
    line("16 imports of 500", b.imports(16, 500, 0).first);
    line("8 imports of 2000", b.imports(8, 2000, 0).first);
    const auto [imp, walk] = b.imports(16, 2000, 2);
    line("16 imports of 2000, beside 2 walks", imp);
    line("  the 2 walks beside them", walk);
  }
  stop_figure(b, SIGINT, 20000);
  stop_figure(b, SIGTERM, 20000);

  if (pipe(g_start) != 0) return 1;
  std::fflush(nullptr);
  const pid_t check = fork();
  if (check == 0) {
    wait_for_start();
    if (chdir(b.folder.c_str()) != 0) _exit(120);
    std::freopen("/dev/null", "w", stdout);
    execl(g_tagdata.c_str(), "tagdata", "check", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(g_start[0]);
  const auto t0 = Clock::now();
  ::close(g_start[1]);
  int status = 0;
  struct rusage ru {};
  wait4(check, &status, 0, &ru);
  std::printf("%-44s %-22s %7.1f MiB  exit status %d\n", "tagdata check", (std::to_string(since(t0)) + " s").c_str(),
              ru.ru_maxrss / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  const int64_t live = live_records(b.folder);
  std::printf("records: %lld, expected %lld%s\n", static_cast<long long>(live), static_cast<long long>(b.expected),
              live == b.expected ? "" : "  WRONG");
  return live == b.expected ? 0 : 1;
}
