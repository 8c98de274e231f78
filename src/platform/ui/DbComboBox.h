#pragma once

#include <QComboBox>

namespace korva::db {
class DataSource;
class Field;
} // namespace korva::db

namespace korva::ui {

class FieldDataLink;

// A drop-down list of fixed items bound to a field. An item's value is its user data
// when it has any, otherwise its text; choosing an item writes its value, and the
// item whose value equals the field's is shown (none when no item matches).
class DbComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DbComboBox(QWidget *parent = nullptr);
    ~DbComboBox() override;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    QString fieldName() const;
    void setFieldName(const QString &name);
    db::Field *field() const;

    bool isDataReadOnly() const;
    void setDataReadOnly(bool on);

    void addValue(const QString &caption, const QVariant &value) { addItem(caption, value); }
    QVariant itemValue(int index) const;

signals:
    void changed(); // the user chose an item and its value went to the field

private:
    void showField();
    void chosen(int index);

    FieldDataLink *m_link;
};

} // namespace korva::ui
