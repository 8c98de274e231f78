/*
 * Prepares the state that session tests start from. The three companies are inserted through the
 * SQLite fixture's own handle, then the connection passes to a newly created data module, which is
 * published through the global DataModule_Library. Teardown clears the global, detaches the module
 * and destroys it, in that order.
 */
#include "SessionFixture.h"

#include "CursorText.h"
#include "Database.h"
#include "U_Datamodule_Library.h"

#include <QBuffer>
#include <QImage>

namespace korva::test {

namespace {

// PNG is lossless, so a test that decodes the logo can compare its size and red pixels exactly.
QByteArray pngLogo()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void addCompany(korva::db::Database &db, int code, const QString &name, const QVariant &logo)
{
    korva::db::Params params{{QStringLiteral("c"), code}, {QStringLiteral("n"), name}};
    // The field kind is given explicitly because company 2 passes an invalid QVariant, which
    // carries no type of its own.
    params.set(QStringLiteral("l"), logo, korva::db::FieldKind::Blob);
    db.execSql(QStringLiteral("INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (:c, :n, :l)"),
               params);
}

} // namespace

SessionFixture::SessionFixture()
{
    m_sqlite.open();
    addCompany(m_sqlite.db(), 1, QStringLiteral("Confecção São João Ltda"), pngLogo());
    addCompany(m_sqlite.db(), 2, QStringLiteral("Korva Móveis Ltda"), QVariant());
    addCompany(m_sqlite.db(), 3, QStringLiteral("Logo Quebrado S.A."), QByteArray("not an image"));
    // One session per connection: the layer's SQL functions belong to the session
    // that installed them and go when it detaches.
    m_sqlite.db().setHandle(nullptr);
    m_dataModule = std::make_unique<korva::TDataModule_Library>(QString());
    korva::DataModule_Library = m_dataModule.get();
    m_dataModule->Database1.setHandle(&m_sqlite.connection());
}

SessionFixture::~SessionFixture()
{
    korva::DataModule_Library = nullptr;
    // The connection still exists here: m_sqlite is a member, so it is destroyed only after this
    // body has finished.
    m_dataModule->Database1.setHandle(nullptr);
    m_dataModule.reset();
}

korva::db::Database &SessionFixture::db()
{
    return m_dataModule->Database1;
}

QString SessionFixture::rows(const QString &sql, const QString &columns, const korva::db::Params &params)
{
    auto cursor = db().openQuery(sql, params);
    return rowsText(*cursor, columns);
}

} // namespace korva::test
