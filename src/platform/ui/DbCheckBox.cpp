/*
 * Shows a field as a tick and writes clicks back to it. A value change reported by the link leads
 * to showField(), which compares the field's text with the checked value; a click leads to
 * nextCheckState(), which writes the opposite value and then reads the field again instead of
 * toggling the box itself.
 */
#include "DbCheckBox.h"

#include "Field.h"
#include "FieldDataLink.h"
#include "HandlerGuard.h"

namespace korva::ui {

DbCheckBox::DbCheckBox(QWidget *parent) : DbCheckBox(QString(), parent) {}

DbCheckBox::DbCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent), m_link(new FieldDataLink(this))
{
    connect(m_link, &FieldDataLink::valueChanged, this, &DbCheckBox::showField);
}

DbCheckBox::~DbCheckBox() = default;

db::DataSource *DbCheckBox::dataSource() const { return m_link->dataSource(); }
void DbCheckBox::setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
QString DbCheckBox::fieldName() const { return m_link->fieldName(); }
void DbCheckBox::setFieldName(const QString &name) { m_link->setFieldName(name); }
db::Field *DbCheckBox::field() const { return m_link->field(); }
bool DbCheckBox::isDataReadOnly() const { return m_link->readOnly(); }
void DbCheckBox::setDataReadOnly(bool on) { m_link->setReadOnly(on); }

void DbCheckBox::setValues(const QString &checked, const QString &unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    showField();
}

void DbCheckBox::showField()
{
    const db::Field *f = field();
    setChecked(f && f->asString() == m_checked);
}

// Called by every click and by the space bar; the field decides what is shown.
void DbCheckBox::nextCheckState()
{
    guarded([this] {
        if (!m_link->canModify())
            return;
        // The base class is not called, so isChecked() is still the state before the click: a
        // ticked box writes the unchecked value.
        m_link->setValue(isChecked() ? m_unchecked : m_checked);
    });
    // Needed also when nothing could be written, so that the tick agrees with the field.
    showField();
}

} // namespace korva::ui
