// The label stock database: the template XML files that the glabels-data package
// installs (libglabels-3.0/templates under a system data folder) and its
// paper-sizes.xml. A stock is named by brand and part as the database names them
// ("Avery 5160", "Dymo 99010"), without regard to case; a part that is the
// equivalent of another ("Avery L7160" of 7160) takes that one's geometry. Only
// rectangular labels are taken, with their text kept on the label; a template that puts
// text past the edge of its page or over another label's is refused, and a label listed
// twice counts once. A name that is a path to an XML file
// (it ends in ".xml", or holds a "/" and is no stock's name: "Ascom A4/24/MKII" is one)
// reads the first template in that file instead.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "print/label_stock.h"

namespace tagset::print {

// The template folders to look in: libglabels-3.0/templates under each folder of
// XDG_DATA_DIRS (default /usr/local/share:/usr/share) that has one.
std::vector<std::string> template_folders();

struct StockLookup {
  std::optional<LabelStock> stock;
  std::string error;  // when there is no stock: a message for the user
};

// `name` empty or "continuous 1 x 3-1/2": the built-in continuous stock. Otherwise the
// named stock from the templates in `folders`, or a custom template file.
StockLookup find_stock(const std::string& name, const std::vector<std::string>& folders);

// Every stock of the database that can be printed on, in file-name order, then in the
// order each file lists them.
std::vector<LabelStock> usable_stocks(const std::vector<std::string>& folders);

// One line per rectangular stock whose name contains `word` (any case):
// "Avery 5160  3 x 10  66.7 x 25.4 mm  Address Labels".
std::vector<std::string> list_stocks(const std::string& word, const std::vector<std::string>& folders);

}  // namespace tagset::print
