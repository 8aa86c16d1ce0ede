#include "schema/state_codes.h"

#include <map>
#include <string>

#include "schema/match_key.h"

namespace tagset::schema {

namespace {

struct Named {
  Region region;
  const char* names;  // "|" between the ways of writing it, besides its code
};

constexpr Named kRegions[] = {
    {{"AL", "US"}, "Alabama|Ala."},
    {{"AK", "US"}, "Alaska"},
    {{"AZ", "US"}, "Arizona|Ariz."},
    {{"AR", "US"}, "Arkansas|Ark."},
    {{"CA", "US"}, "California|Calif.|Cal."},
    {{"CO", "US"}, "Colorado|Colo."},
    {{"CT", "US"}, "Connecticut|Conn."},
    {{"DE", "US"}, "Delaware|Del."},
    {{"DC", "US"}, "District of Columbia|Washington DC|Washington D.C."},
    {{"FL", "US"}, "Florida|Fla."},
    {{"GA", "US"}, "Georgia"},
    {{"HI", "US"}, "Hawaii|Hawai'i"},
    {{"ID", "US"}, "Idaho"},
    {{"IL", "US"}, "Illinois|Ill."},
    {{"IN", "US"}, "Indiana|Ind."},
    {{"IA", "US"}, "Iowa"},
    {{"KS", "US"}, "Kansas|Kan.|Kans."},
    {{"KY", "US"}, "Kentucky"},
    {{"LA", "US"}, "Louisiana"},
    {{"ME", "US"}, "Maine"},
    {{"MD", "US"}, "Maryland"},
    {{"MA", "US"}, "Massachusetts|Mass."},
    {{"MI", "US"}, "Michigan|Mich."},
    {{"MN", "US"}, "Minnesota|Minn."},
    {{"MS", "US"}, "Mississippi|Miss."},
    {{"MO", "US"}, "Missouri"},
    {{"MT", "US"}, "Montana|Mont."},
    {{"NE", "US"}, "Nebraska|Neb.|Nebr."},
    {{"NV", "US"}, "Nevada|Nev."},
    {{"NH", "US"}, "New Hampshire"},
    {{"NJ", "US"}, "New Jersey"},
    {{"NM", "US"}, "New Mexico"},
    {{"NY", "US"}, "New York|New York State"},
    {{"NC", "US"}, "North Carolina"},
    {{"ND", "US"}, "North Dakota"},
    {{"OH", "US"}, "Ohio"},
    {{"OK", "US"}, "Oklahoma|Okla."},
    {{"OR", "US"}, "Oregon|Ore.|Oreg."},
    {{"PA", "US"}, "Pennsylvania|Penn.|Penna."},
    {{"RI", "US"}, "Rhode Island"},
    {{"SC", "US"}, "South Carolina"},
    {{"SD", "US"}, "South Dakota"},
    {{"TN", "US"}, "Tennessee|Tenn."},
    {{"TX", "US"}, "Texas|Tex."},
    {{"UT", "US"}, "Utah"},
    {{"VT", "US"}, "Vermont"},
    {{"VA", "US"}, "Virginia"},
    {{"WA", "US"}, "Washington|Wash.|Washington State"},
    {{"WV", "US"}, "West Virginia|W.Va."},
    {{"WI", "US"}, "Wisconsin|Wis.|Wisc."},
    {{"WY", "US"}, "Wyoming|Wyo."},
    {{"AS", "US"}, "American Samoa"},
    {{"GU", "US"}, "Guam"},
    {{"MP", "US"}, "Northern Mariana Islands|Northern Marianas"},
    {{"PR", "US"}, "Puerto Rico"},
    {{"VI", "US"}, "Virgin Islands|U.S. Virgin Islands|US Virgin Islands|United States Virgin Islands"},
    {{"UM", "US"}, "United States Minor Outlying Islands"},
    {{"FM", "US"}, "Federated States of Micronesia|Micronesia"},
    {{"MH", "US"}, "Marshall Islands"},
    {{"PW", "US"}, "Palau"},
    {{"AA", "US"}, "Armed Forces Americas"},
    {{"AE", "US"}, "Armed Forces Europe|Armed Forces Africa|Armed Forces Canada|Armed Forces Middle East"},
    {{"AP", "US"}, "Armed Forces Pacific"},
    {{"AB", "CA"}, "Alberta|Alta."},
    {{"BC", "CA"}, "British Columbia|Colombie-Britannique|B.C."},
    {{"MB", "CA"}, "Manitoba|Man."},
    {{"NB", "CA"}, "New Brunswick|Nouveau-Brunswick"},
    {{"NL", "CA"}, "Newfoundland and Labrador|Newfoundland|Terre-Neuve-et-Labrador|Terre-Neuve|NF|Nfld."},
    {{"NS", "CA"}, "Nova Scotia|Nouvelle-Écosse"},
    {{"NT", "CA"}, "Northwest Territories|Territoires du Nord-Ouest|N.W.T."},
    {{"NU", "CA"}, "Nunavut"},
    {{"ON", "CA"}, "Ontario|Ont."},
    {{"PE", "CA"}, "Prince Edward Island|Île-du-Prince-Édouard|P.E.I."},
    {{"QC", "CA"}, "Quebec|Québec|Province de Québec|PQ|Que."},
    {{"SK", "CA"}, "Saskatchewan|Sask."},
    {{"YT", "CA"}, "Yukon|Yukon Territory|Y.T."},
};

std::map<std::string, const Region*> make_index() {
  std::map<std::string, const Region*> index;
  for (const Named& n : kRegions) {
    const std::string code(n.region.code);
    index.emplace(match_key(code), &n.region);
    index.emplace(match_key(std::string(n.region.country) + "-" + code), &n.region);
    std::string_view names = n.names;
    for (;;) {
      const size_t bar = names.find('|');
      index.emplace(match_key(names.substr(0, bar)), &n.region);
      if (bar == std::string_view::npos) break;
      names.remove_prefix(bar + 1);
    }
  }
  return index;
}

}  // namespace

const Region* find_region(std::string_view written) {
  static const std::map<std::string, const Region*> index = make_index();
  const std::string key = match_key(written);
  if (key.empty()) return nullptr;
  const auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace tagset::schema
