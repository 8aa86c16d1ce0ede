// The application's own wording: the start screen's texts, the main menu's logo, the
// information screen's texts and the printed order form. Screen and report
// declarations place these as they are given here.
//
// Texts are code page 437 bytes. Rows and columns are 1-based and relative to the
// screen or window they belong to (the start and information screens cover the whole
// 25 x 80 screen, so theirs are screen positions).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tagset::app::texts {

struct PlacedText {
  int row;
  int col;
  std::string_view text;
};

inline constexpr std::string_view kSupplier = "Tagset Software";
inline constexpr std::string_view kVersion = "V1.0  11/5/90";

// Start screen (frame round the whole screen, menu box at rows 20-24, columns 26-54):
// the maker's line and title (rows 2-3), the description (rows 5-7), distribution and
// ordering notes (rows 9-14 and 16-17) and closing remarks left and right of the menu
// box (rows 20-23).
std::span<const PlacedText> start_screen_texts();

// Main menu logo: four rows of 43 cells, window rows 2-5 from window column 2, drawn in
// block characters (DBh full, DFh upper half, DCh lower half).
std::span<const PlacedText> menu_logo();

// Information screen, drawn after the frame round the whole screen: a small box with
// the supplier's name hanging from the top line of the frame (rows 1-3, its top line
// joins the frame), the title (row 4), the version-and-date line (row 5), the
// description (rows 6-19) and the contact and fee notice (rows 20-21). Rows 22-23 are
// left to the menu items.
std::span<const PlacedText> info_screen_texts();

// Order form: the page header of the order form report, one page of 39 printer lines
// (each line feed ends a line) in 1175 bytes. Every text is the initial value of a
// section field at its byte offset; the bytes between the texts are blanks, line feeds
// and carriage returns, each printed line ending in its line feed(s) and then a
// carriage return.
inline constexpr std::size_t kOrderFormBytes = 1175;
inline constexpr int kOrderFormLines = 39;

struct FormText {
  std::size_t offset;
  std::string_view text;
};

std::span<const FormText> order_form_texts();

// The whole 1175-byte image with every text in its place.
std::string order_form_image();

}  // namespace tagset::app::texts
