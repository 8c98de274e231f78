/*
 * Inserts three products and opens the caller's select over them, with the choice of cached
 * updates made before the query opens.
 */
#include "SampleProducts.h"

namespace korva::test {

SampleProducts::SampleProducts(const QString &select, bool cachedUpdates)
{
    data.run(QStringLiteral("INSERT INTO produto VALUES (1, 'Parafuso', 1, 'M', 1, NULL);"
                            "INSERT INTO produto VALUES (2, 'Porca', 2, 'G', 0, NULL);"
                            "INSERT INTO produto VALUES (3, 'Arruela', 3, 'C', 1, NULL);"));
    query.setSql({select});
    query.setCachedUpdates(cachedUpdates);
    query.open();
}

} // namespace korva::test
