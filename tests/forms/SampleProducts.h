#pragma once

#include "ProductQueryFixture.h"

#include <QString>

namespace korva::test {

// The sample windows' data: three products and an open query over them.
//   ID NOME      PRECO TIPO ATIVO
//   1  Parafuso  1     M    1
//   2  Porca     2     G    0
//   3  Arruela   3     C    1
class SampleProducts : public ProductQueryFixture {
public:
    SampleProducts(const QString &select, bool cachedUpdates = false);
};

} // namespace korva::test
