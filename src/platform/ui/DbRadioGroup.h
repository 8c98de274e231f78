#pragma once

#include <QGroupBox>
#include <QVariant>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace korva::db {
class DataSource;
class Field;
} // namespace korva::db

namespace korva::ui {

class FieldDataLink;

// A group of radio buttons bound to a field: each item has a caption and a value;
// choosing an item writes its value, and the item whose value equals the field's is
// checked (none when no item matches). Items are laid out top-down in columns. The
// accelerator of an item's caption ("&Componente") chooses it where the focus is.
class DbRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit DbRadioGroup(QWidget *parent = nullptr);
    explicit DbRadioGroup(const QString &title, QWidget *parent = nullptr);
    ~DbRadioGroup() override;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    QString fieldName() const;
    void setFieldName(const QString &name);
    db::Field *field() const;

    bool isDataReadOnly() const;
    void setDataReadOnly(bool on);

    // Adds an item; the button gets objectName when one is given.
    QRadioButton *addItem(const QString &caption, const QVariant &value, const QString &objectName = {});
    int count() const { return int(m_values.size()); }
    QRadioButton *button(int index) const;
    QVariant itemValue(int index) const { return m_values.value(index); }
    void setColumns(int columns);

    int itemIndex() const; // -1 when none is checked
    QVariant value() const; // the checked item's value, null when none

signals:
    void changed(); // the user chose an item and its value went to the field

private:
    void showField();
    void chosen(int index);
    void relayout();

    FieldDataLink *m_link;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QList<QVariant> m_values;
    int m_columns = 1;
};

} // namespace korva::ui
