// ReportTest: a runtime with an in-memory printer and file system, one procedure
// area to declare reports in, and a scripted critical-error dialog.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/area_builder.h"
#include "platform/bytes.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "platform/printer_mem.h"
#include "report/report_builder.h"
#include "report/report.h"
#include "tests/report/mem_files.h"

namespace tagset::testing {

class ReportTest : public ::testing::Test {
 protected:
  ReportTest() {
    r.global_area = &global;
    r.local_area = &local;
    r.ui.critical_error = [this](const CriticalError& e) {
      dialogs.push_back(e);
      if (answers.empty()) return CriticalAnswer::kFail;
      const CriticalAnswer a = answers.front();
      answers.pop_front();
      return a;
    };
  }

  // A paged list: header "TITLE\r\n" (1 line), detail "#nn\r\n" (1 line) whose
  // number comes from `item`, footer "\nPAGE ppp\r\f" (1 line) showing the page.
  struct List {
    Operand report, header, detail, footer;
    Operand line, page, item;
  };
  List make_list(uint8_t page_length, bool with_header = true, bool with_footer = true, Operand device = kOmitted) {
    List l;
    l.line = b.short_var();
    l.page = b.short_var();
    l.item = b.short_var();
    l.report = rb.report({.line = l.line, .page = l.page, .device = device, .page_length = page_length});
    l.header = with_header ? rb.section(l.report, "TITLE\r\n").id() : kOmitted;
    l.detail = rb.section(l.report, "#  \r\n").string_field(1, l.item, 2);
    l.footer = with_footer ? rb.section(l.report, "\nPAGE    \r\f").string_field(6, l.page, 3).id() : kOmitted;
    if (with_header) rb.set_header(l.report, l.header);
    if (with_footer) rb.set_footer(l.report, l.footer);
    return l;
  }
  void print_items(const List& l, int from, int to) {
    for (int i = from; i <= to; ++i) {
      put(l.item, i);
      report::print_section(l.detail);
    }
  }
  static std::string item(int i) { return "#" + padded(std::to_string(i), 2) + "\r\n"; }
  static std::string items(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += item(i);
    return s;
  }
  static std::string footer(int page) { return "\nPAGE " + padded(std::to_string(page), 3) + "\r\f"; }

  Area global{"GLOBAL", true, {}, {}};
  Area local{"PRNT", false, {}, {}};
  AreaBuilder g{global};
  AreaBuilder b{local};
  report::ReportBuilder rb{b};
  platform::MemPrinter printer;
  MemFiles files;
  Runtime r{platform::Platform{nullptr, nullptr, &files, &printer}};
  RuntimeScope scope{r};
  std::vector<CriticalError> dialogs;
  std::deque<CriticalAnswer> answers;  // Fail once these run out
};

}  // namespace tagset::testing
