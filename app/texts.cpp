// The application's own wording.
#include "app/texts.h"

#include <array>
#include <vector>

namespace tagset::app::texts {
namespace {

// First column that centres `t` between columns `first` and `last`.
constexpr int centred(std::string_view t, int first, int last) {
  return first + (last - first + 1 - static_cast<int>(t.size())) / 2;
}

constexpr std::string_view kMaker = "Tagset Software presents";
constexpr std::string_view kTitle = "TAGSET  Mailing Label Program   V1.0  11/5/90";

constexpr std::array kStart = {
    PlacedText{2, centred(kMaker, 2, 79), kMaker},
    PlacedText{3, centred(kTitle, 2, 79), kTitle},
    PlacedText{5, 4, "TAGSET prints standard 1 x 3-1/2 inch single labels from a file of names"},
    PlacedText{6, 4, "and addresses. You choose who gets a label by category: sort your people"},
    PlacedText{7, 4, "into groups of your own making, then print the labels for any one group."},
    PlacedText{9, 4, "You are welcome to copy TAGSET and pass it on to friends and colleagues,"},
    PlacedText{10, 4, "as long as all of its files go along unchanged and no charge is made."},
    PlacedText{11, 4, "Try it out at your own pace. If you keep using it, please register:"},
    PlacedText{12, 4, "choose PRINT REGISTRATION FORM below, fill in the form and mail it to"},
    PlacedText{13, 4, "Tagset Software with the fee. Registered users receive the latest"},
    PlacedText{14, 4, "version, a printed guide, and word of new versions as they come out."},
    PlacedText{16, 4, "Press F1 on this screen for the list of improvements planned for coming"},
    PlacedText{17, 4, "versions. Your suggestions are welcome: note them on the form."},
    PlacedText{20, 3, "Thank you for trying"},
    PlacedText{21, 3, "TAGSET. We hope it"},
    PlacedText{22, 3, "saves you time at"},
    PlacedText{23, 3, "every mailing."},
    PlacedText{20, 56, "Choose with the arrow"},
    PlacedText{21, 56, "keys, then press Enter."},
    PlacedText{22, 56, "F1 gives help on the"},
    PlacedText{23, 56, "menus, lists and forms."},
};

constexpr std::array kLogo = {
    PlacedText{2, 2,
               " \xDF\xDF\xDB\xDF\xDF  \xDC\xDF\xDF\xDF\xDC  \xDC\xDF\xDF\xDF\xDC  \xDC\xDF\xDF\xDF\xDF  "
               "\xDB\xDF\xDF\xDF\xDF  \xDF\xDF\xDB\xDF\xDF  "},
    PlacedText{3, 2,
               "   \xDB    \xDB\xDC\xDC\xDC\xDB  \xDB  \xDC\xDC   \xDF\xDF\xDF\xDC  \xDB\xDF\xDF\xDF     \xDB    "},
    PlacedText{4, 2,
               "   \xDB    \xDB   \xDB  \xDF\xDC\xDC\xDC\xDF  \xDC\xDC\xDC\xDC\xDF  \xDB\xDC\xDC\xDC\xDC    \xDB    "},
    PlacedText{5, 2,
               " \xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC"
               "\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC "},
};

constexpr std::string_view kInfoBoxTop =
    "\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCB";
constexpr std::string_view kInfoBoxName = "\xBA  Tagset Software  \xBA";
constexpr std::string_view kInfoBoxBottom =
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC";
constexpr std::string_view kInfoTitle = "TAGSET  -  Mailing Labels by Category";
constexpr std::string_view kInfoVersion = "Version 1.0   November 5, 1990";

constexpr std::array kInfo = {
    PlacedText{1, centred(kInfoBoxTop, 1, 80), kInfoBoxTop},
    PlacedText{2, centred(kInfoBoxName, 1, 80), kInfoBoxName},
    PlacedText{3, centred(kInfoBoxBottom, 1, 80), kInfoBoxBottom},
    PlacedText{4, centred(kInfoTitle, 2, 79), kInfoTitle},
    PlacedText{5, centred(kInfoVersion, 2, 79), kInfoVersion},
    PlacedText{6, 4, "TAGSET prints standard 1 X 3 1/2 single labels from a file of names and"},
    PlacedText{7, 4, "addresses, selected by user-defined category. A category is any group you"},
    PlacedText{8, 4, "like: customers, club members, the holiday card list. You may set up as"},
    PlacedText{9, 4, "many as 98 categories, and each person can be a member of up to 6 of"},
    PlacedText{10, 4, "them, so one file of names and addresses serves every mailing you make."},
    PlacedText{11, 4, "Choose PRINT LABELS, give a category number or pick one from the list,"},
    PlacedText{12, 4, "and TAGSET prints a label for every member of it, in name order."},
    PlacedText{13, 4, "A return address file keeps your own addresses: pick one and print up"},
    PlacedText{14, 4, "to 999 return-address labels of it at a time. One-time labels are"},
    PlacedText{15, 4, "defined on the spot: type the five lines, say how many, and up to 999"},
    PlacedText{16, 4, "of them are printed at a time. The category file can be printed as a"},
    PlacedText{17, 4, "list for your records. Several people may share the data files in one"},
    PlacedText{18, 4, "folder; TAGSET tells you when someone else has changed a record that"},
    PlacedText{19, 4, "you are editing. Press F1 on the menus, lists and forms for help."},
    PlacedText{20, 4, "Questions and suggestions are welcome: write to Tagset Software. To"},
    PlacedText{21, 4, "register, print the form below and mail it in with the $25.00 fee."},
};

// The order form, line by line: where its text starts, the text, whether a line of
// underscores follows it to column 79, and how many line feeds end it (one more than
// the empty lines after it). Each line then ends in a carriage return.
struct FormLine {
  int col;
  std::string_view text;
  bool underscores;
  int feeds;
};

constexpr std::string_view kFormTitle = "TAGSET Mailing Label Program  -  Registration Form";
constexpr std::string_view kFormName = "Tagset Software";
constexpr std::string_view kFormStreet = "1200 Harbor Road, Suite 4";
constexpr std::string_view kFormCity = "Riverton, OH 45011";
constexpr std::string_view kFormPhone = "Telephone: (555) 013-2290";
constexpr std::string_view kFormFee = "Registration fee: $25.00 (US).  Please make checks payable to Tagset Software.";

constexpr int kFormWidth = 79;
constexpr int form_centre(std::string_view t) { return centred(t, 1, kFormWidth); }

constexpr std::array kFormLines = {
    FormLine{1, "", false, 4},
    FormLine{form_centre(kFormTitle), kFormTitle, false, 2},
    FormLine{form_centre(kFormName), kFormName, false, 1},
    FormLine{form_centre(kFormStreet), kFormStreet, false, 1},
    FormLine{form_centre(kFormCity), kFormCity, false, 1},
    FormLine{form_centre(kFormPhone), kFormPhone, false, 7},
    FormLine{1, "Name          : ", true, 2},
    FormLine{1, "Main Menu Name (30 Characters Max): ", true, 2},
    FormLine{1, "Address       : ", true, 2},
    FormLine{1, "City/State/Zip: ", true, 2},
    FormLine{1, "Phone         : ", true, 2},
    FormLine{1, "Business Type : ", true, 2},
    FormLine{1, "Media Type    :      (Circle One)           3-1/2             5-1/4", false, 2},
    FormLine{1, "Comments      : ", true, 2},
    FormLine{17, "", true, 2},
    FormLine{17, "", true, 4},
    FormLine{form_centre(kFormFee), kFormFee, false, 1},
};

constexpr std::string_view kUnderscores =
    "_______________________________________________________________________________";
static_assert(kUnderscores.size() == kFormWidth);

struct Form {
  std::string image;
  std::vector<FormText> texts;
};

const Form& form() {
  static const Form f = [] {
    Form out;
    for (const FormLine& line : kFormLines) {
      out.image.append(static_cast<std::size_t>(line.col - 1), ' ');
      if (!line.text.empty()) {
        out.texts.push_back({out.image.size(), line.text});
        out.image += line.text;
      }
      if (line.underscores) {
        const int from = line.col + static_cast<int>(line.text.size());
        const std::string_view rule = kUnderscores.substr(0, static_cast<std::size_t>(kFormWidth - from + 1));
        out.texts.push_back({out.image.size(), rule});
        out.image += rule;
      }
      out.image.append(static_cast<std::size_t>(line.feeds), '\n');
      out.image += '\r';
    }
    return out;
  }();
  return f;
}

}  // namespace

std::span<const PlacedText> start_screen_texts() { return kStart; }
std::span<const PlacedText> menu_logo() { return kLogo; }
std::span<const PlacedText> info_screen_texts() { return kInfo; }
std::span<const FormText> order_form_texts() { return form().texts; }
std::string order_form_image() { return form().image; }

}  // namespace tagset::app::texts
