#pragma once

#include <QCheckBox>

namespace korva::db {
class DataSource;
class Field;
} // namespace korva::db

namespace korva::ui {

class FieldDataLink;

// A check box bound to a field: ticked stores the checked value ("1"), unticked the
// unchecked value ("0"); any other value, null included, shows unticked. A click
// while the field cannot be changed leaves it as it is.
class DbCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit DbCheckBox(QWidget *parent = nullptr);
    explicit DbCheckBox(const QString &text, QWidget *parent = nullptr);
    ~DbCheckBox() override;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    QString fieldName() const;
    void setFieldName(const QString &name);
    db::Field *field() const;

    bool isDataReadOnly() const;
    void setDataReadOnly(bool on);

    QString checkedValue() const { return m_checked; }
    QString uncheckedValue() const { return m_unchecked; }
    void setValues(const QString &checked, const QString &unchecked);

protected:
    void nextCheckState() override;

private:
    void showField();

    FieldDataLink *m_link;
    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
};

} // namespace korva::ui
