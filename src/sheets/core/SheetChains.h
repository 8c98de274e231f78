#pragma once

#include <vector>

namespace korva::sheets {

// The sheets above the nodes of an item tree, from the edited sheet down through every
// expanded component: chains that share their common beginning, each named by the
// index of its last link.
class SheetChains {
public:
    int start(double idFichaTecnica);
    int extend(int chain, double idFichaTecnica);
    bool contains(int chain, double idFichaTecnica) const;

private:
    struct Link {
        double sheet;
        int up; // -1 at the start
    };
    std::vector<Link> m_links;
};

} // namespace korva::sheets
