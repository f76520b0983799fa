// The spell checker's languages: the user's language tags, as the web view
// gets them, then English, each turned into the name of an installed
// dictionary ("de-AT" -> "de_AT"). Tags with no dictionary are left out.
#pragma once

#include <string>
#include <vector>

namespace orvel::shell {

// `dictionaries` are installed dictionary names in the checker's spelling
// ("en_US", "vi_VN", "de"). A tag uses its exact dictionary, else one of its
// language: the bare language, then its usual country (en_US for English),
// then the first in name order. Each dictionary comes once, in tag order.
std::vector<std::string> spelling_languages(const std::vector<std::string>& tags,
                                            std::vector<std::string> dictionaries);

}  // namespace orvel::shell
