#pragma once

namespace korva {

// Style of a search dialog: the list alone, or the list with the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

} // namespace korva
