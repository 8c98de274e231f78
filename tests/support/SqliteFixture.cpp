/*
 * Opens the scratch file before creating the schema, which needs an attached database to work on.
 */
#include "SqliteFixture.h"

#include "SchemaScripts.h"

namespace korva::test {

SqliteFixture::SqliteFixture() : m_file(QStringLiteral("korva-test-"), QStringLiteral("korva.sqlite"))
{
}

void SqliteFixture::open(bool withSchema)
{
    m_file.open();
    if (withSchema)
        korva::schema::createSchema(db());
}

} // namespace korva::test
