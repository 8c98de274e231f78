#include "SearchFixture.h"

#include "Database.h"
#include "DbGrid.h"
#include "ScriptedModalService.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <stdexcept>

namespace korva::test {

SearchFixture::SearchFixture()
{
    const QList<QPair<int, QVariant>> rows{
        {1, QStringLiteral("Botão")},        {2, QStringLiteral("Linha de algodão")},
        {3, QStringLiteral("ALGODÃO CRU")},  {4, QStringLiteral("Etiqueta 50%")},
        {5, QStringLiteral("Fita d'água")},  {6, QStringLiteral("Cola; tipo -- A")},
        {7, QVariant()},                     {8, QStringLiteral("Elástico_1")}};
    for (const auto &[code, name] : rows) {
        korva::db::Params params{{QStringLiteral("c"), code}};
        params.set(QStringLiteral("n"), name, korva::db::FieldKind::Text);
        m_session.db().execSql(
            QStringLiteral("INSERT INTO korva_mat.material (codigo_material, nome) VALUES (:c, :n)"), params);
    }
    m_ui.services().setErrorHandler([this](const std::exception &error) { m_errors << QString::fromUtf8(error.what()); });
}

SearchFixture::~SearchFixture() = default;

QString SearchFixture::materials()
{
    return QStringLiteral("SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material ");
}

QString SearchFixture::modalFailures()
{
    return m_ui.modal().failures().join(u'\n');
}

void SearchFixture::runNative(const QString &sql)
{
    QSqlQuery query(m_session.connection());
    if (!query.exec(sql))
        throw std::runtime_error(query.lastError().text().toStdString());
}

int SearchFixture::materialCount()
{
    return m_session.rows(QStringLiteral("SELECT count(*) n FROM korva_mat.material"), QStringLiteral("n")).toInt();
}

QString SearchFixture::column(const korva::ui::DbGrid &grid, const QString &fieldName)
{
    const int at = grid.tableModel().columnOfField(fieldName);
    if (at < 0)
        throw std::runtime_error("no grid column " + fieldName.toStdString());
    QStringList cells;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        cells << grid.model()->index(row, at).data().toString();
    return cells.join(u';');
}

void SearchFixture::type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

void SearchFixture::clickTitle(korva::ui::DbGrid &grid, int column)
{
    QHeaderView *header = grid.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace korva::test
