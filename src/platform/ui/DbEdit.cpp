/*
 * Edits a field as text. The first keystroke puts the link into editing and marks the text
 * pending; while that mark is set, showField() leaves the box alone. commit() converts the text
 * and writes it, normally when the focus leaves, while reload() drops pending text in favour of
 * the field's value. With nothing pending, the box shows the field's editing form while focused
 * and its display form otherwise.
 */
#include "DbEdit.h"

#include "Field.h"
#include "FieldDataLink.h"
#include "FieldText.h"
#include "HandlerGuard.h"

#include <QFocusEvent>

namespace korva::ui {

DbEdit::DbEdit(QWidget *parent) : QLineEdit(parent), m_link(new FieldDataLink(this))
{
    connect(m_link, &FieldDataLink::valueChanged, this, &DbEdit::reload);
    connect(m_link, &FieldDataLink::editableChanged, this, &DbEdit::updateEditable);
    connect(this, &QLineEdit::textEdited, this, [this] { guarded([this] { userEdited(); }); });
    updateEditable();
}

DbEdit::~DbEdit() = default;

db::DataSource *DbEdit::dataSource() const { return m_link->dataSource(); }
void DbEdit::setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
QString DbEdit::fieldName() const { return m_link->fieldName(); }
void DbEdit::setFieldName(const QString &name) { m_link->setFieldName(name); }
db::Field *DbEdit::field() const { return m_link->field(); }
bool DbEdit::isDataReadOnly() const { return m_link->readOnly(); }
void DbEdit::setDataReadOnly(bool on) { m_link->setReadOnly(on); }

void DbEdit::userEdited()
{
    // Later keystrokes find the edit already begun.
    if (m_pending)
        return;
    const QString typed = text();
    const int cursor = cursorPosition();
    m_pending = true;
    try {
        m_link->edit();
    } catch (...) {
        // Cleared first, because showField() does nothing while text is pending.
        m_pending = false;
        showField();
        throw;
    }
    // A row that edit() added to an empty query reloads the boxes: the text just typed
    // belongs to that row.
    m_pending = true;
    if (text() != typed) {
        // setText() does not emit textEdited, so this does not come back into userEdited().
        setText(typed);
        setCursorPosition(cursor);
    }
}

void DbEdit::commit()
{
    if (!m_pending)
        return;
    db::Field *f = field();
    if (!f) {
        reload();
        return;
    }
    // If the conversion throws, m_pending is still set and the typed text stays in the box to be
    // corrected.
    const QVariant value = valueFromText(text(), f->kind());
    m_link->setValue(value);
    m_pending = false;
    showField();
}

void DbEdit::reload()
{
    m_pending = false;
    showField();
}

void DbEdit::showField()
{
    if (m_pending)
        return;
    const db::Field *f = field();
    QString shown;
    if (f)
        shown = hasFocus() ? editText(*f) : f->displayText();
    // Setting an equal text would still move the cursor and clear the undo history.
    if (shown != text())
        setText(shown);
    if (f) {
        const bool number = f->kind() == db::FieldKind::Number || f->kind() == db::FieldKind::Integer;
        setAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
}

void DbEdit::updateEditable()
{
    setReadOnly(!m_link->canModify());
}

void DbEdit::focusInEvent(QFocusEvent *event)
{
    // Done before the base class, which selects the text on Tab: replacing the text afterwards
    // would lose that selection.
    showField();
    QLineEdit::focusInEvent(event);
}

void DbEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A window that becomes inactive (a message box opens) keeps this box as its
    // focus: the text stays pending until the focus really moves on.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    guarded([this] {
        try {
            // The field is written before OnExit runs, so the handler finds the new value there.
            commit();
            if (OnExit)
                OnExit(*this);
        } catch (...) {
            // A failed commit or OnExit brings the user back to this box with the text selected,
            // and the exception goes on to guarded().
            setFocus();
            selectAll();
            throw;
        }
        // The focus is gone, so this changes the editing form to the display form.
        showField();
    });
}

} // namespace korva::ui
