// The application's wording: the order form's exact layout and where the screen texts
// may stand.
#include "app/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tagset::app::texts {
namespace {

// The printed lines of the form: each ends at a line feed; the carriage return that
// follows a run of line feeds starts the next line.
std::vector<std::string> printed_lines(const std::string& image) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : image) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  EXPECT_EQ(cur, "");  // nothing after the last line
  return lines;
}

TEST(OrderForm, IsOnePageOf39LinesIn1175Bytes) {
  const std::string image = order_form_image();
  EXPECT_EQ(image.size(), kOrderFormBytes);
  EXPECT_EQ(std::count(image.begin(), image.end(), '\n'), kOrderFormLines);
  // Every run of line feeds is followed by one carriage return, and every carriage
  // return comes right after a line feed.
  for (std::size_t i = 0; i < image.size(); ++i) {
    if (image[i] == '\n' && (i + 1 == image.size() || image[i + 1] != '\n')) {
      EXPECT_EQ(image.at(i + 1), '\r') << "at " << i;
    }
    if (image[i] == '\r') {
      EXPECT_EQ(image.at(i - 1), '\n') << "at " << i;
    }
  }
  EXPECT_EQ(image.substr(0, 5), "\n\n\n\n\r");
  EXPECT_EQ(image.back(), '\r');
  for (char c : image) EXPECT_TRUE(c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F));
}

TEST(OrderForm, HasTheCaptionsInOrderWithUnderscoresToColumn79) {
  const auto lines = printed_lines(order_form_image());
  ASSERT_EQ(lines.size(), 39u);
  const auto blank = [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; };
  for (int i : {0, 1, 2, 3, 5, 10, 11, 12, 13, 14, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 36, 37})
    EXPECT_TRUE(blank(lines[i])) << "line " << i + 1 << ": " << lines[i];
  for (int i : {4, 6, 7, 8, 9, 38}) EXPECT_FALSE(blank(lines[i])) << "line " << i + 1;
  for (const auto& l : lines) EXPECT_LE(l.size(), 79u) << l;

  const std::string under(63, '_');
  const std::map<int, std::string> expect = {
      {16, "Name          : " + under},
      {18, "Main Menu Name (30 Characters Max): " + std::string(43, '_')},
      {20, "Address       : " + under},
      {22, "City/State/Zip: " + under},
      {24, "Phone         : " + under},
      {26, "Business Type : " + under},
      {28, "Media Type    :      (Circle One)           3-1/2             5-1/4"},
      {30, "Comments      : " + under},
      {32, std::string(16, ' ') + under},
      {34, std::string(16, ' ') + under},
  };
  for (const auto& [i, text] : expect) EXPECT_EQ(lines[i], text) << "line " << i + 1;
  EXPECT_NE(lines[4].find("TAGSET"), std::string::npos);
  EXPECT_NE(lines[6].find(kSupplier), std::string::npos);
}

TEST(OrderForm, TextsSitAtTheirOffsetsAndTheRestIsFixedBytes) {
  const std::string image = order_form_image();
  std::string rebuilt(image.size(), ' ');
  for (std::size_t i = 0; i < image.size(); ++i)
    if (image[i] == '\n' || image[i] == '\r') rebuilt[i] = image[i];
  std::size_t last_end = 0;
  for (const FormText& t : order_form_texts()) {
    ASSERT_LE(t.offset + t.text.size(), image.size());
    EXPECT_GE(t.offset, last_end);  // in order, no overlap
    EXPECT_EQ(image.substr(t.offset, t.text.size()), t.text);
    rebuilt.replace(t.offset, t.text.size(), t.text);
    last_end = t.offset + t.text.size();
  }
  EXPECT_EQ(rebuilt, image);
}

void expect_inside(std::span<const PlacedText> texts, int first_col, int last_col) {
  std::map<int, std::string> screen;
  for (const auto& t : texts) {
    EXPECT_GE(t.col, first_col) << t.text;
    EXPECT_LE(t.col + static_cast<int>(t.text.size()) - 1, last_col) << t.text;
    std::string& row = screen[t.row];
    row.resize(81, '\0');
    for (std::size_t i = 0; i < t.text.size(); ++i) {
      EXPECT_EQ(row[t.col + i], '\0') << "overlap at row " << t.row << ": " << t.text;
      row[t.col + i] = t.text[i];
    }
  }
}

TEST(ScreenTexts, StartScreenKeepsClearOfFrameSelectLineAndMenuBox) {
  const auto texts = start_screen_texts();
  expect_inside(texts, 2, 79);
  bool version = false, f1 = false;
  for (const auto& t : texts) {
    EXPECT_TRUE((t.row >= 2 && t.row <= 3) || (t.row >= 5 && t.row <= 7) || (t.row >= 9 && t.row <= 14) ||
                (t.row >= 16 && t.row <= 17) || (t.row >= 20 && t.row <= 23))
        << t.row << ": " << t.text;
    if (t.row >= 20) {
      EXPECT_TRUE(t.col + static_cast<int>(t.text.size()) - 1 <= 25 || t.col >= 55) << t.text;
    }
    version |= t.row == 3 && t.text.find(kVersion) != std::string_view::npos;
    f1 |= t.text.find("F1") != std::string_view::npos;
  }
  EXPECT_TRUE(version);
  EXPECT_TRUE(f1);
}

TEST(ScreenTexts, MenuLogoFillsWindowRows2To5InsideTheBox) {
  const auto logo = menu_logo();
  ASSERT_EQ(logo.size(), 4u);
  for (std::size_t i = 0; i < logo.size(); ++i) {
    EXPECT_EQ(logo[i].row, static_cast<int>(i) + 2);
    EXPECT_EQ(logo[i].col, 2);
    EXPECT_EQ(logo[i].text.size(), 43u);
    for (unsigned char c : logo[i].text) EXPECT_TRUE(c == ' ' || c == 0xDB || c == 0xDC || c == 0xDF) << int(c);
  }
}

TEST(ScreenTexts, InformationScreenLeavesRows22To24ToTheMenu) {
  const auto texts = info_screen_texts();
  expect_inside(texts, 1, 80);
  int paragraph = 0;
  for (const auto& t : texts) {
    EXPECT_LE(t.row, 21) << t.text;
    if (t.row != 1) {  // only the name box's top line joins the frame
      EXPECT_GE(t.col, 2) << t.text;
      EXPECT_LE(t.col + static_cast<int>(t.text.size()) - 1, 79) << t.text;
    }
    paragraph += t.row >= 6 && t.row <= 19;
  }
  EXPECT_EQ(paragraph, 14);
  EXPECT_NE(texts[1].text.find(kSupplier), std::string_view::npos);
}

}  // namespace
}  // namespace tagset::app::texts
