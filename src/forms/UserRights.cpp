/*
 * Reads three restriction flags in one query against DUAL and turns each column into a bool; the
 * overload without arguments first obtains the module's database and passes it on.
 */
#include "UserRights.h"

#include "ModuleSession.h"
#include "Query.h"

namespace korva::forms {

const QString UserRights::Statement = QStringLiteral(
    "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL");

namespace {

// Only exactly 1 counts as set: 0, 2 or a null gives false, which leaves that action unrestricted.
// The statement's NVL already turns a null into 0.
bool isOne(const korva::db::Query &query, const QString &column)
{
    const korva::db::Field &field = query.fieldByName(column);
    return !field.isNull() && field.asFloat() == 1;
}

} // namespace

UserRights UserRights::read()
{
    return read(ModuleSession::requireDatabase());
}

UserRights UserRights::read(korva::db::Database &database)
{
    korva::db::Query query(&database);
    query.setObjectName(QStringLiteral("Q_Direitos"));
    query.setSql({Statement});
    query.open();
    UserRights rights;
    rights.NO_Insert = isOne(query, QStringLiteral("NO_INSERT"));
    rights.NO_Update = isOne(query, QStringLiteral("NO_UPDATE"));
    rights.NO_Delete = isOne(query, QStringLiteral("NO_DELETE"));
    return rights;
}

} // namespace korva::forms
