/*
 * Keeps a drop-down list and a field in step. showField() selects the item that matches the field,
 * after a value change and after a change of the list; chosen() writes the user's choice to the
 * field. The two do not feed each other, because activated is emitted for a user's choice and not
 * for setCurrentIndex().
 */
#include "DbComboBox.h"

#include "Field.h"
#include "FieldDataLink.h"
#include "HandlerGuard.h"

namespace korva::ui {

DbComboBox::DbComboBox(QWidget *parent) : QComboBox(parent), m_link(new FieldDataLink(this))
{
    setEditable(false);
    connect(m_link, &FieldDataLink::valueChanged, this, &DbComboBox::showField);
    connect(this, &QComboBox::activated, this, [this](int index) { guarded([this, index] { chosen(index); }); });
    // A list filled after binding (QComboBox picks its first item on the first insert)
    // still shows the field's item.
    const auto itemsChanged = [this] {
        // A box without a source, such as a display copy in DbCtrlGrid, has its index set from
        // outside, and showField() must not override it.
        if (dataSource())
            showField();
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this, itemsChanged);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, itemsChanged);
    connect(model(), &QAbstractItemModel::modelReset, this, itemsChanged);
}

DbComboBox::~DbComboBox() = default;

db::DataSource *DbComboBox::dataSource() const { return m_link->dataSource(); }
void DbComboBox::setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
QString DbComboBox::fieldName() const { return m_link->fieldName(); }
void DbComboBox::setFieldName(const QString &name) { m_link->setFieldName(name); }
db::Field *DbComboBox::field() const { return m_link->field(); }
bool DbComboBox::isDataReadOnly() const { return m_link->readOnly(); }
void DbComboBox::setDataReadOnly(bool on) { m_link->setReadOnly(on); }

QVariant DbComboBox::itemValue(int index) const
{
    const QVariant data = itemData(index);
    return data.isValid() ? data : QVariant(itemText(index));
}

void DbComboBox::showField()
{
    const db::Field *f = field();
    int match = -1;
    if (f && !f->isNull()) {
        const QString current = f->asString();
        // Values are compared as text, and the first item wins when several share a value.
        for (int i = 0; i < count(); ++i)
            if (db::Field::textOf(itemValue(i)) == current) {
                match = i;
                break;
            }
    }
    setCurrentIndex(match);
}

void DbComboBox::chosen(int index)
{
    try {
        if (!m_link->canModify()) {
            showField();
            return;
        }
        m_link->setValue(itemValue(index));
    } catch (...) {
        // The list already shows the new choice when activated arrives, so a failed write has to
        // put the field's item back before the exception goes on.
        showField();
        throw;
    }
    showField();
    emit changed();
}

} // namespace korva::ui
