/*
 * Moves text both ways between a memo box and the field that its FieldDataLink finds by name. The
 * first change by the user puts the data set into edit and marks the text as pending; later
 * changes stay in the box until commit() writes them. Both commit() and a refused edit end in
 * reload(), which clears the pending mark and shows the field's text again.
 */
#include "DbMemo.h"

#include "Field.h"
#include "FieldDataLink.h"
#include "HandlerGuard.h"

#include <QFocusEvent>

namespace korva::ui {

DbMemo::DbMemo(QWidget *parent) : QPlainTextEdit(parent), m_link(new FieldDataLink(this))
{
    connect(m_link, &FieldDataLink::valueChanged, this, &DbMemo::reload);
    connect(m_link, &FieldDataLink::editableChanged, this, &DbMemo::updateEditable);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            guarded([this] { userEdited(); });
    });
    updateEditable();
}

DbMemo::~DbMemo() = default;

db::DataSource *DbMemo::dataSource() const { return m_link->dataSource(); }
void DbMemo::setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
QString DbMemo::fieldName() const { return m_link->fieldName(); }
void DbMemo::setFieldName(const QString &name) { m_link->setFieldName(name); }
db::Field *DbMemo::field() const { return m_link->field(); }
bool DbMemo::isDataReadOnly() const { return m_link->readOnly(); }
void DbMemo::setDataReadOnly(bool on) { m_link->setReadOnly(on); }

void DbMemo::userEdited()
{
    if (m_pending)
        return;
    try {
        m_link->edit();
    } catch (...) {
        reload();
        throw;
    }
    m_pending = true;
}

void DbMemo::commit()
{
    if (!m_pending)
        return;
    // A value the field refuses leaves by exception, so reload() is not reached and the typed text
    // stays pending.
    if (field())
        m_link->setValue(toPlainText());
    reload();
}

void DbMemo::reload()
{
    m_pending = false;
    const db::Field *f = field();
    const QString shown = f ? f->asString() : QString();
    // Setting equal text again would still reset the cursor and the undo history.
    if (shown == toPlainText())
        return;
    m_loading = true;
    setPlainText(shown);
    m_loading = false;
}

void DbMemo::updateEditable()
{
    setReadOnly(!m_link->canModify());
}

void DbMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Switching windows or opening a context menu is no real exit, so the text stays pending.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    guarded([this] { commit(); });
}

} // namespace korva::ui
