#pragma once

#include "SampleValues.h"

#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace korva::bench {

// One statement as a screen of the module hands it to the layer, with where its
// bind values come from.
struct ModuleStatement {
    QString name;
    QStringList sql;
    SampleValues::Row row = SampleValues::Row::None;
    QVariantMap overrides; // upper-case bind name -> value
};

// Every statement the module holds (the list the database tests run), the
// builders filled in with values of the data set.
class ModuleStatementSet {
public:
    static std::vector<ModuleStatement> all(const SampleValues &samples);
};

} // namespace korva::bench
