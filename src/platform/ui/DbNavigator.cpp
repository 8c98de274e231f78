/*
 * Inserts and deletes rows in the query behind a data source through two small buttons. Clicking
 * them does not move the focus, so the exit commit of the edit boxes does not run; insertRow()
 * therefore commits their text itself before it touches the query. Layout and state signals of the
 * source lead to updateButtons(), which enables each button by what the query allows.
 */
#include "DbNavigator.h"

#include "DataSource.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "HandlerGuard.h"
#include "Query.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace korva::ui {

namespace {

QToolButton *navigatorButton(QWidget *parent, const QString &name, const QString &glyph, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(glyph);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(25, 25);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

} // namespace

DbNavigator::DbNavigator(QWidget *parent)
    : QWidget(parent)
    , m_insert(navigatorButton(this, QStringLiteral("nbInsert"), QStringLiteral("+"), QStringLiteral("Inserir registro")))
    , m_delete(navigatorButton(this, QStringLiteral("nbDelete"), QStringLiteral("\u2212"), QStringLiteral("Excluir registro")))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_insert);
    layout->addWidget(m_delete);
    connectGuarded(m_insert, &QToolButton::clicked, this, &DbNavigator::insertRow);
    connectGuarded(m_delete, &QToolButton::clicked, this, &DbNavigator::deleteRow);
    updateButtons();
}

DbNavigator::~DbNavigator() = default;

void DbNavigator::setDataSource(db::DataSource *source)
{
    if (!m_link.setSource(source))
        return;
    // A null source has nothing to connect to, but the buttons must still be brought up to date
    // below.
    if (source) {
        m_link.add(connect(source, &db::DataSource::layoutChanged, this, &DbNavigator::updateButtons));
        m_link.add(connect(source, &db::DataSource::stateChanged, this, &DbNavigator::updateButtons));
    }
    updateButtons();
}

void DbNavigator::insertRow()
{
    db::Query *q = query();
    if (!q || !q->isActive())
        return;
    // A box that refuses its text throws here, so insert() is not reached and the current row
    // stays where it is.
    commitTypedText();
    q->insert();
}

void DbNavigator::deleteRow()
{
    db::Query *q = query();
    if (!q || !q->isActive() || q->isEmpty())
        return;
    q->deleteRow(); // the boxes drop their typed text when the row goes
}

// The row being edited is posted by the insert; what is still typed in a box would
// otherwise be lost with it.
void DbNavigator::commitTypedText()
{
    // The search starts at the window because the boxes lie outside the navigator; boxes on other
    // data sources keep their pending text.
    QWidget *root = window();
    for (DbEdit *edit : root->findChildren<DbEdit *>())
        if (edit->dataSource() == m_link.source())
            edit->commit();
    for (DbMemo *memo : root->findChildren<DbMemo *>())
        if (memo->dataSource() == m_link.source())
            memo->commit();
}

void DbNavigator::updateButtons()
{
    const db::Query *q = query();
    const bool active = q && q->isActive();
    m_insert->setEnabled(active);
    // An active query without rows allows an insert but no delete; q is dereferenced only after
    // active has shown that it is not null.
    m_delete->setEnabled(active && !q->isEmpty());
}

} // namespace korva::ui
