// The Oracle-dialect translator on arbitrary statement text, for both engines. Any
// input either translates or is refused with the translator's own error.
#include "FuzzInput.h"

#include <DatabaseError.h>
#include <OracleTranslator.h>

#include <QSet>

namespace {

// The names the module's statements use: its schemas and a function and a procedure
// kept as Oracle text, so that routine inlining is exercised too.
class FuzzCatalog : public korva::db::RoutineCatalog {
public:
    FuzzCatalog()
    {
        m_function.name = QStringLiteral("korva.pkg_korva.get_empresa");
        m_function.isFunction = true;
        m_function.body = QStringLiteral("(select nvl(max(value), 0) from ora_context where name = 'EMPRESA')");
        m_procedure.name = QStringLiteral("korva.pkg_korva.set_empresa");
        m_procedure.parameters = {QStringLiteral("p_empresa")};
        m_procedure.body = QStringLiteral("BEGIN IF :p_empresa IS NULL THEN raise_application_error(-20001, 'x'); END IF; END;");
    }

    const korva::db::RoutineInfo *findRoutine(const QString &name) const override
    {
        if (name == m_function.name)
            return &m_function;
        if (name == m_procedure.name)
            return &m_procedure;
        return nullptr;
    }

    bool isSchema(const QString &name) const override
    {
        static const QSet<QString> schemas{QStringLiteral("korva"), QStringLiteral("korva_pcp"), QStringLiteral("korva_mat"),
                                           QStringLiteral("korva_ven"), QStringLiteral("korva_fis")};
        return schemas.contains(name);
    }

    bool isDateColumn(const QString &, const QString &column) const override
    {
        return column.startsWith(QLatin1String("DATA"));
    }

private:
    korva::db::RoutineInfo m_function;
    korva::db::RoutineInfo m_procedure;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzCatalog catalog;
    const QString sql = korva::fuzz::textOf(data, size);
    for (korva::db::Dialect dialect : {korva::db::Dialect::Sqlite, korva::db::Dialect::Postgres}) {
        korva::db::OracleTranslator translator(dialect, &catalog);
        try {
            translator.translate(sql);
            translator.translate(sql); // from the cache
        } catch (const korva::db::DatabaseError &) {
        }
    }
    return 0;
}
