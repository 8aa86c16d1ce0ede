#include "schema/postal_words.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace tagset::schema {

namespace {

using Word = std::pair<std::string_view, std::string_view>;

// Street suffixes, directions and unit markers by their standard abbreviations, with
// the common other spellings of the frequent ones (sorted below, for the search).
constexpr Word kList[] = {
      {"ALLEE", "ALY"},      {"ALLEY", "ALY"},      {"ALLY", "ALY"},       {"ANEX", "ANX"},
      {"ANNEX", "ANX"},      {"APARTMENT", "#"},    {"APT", "#"},          {"ARCADE", "ARC"},
      {"AV", "AVE"},         {"AVEN", "AVE"},       {"AVENU", "AVE"},      {"AVENUE", "AVE"},
      {"AVN", "AVE"},        {"AVNUE", "AVE"},      {"BASEMENT", "BSMT"},  {"BAYOU", "BYU"},
      {"BEACH", "BCH"},      {"BEND", "BND"},       {"BLUFF", "BLF"},      {"BLUFFS", "BLFS"},
      {"BOTTOM", "BTM"},     {"BOUL", "BLVD"},      {"BOULEVARD", "BLVD"}, {"BOULV", "BLVD"},
      {"BRANCH", "BR"},      {"BRIDGE", "BRG"},     {"BROOK", "BRK"},      {"BROOKS", "BRKS"},
      {"BUILDING", "BLDG"},  {"BURG", "BG"},        {"BURGS", "BGS"},      {"BYPASS", "BYP"},
      {"CAMP", "CP"},        {"CANYON", "CYN"},     {"CAPE", "CPE"},       {"CAUSEWAY", "CSWY"},
      {"CEN", "CTR"},        {"CENT", "CTR"},       {"CENTER", "CTR"},     {"CENTERS", "CTRS"},
      {"CENTR", "CTR"},      {"CENTRE", "CTR"},     {"CIRC", "CIR"},       {"CIRCL", "CIR"},
      {"CIRCLE", "CIR"},     {"CIRCLES", "CIRS"},   {"CLIFF", "CLF"},      {"CLIFFS", "CLFS"},
      {"CLUB", "CLB"},       {"CMNS", "CMNS"},      {"CNTER", "CTR"},      {"CNTR", "CTR"},
      {"COMMON", "CMN"},     {"COMMONS", "CMNS"},   {"CORNER", "COR"},     {"CORNERS", "CORS"},
      {"COURSE", "CRSE"},    {"COURT", "CT"},       {"COURTS", "CTS"},     {"COVE", "CV"},
      {"COVES", "CVS"},      {"CRCL", "CIR"},       {"CRCLE", "CIR"},      {"CREEK", "CRK"},
      {"CRESCENT", "CRES"},  {"CREST", "CRST"},     {"CROSSING", "XING"},  {"CROSSROAD", "XRD"},
      {"CROSSROADS", "XRDS"}, {"CRSNT", "CRES"},    {"CRT", "CT"},         {"CURVE", "CURV"},
      {"DALE", "DL"},        {"DAM", "DM"},         {"DEPARTMENT", "DEPT"}, {"DIVIDE", "DV"},
      {"DRIV", "DR"},        {"DRIVE", "DR"},       {"DRIVES", "DRS"},     {"DRV", "DR"},
      {"E", "E"},            {"EAST", "E"},         {"ESTATE", "EST"},     {"ESTATES", "ESTS"},
      {"EXP", "EXPY"},       {"EXPR", "EXPY"},      {"EXPRESS", "EXPY"},   {"EXPRESSWAY", "EXPY"},
      {"EXPW", "EXPY"},      {"EXTENSION", "EXT"},  {"EXTENSIONS", "EXTS"}, {"EXTN", "EXT"},
      {"FALLS", "FLS"},      {"FERRY", "FRY"},      {"FIELD", "FLD"},      {"FIELDS", "FLDS"},
      {"FLAT", "FLT"},       {"FLATS", "FLTS"},     {"FLOOR", "FL"},       {"FORD", "FRD"},
      {"FORDS", "FRDS"},     {"FOREST", "FRST"},    {"FORGE", "FRG"},      {"FORGES", "FRGS"},
      {"FORK", "FRK"},       {"FORKS", "FRKS"},     {"FORT", "FT"},        {"FREEWAY", "FWY"},
      {"FREEWY", "FWY"},     {"FRONT", "FRNT"},     {"FRWAY", "FWY"},      {"FRWY", "FWY"},
      {"GARDEN", "GDN"},     {"GARDENS", "GDNS"},   {"GATEWAY", "GTWY"},   {"GLEN", "GLN"},
      {"GLENS", "GLNS"},     {"GREEN", "GRN"},      {"GREENS", "GRNS"},    {"GROVE", "GRV"},
      {"GROVES", "GRVS"},    {"HANGAR", "HNGR"},    {"HARBOR", "HBR"},     {"HARBORS", "HBRS"},
      {"HAVEN", "HVN"},      {"HEIGHTS", "HTS"},    {"HIGHWAY", "HWY"},    {"HILL", "HL"},
      {"HILLS", "HLS"},      {"HIWAY", "HWY"},      {"HIWY", "HWY"},       {"HOLLOW", "HOLW"},
      {"HT", "HTS"},         {"HWAY", "HWY"},       {"INLET", "INLT"},     {"ISLAND", "IS"},
      {"ISLANDS", "ISS"},    {"JUNCTION", "JCT"},   {"JUNCTIONS", "JCTS"}, {"KEY", "KY"},
      {"KEYS", "KYS"},       {"KNOLL", "KNL"},      {"KNOLLS", "KNLS"},    {"LAKE", "LK"},
      {"LAKES", "LKS"},      {"LANDING", "LNDG"},   {"LANE", "LN"},        {"LIGHT", "LGT"},
      {"LIGHTS", "LGTS"},    {"LOAF", "LF"},        {"LOBBY", "LBBY"},     {"LOCK", "LCK"},
      {"LOCKS", "LCKS"},     {"LODGE", "LDG"},      {"LOWER", "LOWR"},     {"MANOR", "MNR"},
      {"MANORS", "MNRS"},    {"MEADOW", "MDW"},     {"MEADOWS", "MDWS"},   {"MILL", "ML"},
      {"MILLS", "MLS"},      {"MISSION", "MSN"},    {"MOTORWAY", "MTWY"},  {"MOUNT", "MT"},
      {"MOUNTAIN", "MTN"},   {"MOUNTAINS", "MTNS"}, {"N", "N"},            {"NE", "NE"},
      {"NECK", "NCK"},       {"NORTH", "N"},        {"NORTHEAST", "NE"},   {"NORTHWEST", "NW"},
      {"NW", "NW"},          {"OFFICE", "OFC"},     {"ORCHARD", "ORCH"},   {"OVERPASS", "OPAS"},
      {"PARKS", "PARK"},     {"PARKWAY", "PKWY"},   {"PARKWAYS", "PKWY"},  {"PARKWY", "PKWY"},
      {"PASSAGE", "PSGE"},   {"PENTHOUSE", "PH"},   {"PINE", "PNE"},       {"PINES", "PNES"},
      {"PKWAY", "PKWY"},     {"PKY", "PKWY"},       {"PLACE", "PL"},       {"PLAIN", "PLN"},
      {"PLAINS", "PLNS"},    {"PLAZA", "PLZ"},      {"PLZA", "PLZ"},       {"POINT", "PT"},
      {"POINTS", "PTS"},     {"PORT", "PRT"},       {"PORTS", "PRTS"},     {"PRAIRIE", "PR"},
      {"RADIAL", "RADL"},    {"RANCH", "RNCH"},     {"RAPID", "RPD"},      {"RAPIDS", "RPDS"},
      {"REST", "RST"},       {"RIDGE", "RDG"},      {"RIDGES", "RDGS"},    {"RIVER", "RIV"},
      {"RM", "#"},           {"ROAD", "RD"},        {"ROADS", "RDS"},      {"ROOM", "#"},
      {"ROUTE", "RTE"},      {"S", "S"},            {"SE", "SE"},          {"SHOAL", "SHL"},
      {"SHOALS", "SHLS"},    {"SHORE", "SHR"},      {"SHORES", "SHRS"},    {"SKYWAY", "SKWY"},
      {"SOUTH", "S"},        {"SOUTHEAST", "SE"},   {"SOUTHWEST", "SW"},   {"SPACE", "SPC"},
      {"SPRING", "SPG"},     {"SPRINGS", "SPGS"},   {"SPURS", "SPUR"},     {"SQR", "SQ"},
      {"SQRE", "SQ"},        {"SQU", "SQ"},         {"SQUARE", "SQ"},      {"SQUARES", "SQS"},
      {"STATION", "STA"},    {"STE", "#"},          {"STR", "ST"},         {"STRAVENUE", "STRA"},
      {"STREAM", "STRM"},    {"STREET", "ST"},      {"STREETS", "STS"},    {"STRT", "ST"},
      {"SUITE", "#"},        {"SUMMIT", "SMT"},     {"SW", "SW"},          {"TERR", "TER"},
      {"TERRACE", "TER"},    {"THROUGHWAY", "TRWY"}, {"TRACE", "TRCE"},    {"TRACK", "TRAK"},
      {"TRAFFICWAY", "TRFY"}, {"TRAIL", "TRL"},     {"TRAILER", "TRLR"},   {"TRAILS", "TRL"},
      {"TUNNEL", "TUNL"},    {"TURNPIKE", "TPKE"},  {"UNDERPASS", "UPAS"}, {"UNION", "UN"},
      {"UNIONS", "UNS"},     {"UNIT", "#"},         {"UPPER", "UPPR"},     {"VALLEY", "VLY"},
      {"VALLEYS", "VLYS"},   {"VIADUCT", "VIA"},    {"VIEW", "VW"},        {"VIEWS", "VWS"},
      {"VILLAGE", "VLG"},    {"VILLAGES", "VLGS"},  {"VILLE", "VL"},       {"VISTA", "VIS"},
      {"W", "W"},            {"WALKS", "WALK"},     {"WELL", "WL"},        {"WELLS", "WLS"},
      {"WEST", "W"},         {"XING", "XING"},
};

constexpr auto kWords = [] {
  std::array<Word, std::size(kList)> w{};
  std::copy(std::begin(kList), std::end(kList), w.begin());
  std::sort(w.begin(), w.end());
  return w;
}();

}  // namespace

std::string_view postal_word(std::string_view upper_word) {
  const auto it = std::lower_bound(kWords.begin(), kWords.end(), upper_word,
                                   [](const Word& w, std::string_view k) { return w.first < k; });
  if (it != kWords.end() && it->first == upper_word) return it->second;
  return upper_word;
}

}  // namespace tagset::schema
