// Short names for teams whose full names are longer than the table's 15 characters: the
// club's suffix or prefix dropped ("FC", "AFC"), then cut at a word, each suggestion kept
// apart from every other team's.
#pragma once

#include <string>
#include <vector>

#include "team_names.h"

namespace shortnames {

inline constexpr std::size_t TableWidth = 15;

// A names file for `fullNames` (UTF-8, in their order): a name that fits the table stands as
// it is; a longer one gets a suggested table name, its full name kept beside it.
teamnames::Names Suggest(const std::vector<std::string>& fullNames);

}  // namespace shortnames
