/*
 * Shows a field's value as the checked button of a group and writes the value of a clicked button
 * back. A button's id in m_group is also its index in m_values, which ties captions to values.
 * Clicks go through chosen() to the link; changes of the field come back through showField(),
 * which checks buttons without causing another write, since idClicked is not emitted for
 * setChecked().
 */
#include "DbRadioGroup.h"

#include "Field.h"
#include "FieldDataLink.h"
#include "HandlerGuard.h"
#include "ShortcutClick.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace korva::ui {

DbRadioGroup::DbRadioGroup(QWidget *parent) : DbRadioGroup(QString(), parent) {}

DbRadioGroup::DbRadioGroup(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
    , m_link(new FieldDataLink(this))
    , m_group(new QButtonGroup(this))
    , m_layout(new QGridLayout(this))
{
    connect(m_link, &FieldDataLink::valueChanged, this, &DbRadioGroup::showField);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { guarded([this, id] { chosen(id); }); });
}

DbRadioGroup::~DbRadioGroup() = default;

db::DataSource *DbRadioGroup::dataSource() const { return m_link->dataSource(); }
void DbRadioGroup::setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
QString DbRadioGroup::fieldName() const { return m_link->fieldName(); }
void DbRadioGroup::setFieldName(const QString &name) { m_link->setFieldName(name); }
db::Field *DbRadioGroup::field() const { return m_link->field(); }
bool DbRadioGroup::isDataReadOnly() const { return m_link->readOnly(); }
void DbRadioGroup::setDataReadOnly(bool on) { m_link->setReadOnly(on); }

QRadioButton *DbRadioGroup::addItem(const QString &caption, const QVariant &value, const QString &objectName)
{
    auto *radio = new QRadioButton(caption, this);
    if (!objectName.isEmpty())
        radio->setObjectName(objectName);
    ShortcutClick::install(radio);
    // The id is taken before the value is appended, so it equals the index the value is about to
    // get.
    m_group->addButton(radio, int(m_values.size()));
    m_values.append(value);
    relayout();
    // The new item may be the one that matches the field's present value.
    showField();
    return radio;
}

QRadioButton *DbRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

void DbRadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    relayout();
}

void DbRadioGroup::relayout()
{
    // Rounds up so that no item is left over: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows,
    // and item 3 lands in row 0 of column 1. With no items this is 0, but then the loop does not
    // divide by it.
    const int perColumn = (count() + m_columns - 1) / m_columns;
    for (int i = 0; i < count(); ++i) {
        m_layout->removeWidget(button(i));
        m_layout->addWidget(button(i), i % perColumn, i / perColumn);
    }
}

int DbRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

QVariant DbRadioGroup::value() const
{
    const int index = itemIndex();
    return index < 0 ? QVariant() : m_values[index];
}

void DbRadioGroup::showField()
{
    const db::Field *f = field();
    const QString current = f && !f->isNull() ? f->asString() : QString();
    int match = -1;
    // Values are compared as text, and of several equal items the first one is checked. Without a
    // field nothing matches, not even an item with empty text.
    for (int i = 0; f && i < count(); ++i)
        if (db::Field::textOf(m_values[i]) == current) {
            match = i;
            break;
        }
    if (match >= 0) {
        button(match)->setChecked(true);
        return;
    }
    // An exclusive group cannot show "none" while one of its buttons is checked.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

void DbRadioGroup::chosen(int index)
{
    try {
        // The click has already checked the button, so a field that cannot be changed needs its
        // own item checked again; the same holds when the write throws.
        if (!m_link->canModify()) {
            showField();
            return;
        }
        m_link->setValue(m_values[index]);
    } catch (...) {
        showField();
        throw;
    }
    showField();
    emit changed();
}

} // namespace korva::ui
