#pragma once

#include <QTest>
#include <initializer_list>
#include <utility>

namespace korva::test {

// A _data() table of one column "case" holding a struct per row, so that a test
// reads its row with QFETCH(Case, c).
template <typename Case>
void caseTable(std::initializer_list<std::pair<const char *, Case>> rows)
{
    QTest::addColumn<Case>("c");
    for (const auto &[name, row] : rows)
        QTest::newRow(name) << row;
}

} // namespace korva::test
